/*
 * Reads at an offset and identifies open files through their Win32 handles, throwing IoError on
 * failure.
 */
#include "platform/shared_file.h"

#include <windows.h>

#include "platform/platform_error.h"
#include "platform/windows/wide_path.h"

namespace quarnel {

using namespace windows;

std::size_t ReadFileAt(const UniqueFd& fd, std::uint64_t offset, char* buffer, std::size_t size) {
  return ReadFully(HandleOf(fd), buffer, size, offset);
}

FileIdentity IdentityOf(const UniqueFd& fd) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(HandleOf(fd), &info)) throw IoError(LastErrorNumber());
  // Seconds from 1601, where FILETIME counts from: only ever compared.
  constexpr long long kTicksPerSecond = 10'000'000;
  // The remainder is in 100-nanosecond ticks: 10,000,001 ticks become 1 second and 100
  // nanoseconds. It reaches at most 999,999,900, which fits Windows' 32-bit long.
  const long long ticks = Ticks(info.ftLastWriteTime);
  return {info.dwVolumeSerialNumber,
          (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
          (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
          static_cast<std::time_t>(ticks / kTicksPerSecond),
          static_cast<long>(ticks % kTicksPerSecond * 100)};
}

}  // namespace quarnel
