#pragma once
// Where the extract is read from and the map data script written to.

#include <optional>
#include <string>

namespace quarnel {

inline constexpr const char* kExtractFileName = "spotdesk.txt";
inline constexpr const char* kMapScriptFileName = "spotdeskdata.js";
// The start-up's word when spotdesk.txt is not in the current folder.
inline constexpr const char* kMissingExtractText =
    "Could not find the Spotdesk.txt data file in the current program folder.. Aborting";

struct ExtractLocation {
  std::string extract = kExtractFileName;  // bare names: the current folder
  std::string script = kMapScriptFileName;
  bool named = false;  // given by the user, so a missing one is named to them
};

// No path: the bare names. A file: that file, whatever its name, with the
// script beside it. A folder: its spotdesk.txt. Relative paths are made
// absolute from the current folder, so the names the user reads are whole.
ExtractLocation LocateExtract(const std::optional<std::string>& path);

// Why a named extract cannot be used ("File not found", "it is a folder"),
// for the box that ends the start.
std::string MissingNamedExtractMessage(const std::string& path);

// What would stop the start-up at the extract, in the words the window would
// show: a missing extract (unless the user is to be asked for one), or a
// FIFO, device or socket in its place. For when there is no window to show it.
std::optional<std::string> ExtractStartupProblem(const ExtractLocation& location,
                                                 bool ask_for_extract);

}  // namespace quarnel
