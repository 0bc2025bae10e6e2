#pragma once
// The program's command line, GNU style: quarnel [OPTION]... [PATH]

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::optional<std::string> path;  // the extract, or a folder holding spotdesk.txt
  bool file_dialog = false;         // ask for the extract when there is none
  // The window toolkit's own options (-platform xcb, -style=fusion), in
  // their order, for the toolkit alone to see.
  std::vector<std::string> toolkit_args;
  std::string error;  // for kUsageError, without the program name
};

// args without the program name. Read before the toolkit starts, so that
// help, version and usage errors need no display. "--" ends the options;
// help, version and the first error win as soon as they are seen, as
// getopt-based programs do.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The help; settings_file says where the settings are kept.
std::string UsageText(std::string_view program, std::string_view settings_file);
std::string TryHelpText(std::string_view program);
std::string VersionText();

}  // namespace quarnel
