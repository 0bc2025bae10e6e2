/*
 * Pins down the text helpers at their edges: bytes above 127, embedded NULs, empty strings and
 * positions outside the text.
 */
#include "text/text.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(Text, TrimRemovesEveryByteUpTo32AtBothEndsOnly) {
  EXPECT_EQ(Trim(std::string_view("\t\r\n \x01 VK3 ABC \x1f\x20", 16)), "VK3 ABC");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // non-breaking space is above 32
  // The length is explicit because a plain literal would end at its first NUL and test only the
  // empty string.
  EXPECT_EQ(Trim(std::string_view("\0\0", 2)), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(Text, UpperCaseChangesOnlyAsciiLetters) {
  // The brace and backquote sit just outside a to z in ASCII.
  EXPECT_EQ(UpperCase("qf22le \xe9\xe0 az{`"), "QF22LE \xe9\xe0 AZ{`");
}

TEST(Text, BeginsWithAndPosAreByteExactAndNeverFindEmpty) {
  EXPECT_TRUE(BeginsWith("VK3ABC", "VK3AB"));
  EXPECT_FALSE(BeginsWith("VK3ABC", "vk3"));
  EXPECT_FALSE(BeginsWith("VK3ABC", ""));
  EXPECT_FALSE(BeginsWith("VK", "VK3"));
  // Positions count from 1, so 0 is free to mean not found.
  EXPECT_EQ(Pos("ab", "xabab"), 2u);
  EXPECT_EQ(Pos("AB", "xabab"), 0u);
  EXPECT_EQ(Pos("", "xabab"), 0u);
  EXPECT_EQ(Pos("x", ""), 0u);
}

TEST(Text, CopyClampsStartAndCount) {
  struct Case {
    std::int64_t start, count;
    const char* expected;
  };
  // A start below 1 acts as 1 without shortening the count: -5 with 2 still gives "ab".
  for (const Case& c : {Case{1, 3, "abc"}, Case{0, 2, "ab"}, Case{-5, 2, "ab"}, Case{4, 99, "def"},
                        Case{6, 1, "f"}, Case{7, 1, ""}, Case{2, 0, ""}, Case{2, -1, ""}}) {
    EXPECT_EQ(Copy("abcdef", c.start, c.count), c.expected) << c.start << "," << c.count;
  }
}

TEST(Text, IntToStrIsPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
}

}  // namespace
}  // namespace quarnel
