#include "text/get_field.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "reference/get_field.h"

namespace quarnel {
namespace {

// GetFields for every number of fields asked for, against the table and the
// one-field reference GetField.
TEST(GetFields, SplitsAtEachDelimiterWithoutTrimmingAndEmptiesMissingFields) {
  constexpr std::size_t kMost = 5;
  struct Case {
    std::string_view text;
    char delimiter;
    std::array<std::string_view, kMost> expected;
  };
  for (const Case& c : {
           Case{"a\tb\tc", '\t', {"a", "b", "c", "", ""}},
           Case{"a\t\tc", '\t', {"a", "", "c", "", ""}},  // empty between two delimiters
           Case{"a\tb\t", '\t', {"a", "b", "", "", ""}},  // empty after the last delimiter
           Case{"\tb", '\t', {"", "b", "", "", ""}},
           Case{" a \t b ", '\t', {" a ", " b ", "", "", ""}},  // nothing trimmed
           Case{"", '\t', {"", "", "", "", ""}},                // empty text has no fields
           Case{"abc", '\t', {"abc", "", "", "", ""}},
           Case{"1@2@3@4@5@6", '@', {"1", "2", "3", "4", "5"}},  // more fields than asked for
       }) {
    for (std::size_t asked = 0; asked <= kMost; ++asked) {
      SCOPED_TRACE(::testing::Message() << "'" << c.text << "', " << asked << " asked");
      std::array<std::string_view, kMost> fields;
      fields.fill("stale");  // every field asked for is written, no other
      GetFields(c.text, c.delimiter, std::span(fields.data(), asked));
      for (std::size_t i = 0; i < kMost; ++i) {
        if (i >= asked) {
          EXPECT_EQ(fields[i], "stale") << "#" << i + 1;
          continue;
        }
        EXPECT_EQ(fields[i], c.expected[i]) << "#" << i + 1;
        EXPECT_EQ(fields[i], reference::GetField(c.text, c.delimiter, static_cast<int>(i) + 1))
            << "#" << i + 1;
      }
    }
  }
}

}  // namespace
}  // namespace quarnel
