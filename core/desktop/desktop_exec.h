#pragma once
// Commands that open a URL in the user's browser, from the two places a
// desktop says which browser that is: the BROWSER variable and the Exec line
// of the default browser's desktop entry. Arguments are split here and run
// without a shell, so nothing in the URL can become a command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// Exec line rules of desktop entries: blanks split arguments, double quotes
// group them (with \" \` \$ \\ inside); %u %U %f %F become url, %% a "%",
// other field codes go. url is added at the end when no field code takes it.
// Empty for a line with an open quote or no command.
std::vector<std::string> ExecCommandForUrl(std::string_view exec, std::string_view url);

// One entry of BROWSER (the variable holds a ":"-separated list): blanks
// split it, "%s" becomes url, else url is added at the end.
std::vector<std::string> BrowserVariableCommand(std::string_view entry, std::string_view url);

// The Exec value of the "[Desktop Entry]" group in a desktop file's text,
// its \s \n \t \r \\ escapes undone.
std::optional<std::string> DesktopEntryExec(std::string_view file_text);

// A Windows command line from the open command registered for a URL scheme
// ("\"C:\...\browser.exe\" --single-argument %1"): %1 and %L become url,
// %* goes; url is added at the end, quoted, when nothing takes it. Nothing
// for a url holding a blank, a double quote or a control byte, which could
// break out of its argument (a URL in encoded form holds none).
std::optional<std::string> WindowsCommandForUrl(std::string_view command, std::string_view url);

}  // namespace quarnel
