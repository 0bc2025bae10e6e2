#pragma once
// Finding entries by callsign and by grid locator. Both return the row to
// select (or nothing); the window selects it and shows the number.

#include <optional>
#include <string>
#include <string_view>

#include "table/entry_table.h"
#include "table/run_state.h"

namespace quarnel {

// What the callsign box asks for: with the prefix option, "VK" joined in
// front unless the text already begins with it.
std::string CallsignSearchText(std::string_view typed, bool assume_vk_prefix);

// The first entry row whose trimmed callsign begins with the trimmed search
// text. Row 1 is always examined, then each next row while it is below
// RowCounter. An empty search text finds nothing.
std::optional<int> FindCallsign(const EntryTable& table, const RunState& state,
                                std::string_view search_text);

// The next entry whose locator, upper-cased and trimmed, begins with the
// typed text upper-cased and trimmed. Starts at row 1 unless NextMode is set,
// then at GridCursor; the row at GridCursor is examined at least once. Leaves
// GridCursor one past the hit. After a miss (an empty text always misses) it
// is two past the last row examined: RowCounter + 1, or the starting row + 2
// when the search started at or past RowCounter - 1, so each further miss
// there moves it on by two.
std::optional<int> GridSearch(const EntryTable& table, RunState& state, std::string_view typed);

}  // namespace quarnel
