/*
 * Checks the conversions between Windows-1252 bytes, Unicode code points and UTF-8. A table pins
 * chosen bytes in both directions, a loop then covers all 256 of them, and the rest covers
 * characters without a byte and a whole cell's text.
 */
#include "text/cp1252.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(Cp1252, BytesAndCodePointsBothWays) {
  struct Case {
    unsigned char byte;
    char32_t code_point;
    const char* utf8;
  };
  const Case cases[] = {
      {'A', U'A', "A"},
      {0x80, U'\u20AC', "\xE2\x82\xAC"},  // the euro sign
      {0x8A, U'\u0160', "\xC5\xA0"},
      {0x9F, U'\u0178', "\xC5\xB8"},
      {0xA0, U'\u00A0', "\xC2\xA0"},
      {0xE9, U'\u00E9', "\xC3\xA9"},
      {0xFF, U'\u00FF', "\xC3\xBF"},
      // Unassigned: their own code point, so they come back as they went.
      {0x81, U'\u0081', "\xC2\x81"},
      {0x8D, U'\u008D', "\xC2\x8D"},
      {0x8F, U'\u008F', "\xC2\x8F"},
      {0x90, U'\u0090', "\xC2\x90"},
      {0x9D, U'\u009D', "\xC2\x9D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp1252ToCodePoint(c.byte), c.code_point);
    // The byte is cast to char to match the result: where char is signed, 0xE9 is -23 and would
    // not equal the unsigned 233.
    EXPECT_EQ(CodePointToCp1252(c.code_point), static_cast<char>(c.byte));
    EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(CodePointToCp1252(Cp1252ToCodePoint(static_cast<unsigned char>(byte))),
              static_cast<char>(byte))
        << byte;
}

// What a search box may be given that no cell can hold.
TEST(Cp1252, CharactersOutsideTheCodePageHaveNoByte) {
  // U+0080 is refused although U+0081 is accepted: byte 0x80 is taken by the euro sign, so this
  // code point has no byte left.
  for (const char32_t code_point : {U'\u0080', U'\u0142', U'\u20AD', U'\uFB01', U'\U0001F600'})
    EXPECT_EQ(CodePointToCp1252(code_point), std::nullopt) << static_cast<int>(code_point);
}

TEST(Cp1252, ACellAsUtf8) {
  EXPECT_EQ(Cp1252ToUtf8("VK3 \x80 caf\xE9"), "VK3 \xE2\x82\xAC caf\xC3\xA9");
  EXPECT_EQ(Cp1252ToUtf8(""), "");
}

}  // namespace
}  // namespace quarnel
