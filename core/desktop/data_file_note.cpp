/*
 * Turns a data file note into one line of text: the time is formatted first, then the kind picks
 * the wording, with any failure message trimmed and put in brackets.
 */
#include "desktop/data_file_note.h"

#include "dates/date_format.h"
#include "text/text.h"

namespace quarnel {

namespace {

// A message's own full stop would end the note before "list kept".
std::string Reason(std::string why) {
  while (!why.empty() && (why.back() == '.' || why.back() == ' ')) why.pop_back();
  // A message of only dots and blanks ends up empty and adds no brackets; "Access denied. " gives
  // " (Access denied)".
  return why.empty() ? std::string() : " (" + why + ")";
}

}  // namespace

std::string DataFileNoteText(const DataFileNote& note, const RegionalSettings& regional) {
  const std::string at = " at " + FormatDateTime(regional.ShortTimeFormat, note.at, regional);
  switch (note.kind) {
    case DataFileNote::kReloaded:
      return (note.other_file.empty() ? std::string("Data file reloaded")
                                      : note.other_file + " loaded") +
             at + ": Entry Count " + IntToStr(note.entry_count);
    // The one text that leaves out the time.
    case DataFileNote::kWaiting:
      return "Data file being written: waiting";
    case DataFileNote::kGone:
      return "Data file gone" + at + ": list kept";
    case DataFileNote::kUnreadable:
      return "Data file unreadable" + at + Reason(note.why) + ": list kept";
    case DataFileNote::kNotLoaded:
      return "Data file not loaded" + at + Reason(note.why) + ": list kept";
    case DataFileNote::kNoList:
      // Shares the return after the switch, so a value outside the enumerators still gets a text.
      break;
  }
  return "No station list in the new data file" + at + ": list kept";
}

}  // namespace quarnel
