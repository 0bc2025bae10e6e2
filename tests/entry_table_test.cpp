/*
 * Checks a table of text cells with seven columns, filled row by row or by taking over the rows of
 * other tables. Stored rows and the row counter are separate: a written row reads as empty until
 * SetRowCounter includes it, so the tests write first, set the count, then read. The same rows are
 * read through Cell, Column and PrefixKeys, which must agree however the table was joined.
 */
#include "table/entry_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform_error.h"

namespace quarnel {
namespace {

TEST(EntryTable, StartsEmpty) {
  EntryTable table;
  EXPECT_EQ(table.RowCounter(), 0);
  // Columns -1 and 7 lie just outside 0 to 6 and must read as empty rather than fail.
  for (int c = -1; c <= 7; ++c) EXPECT_EQ(table.Cell(c, 0), "");
}

TEST(EntryTable, CellsShowOnceTheRowCountIncludesThem) {
  EntryTable table;
  table.WriteRow(0, {"Callsign", "Name", "", "Locator", "Date", "Distance", "Bearing"});
  table.WriteRow(1, {"VK3ABC", "Jo", "Town", "QF22le", "12-Mar-2010 14:30", "12 km", "56\xB0"});
  table.SetRowCounter(1);
  EXPECT_EQ(table.Cell(0, 1), "");  // row 1 is beyond the count of 1
  table.SetRowCounter(2);
  EXPECT_EQ(table.Cell(0, 0), "Callsign");
  EXPECT_EQ(table.Cell(2, 0), "");
  EXPECT_EQ(table.Cell(3, 1), "QF22le");
  EXPECT_EQ(table.Cell(6, 1), "56\xB0");
  EXPECT_EQ(table.Cell(0, 2), "");  // one past the last row
  EXPECT_EQ(table.Cell(7, 1), "");
  EXPECT_EQ(table.Cell(0, -1), "");
  // A negative count is taken as 0, which hides the rows again.
  table.SetRowCounter(-1);
  EXPECT_EQ(table.RowCounter(), 0);
  EXPECT_EQ(table.Cell(0, 0), "");
}

// Keys as words: the first byte lowest, trimmed, upper-cased when asked.
TEST(EntryTable, PrefixKeysPackTheFirstFourBytes) {
  EntryTable table;
  const std::vector<std::string> calls = {"  vk3abc ", "x", "", "\xE9t\xE9"};
  for (int r = 0; r < 4; ++r) table.WriteRow(r, {calls[r], "", "", "", "", "", ""});
  table.SetRowCounter(4);
  const std::uint32_t* upper = table.PrefixKeys(0, true);
  // 'V' is 0x56 and sits in the lowest byte, then 'K' 0x4B, '3' 0x33 and 'A' 0x41; the leading
  // blanks are trimmed before packing.
  EXPECT_EQ(upper[0], 0x41334B56u);  // "VK3A"
  EXPECT_EQ(upper[1], 0x58u);        // "X"
  EXPECT_EQ(upper[2], 0u);
  EXPECT_EQ(upper[3], 0xE954E9u);  // only a-z change
  const std::uint32_t* plain = table.PrefixKeys(0, false);
  EXPECT_EQ(plain[0], 0x61336B76u);  // "vk3a"
  EXPECT_EQ(plain[1], 0x78u);
}

TEST(EntryTable, RewritingARowDropsTheRowsAfterIt) {
  EntryTable table;
  table.WriteRow(0, {"a", "b", "c", "d", "e", "f", "g"});
  table.WriteRow(1, {"h", "i", "j", "k", "l", "m", "n"});
  table.WriteRow(0, {"A", "", "", "", "", "", "G"});
  // The count covers two rows although one is stored, so the empty cell in row 1 shows the drop
  // and not the count.
  table.SetRowCounter(2);
  EXPECT_EQ(table.StoredRows(), 1);
  EXPECT_EQ(table.Cell(0, 0), "A");
  EXPECT_EQ(table.Cell(6, 0), "G");
  EXPECT_EQ(table.Cell(0, 1), "");
  EXPECT_THROW(table.WriteRow(3, {}), PlatformError);
}

// A table of rows "r0", "r1", ... in the first column, appended in parts of
// the given sizes.
EntryTable Joined(const std::vector<int>& parts) {
  EntryTable table;
  int row = 0;
  for (int size : parts) {
    EntryTable part;
    for (int r = 0; r < size; ++r) {
      const std::string cell = "r" + std::to_string(row + r);
      part.WriteRow(r, {cell, "", "", "", "", "", cell + "!"});
    }
    // The part gives up its rows and must be left with none; a part of size 0 appends nothing.
    table.AppendRows(std::move(part));
    EXPECT_EQ(part.StoredRows(), 0);
    row += size;
  }
  table.SetRowCounter(row);
  return table;
}

TEST(EntryTable, AppendedRowsReadAsOneTableInEveryWay) {
  for (const std::vector<int>& parts :
       std::vector<std::vector<int>>{{5}, {1, 1, 1}, {3, 0, 4}, {0, 2}, {2, 7, 1, 5}}) {
    const EntryTable table = Joined(parts);
    int rows = 0;
    for (int size : parts) rows += size;
    SCOPED_TRACE(rows);
    ASSERT_EQ(table.StoredRows(), rows);
    const EntryTable::ColumnView calls = table.Column(0);
    const EntryTable::ColumnView lasts = table.Column(6);
    ASSERT_EQ(calls.Rows(), rows);
    const std::uint32_t* keys = table.PrefixKeys(0, true);
    // In order, backwards and by jumps, as searches and paints read them.
    for (int r = 0; r < rows; ++r) EXPECT_EQ(calls[r], "r" + std::to_string(r));
    for (int r = rows - 1; r >= 0; --r) EXPECT_EQ(lasts[r], "r" + std::to_string(r) + "!");
    for (int r = 0; r < rows; r += 3)
      EXPECT_EQ(calls[rows - 1 - r], "r" + std::to_string(rows - 1 - r));
    // Row 3 gives 0x3052 + 0x300 = 0x3352, "R3"; row 12 gives 0x303152 + 0x20000 = 0x323152,
    // "R12". The second form fixes the tens digit at 1, enough for the longest table here, 15
    // rows.
    for (int r = 0; r < rows; ++r) {
      EXPECT_EQ(table.Cell(0, r), "r" + std::to_string(r));
      // "R" then the row's digits, the first byte lowest.
      const std::uint32_t expected = r < 10 ? 0x3052u + (r << 8) : 0x303152u + ((r % 10) << 16);
      EXPECT_EQ(keys[r], expected) << r;
    }
    EXPECT_EQ(table.Cell(0, rows), "");
  }
}

TEST(EntryTable, RewritingARowDropsTheAppendedRowsAfterIt) {
  // The parts hold rows 0-2, 3-4 and 5-8, so these rows hit the first and last row of a part as
  // well as the table's two ends.
  for (int row : {0, 2, 3, 4, 8}) {
    EntryTable table = Joined({3, 2, 4});
    table.WriteRow(row, {"new", "", "", "", "", "", ""});
    table.WriteRow(row + 1, {"next", "", "", "", "", "", ""});
    table.SetRowCounter(row + 2);
    EXPECT_EQ(table.StoredRows(), row + 2);
    for (int r = 0; r < row; ++r) EXPECT_EQ(table.Cell(0, r), "r" + std::to_string(r));
    EXPECT_EQ(table.Cell(0, row), "new");
    // The old row had text such as "r2!" here, so an empty cell shows that the whole row was
    // replaced.
    EXPECT_EQ(table.Cell(6, row), "");
    EXPECT_EQ(table.Column(0)[row + 1], "next");
  }
}

TEST(EntryTable, AMovedTableTakesItsRowsAlong) {
  EntryTable table = Joined({2, 3});
  EntryTable moved(std::move(table));
  EXPECT_EQ(moved.Cell(0, 4), "r4");
  EXPECT_EQ(table.StoredRows(), 0);
  EXPECT_EQ(table.Cell(0, 0), "");
  // The target was itself moved from above, so this also checks that such a table can be assigned
  // to again.
  table = std::move(moved);
  EXPECT_EQ(table.Cell(0, 3), "r3");
  EXPECT_EQ(table.RowCounter(), 5);
  EXPECT_EQ(moved.StoredRows(), 0);
}

}  // namespace
}  // namespace quarnel
