/*
 * Converts paths between UTF-8 and UTF-16 and measures their roots. Both directions ask the
 * Windows converter for the length first, then fill a buffer of exactly that size. Going to UTF-16
 * is strict: ToWide returns false for malformed input, and Wide turns that into an IoError. Going
 * back yields an empty string when the length cannot be had.
 */
#include "platform/windows/wide_path.h"

#include <cctype>
#include <climits>

#include "platform/platform_error.h"

namespace quarnel::windows {

bool ToWide(std::string_view utf8, std::wstring& wide) {
  wide.clear();
  // The converter rejects a length of zero, so empty text is answered here.
  if (utf8.empty()) return true;
  if (utf8.size() > INT_MAX) return false;
  const int length = static_cast<int>(utf8.size());
  const int count =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (count <= 0) return false;
  wide.resize(static_cast<std::size_t>(count));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(),
                             count) == count;
}

std::wstring Wide(std::string_view utf8) {
  std::wstring wide;
  if (!ToWide(utf8, wide)) throw IoError(ERROR_INVALID_NAME);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int length = static_cast<int>(wide.size());
  const int count =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string utf8(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), count, nullptr, nullptr);
  return utf8;
}

std::size_t RootLength(std::string_view path) {
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // \\server\share\ : past the separator after the share's name.
    std::size_t at = 2;
    // For \\srv\pub\x the first pass ends past srv at 6, the second past pub at 10; with no share,
    // the whole length counts.
    for (int part = 0; part < 2 && at < path.size(); ++part) {
      while (at < path.size() && !IsSeparator(path[at])) ++at;
      if (at < path.size()) ++at;
    }
    return at;
  }
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

}  // namespace quarnel::windows
