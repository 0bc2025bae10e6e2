/*
 * Follows a date cell from the extract's text to a verdict on its age. RewriteDateCell turns
 * "12-Mar-2010 14:30" into slashes and numbers, TryReadDateTime reads such text by the regional
 * settings or rejects it, and IsRecent compares the resulting day count with a window. Each step
 * is tested alone, with the current year or time passed in, so the results do not depend on the
 * clock.
 */
#include "dates/date_reader.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(RewriteDateCell, MonthNameBecomesItsNumberAndHyphensSlashes) {
  struct Case {
    const char* cell;
    const char* expected;
  };
  std::string out;
  // ":00" is added as the seconds once a month's name has been replaced, even if the cell has no
  // time: "12-Mar-2010" ends as "12/03/2010:00", which TryReadDateTime then rejects. Without a
  // known name nothing is added. The long cell is cut after its first 35 characters, behind "of",
  // before the ":00" goes on.
  for (const Case& c : {
           Case{"12-Mar-2010 14:30", "12/03/2010 14:30:00"},
           Case{"12-Mar-2010", "12/03/2010:00"},
           Case{"1-Dec-99 9:05", "1/12/99 9:05:00"},
           Case{"12-mar-2010 14:30", "12/mar/2010 14:30"},  // names are case-sensitive
           Case{"12-Xyz-2010-1", "12/Xyz/2010/1"},          // hyphens replaced only
           Case{"2010-03-12 14:30", "2010/03/12 14:30"},
           Case{"Mar 12 2010", "03 12 2010:00"},  // no "-": the first three bytes
           Case{"1-Jan-2010 12:00 and a long tail of text",
                "1/01/2010 12:00 and a long tail of:00"},
           Case{"", ""},
       }) {
    // out is reused, so a call must replace what the last one left there; the empty cell at the
    // end would otherwise still show the text of the case before it.
    RewriteDateCell(c.cell, out);
    EXPECT_EQ(out, c.expected) << c.cell;
  }
}

RegionalSettings Settings(const char* short_date, char date_sep, char time_sep = ':') {
  RegionalSettings r;
  r.ShortDateFormat = short_date;
  r.DateSeparator = date_sep;
  r.TimeSeparator = time_sep;
  // The marks are lower case here while some cases write "PM" or "AM", so they have to match
  // without regard to case.
  r.TimeAMString = "am";
  r.TimePMString = "pm";
  return r;
}

TEST(TryReadDateTime, ReadsDateAndTimeByTheSettingsAndRejectsInvalidOnes) {
  const RegionalSettings dmy = Settings("dd/MM/yyyy", '/');
  const RegionalSettings mdy = Settings("M/d/yy", '/');
  const RegionalSettings ymd = Settings("yyyy-MM-dd", '-');
  // Date and time share one separator here, so the reader cannot tell the two parts apart by it.
  const RegionalSettings dots = Settings("dd.MM.yy", '.', '.');
  struct Case {
    const RegionalSettings* regional;
    const char* text;
    bool valid;
    DateTimeParts expected;
  };
  // ShortDateFormat sets the order of the numbers: "12/03/2010" is 12 March for dmy and 3 December
  // for mdy. With two numbers the year is the one left out, so ymd reads "03-12" as month and day.
  // The century is filled in for one or two digits alone: "0" is 2000, but "010" is the year 10.
  // Text after a complete time is ignored, whereas an hour without minutes is an error.
  const Case cases[] = {
      {&dmy, "12/03/2010 14:30:00", true, {2010, 3, 12, 14, 30, 0}},
      {&mdy, "12/03/2010 14:30:00", true, {2010, 12, 3, 14, 30, 0}},
      {&ymd, "2010-03-12 14:30", true, {2010, 3, 12, 14, 30, 0}},
      {&ymd, "12/03/2010 14:30:00", false, {}},  // only the user's separator
      {&dots, "12.03.2010 14.30.05", true, {2010, 3, 12, 14, 30, 5}},
      {&dmy, " 12 / 03 / 2010  14:30", true, {2010, 3, 12, 14, 30, 0}},
      {&dmy, "12/03", true, {2026, 3, 12, 0, 0, 0}},  // two numbers: this year
      {&ymd, "03-12", true, {2026, 3, 12, 0, 0, 0}},
      {&dmy, "1/1/76", true, {1976, 1, 1}},  // two-digit years: 1976 .. 2075
      {&dmy, "1/1/75", true, {2075, 1, 1}},
      {&dmy, "1/1/0", true, {2000, 1, 1}},
      {&dmy, "1/1/010", true, {10, 1, 1}},
      {&dmy, "12/03/2010 2:30 pm", true, {2010, 3, 12, 14, 30, 0}},
      {&dmy, "12/03/2010 PM 2:30", true, {2010, 3, 12, 14, 30, 0}},
      {&dmy, "12/03/2010 12:15 AM", true, {2010, 3, 12, 0, 15, 0}},
      {&dmy, "12/03/2010 12:15 pm", true, {2010, 3, 12, 12, 15, 0}},
      {&dmy, "12/03/2010 13:15 pm", false, {}},
      {&dmy, "12/03/2010 14:30:00 and more", true, {2010, 3, 12, 14, 30, 0}},
      {&dmy, "12/03/2010:00", false, {}},
      {&dmy, "12/03/2010 14", false, {}},
      {&dmy, "12/03/2010 x", false, {}},
      {&dmy, "31/04/2010", false, {}},
      {&dmy, "29/02/2012", true, {2012, 2, 29}},
      {&dmy, "29/02/2011", false, {}},
      {&dmy, "29/02/2000", true, {2000, 2, 29}},
      {&dmy, "29/02/1900", false, {}},
      {&dmy, "12/03/2010 24:00", false, {}},
      {&dmy, "12/03/2010 23:60", false, {}},
      {&dmy, "12/03/2010 23:59:60", false, {}},
      {&dmy, "0/03/2010", false, {}},
      {&dmy, "12/13/2010", false, {}},
      {&dmy, "12/03/12010", false, {}},
      {&dmy, "12", false, {}},
      {&dmy, "", false, {}},
  };
  for (const Case& c : cases) {
    // The current year is passed as 2026, which completes "12/03" and is 50 years after 1976,
    // where the two-digit years begin.
    const auto value = TryReadDateTime(c.text, *c.regional, 2026);
    // ASSERT leaves the test at a mismatch, because reading *value below from an empty optional
    // would be undefined.
    ASSERT_EQ(value.has_value(), c.valid) << c.text << " / " << c.regional->ShortDateFormat;
    if (c.valid) {
      EXPECT_EQ(*value, EncodeDateTime(c.expected)) << c.text;
    }
  }
}

TEST(IsRecent, StrictlyYoungerThanTheWindow) {
  // Taking whole days from a noon is exact in a double, so the age in the middle case is 165 and
  // not a hair less, which is what tests the strict comparison.
  const DateTime now = EncodeDateTime({2026, 12, 15, 12, 0, 0, 0});
  EXPECT_TRUE(IsRecent(now - 164, 165, now));
  EXPECT_FALSE(IsRecent(now - 165, 165, now));
  EXPECT_FALSE(IsRecent(now - 166, 165, now));
  EXPECT_TRUE(IsRecent(now - 300, 365, now));
  EXPECT_TRUE(IsRecent(now + 10, 165, now));  // a date in the future
}

}  // namespace
}  // namespace quarnel
