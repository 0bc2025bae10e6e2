/*
 * Feeds small extracts from memory through LoadExtract and checks the table and reference station
 * that come out. Load sets a reference callsign, loads the bytes and moves the result into a
 * Loaded, and Row reads back one table row for comparison. The heading line fills row 0 and the
 * entries follow from row 1. An entry has seven tab-separated fields: the fifth is not kept, and
 * the seventh is split into distance and bearing, so a row again has seven cells.
 */
#include "table/extract_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel {
namespace {

// What the window holds after a load, the reference callsign from the
// settings before it.
struct Loaded {
  EntryTable table;
  ReferenceStation ref;
};

// The callsign is set before the load so that tests can tell whether the load replaced it or left
// it. A text without a usable heading is no error either: it has to pass the same check and simply
// yields no rows.
Loaded Load(std::string_view bytes, std::string ref_call = "") {
  Loaded loaded;
  loaded.ref.RefCall = std::move(ref_call);
  MemorySource source(bytes);
  LoadedExtract result = LoadExtract(source);
  EXPECT_FALSE(result.error);
  std::move(result).MoveInto(loaded.table, loaded.ref);
  return loaded;
}

// Reads through Cell, so a row beyond the row count comes back as seven empty strings.
std::vector<std::string> Row(const Loaded& loaded, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < EntryTable::kColumnCount; ++c) cells.emplace_back(loaded.table.Cell(c, row));
  return cells;
}

using Cells = std::vector<std::string>;

// The blank after "VK3XYZ" matters: the reference callsign is what stands before it.
const std::string kHeading =
    "Callsign\tName\tSuburb\tLocator\tLicence\tLast updated\tVK3XYZ Dist/Bearing\r\n";

TEST(LoadExtract, SkipsToTheHeadingAndFillsTheHeadingRow) {
  const Loaded loaded = Load(
      "Spotdesk list\r\ncallsign lower case does not count\r\n" + kHeading +
      "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22le\tx\t12-Mar-2010 14:30\t1234 km @ 56 deg\r\n");
  // The first five headings come from the file, the licence one left out; "Distance" and "Bearing
  // (degrees)" are fixed texts that replace the seventh.
  EXPECT_EQ(Row(loaded, 0), (Cells{"Callsign", "Name", "Suburb", "Locator", "Last updated",
                                   "Distance", "Bearing (degrees)"}));
  EXPECT_EQ(Row(loaded, 1), (Cells{"VK3ABC", "Jo Bloggs", "Glen Waverley VIC", "QF22le",
                                   "12-Mar-2010 14:30", "1234 km", "56\xB0"}));
  EXPECT_EQ(loaded.ref.RefCall, "VK3XYZ");
  EXPECT_EQ(loaded.table.RowCounter(), 2);
}

TEST(LoadExtract, HeadingIsCutAtItsFirstCapitalCAndNotTrimmed) {
  // The "x" and tab before "Callsign" are cut off, so the fields count from there and "Date" is
  // still the sixth. The lines end in LF alone here.
  const Loaded loaded = Load(
      "x\tCallsign\t Name \tSuburb\tLocator\tLicence\tDate\tVK1AA Dist\n"
      "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22le\tx\t12-Mar-2010 14:30\t1 km @ 5 deg\n");
  EXPECT_EQ(loaded.table.Cell(0, 0), "Callsign");
  EXPECT_EQ(loaded.table.Cell(1, 0), " Name ");
  EXPECT_EQ(loaded.table.Cell(4, 0), "Date");
  EXPECT_EQ(loaded.ref.RefCall, "VK1AA");
}

