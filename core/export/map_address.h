#pragma once
// What the map page's address asks it to show once its list is loaded: a
// station, or the stations near a locator. Each is one "name=value" part of
// a query, its values UTF-8 and percent-encoded, to follow the data file's.

#include <string>
#include <string_view>

namespace quarnel {

// The radius of a near list asked for from a row.
inline constexpr int kNearKm = 500;

// "select=CALL" for a callsign cell (Windows-1252 bytes, trimmed); empty
// for a blank cell, which names no station.
std::string MapSelectParameter(std::string_view callsign_cell);
// "near=LOCATOR&km=500" for a locator cell; empty for a blank cell.
std::string MapNearParameter(std::string_view locator_cell);

}  // namespace quarnel
