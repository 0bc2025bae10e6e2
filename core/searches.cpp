/*
 * Finds entry rows by how a trimmed cell begins: callsigns in column 0, grids in column 3. The
 * callsign search keeps nothing between calls and starts at row 1. The grid search leaves its
 * position in RunState's GridCursor, where the next call continues while NextMode is set.
 */
#include "searches.h"

#include <algorithm>

#include "text.h"

namespace quarnel {

std::string CallsignSearchText(std::string_view typed, bool assume_vk_prefix) {
  if (!assume_vk_prefix || typed.starts_with("VK")) return std::string(typed);
  std::string text = "VK";
  text += typed;
  return text;
}

std::optional<int> FindCallsign(const EntryTable& table, const RunState& state,
                                std::string_view search_text) {
  const std::string_view wanted = Trim(search_text);
  if (wanted.empty()) return std::nullopt;
  // Rows 1 .. max(1, RowCounter - 1) are examined; rows past the table read
  // as empty and cannot match.
  const EntryTable::ColumnView calls = table.Column(0);
  const int last = std::min(std::max(1, state.RowCounter - 1), calls.Rows() - 1);
  for (int r = 1; r <= last; ++r)
    if (BeginsWith(Trim(calls[r]), wanted)) return r;
  return std::nullopt;
}

std::optional<int> GridSearch(const EntryTable& table, RunState& state, std::string_view typed) {
  if (!state.NextMode) state.GridCursor = 1;
  const std::string upper = UpperCase(typed);
  // A view into upper, which must therefore outlive the loop below.
  const std::string_view wanted = Trim(upper);
  // The row at the cursor is examined, then each next one below RowCounter.
  const int first = state.GridCursor;
  const int last = std::max(first, state.RowCounter - 1);
  if (!wanted.empty()) {
    const EntryTable::ColumnView grids = table.Column(3);
    const int readable_last = std::min(last, grids.Rows() - 1);
    for (int r = std::max(first, 0); r <= readable_last; ++r) {
      if (UpperCasedBeginsWith(Trim(grids[r]), wanted)) {
        state.GridCursor = r + 1;
        return r;
      }
    }
  }
  // With RowCounter 10, a miss from row 1 has last 9 and leaves 11; continuing from there, last is
  // 11 and the cursor becomes 13.
  state.GridCursor = last + 2;
  return std::nullopt;
}

}  // namespace quarnel
