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
  std::string error;                // for kUsageError, without the program name
};

// args without the program name. "--" ends the options; help and version
// win as soon as they are seen, as getopt-based programs do.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Help or version asked for anywhere before "--". Looked at before the
// toolkit starts, so that both work without a display; options of the
// toolkit's own (-platform xcb) are not known yet at that point.
CommandLine::Action EarlyAction(const std::vector<std::string>& args);

std::string UsageText(std::string_view program);
std::string TryHelpText(std::string_view program);
std::string VersionText();

}  // namespace quarnel
