#pragma once
// Reading the update dates of the extract: the cell rewritten into numbers,
// then read as a date and time by the settings the extract's form was made
// for, whatever the user's own are.

#include <optional>
#include <string>
#include <string_view>

#include "dates/date_time.h"
#include "dates/regional_settings.h"

namespace quarnel {

// "12-Mar-2010 14:30" becomes "12/03/2010 14:30:00": a month name after the
// first "-" becomes its number, at most 30 bytes after it are kept and ":00"
// is added; then every "-" becomes "/". Writes into out, reusing its memory.
void RewriteDateCell(std::string_view cell, std::string& out);

// Day first, "/" between the date's numbers, ":" in the time, "AM"/"PM".
const RegionalSettings& ExtractDateSettings();

// A date, then optionally a time, in the given order and separators (see
// the rules in date_reader.cpp). Nothing when the text is not a valid date
// and time. current_year places two-digit years and completes a date of two
// numbers.
std::optional<DateTime> TryReadDateTime(std::string_view text, const RegionalSettings& regional,
                                        int current_year);

// "'<text>' is not a valid date and time", the report of a rejected cell
// text, in UTF-8.
std::string InvalidDateTimeMessage(std::string_view text);

// The age test of the date column: true when recent_days is greater than the
// age in days (now - date), a date in the future included.
bool IsRecent(DateTime date, int recent_days, DateTime now);

}  // namespace quarnel
