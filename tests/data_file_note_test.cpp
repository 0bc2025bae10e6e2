/*
 * Compares the one-line text made from a data file note with exact strings, so a change of its
 * wording must be made here too. One test runs a table of notes under default regional settings,
 * the other gives a short time format of its own.
 */
#include "desktop/data_file_note.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(DataFileNote, SaysWhatHappenedAndWhen) {
  // The one-digit minute shows the zero padding in 14:07, while the date and the 31 seconds appear
  // in none of the texts.
  DateTimeParts at;
  at.year = 2027;
  at.month = 1;
  at.day = 5;
  at.hour = 14;
  at.minute = 7;
  at.second = 31;
  struct Case {
    DataFileNote note;
    const char* text;
  };
  // A file name replaces "Data file reloaded" by the name and "loaded". An empty error drops the
  // parentheses with it, and the waiting note carries no time.
  for (const Case& c : {
           Case{{DataFileNote::kReloaded, at, 20001, "", ""},
                "Data file reloaded at 14:07: Entry Count 20001"},
           Case{{DataFileNote::kReloaded, at, 12, "spotdesk (1).txt", ""},
                "spotdesk (1).txt loaded at 14:07: Entry Count 12"},
           Case{{DataFileNote::kWaiting, at, 0, "", ""}, "Data file being written: waiting"},
           Case{{DataFileNote::kGone, at, 0, "", ""}, "Data file gone at 14:07: list kept"},
           Case{{DataFileNote::kUnreadable, at, 0, "", "File access denied"},
                "Data file unreadable at 14:07 (File access denied): list kept"},
           // A message's own full stop does not end the note early.
           Case{{DataFileNote::kNotLoaded, at, 0, "", "'/d/spotdesk.txt' is not a regular file."},
                "Data file not loaded at 14:07 ('/d/spotdesk.txt' is not a regular file): list "
                "kept"},
           Case{{DataFileNote::kNotLoaded, at, 0, "", ""},
                "Data file not loaded at 14:07: list kept"},
           Case{{DataFileNote::kNoList, at, 0, "", ""},
                "No station list in the new data file at 14:07: list kept"},
       }) {
    EXPECT_EQ(DataFileNoteText(c.note, RegionalSettings{}), c.text);
  }
}

TEST(DataFileNote, TheTimeFollowsTheUsersShortTimeFormat) {
  DataFileNote note{DataFileNote::kGone, {}, 0, "", ""};
  note.at.hour = 14;
  note.at.minute = 7;
  RegionalSettings regional;
  // Hour 14 becomes 2 with no leading zero, minute 7 stays 07 and AP gives PM.
  regional.ShortTimeFormat = "h:mm AP";
  EXPECT_EQ(DataFileNoteText(note, regional), "Data file gone at 2:07 PM: list kept");
}

}  // namespace
}  // namespace quarnel
