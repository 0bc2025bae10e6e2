/*
 * Checks the shade a date cell gets and the words that explain it. DaysAgo writes cells of a known
 * age in the extract's form, and ShadeDate turns a cell, a window in days and a fixed current time
 * into a shade and an unreadable flag. It leaves the rewritten text in a scratch string that the
 * caller owns. IsShadedDateCell says where shades apply, and ShadeMeaning puts the result into
 * words.
 */
#include "dates/date_shading.h"

#include <gtest/gtest.h>

#include "dates/date_format.h"
#include "dates/date_reader.h"
#include "table/columns.h"

namespace quarnel {
namespace {

const DateTimeParts kNow{2026, 12, 15, 12, 0, 0, 0, 2};

// The extract's own form, "15-Dec-2026 12:00", of a time days before now.
std::string DaysAgo(double days) {
  // A DateTime counts days, so the age is simply subtracted: 164 days before kNow gives
  // "04-Jul-2026 12:00", and a negative age gives a date in the future. Month names come from
  // ExtractDateSettings, so that the cell is written as the extract would write it.
  return FormatDateTime("dd-MMM-yyyy HH:mm", DecodeDateTime(EncodeDateTime(kNow) - days),
                        ExtractDateSettings());
}

TEST(ShadeDate, ByAge) {
  struct Case {
    std::string cell;
    int recent_days;
    DateShade shade;
    bool unreadable;
  };
  // A date that cannot be read is grey with the flag set, while an empty cell has neither shade
  // nor flag. "02-12-2026" shows the day-first order: as 2 December it is 13 days old and light
  // grey, but as 12 February it would be 306 days old and grey.
  const Case cases[] = {
      {DaysAgo(164), 165, DateShade::kLightGrey, false},
      {DaysAgo(166), 165, DateShade::kGrey, false},
      {DaysAgo(300), 165, DateShade::kGrey, false},
      {DaysAgo(300), 365, DateShade::kLightGrey, false},
      {DaysAgo(-30), 165, DateShade::kLightGrey, false},  // future
      // Day first whatever the desktop says: the 13th is no month.
      {"13-Nov-2026 09:15", 165, DateShade::kLightGrey, false},
      {"13-Nov-2025 09:15", 165, DateShade::kGrey, false},
      {"02-12-2026 09:15", 165, DateShade::kLightGrey, false},
      {"12-Mar-2010", 165, DateShade::kGrey, true},  // "12/03/2010:00"
      {"some day soon", 165, DateShade::kGrey, true},
      {"", 165, DateShade::kNone, false},
  };
  std::string scratch;
  for (const Case& c : cases) {
    const DateCellShading got = ShadeDate(c.cell, c.recent_days, kNow, scratch);
    EXPECT_EQ(got.shade, c.shade) << c.cell << " at " << c.recent_days;
    EXPECT_EQ(got.unreadable, c.unreadable) << c.cell;
  }
  // Called again because the loop ended on another cell, and scratch has to come from this one.
  ShadeDate("12-Mar-2010", 165, kNow, scratch);
  EXPECT_EQ(scratch, "12/03/2010:00");  // what the report names
}

// Only the update date column carries a shade, from row 2: row 1 is left
// alone, and row 0 is the heading.
TEST(IsShadedDateCell, TheUpdateColumnFromRowTwo) {
  EXPECT_TRUE(IsShadedDateCell(kUpdatedColumn, 2));
  EXPECT_TRUE(IsShadedDateCell(kUpdatedColumn, 9));
  EXPECT_FALSE(IsShadedDateCell(kUpdatedColumn, 1));
  EXPECT_FALSE(IsShadedDateCell(kUpdatedColumn, 0));
  EXPECT_FALSE(IsShadedDateCell(kLocatorColumn, 2));
}

TEST(ShadeMeaning, SaysTheShadeAndTheChosenWindow) {
  struct Case {
    DateCellShading shading;
    int recent_days;
    std::string meaning;
  };
  // The two named windows are worded in months and the 30 in days. The unreadable flag outweighs
  // the grey that comes with it, so such a cell is not called "Not updated".
  const Case cases[] = {
      {{DateShade::kLightGrey, false}, kSixMonthsDays, "Updated within 6 months"},
      {{DateShade::kLightGrey, false}, kTwelveMonthsDays, "Updated within 12 months"},
      {{DateShade::kGrey, false}, kSixMonthsDays, "Not updated within 6 months"},
      {{DateShade::kGrey, false}, kTwelveMonthsDays, "Not updated within 12 months"},
      {{DateShade::kLightGrey, false}, 30, "Updated within 30 days"},
      {{DateShade::kGrey, true}, kSixMonthsDays, "Unreadable date"},
      {{DateShade::kNone, false}, kSixMonthsDays, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShadeMeaning(c.shading, c.recent_days), c.meaning);
}

}  // namespace
}  // namespace quarnel
