#pragma once
// What the find box compares each Windows-1252 byte as. One byte for one,
// so a cell is never rewritten and a text is folded with one table look-up
// a byte:
//
//   A-Z                      a-z
//   À Á Â Ã Ä Å Æ, à-æ       a      (Æ æ as a, not "ae")
//   Ç ç                      c
//   È É Ê Ë, è-ë             e
//   Ì Í Î Ï, ì-ï             i
//   Ð ð                      d
//   Ñ ñ                      n
//   Ò Ó Ô Õ Ö Ø Œ, ò-ö ø œ   o      (Œ œ as o, not "oe")
//   Ù Ú Û Ü, ù-ü             u
//   Ý Ÿ, ý ÿ                 y
//   Š š                      s
//   Ž ž                      z
//   ß                        s      (not "ss")
//   ƒ                        f
//   Þ                        þ      (a letter of its own)
//   no-break space           space
//   ‘ ’                      '
//   “ ”                      "
//   – —                      -
//
// Every other byte is itself. So "Straße" and "strase" find each other, and
// "Strasse" neither.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

namespace find_fold_detail {

constexpr std::array<std::uint8_t, 256> MakeFindFoldTable() {
  std::array<std::uint8_t, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) table[b] = static_cast<std::uint8_t>(b);
  const auto fold = [&](std::size_t first, std::size_t last, char to) {
    for (std::size_t b = first; b <= last; ++b) table[b] = static_cast<std::uint8_t>(to);
  };
  for (std::size_t b = 'A'; b <= 'Z'; ++b) table[b] = static_cast<std::uint8_t>(b - 'A' + 'a');
  fold(0xC0, 0xC6, 'a');
  fold(0xE0, 0xE6, 'a');
  fold(0xC7, 0xC7, 'c');
  fold(0xE7, 0xE7, 'c');
  fold(0xC8, 0xCB, 'e');
  fold(0xE8, 0xEB, 'e');
  fold(0xCC, 0xCF, 'i');
  fold(0xEC, 0xEF, 'i');
  fold(0xD0, 0xD0, 'd');
  fold(0xF0, 0xF0, 'd');
  fold(0xD1, 0xD1, 'n');
  fold(0xF1, 0xF1, 'n');
  fold(0xD2, 0xD6, 'o');
  fold(0xF2, 0xF6, 'o');
  fold(0xD8, 0xD8, 'o');
  fold(0xF8, 0xF8, 'o');
  fold(0x8C, 0x8C, 'o');
  fold(0x9C, 0x9C, 'o');
  fold(0xD9, 0xDC, 'u');
  fold(0xF9, 0xFC, 'u');
  fold(0xDD, 0xDD, 'y');
  fold(0xFD, 0xFD, 'y');
  fold(0x9F, 0x9F, 'y');
  fold(0xFF, 0xFF, 'y');
  fold(0x8A, 0x8A, 's');
  fold(0x9A, 0x9A, 's');
  fold(0xDF, 0xDF, 's');
  fold(0x8E, 0x8E, 'z');
  fold(0x9E, 0x9E, 'z');
  fold(0x83, 0x83, 'f');
  table[0xDE] = 0xFE;
  fold(0xA0, 0xA0, ' ');
  fold(0x91, 0x92, '\'');
  fold(0x93, 0x94, '"');
  fold(0x96, 0x97, '-');
  return table;
}

}  // namespace find_fold_detail

inline constexpr std::array<std::uint8_t, 256> kFindFoldTable =
    find_fold_detail::MakeFindFoldTable();

inline std::uint8_t FindFold(char byte) {
  return kFindFoldTable[static_cast<std::uint8_t>(byte)];
}

std::string FindFolded(std::string_view text);

}  // namespace quarnel
