#pragma once
// The row loop of a load, which the one pass and every piece run: each
// entry line stored as a row, up to the short line that ends the list or the
// end of the text. What differs between them comes in as callables, inlined,
// so the loop costs the same as one written out for each.

#include <string_view>

#include "table/entry_table.h"
#include "table/extract_lines.h"
#include "table/line_reader.h"

namespace quarnel {

// Why a run of entry lines stopped: the list ended, at a short line or the
// end of the text, or the caller's next_is_ours or still_wanted said no.
enum class EntryRunEnd { kListEnded, kStopped };

// Rows between asking whether the rows are still wanted: often enough that a
// cancelled load stops soon, seldom enough that asking costs nothing.
inline constexpr int kAskEveryRows = 4096;

// Stores reader's lines as rows of table from its StoredRows() on, each
// cleaned and split by StoreEntry; ref_call is the trimmed reference
// callsign. reference_row is set to each row with that callsign as it is
// stored, so it holds the last one even when a read or a row throws.
// next_is_ours() is asked before each line (a piece's lines are those that
// start before its end); still_wanted() before each row whose number is a
// multiple of kAskEveryRows; after_row(r) is called once row r is stored.
template <typename NextIsOurs, typename StillWanted, typename AfterRow>
EntryRunEnd StoreEntryLines(LineReader& reader, EntryTable& table, std::string_view ref_call,
                            int& reference_row, NextIsOurs next_is_ours, StillWanted still_wanted,
                            AfterRow after_row) {
  EntryScratch scratch;
  while (next_is_ours() && !reader.AtEnd()) {
    const int r = table.StoredRows();
    if (r % kAskEveryRows == 0 && !still_wanted()) return EntryRunEnd::kStopped;
    const StoredEntry entry = StoreEntry(reader.ReadLine(), r, table, ref_call, scratch);
    if (entry.reference) reference_row = r;
    after_row(r);
    if (entry.ends_list) return EntryRunEnd::kListEnded;
  }
  return reader.AtEnd() ? EntryRunEnd::kListEnded : EntryRunEnd::kStopped;
}

}  // namespace quarnel
