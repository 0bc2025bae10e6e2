#pragma once
// The byte-text rules every part of the program shares. Texts are 8-bit
// strings taken byte for byte; positions count from 1, as users and the
// extract's documentation count them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

// Bytes 0..32 (blanks and every control character, tab included).
constexpr bool IsTrimmable(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// Removes trimmable bytes at both ends; bytes above 32 are never removed.
inline std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTrimmable(text[begin])) ++begin;
  while (end > begin && IsTrimmable(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Only a-z change: accented letters and other bytes stay as they are.
constexpr char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
std::string UpperCase(std::string_view text);
void UpperCaseInPlace(std::string& text);

// Byte-exact; an empty prefix is never found, so an empty search text matches nothing.
inline bool BeginsWith(std::string_view text, std::string_view prefix) {
  return !prefix.empty() && text.starts_with(prefix);
}

// BeginsWith(UpperCase(text), prefix) for an already upper-cased prefix,
// without making the upper-cased copy.
inline bool UpperCasedBeginsWith(std::string_view text, std::string_view upper_prefix) {
  if (upper_prefix.empty() || text.size() < upper_prefix.size()) return false;
  for (std::size_t i = 0; i < upper_prefix.size(); ++i)
    if (UpperChar(text[i]) != upper_prefix[i]) return false;
  return true;
}

// 1-based position of the first occurrence of needle in text; 0 when absent
// or when needle is empty.
std::size_t Pos(std::string_view needle, std::string_view text);

// The piece of text from start (1-based) of count bytes: a start below 1
// counts as 1 without shortening the count; a start past the end or a count
// of 0 or less gives empty text; the piece stops at the end of the text.
std::string_view Copy(std::string_view text, std::int64_t start, std::int64_t count);

// Plain decimal with a leading "-" when negative.
std::string IntToStr(std::int64_t value);

}  // namespace quarnel
