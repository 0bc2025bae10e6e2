#pragma once
// The byte-text rules every part of the program shares. Texts are 8-bit
// strings taken byte for byte; positions count from 1, as users and the
// extract's documentation count them.

#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

// Bytes 0..32 (blanks and every control character, tab included).
constexpr bool IsTrimmable(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// Removes trimmable bytes at both ends; bytes above 32 are never removed.
std::string_view Trim(std::string_view text);

// Only a-z change: accented letters and other bytes stay as they are.
constexpr char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
std::string UpperCase(std::string_view text);
void UpperCaseInPlace(std::string& text);

// Byte-exact; an empty prefix is never found, so an empty search text matches nothing.
bool BeginsWith(std::string_view text, std::string_view prefix);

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
