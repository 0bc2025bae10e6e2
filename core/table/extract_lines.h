#pragma once
// The extract's line rules: the heading line, and each entry line's clean-up
// and split into the seven cells of its row.

#include <array>
#include <string>
#include <string_view>

#include "table/entry_table.h"

namespace quarnel {

// The heading line is the first holding this.
inline constexpr std::string_view kHeadingMark = "Callsign";

// Fields read from each input line, not the grid's columns: field 5 is dropped and 7 split in two.
inline constexpr int kExtractLineFields = 7;

// Writes the heading line as row 0; gives the reference callsign its field 7
// names, which is empty when that field has no blank or begins with one.
std::string StoreHeading(std::string_view line, EntryTable& table);

// One entry line after its clean-up: the "sponsor" marker, a short leading
// column, double quotes and "Approx:" removed. May use scratch for the result.
std::string_view CleanEntryLine(std::string_view line, std::string& scratch);

// Buffers StoreEntry reuses from line to line.
struct EntryScratch {
  std::string line;
  std::string bearing;
  std::array<std::string_view, kExtractLineFields> fields;
};

struct StoredEntry {
  bool ends_list;  // the cleaned line is shorter than 30 bytes
  bool reference;  // the entry's callsign is the reference callsign
};

// Cleans and splits one entry line and writes it as row r; ref_call is the
// trimmed reference callsign.
StoredEntry StoreEntry(std::string_view line, int r, EntryTable& table, std::string_view ref_call,
                       EntryScratch& scratch);

}  // namespace quarnel
