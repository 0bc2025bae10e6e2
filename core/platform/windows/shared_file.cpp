#include "platform/shared_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/platform_error.h"
#include "platform/windows/wide_path.h"

namespace quarnel {

using namespace windows;

std::size_t ReadFileAt(const UniqueFd& fd, std::uint64_t offset, char* buffer, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    // A read given its offset leaves no other thread's read to the shared
    // file position; that position moves, but nothing else reads by it.
    OVERLAPPED at{};
    const std::uint64_t from = offset + total;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - total, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(HandleOf(fd), buffer + total, piece, &got, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      throw IoError(LastErrorNumber());
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

FileIdentity IdentityOf(const UniqueFd& fd) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(HandleOf(fd), &info)) throw IoError(LastErrorNumber());
  // Seconds from 1601, where FILETIME counts from: only ever compared.
  constexpr long long kTicksPerSecond = 10'000'000;
  const long long ticks = Ticks(info.ftLastWriteTime);
  return {info.dwVolumeSerialNumber,
          (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
          (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
          static_cast<std::time_t>(ticks / kTicksPerSecond),
          static_cast<long>(ticks % kTicksPerSecond * 100)};
}

}  // namespace quarnel
