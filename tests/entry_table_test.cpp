#include "table/entry_table.h"

#include <gtest/gtest.h>

#include "platform/platform_error.h"

namespace quarnel {
namespace {

TEST(EntryTable, StartsWithOneEmptyRow) {
  EntryTable table;
  EXPECT_EQ(table.RowCount(), 1);
  for (int c = -1; c <= 7; ++c) EXPECT_EQ(table.Cell(c, 0), "");
}

TEST(EntryTable, CellsShowOnceTheRowCountIncludesThem) {
  EntryTable table;
  table.WriteRow(0, {"Callsign", "Name", "", "Locator", "Date", "Distance", "Bearing"});
  table.WriteRow(1, {"VK3ABC", "Jo", "Town", "QF22le", "12-Mar-2010 14:30", "12 km", "56\xB0"});
  EXPECT_EQ(table.Cell(0, 1), "");  // row 1 is beyond the count of 1
  table.SetRowCount(2);
  EXPECT_EQ(table.Cell(0, 0), "Callsign");
  EXPECT_EQ(table.Cell(2, 0), "");
  EXPECT_EQ(table.Cell(3, 1), "QF22le");
  EXPECT_EQ(table.Cell(6, 1), "56\xB0");
  EXPECT_EQ(table.Cell(0, 2), "");  // one past the last row
  EXPECT_EQ(table.Cell(7, 1), "");
  EXPECT_EQ(table.Cell(0, -1), "");
  table.SetRowCount(0);
  EXPECT_EQ(table.RowCount(), 1);
}

TEST(EntryTable, RewritingARowDropsTheRowsAfterIt) {
  EntryTable table;
  table.WriteRow(0, {"a", "b", "c", "d", "e", "f", "g"});
  table.WriteRow(1, {"h", "i", "j", "k", "l", "m", "n"});
  table.WriteRow(0, {"A", "", "", "", "", "", "G"});
  table.SetRowCount(2);
  EXPECT_EQ(table.StoredRows(), 1);
  EXPECT_EQ(table.Cell(0, 0), "A");
  EXPECT_EQ(table.Cell(6, 0), "G");
  EXPECT_EQ(table.Cell(0, 1), "");
  EXPECT_THROW(table.WriteRow(3, {}), PlatformError);
}

}  // namespace
}  // namespace quarnel
