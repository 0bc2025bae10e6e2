#pragma once
// What the map page's address asks it to show once its list is loaded: a
// station, or the stations near a locator. Each is one "name=value" part of
// a query, its values UTF-8 and percent-encoded, to follow the data file's.

#include <string>
#include <string_view>

namespace quarnel {

// The radius of a near list asked for from a row.
inline constexpr int kNearKm = 500;

// "select=CALL&at=LOCATOR" for a row's callsign and locator cells
// (Windows-1252 bytes, trimmed; the locator upper-cased, as the data file
// writes it), since one callsign may be listed at several locators. No "at"
// part for a blank locator, and empty for a blank callsign, which names no
// station.
std::string MapSelectParameter(std::string_view callsign_cell, std::string_view locator_cell);
// "near=LOCATOR&km=500" for a locator cell; empty for a blank cell.
std::string MapNearParameter(std::string_view locator_cell);

}  // namespace quarnel
