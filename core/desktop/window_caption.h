#pragma once
// The main window's caption as the start-up builds it: the design caption,
// then the version (the program file's date) once the start-up begins, then
// the reference station once the extract is loaded.

#include <optional>
#include <string>

#include "dates/date_time.h"
#include "dates/regional_settings.h"

namespace quarnel {

struct CaptionParts {
  bool version_shown = false;
  // Without it (the program file unreadable) the version has no date.
  std::optional<DateTimeParts> version_time;
  std::string RefCall;  // the extract's bytes, each shown when not empty
  std::string RefGrid;
};

// In UTF-8; the date follows the user's short date format.
std::string CaptionText(const CaptionParts& parts, const RegionalSettings& regional);

// The program file's local modification time, which the caption shows as
// the version; nothing when the file cannot be read (replaced or removed by
// an upgrade while the program runs), so the extract still loads.
std::optional<DateTimeParts> VersionTime(const std::string& program_file);

}  // namespace quarnel
