#pragma once
// What the Windows layer's files share: the core's UTF-8 paths as the UTF-16
// the W functions take, files as HANDLEs, and reading them.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace quarnel::windows {

// False for text that is not UTF-8, which names no file.
bool ToWide(std::string_view utf8, std::wstring& wide);
// Throws IoError("Invalid filename") for text that is not UTF-8.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

inline HANDLE HandleOf(const UniqueFd& file) {
  return reinterpret_cast<HANDLE>(file.Get());
}

// INVALID_HANDLE_VALUE is kNoFile: both are -1.
inline UniqueFd Own(HANDLE handle) {
  return UniqueFd(reinterpret_cast<FileHandle>(handle));
}

inline bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// How much of path is its root: "C:\" 3, "C:" 2, "\\server\share\" to its
// last separator, "\" 1, a relative path 0.
std::size_t RootLength(std::string_view path);

// Reads until the buffer is full or the file ends, from the file position or
// at offset. Throws IoError.
std::size_t ReadFully(HANDLE file, char* buffer, std::size_t size,
                      std::optional<std::uint64_t> offset);

// A FILETIME's 100-nanosecond ticks since 1601.
inline long long Ticks(const FILETIME& time) {
  return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
}

}  // namespace quarnel::windows
