#pragma once
// Which station a row holds, so that the same station can be found again in
// another list: a callsign may be listed more than once, at different
// locators, and a reload may move every row.

#include <optional>
#include <string>

#include "table/entry_table.h"

namespace quarnel {

struct StationKey {
  std::string callsign;  // trimmed, as the searches compare it
  std::string locator;   // trimmed and upper-cased, as the map data file writes it
  bool operator==(const StationKey&) const = default;
};

// The station at row; nothing for the heading row, a row past the list or a
// row without a callsign.
std::optional<StationKey> StationAt(const EntryTable& table, int row);

// The row of table holding station, looked for from near_row outwards, as a
// station seldom moves far between two downloads; nothing when the list no
// longer has it.
std::optional<int> FindStation(const EntryTable& table, const StationKey& station, int near_row);

}  // namespace quarnel
