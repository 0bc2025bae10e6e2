#pragma once
// Finding entries by callsign and by grid locator. Both return the row to
// select (or nothing); the window selects it and shows the number.

#include <optional>
#include <string>
#include <string_view>

#include "table/entry_table.h"

namespace quarnel {

// What the callsign box asks for: with the prefix option, "VK" joined in
// front unless the text already begins with it.
std::string CallsignSearchText(std::string_view typed, bool assume_vk_prefix);

// The first entry row whose trimmed callsign begins with the trimmed search
// text. Row 1 is always examined, then each next row while it is below
// the table's RowCounter. An empty search text finds nothing.
std::optional<int> FindCallsign(const EntryTable& table, std::string_view search_text);

struct GridSearchResult {
  std::optional<int> hit;
  int next_cursor;  // where the next continuing search starts
};

// The next entry whose locator, upper-cased and trimmed, begins with the
// typed text upper-cased and trimmed. Starts at row 1, or at GridCursor when
// continuing after the last hit (NextMode); the starting row is examined at
// least once. The next cursor is one past the hit; after a miss (an empty
// text always misses) two past the last row examined: RowCounter + 1, or
// the starting row + 2 when the search started at or past RowCounter - 1,
// so each further miss there moves it on by two.
GridSearchResult GridSearch(const EntryTable& table, std::string_view typed, int GridCursor,
                            bool NextMode);

}  // namespace quarnel
