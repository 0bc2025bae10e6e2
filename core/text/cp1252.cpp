/*
 * Both directions use kHigh, indexed by the byte less 0x80; outside 0x80..0x9F a byte and its code
 * point are the same number. Cp1252ToUtf8 sends each byte through the forward lookup and then
 * AppendUtf8.
 */
#include "text/cp1252.h"

#include <array>

namespace quarnel {

namespace {

// 0x80..0x9F.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(char32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {  // the table's code points are all in the basic plane
    // 0x20AC is split into 2, 0x02 and 0x2C, which become the bytes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : static_cast<char32_t>(byte);
}

std::optional<char> CodePointToCp1252(char32_t code_point) {
  // 0x80..0x9F must go through the table: 0x81 is found at index 1, but 0x80 is no entry and gives
  // nothing.
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
    return static_cast<char>(code_point);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == code_point) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string text;
  // A lower bound only, since bytes from 0x80 up take two or three bytes.
  text.reserve(bytes.size());
  for (const char byte : bytes)
    AppendUtf8(Cp1252ToCodePoint(static_cast<unsigned char>(byte)), text);
  return text;
}

}  // namespace quarnel
