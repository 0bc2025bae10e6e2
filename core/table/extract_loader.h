#pragma once
// Fills the entry table from a station-list extract: skips to the heading
// line (the first holding "Callsign"), stores it as row 0, then stores one
// cleaned-up row per entry line until a cleaned line is shorter than 30 bytes
// or the text ends. Finds the reference station on the way.
//
// A large extract read from a source with random access is split after the
// heading at line starts into pieces, which threads clean and split at once,
// each into its own rows; the pieces' rows are then joined in order without
// copying a cell. The rows and the reference come out as a single pass in
// order would leave them.

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/entry_table.h"
#include "table/line_reader.h"
#include "table/reference_station.h"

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

  bool Cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
};

// What a load found.
struct LoadedExtract {
  // The heading row and the entry rows; RowCounter 0 when the text held no
  // heading line followed by more text, and nothing else below is set then.
  EntryTable rows;
  std::string RefCall;                 // from the heading line
  std::optional<std::string> RefGrid;  // of the last entry with RefCall, if any
  // What stopped the load part-way: everything above is then what it had
  // stored up to there; in a load by pieces, the rows of the pieces before
  // the one that failed and of that one up to the failure.
  std::exception_ptr error;

  void RethrowError() const {
    if (error) std::rethrow_exception(error);
  }
  // What a load changes of the program's table and reference: the rows and
  // the callsign once a heading was stored, the locator once an entry of the
  // reference was found; an error changes none of that.
  void MoveInto(EntryTable& table, ReferenceStation& reference) &&;
};

// Errors of the source, and running out of memory, end up in error; so does
// a source with ReadAt that gives out before the size it had when the load
// began (IncompleteReadError), rather than a shorter list.
LoadedExtract LoadExtract(ByteSource& source, const LoadOptions& options = {});

}  // namespace quarnel
