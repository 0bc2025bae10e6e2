#include "get_field.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(GetField, FieldsBetweenDelimiters) {
  struct Case {
    const char* text;
    int index;
    const char* expected;
  };
  for (const Case& c : {
           Case{"a\tb\tc", 1, "a"},
           Case{"a\tb\tc", 2, "b"},
           Case{"a\tb\tc", 3, "c"},
           Case{"a\tb\tc", 4, ""},
           Case{"a\tb\tc", 0, ""},
           Case{"a\t\tc", 2, ""},  // empty between two delimiters
           Case{"a\tb\t", 3, ""},  // empty after the last delimiter
           Case{"\tb", 1, ""},
           Case{"\tb", 2, "b"},
           Case{" a \t b ", 2, " b "},  // nothing trimmed
           Case{"", 1, ""},
           Case{"abc", 1, "abc"},
           Case{"abc", 2, ""},
       }) {
    EXPECT_EQ(GetField(c.text, '\t', c.index), c.expected) << c.text << " #" << c.index;
  }
  EXPECT_EQ(GetField("1@2@3", '@', 3), "3");
}

TEST(GetField, GetFieldsAgreesWithGetField) {
  const std::string_view text = "f1\tf2\t\tf4\tf5";
  std::string_view fields[7];
  GetFields(text, '\t', fields);
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(fields[i - 1], GetField(text, '\t', i)) << i;
}

}  // namespace
}  // namespace quarnel
