#pragma once

#include <string>
#include <string_view>

#include "dates/date_time.h"
#include "dates/regional_settings.h"

namespace quarnel {

// Writes a date and/or time by a desktop-style pattern (see RegionalSettings).
// Letters outside the pattern alphabet and other bytes are copied as they are;
// "t" (the time zone) is left out, as the program never shows one.
std::string FormatDateTime(std::string_view format, const DateTimeParts& value,
                           const RegionalSettings& regional);

// "Spotdesk data file date : " and the file's date, with its time unless it
// is exactly midnight.
std::string DataFileDateText(const DateTimeParts& modified, const RegionalSettings& regional);

}  // namespace quarnel
