#pragma once
// The Windows-1252 code page the extract is written in: the program's one
// table of it. The five bytes the code page leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the code point of the same number, so every
// byte survives a round trip.

#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

// The code point byte stands for.
char32_t Cp1252ToCodePoint(unsigned char byte);
// The byte for code_point; nothing when the code page lacks it.
std::optional<char> CodePointToCp1252(char32_t code_point);
// bytes as UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace quarnel