TEST(LoadExtract, ReferenceCallsignNeedsABlankAfterIt) {
  const std::string entry = "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22le\tx\tdate\t1 km @ 5 deg\n";
  struct Case {
    const char* field7;
    const char* expected;
  };
  // The callsign runs up to the first blank, so no blank at all and a blank in front both give an
  // empty one. The empty result still replaces "FROMSETTINGS": once a heading is found, the file's
  // value wins.
  for (const Case& c : {Case{"VK3ABC Dist/Bearing", "VK3ABC"}, Case{"VK3ABC", ""},
                        Case{" VK3ABC Dist", ""}, Case{"", ""}}) {
    const Loaded loaded =
        Load(std::string("Callsign\t2\t3\t4\t5\t6\t") + c.field7 + "\n" + entry, "FROMSETTINGS");
    EXPECT_EQ(loaded.ref.RefCall, c.expected) << c.field7;
  }
}

TEST(LoadExtract, WithoutAHeadingFollowedByMoreTextNothingIsLoaded) {
  // In the second case the heading is complete with its CRLF but nothing follows it, which counts
  // the same as no heading. The earlier callsign must then survive.
  for (const std::string& bytes :
       {std::string("no heading here\r\nVK3ABC\tJo\tTown\tQF22\tx\tdate\t1 km @ 5 deg\r\n"),
        std::string("preamble\r\n") + kHeading, std::string("Callsign\tName"), std::string()}) {
    const Loaded loaded = Load(bytes, "VK9ZZ");
    EXPECT_EQ(loaded.table.RowCounter(), 0) << bytes;
    EXPECT_EQ(loaded.ref.RefCall, "VK9ZZ");
    EXPECT_EQ(loaded.table.Cell(0, 0), "");
  }
}

