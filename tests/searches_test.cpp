#include "search/searches.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarnel {
namespace {

// Rows 1.. hold the given callsigns and locators; RowCounter counts the heading too.
struct Fixture {
  EntryTable table;
  Fixture(std::vector<std::string_view> calls, std::vector<std::string_view> grids) {
    table.WriteRow(0, {"Callsign", "", "", "Locator", "", "", ""});
    for (std::size_t i = 0; i < calls.size(); ++i)
      table.WriteRow(static_cast<int>(i + 1), {calls[i], "", "", grids[i], "", "", ""});
    table.SetRowCounter(static_cast<int>(calls.size() + 1));
  }
};

TEST(CallsignSearch, FirstCallsignBeginningWithTheTrimmedTextPrefixJoinedFirst) {
  const Fixture f({"VK2XX", "ZL3AB", "VK3ABD ", "VK3ABC", "3ABZ", "VK 3AB"},
                  {"", "", "", "", "", ""});
  struct Case {
    const char* typed;
    bool assume_vk;
    std::optional<int> expected;
  };
  for (const Case& c : {
           Case{"3AB", true, 3},      // the prefix joined in front
           Case{"VK3ABC", true, 4},   // typed with the prefix: used as typed
           Case{"", true, 1},         // just "VK"
           Case{"", false, {}},       // an empty search finds nothing
           Case{" 3AB ", false, 5},   // blanks around the text are trimmed
           Case{" 3AB ", true, 6},    // but joined first: "VK 3AB" is searched for
           Case{"vk3ab", false, {}},  // byte exact
           Case{"ZL", true, {}},
           Case{"ZL", false, 2},
       }) {
    EXPECT_EQ(FindCallsign(f.table, CallsignSearchText(c.typed, c.assume_vk)), c.expected)
        << "'" << c.typed << "' " << c.assume_vk;
  }
}

TEST(CallsignSearch, ScansOnlyRowsBelowRowCounterButAlwaysRowOne) {
  Fixture f({"VK1AA", "VK2BB", "VK3CC"}, {"", "", ""});
  EXPECT_EQ(FindCallsign(f.table, "VK3"), 3);
  f.table.SetRowCounter(3);  // the last row is no longer an entry
  EXPECT_EQ(FindCallsign(f.table, "VK3"), std::nullopt);
  EXPECT_EQ(FindCallsign(f.table, "VK2"), 2);
  EXPECT_EQ(FindCallsign(EntryTable(), "VK1"), std::nullopt);
}

TEST(CallsignSearch, ShortCellsNulBytesAndAChangedTable) {
  Fixture f({"V", "VK2", "VK2XYZ"}, {"", "", ""});
  EXPECT_EQ(FindCallsign(f.table, std::string_view("V\0K", 3)), std::nullopt);
  EXPECT_EQ(FindCallsign(f.table, std::string_view("V\0", 2)), 1);  // trimmed to "V"
  EXPECT_EQ(FindCallsign(f.table, "VK2X"), 3);
  EXPECT_EQ(FindCallsign(f.table, "VK2XYZA"), std::nullopt);
  f.table.WriteRow(2, {"VK2XQ", "", "", "", "", "", ""});  // the table changes under the search
  EXPECT_EQ(FindCallsign(f.table, "VK2X"), 2);
}

TEST(GridSearch, SearchNextAndPastTheEnd) {
  Fixture f({"A", "B", "C"}, {"QF22", "QF56", " qf22le"});
  struct Step {
    bool next;
    const char* typed;
    std::optional<int> hit;
    int cursor_after;
  };
  const Step steps[] = {
      {false, "QF2", 1, 2},
      {true, "QF2", 3, 4},
      {true, "QF2", {}, 6},  // past the end: one row examined, the cursor moves by two
      {true, "QF2", {}, 8},
      {false, "qf5", 2, 3},  // a new search restarts at row 1; input upper-cased
      {true, " QF22L ", 3, 4},
      {false, "", {}, 5},  // an empty text never matches
      {true, "", {}, 7},
      {false, "QF9", {}, 5},
  };
  int cursor = 0;
  for (const Step& s : steps) {
    const GridSearchResult found = GridSearch(f.table, s.typed, cursor, s.next);
    EXPECT_EQ(found.hit, s.hit) << s.typed << " next=" << s.next;
    EXPECT_EQ(found.next_cursor, s.cursor_after) << s.typed << " next=" << s.next;
    cursor = found.next_cursor;
  }
}

TEST(GridSearch, ExaminesRowOneEvenWithNothingLoaded) {
  const GridSearchResult found = GridSearch(EntryTable(), "QF", 0, false);
  EXPECT_EQ(found.hit, std::nullopt);
  EXPECT_EQ(found.next_cursor, 3);
}

}  // namespace
}  // namespace quarnel
