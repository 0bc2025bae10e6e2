#pragma once
// Where this user's programs keep their settings, by each system's rule.

#include <string>
#include <vector>

namespace quarnel {

// An absolute folder, which need not exist yet.
// Linux: $XDG_CONFIG_HOME when it holds an absolute path, else
//   "<home>/.config", with home from $HOME (when absolute) or the password
//   database, or "/" for an account with no home at all.
// Windows: the roaming application-data folder (FOLDERID_RoamingAppData,
//   else %APPDATA%).
// Elsewhere: as on Linux, with home from $HOME alone.
std::string UserConfigFolder();

// That folder as a user reads it in help texts, each way it can be chosen,
// the first that is set winning: {"$XDG_CONFIG_HOME", "~/.config"} where
// the XDG rule holds, {"%APPDATA%"} on Windows.
std::vector<std::string> UserConfigFolderSpellings();

}  // namespace quarnel
