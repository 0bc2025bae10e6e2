// The core's words for people are UTF-8, whatever cells they quote, so the
// window reads every one of them the same way.
#include <gtest/gtest.h>

#include "dates/date_format.h"
#include "dates/date_reader.h"
#include "desktop/window_caption.h"

namespace quarnel {
namespace {

TEST(TextsForPeople, AreUtf8WhateverTheyQuote) {
  CaptionParts caption;
  caption.RefCall = "VK3\xC9T";  // cells: Windows-1252
  caption.RefGrid = "QF22\x80";
  RegionalSettings regional;
  regional.LongTimeFormat = "AP h:mm:ss";
  regional.TimePMString = "\xE5\x8D\x88\xE5\xBE\x8C";  // 午後, as the desktop gives it
  DateTimeParts afternoon;
  afternoon.year = 2015;
  afternoon.month = 3;
  afternoon.day = 20;
  afternoon.hour = 14;
  afternoon.minute = 5;

  EXPECT_EQ(InvalidDateTimeMessage("caf\xE9 \x80"),
            "'caf\xC3\xA9 \xE2\x82\xAC' is not a valid date and time");
  EXPECT_EQ(
      CaptionText(caption, regional),
      "Quarnel from Spotdesk Extract     -:-    Reference :- VK3\xC3\x89T in  QF22\xE2\x82\xAC");
  EXPECT_EQ(DataFileDateText(afternoon, regional),
            "Spotdesk data file date : 20/03/2015 \xE5\x8D\x88\xE5\xBE\x8C 2:05:00");
}

}  // namespace
}  // namespace quarnel
