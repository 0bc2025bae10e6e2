/*
 * Checks how dates become numbers and text. DateTimeParts are encoded to a count of days and
 * decoded again, then formatted by desktop patterns under RegionalSettings. The last test joins
 * these pieces into the label that shows the data file's date.
 */
#include "dates/date_format.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(DateTime, EncodeAndDecodeAgreeWithTheEpoch) {
  DateTimeParts p;
  EXPECT_EQ(EncodeDateTime(p), 0.0);
  p.year = 2026;
  p.month = 12;
  p.day = 15;
  p.hour = 18;
  // The whole part counts days from 30 December 1899 and the fraction is the time of day, so 18 of
  // 24 hours gives .75.
  EXPECT_DOUBLE_EQ(EncodeDateTime(p), 46371.75);
  const DateTimeParts back = DecodeDateTime(46371.75);
  EXPECT_EQ(back.year, 2026);
  EXPECT_EQ(back.month, 12);
  EXPECT_EQ(back.day, 15);
  EXPECT_EQ(back.hour, 18);
  EXPECT_EQ(back.day_of_week, 2);  // a Tuesday
  // The last millisecond of a leap day: a careless rounding of the fraction would give 998 or run
  // over into 1 March.
  EXPECT_EQ(DecodeDateTime(EncodeDateTime({2000, 2, 29, 23, 59, 59, 999, 0})).millisecond, 999);
  EXPECT_EQ(DaysFromEpoch(1, 1, 1), -693593);
}

TEST(FormatDateTime, DesktopPatterns) {
  RegionalSettings regional;
  // Day, month and hour have one digit so that padding shows, and month 3 and minute 7 differ so
  // that "MM" and "mm" cannot be mixed up. Hour 0 must read 00 on the 24-hour clock and 12 with
  // AP. A "t" writes nothing, and the blank before it goes too.
  const DateTimeParts when{2015, 3, 5, 0, 7, 9, 42, 4};
  struct Case {
    const char* format;
    const char* expected;
  };
  for (const Case& c : {Case{"dd/MM/yyyy", "05/03/2015"}, Case{"d/M/yy", "5/3/15"},
                        Case{"d MMM yyyy", "5 Mar 2015"}, Case{"dddd d MMMM", "Thursday 5 March"},
                        Case{"dd.MM.yy", "05.03.15"}, Case{"HH:mm:ss t", "00:07:09"},
                        Case{"h:mm:ss AP", "12:07:09 AM"}, Case{"h:mm ap", "12:07 am"},
                        Case{"'Day' d", "Day 5"}, Case{"hh:mm:ss.zzz", "00:07:09.042"}}) {
    EXPECT_EQ(FormatDateTime(c.format, when, regional), c.expected) << c.format;
  }
}

TEST(RegionalSettings, SeparatorIsTheFirstAsciiCharacterNotALetterOrBlank) {
  EXPECT_EQ(SeparatorOf("dd.MM.yy", '/'), '.');
  // Letters and blanks are all this pattern has, so the second argument comes back as the
  // fallback.
  EXPECT_EQ(SeparatorOf("d MMM yyyy", '/'), '/');
  EXPECT_EQ(SeparatorOf("yyyy-MM-dd", '/'), '-');
  EXPECT_EQ(SeparatorOf("h:mm:ss AP t", ':'), ':');
  // A wider character is no one-byte separator: "yyyy年M月d日".
  EXPECT_EQ(SeparatorOf("yyyy\xE5\xB9\xB4M\xE6\x9C\x88"
                        "d\xE6\x97\xA5",
                        '/'),
            '/');
}

TEST(DataFileDateText, TimeShownUnlessMidnight) {
  RegionalSettings regional;
  regional.ShortDateFormat = "dd/MM/yyyy";
  regional.LongTimeFormat = "h:mm:ss AP t";
  DateTimeParts when;
  when.year = 2015;
  when.month = 3;
  when.day = 20;
  EXPECT_EQ(DataFileDateText(when, regional), "Spotdesk data file date : 20/03/2015");
  when.hour = 14;
  when.minute = 5;
  when.second = 8;
  EXPECT_EQ(DataFileDateText(when, regional), "Spotdesk data file date : 20/03/2015 2:05:08 PM");
}

}  // namespace
}  // namespace quarnel
