#pragma once
// Fills the entry table from a station-list extract: skips to the heading
// line (the first holding "Callsign"), stores it as row 0, then stores one
// cleaned-up row per entry line until a cleaned line is shorter than 30 bytes
// or the text ends. Finds the reference station on the way.
//
// A large extract read from a source with random access is split after the
// heading at line starts into pieces, which threads clean and split at once,
// each into its own rows; the pieces' rows are then joined in order without
// copying a cell. The table and the run state come out as a single pass
// in order would leave them.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/entry_table.h"
#include "table/line_reader.h"
#include "table/run_state.h"

namespace quarnel {

struct LoadOptions {
  // Threads that share the entry lines; 0 for one per core. With one, or
  // for a source without ReadAt, the lines are loaded in a single pass.
  int threads = 0;
  // For tests: offsets in the text where pieces begin, each moved on to the
  // next line start; given, they replace the even split and the piece count
  // is theirs, whatever the size. Offsets up to the end of the heading line
  // are ignored.
  std::vector<std::uint64_t> split_at;
  // Bytes read at a time, by the single pass or by each piece.
  std::size_t block_size = LineReader::kDefaultBlockSize;
  // When it turns true the load stops soon, leaving a table of no use.
  const std::atomic<bool>* cancel = nullptr;
};

// Sets RowCounter, RefCall and RefGrid, so an error part-way leaves the rows
// stored so far: in a load by pieces, those of the pieces before the one that
// failed, and that one's up to the failure. Without a heading line followed
// by more text nothing changes.
void LoadExtract(ByteSource& source, EntryTable& table, RunState& state,
                 const LoadOptions& options = {});

// One entry line after its clean-up: the "sponsor" marker, a short leading
// column, double quotes and "Approx:" removed. May use scratch for the result.
std::string_view CleanEntryLine(std::string_view line, std::string& scratch);

}  // namespace quarnel
