#pragma once
// What became of the data file since its list was shown, said under its
// date: each state replaces the last, and says when it came about, so that a
// note is never taken for news of a later change.

#include <string>

#include "dates/date_time.h"
#include "dates/regional_settings.h"

namespace quarnel {

struct DataFileNote {
  enum Kind {
    kReloaded,    // a new list is shown
    kWaiting,     // the file is still being written
    kGone,        // the file is missing; the list stays
    kUnreadable,  // the file cannot be opened; the list stays
    kNotLoaded,   // the file is no regular file, or its load failed; the list stays
    kNoList,      // the file holds no station list; the list stays
  };
  Kind kind = kReloaded;
  DateTimeParts at;        // local time
  int entry_count = 0;     // for kReloaded: what the count box shows
  std::string other_file;  // for kReloaded: the file's name when the list now follows another one
  std::string why;         // the platform's message, for kUnreadable and kNotLoaded
};

// UTF-8; the time in the user's short time format. "Data file reloaded at
// 14:07: Entry Count 20001", "Data file being written: waiting", "Data file
// not loaded at 14:07 (File access denied): list kept".
std::string DataFileNoteText(const DataFileNote& note, const RegionalSettings& regional);

}  // namespace quarnel
