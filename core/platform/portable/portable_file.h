#pragma once
// What the portable layer's files share: an open file is a stdio stream with
// the path it was opened by (standard C++ can examine a file only by its
// path), paths go between UTF-8 and std::filesystem, and errors are told by
// errno numbers.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/file_system.h"

namespace quarnel::portable {

struct OpenFile {
  std::FILE* stream;
  std::string path;
  std::mutex position{};  // the stream's one position, for reads from several threads
};

inline OpenFile& OpenFileOf(const UniqueFd& file) {
  return *reinterpret_cast<OpenFile*>(file.Get());
}

// Owns stream from here on.
inline UniqueFd Adopt(std::FILE* stream, std::string path) {
  return UniqueFd(reinterpret_cast<FileHandle>(new OpenFile{stream, std::move(path)}));
}

inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// The errno number of an error, as the layer's messages expect.
inline int ErrorNumber(const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  return condition.category() == std::generic_category() ? condition.value() : error.value();
}

// errno after a failed stdio call; the C standard does not promise one.
inline int StdioErrorNumber() {
  return errno != 0 ? errno : EIO;
}

}  // namespace quarnel::portable