TEST(LoadExtract, EntryLineCleanUp) {
  struct Case {
    const char* line;
    Cells expected;
  };
  // For the seventh field, what stands before the "@" becomes the distance and the rest the
  // bearing, where letters and the dot turn into blanks before trimming: "123.4" gives "123 4".
  // Without an "@" everything goes to the bearing, so "812 km 45 deg" keeps four blanks between
  // its numbers. "@ N/A" leaves a bare degree sign (0xB0), while an empty field gives no sign at
  // all.
  const std::vector<Case> cases = {
      // "sponsor" and everything before it go, then the tab now at position 1.
      {"Our sponsor\tVK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg",
       {"VK3ABC", "Jo Bloggs", "Town VIC", "QF22le", "date", "1 km", "5\xB0"}},
      // A short leading column (first tab at position 1 to 4) is dropped.
      {"12\tVK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg",
       {"VK3ABC", "Jo Bloggs", "Town VIC", "QF22le", "date", "1 km", "5\xB0"}},
      // A first field of 4 or more characters is kept.
      {"VK3AB\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg",
       {"VK3AB", "Jo Bloggs", "Town VIC", "QF22le", "date", "1 km", "5\xB0"}},
      // Double quotes become blanks, which trimming then removes.
      {"\"VK3ABC\tJo \"Bud\" Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg\"",
       {"VK3ABC", "Jo  Bud  Bloggs", "Town VIC", "QF22le", "date", "1 km", "5\xB0"}},
      // "Approx:" present: every approx: in any case becomes one blank.
      {"VK3ABC\tJo APPROX:Bloggs\tTown VIC\tQF22\tx\tdate\tApprox: 12 km @ 7 deg",
       {"VK3ABC", "Jo  Bloggs", "Town VIC", "QF22", "date", "12 km", "7\xB0"}},
      // Without the exact "Approx:" other spellings stay.
      {"VK3ABC\tJo Bloggs\tTown VIC\tQF22\tx\tdate\tAPPROX: 12 km @ 7 deg",
       {"VK3ABC", "Jo Bloggs", "Town VIC", "QF22", "date", "APPROX: 12 km", "7\xB0"}},
      // "Profile" in field 3 (case-sensitive) marks it invalid.
      {"VK3ABC\tJo Bloggs\tProfile only\tQF22le\tx\tdate\t1 km @ 5 deg",
       {"VK3ABC", "Jo Bloggs", "** Invalid **", "QF22le", "date", "1 km", "5\xB0"}},
      {"VK3ABC\tJo Bloggs\tprofile only\tQF22le\tx\tdate\t1 km @ 5 deg",
       {"VK3ABC", "Jo Bloggs", "profile only", "QF22le", "date", "1 km", "5\xB0"}},
      // Field 7 variants.
      {"VK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t @ 123.4 ",
       {"VK3ABC", "Jo Bloggs", "Town VIC", "QF22le", "date", "", "123 4\xB0"}},
      {"VK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t@ N/A",
       {"VK3ABC", "Jo Bloggs", "Town VIC", "QF22le", "date", "", "\xB0"}},
      {"VK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t",
       {"VK3ABC", "Jo Bloggs", "Town VIC", "QF22le", "date", "", ""}},
      {"VK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t812 km 45 deg",
       {"VK3ABC", "Jo Bloggs", "Town VIC", "QF22le", "date", "", "812    45\xB0"}},
      // Fewer than seven fields: the missing ones are empty.
      {"VK3ABC\tJo Bloggs with a long name here",
       {"VK3ABC", "Jo Bloggs with a long name here", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    // Each line is loaded alone behind the heading, so it lands in row 1 and no case can affect
    // another.
    const Loaded loaded = Load(kHeading + c.line + "\r\n");
    EXPECT_EQ(Row(loaded, 1), c.expected) << c.line;
  }
}

TEST(LoadExtract, AShortCleanedLineIsStoredAndEndsTheList) {
  const std::string entry = "VK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg\r\n";
  // The "sponsor" and short-column clean-up leave this line shorter than 30 bytes.
  const std::string shortened = "sponsor\tVK3AB\tJo\tTown\tQF22\tx\td\t1 @ 2\r\n";
  const Loaded loaded = Load(kHeading + entry + shortened + entry + entry);
  // Heading, first entry and shortened line make three; the two full entries after it are not
  // loaded.
  EXPECT_EQ(loaded.table.RowCounter(), 3);
  EXPECT_EQ(loaded.table.Cell(0, 2), "VK3AB");

  // A blank last line is stored as an all-empty row.
  const Loaded blank_end = Load(kHeading + entry + "\r\n");
  EXPECT_EQ(blank_end.table.RowCounter(), 3);
  EXPECT_EQ(Row(blank_end, 2), Cells(7, ""));
}

// The match is exact: "VK3XYZX" is longer and "vk3xyz" differs in case, so neither counts. Of the
// two that match, the later one's locator replaces the earlier one's.
TEST(LoadExtract, ReferenceGridComesFromTheLastEntryWithTheCallsign) {
  const Loaded loaded = Load(kHeading +
                             "VK3XYZ\tFirst\tTown VIC\tQF22aa\tx\tdate\t1 km @ 5 deg\n"
                             "VK3XYZX\tOther\tTown VIC\tQF33bb\tx\tdate\t1 km @ 5 deg\n"
                             "VK3XYZ\tSecond\tTown VIC\tQF44cc\tx\tdate\t1 km @ 5 deg\n"
                             "vk3xyz\tLower\tTown VIC\tQF55dd\tx\tdate\t1 km @ 5 deg\n");
  EXPECT_EQ(loaded.ref.RefGrid, "QF44cc");
}

TEST(LoadExtract, CtrlZEndsTheTextAndLineEndsMayMix) {
  const Loaded loaded = Load(kHeading +
                             "VK3AAA\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg\n"
                             "VK3BBB\tJo Bloggs\tTown\rVIC\tQF22le\tx\tdate\t1 km @ 5 deg\x1A"
                             "VK3CCC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg\n");
  // Heading, VK3AAA and VK3BBB. The second entry ends at the Ctrl-Z without a line end and still
  // counts, while VK3CCC behind it is never read.
  EXPECT_EQ(loaded.table.RowCounter(), 3);
  // A CR on its own does not end the line; it is dropped and the text on both sides joins up.
  EXPECT_EQ(loaded.table.Cell(2, 2), "TownVIC");
  EXPECT_EQ(loaded.table.Cell(0, 3), "");
}

}  // namespace
}  // namespace quarnel
