#include "table/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel {
namespace {

std::vector<std::string> Lines(std::string_view bytes, std::size_t block) {
  MemorySource source(bytes);
  LineReader reader(source, block);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  return lines;
}

using L = std::vector<std::string>;

TEST(LineReader, LineEndsAndCtrlZ) {
  struct Case {
    std::string bytes;
    L expected;
  };
  const std::vector<Case> cases = {
      {"a\nb\r\nc", {"a", "b", "c"}},  // LF, CR LF, no terminator
      {"a\nb\n", {"a", "b"}},          // the text ends right after the last line
      {"a\r\r\nb\rc\r", {"a", "bc"}},  // lone CRs are dropped, not line ends
      {"a\n\nb", {"a", "", "b"}},
      {"", {}},
      {"\n", {""}},
      {"a\nb\x1A"
       "c\nd",
       {"a", "b"}},  // Ctrl-Z ends the text mid-line
      {"a\n\x1A"
       "b",
       {"a"}},  // Ctrl-Z next: the file has ended
      {"\x1A"
       "abc",
       {}},
  };
  for (const Case& c : cases)
    for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20})
      EXPECT_EQ(Lines(c.bytes, block), c.expected) << "block " << block;
}

TEST(LineReader, ALineLongerThanManyBlocks) {
  const std::string longline(100000, 'x');
  EXPECT_EQ(Lines(longline + "\r\nend", 4096), (L{longline, "end"}));
  EXPECT_EQ(Lines(longline, 4096), (L{longline}));
}

TEST(LineReader, ReadingPastTheEndGivesEmptyLines) {
  MemorySource source("one");
  LineReader reader(source);
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "");
}

}  // namespace
}  // namespace quarnel
