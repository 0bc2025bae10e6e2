#include "platform/file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform_error.h"
#include "platform/windows/wide_path.h"

namespace quarnel {

using namespace windows;

namespace {

constexpr long long kTicksPerSecond = 10'000'000;
// From 1601-01-01, where FILETIME counts from, to 1970-01-01.
constexpr long long kTicksTo1970 = 116'444'736'000'000'000;

FileTime ToFileTime(const FILETIME& time) {
  const long long since_1970 = Ticks(time) - kTicksTo1970;
  long long seconds = since_1970 / kTicksPerSecond;
  long long rest = since_1970 % kTicksPerSecond;
  if (rest < 0) {
    --seconds;
    rest += kTicksPerSecond;
  }
  return {static_cast<std::time_t>(seconds), static_cast<long>(rest * 100)};
}

DWORD AttributesOf(const std::string& path) {
  std::wstring wide;
  return ToWide(path, wide) ? GetFileAttributesW(wide.c_str()) : INVALID_FILE_ATTRIBUTES;
}

bool IsFullyAbsolute(const std::string& path) {
  return RootLength(path) >= 3 ||
         (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]));
}

// \\.\NUL, \\.\CON, \\.\pipe\name: the names Windows gives its devices and
// pipes, wherever their short names were written (NUL, C:\x\CON). A console
// cannot even be opened without one; none is a file on a disk.
bool IsDeviceName(std::string_view path) {
  if (path.size() < 5 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || path[2] != '.' ||
      !IsSeparator(path[3]))
    return false;
  // \\.\C:\file is a file by another of its names.
  return RootLength(path.substr(4)) != 3;
}

// Reading shares the file every way, so the program that makes the extract
// can go on writing, replacing or deleting it meanwhile.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

bool UniqueFd::Close() {
  if (!Valid()) return true;
  const HANDLE handle = HandleOf(*this);
  fd_ = kNoFile;
  return CloseHandle(handle) != 0;
}

void UniqueFd::Reset() {
  if (Valid()) CloseHandle(HandleOf(*this));
  fd_ = kNoFile;
}

bool FileExists(const std::string& path) {
  // Devices have no attributes to ask for; they are there as /dev/zero is.
  if (IsDeviceName(path)) return true;
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsNonRegularFile(const std::string& path) {
  if (IsDeviceName(path)) return true;
  std::wstring wide;
  if (!ToWide(path, wide)) return false;
  // Opened for no access at all, which any file, folder or device allows.
  const UniqueFd file(Own(CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
  if (!file.Valid()) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileType(HandleOf(file)) != FILE_TYPE_DISK ||
         !GetFileInformationByHandle(HandleOf(file), &info) ||
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileTime FileModifiedTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
    throw IoError(LastErrorNumber());
  return ToFileTime(data.ftLastWriteTime);
}

std::string FolderOf(const std::string& path) {
  const std::size_t root = RootLength(path);
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos || slash < root) return root > 0 ? path.substr(0, root) : ".";
  return path.substr(0, slash);
}

std::string JoinPath(std::string folder, std::string_view name) {
  const bool drive_only = folder.size() == 2 && RootLength(folder) == 2;
  if (folder.empty() || (!IsSeparator(folder.back()) && !drive_only)) folder += '\\';
  folder += name;
  return folder;
}

std::string AbsolutePath(const std::string& path) {
  if (IsFullyAbsolute(path)) return path;
  // Relative to the current folder, or to a drive's (C:name, \name).
  const std::wstring wide = path.empty() ? std::wstring(L".") : Wide(path);
  std::vector<wchar_t> full(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) throw IoError(LastErrorNumber());
    if (length < full.size()) return Utf8(std::wstring_view(full.data(), length));
    full.resize(length);
  }
}

bool CreateFolders(const std::string& folder) {
  if (IsFolder(folder)) return true;
  // New folders take their parent's access list, which under the user's
  // profile lets in the user alone.
  for (std::size_t i = RootLength(folder) + 1; i <= folder.size(); ++i) {
    if (i < folder.size() && !IsSeparator(folder[i])) continue;
    if (IsSeparator(folder[i - 1])) continue;  // doubled separators
    const std::string prefix = folder.substr(0, i);
    std::wstring wide;
    if (!ToWide(prefix, wide)) return false;
    if (!CreateDirectoryW(wide.c_str(), nullptr) && !IsFolder(prefix)) return false;
  }
  return true;
}

std::string ResolvedPath(const std::string& path) {
  std::wstring wide;
  if (!ToWide(path, wide)) return path;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return path;
  const UniqueFd link(Own(CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
  if (!link.Valid()) return path;
  std::vector<wchar_t> final_path(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    length = GetFinalPathNameByHandleW(HandleOf(link), final_path.data(),
                                       static_cast<DWORD>(final_path.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return path;
    if (length < final_path.size()) break;
    final_path.resize(length);
  }
  std::wstring_view resolved(final_path.data(), length);
  // The answer comes as \\?\C:\... or \\?\UNC\server\...; the plain forms
  // read better in messages.
  if (resolved.starts_with(L"\\\\?\\UNC\\")) return "\\\\" + Utf8(resolved.substr(8));
  if (resolved.starts_with(L"\\\\?\\")) resolved.remove_prefix(4);
  return Utf8(resolved);
}

UniqueFd OpenRegularFileForReading(const std::string& path) {
  if (IsDeviceName(path)) throw NotRegularFileError(path);
  const std::wstring wide = Wide(path);
  UniqueFd file(Own(CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    // A folder cannot be opened as a file at all: access is denied.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      throw NotRegularFileError(path);
    throw IoError(static_cast<int>(error));
  }
  // Devices (NUL, CON, COM1) and pipes are no files on a disk; neither is
  // read, as they can block or never end.
  if (GetFileType(HandleOf(file)) != FILE_TYPE_DISK) throw NotRegularFileError(path);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(HandleOf(file), &info)) throw IoError(LastErrorNumber());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) throw NotRegularFileError(path);
  return file;
}

namespace windows {

std::size_t ReadFully(HANDLE file, char* buffer, std::size_t size,
                      std::optional<std::uint64_t> offset) {
  std::size_t total = 0;
  while (total < size) {
    // A read given its offset leaves no other thread's read to the shared
    // file position; that position moves, but nothing else reads by it.
    OVERLAPPED at{};
    if (offset) {
      const std::uint64_t from = *offset + total;
      at.Offset = static_cast<DWORD>(from);
      at.OffsetHigh = static_cast<DWORD>(from >> 32);
    }
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - total, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file, buffer + total, piece, &got, offset ? &at : nullptr)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      throw IoError(LastErrorNumber());
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace windows

std::size_t ReadFromFile(const UniqueFd& file, char* buffer, std::size_t size) {
  return ReadFully(HandleOf(file), buffer, size, std::nullopt);
}

std::size_t FileSize(const UniqueFd& file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(HandleOf(file), &size)) throw IoError(LastErrorNumber());
  return static_cast<std::size_t>(size.QuadPart);
}

FileTime FileModifiedTime(const UniqueFd& file) {
  FILETIME written{};
  if (!GetFileTime(HandleOf(file), nullptr, nullptr, &written)) throw IoError(LastErrorNumber());
  return ToFileTime(written);
}

}  // namespace quarnel
