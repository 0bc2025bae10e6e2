#pragma once
// Fills the entry table from a station-list extract: skips to the heading
// line (the first holding "Callsign"), stores it as row 0, then stores one
// cleaned-up row per entry line until a cleaned line is shorter than 30 bytes
// or the text ends. Finds the reference station on the way.

#include <string>
#include <string_view>

#include "dates/date_time.h"
#include "dates/regional_settings.h"
#include "table/entry_table.h"
#include "table/line_reader.h"
#include "table/run_state.h"

namespace quarnel {

// Sets RowCounter, RefCall and RefGrid as it goes, so an error part-way
// leaves the rows stored so far. Without a heading line followed by more
// text nothing changes.
void LoadExtract(ByteSource& source, EntryTable& table, RunState& state);

// One entry line after its clean-up: the "sponsor" marker, a short leading
// column, double quotes and "Approx:" removed. May use scratch for the result.
std::string_view CleanEntryLine(std::string_view line, std::string& scratch);

// "Spotdesk data file date : " and the file's date, with its time unless it
// is exactly midnight.
std::string DataFileDateText(const DateTimeParts& modified, const RegionalSettings& regional);

}  // namespace quarnel
