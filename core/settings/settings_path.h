#pragma once
// Where the program keeps its settings: the user's configuration folder,
// never the current folder, so starting from anywhere finds the same file.

#include <string>

namespace quarnel {

// "$XDG_CONFIG_HOME/quarnel.ini" when that variable holds an absolute path,
// else "<home>/.config/quarnel.ini" with home from $HOME (when absolute) or
// the password database.
std::string SettingsFilePath();

}  // namespace quarnel
