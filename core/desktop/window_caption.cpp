/*
 * Builds the caption from whichever parts are known so far, so it can be called again as the
 * start-up learns more. VersionTime supplies the date that CaptionText prints.
 */
#include "desktop/window_caption.h"

#include "dates/date_format.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "text/cp1252.h"

namespace quarnel {

std::string CaptionText(const CaptionParts& parts, const RegionalSettings& regional) {
  std::string text = "Quarnel from Spotdesk Extract ";
  if (parts.version_shown) {
    text += " -  Version : ";
    // Without a time the label still appears, with nothing after it.
    if (parts.version_time)
      text += FormatDateTime(regional.ShortDateFormat, *parts.version_time, regional);
  }
  if (!parts.RefCall.empty()) text += "    -:-    Reference :- " + Cp1252ToUtf8(parts.RefCall);
  if (!parts.RefGrid.empty()) text += " in  " + Cp1252ToUtf8(parts.RefGrid);
  return text;
}

std::optional<DateTimeParts> VersionTime(const std::string& program_file) {
  try {
    return LocalParts(FileModifiedTime(program_file));
  } catch (const PlatformError&) {
    // An unreadable program file costs only the date, not the start-up.
    return std::nullopt;
  }
}

}  // namespace quarnel
