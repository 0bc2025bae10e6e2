#include "search/station_key.h"

#include <algorithm>

#include "table/columns.h"
#include "text/text.h"

namespace quarnel {

namespace {

bool Holds(const EntryTable& table, int row, const StationKey& station) {
  return Trim(table.Cell(kCallsignColumn, row)) == station.callsign &&
         UpperCase(Trim(table.Cell(kLocatorColumn, row))) == station.locator;
}

}  // namespace

std::optional<StationKey> StationAt(const EntryTable& table, int row) {
  if (!IsStationRow(row, table.RowCounter())) return std::nullopt;
  StationKey station{std::string(Trim(table.Cell(kCallsignColumn, row))),
                     UpperCase(Trim(table.Cell(kLocatorColumn, row)))};
  if (station.callsign.empty()) return std::nullopt;
  return station;
}

std::optional<int> FindStation(const EntryTable& table, const StationKey& station, int near_row) {
  const int first = 1;
  const int last = table.RowCounter() - 1;
  if (last < first || station.callsign.empty()) return std::nullopt;
  near_row = std::clamp(near_row, first, last);
  // The nearest row first; on a tie the one above, as it came first.
  for (int distance = 0; near_row - distance >= first || near_row + distance <= last; ++distance) {
    if (near_row - distance >= first && Holds(table, near_row - distance, station))
      return near_row - distance;
    if (distance > 0 && near_row + distance <= last && Holds(table, near_row + distance, station))
      return near_row + distance;
  }
  return std::nullopt;
}

}  // namespace quarnel
