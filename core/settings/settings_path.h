#pragma once
// Where the program keeps its settings: the user's configuration folder,
// never the current folder, so starting from anywhere finds the same file.

#include <string>

namespace quarnel {

// "quarnel.ini" in the folder the system keeps per-user settings in
// (UserConfigFolder): on Linux "$XDG_CONFIG_HOME/quarnel.ini" when that
// variable holds an absolute path, else "<home>/.config/quarnel.ini"; on
// Windows "%APPDATA%\quarnel.ini".
std::string SettingsFilePath();

// Where that is, as help texts say it: "$XDG_CONFIG_HOME/quarnel.ini, else
// ~/.config/quarnel.ini" on Linux, "%APPDATA%\quarnel.ini" on Windows.
std::string SettingsFileSpelled();

}  // namespace quarnel
