#pragma once
// The map data script "spotdeskdata.js": one array r, element 0 the
// reference station, then every entry that has a locator, each as callsign,
// locator, latitude and longitude. Lines end in CR LF, and numbers always
// have a "." for decimals: the file is read by programs, not people.

#include <functional>
#include <string>
#include <string_view>

#include "table/entry_table.h"
#include "table/reference_station.h"

namespace quarnel {

// Appends text as a double-quoted JavaScript string literal: backslash and
// double quote escaped, bytes below 32 as \xHH; every other byte as it is.
void AppendJsString(std::string& out, std::string_view text);

// Writes the whole script to sink in pieces of about a megabyte.
void WriteMapScript(const EntryTable& table, const ReferenceStation& reference,
                    const std::function<void(std::string_view)>& sink);

// Replaces the file at path with the script; on failure the old file stays
// as it was and IoError is raised.
void ExportMapScript(const std::string& path, const EntryTable& table,
                     const ReferenceStation& reference);

}  // namespace quarnel
