/*
 * Sorts the program's arguments into an action, a path, a dialog flag and the options meant for
 * the window toolkit, and holds the texts for help and version. ParseCommandLine goes through the
 * arguments once, left to right, and asks InformationOption first, then FindToolkitOption, then
 * tests its own long option; an option that none of them knows ends in a UsageError. It neither
 * prints nor exits, so the caller has to act on the returned action.
 */
#include "desktop/command_line.h"

#include <iterator>

namespace quarnel {

namespace {

std::optional<CommandLine::Action> InformationOption(std::string_view arg) {
  if (arg == "-h" || arg == "--help") return CommandLine::Action::kHelp;
  if (arg == "-V" || arg == "--version") return CommandLine::Action::kVersion;
  return std::nullopt;
}

// The window toolkit takes these for itself, with one dash or two: X11's
// conventions among them. Those with a value take the next argument, or
// "=value" where the toolkit reads that form.
constexpr std::string_view kToolkitOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",       "display", "name",
    "geometry", "qwindowgeometry",    "title",         "qwindowtitle", "icon",    "qwindowicon",
    "style",    "stylesheet",         "session",       "visual"};
constexpr std::string_view kToolkitFlags[] = {"reverse", "testability", "widgetcount", "nograb",
                                              "dograb"};
constexpr std::string_view kToolkitOptionsWithJoinedValue[] = {
    "style=", "stylesheet=", "qmljsdebugger="};

enum class ToolkitOption { kNone, kFlag, kWithValue };

ToolkitOption FindToolkitOption(std::string_view arg) {
  if (!arg.starts_with('-')) return ToolkitOption::kNone;
  // Compares without the dashes, so "-style" and "--style" are the same; the dashes stay in the
  // argument that is passed on.
  std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
  for (const std::string_view option : kToolkitOptionsWithValue)
    if (name == option) return ToolkitOption::kWithValue;
  for (const std::string_view option : kToolkitFlags)
    if (name == option) return ToolkitOption::kFlag;
  // An option with "=value" attached is complete in itself, so it counts as a flag and the next
  // argument is left alone.
  for (const std::string_view prefix : kToolkitOptionsWithJoinedValue)
    if (name.starts_with(prefix)) return ToolkitOption::kFlag;
  return ToolkitOption::kNone;
}

// what, then the argument in quotes, as getopt words it.
CommandLine UsageError(std::string_view what, std::string_view argument) {
  // Starts from a fresh CommandLine, so a path or toolkit options gathered before the error are
  // not returned.
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error.append(what).append(" '").append(argument).append("'");
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool options_ended = false;
  for (auto arg = args.begin(); arg != args.end(); ++arg) {
    // Only the first "--" ends the options; a second one, like everything after the first, is
    // taken as a path.
    if (!options_ended && *arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg->size() > 1 && arg->front() == '-') {
      // A lone "-" or an empty argument does not get here, as the size test sends it on to the
      // path.
      if (const auto action = InformationOption(*arg)) {
        line.action = *action;
        return line;
      }
      const ToolkitOption toolkit = FindToolkitOption(*arg);
      if (toolkit == ToolkitOption::kWithValue) {
        // The value is taken whatever it looks like, so "-title --help" sets a title and shows no
        // help. Only a missing value is an error: a final "-display" gives "option requires an
        // argument -- 'display'".
        if (std::next(arg) == args.end())
          return UsageError("option requires an argument --",
                            std::string_view(*arg).substr(arg->starts_with("--") ? 2 : 1));
        line.toolkit_args.push_back(*arg);
        line.toolkit_args.push_back(*++arg);
      } else if (toolkit == ToolkitOption::kFlag) {
        line.toolkit_args.push_back(*arg);
      } else if (*arg == "--file-dialog") {
        line.file_dialog = true;
      } else if (arg->starts_with("--")) {
        return UsageError("unrecognized option", *arg);
      } else {
        // Names just the first letter: "-xyz" gives "invalid option -- 'x'".
        return UsageError("invalid option --", std::string_view(*arg).substr(1, 1));
      }
    } else if (line.path) {
      return UsageError("extra operand", *arg);
    } else {
      line.path = *arg;
    }
  }
  return line;
}

std::string UsageText(std::string_view program, std::string_view settings_file) {
  std::string text = "Usage: ";
  text.append(program).append(
      " [OPTION]... [PATH]\n"
      "Show a Spotdesk station-list extract and write its map data.\n"
      "\n"
      "PATH is the extract file, or a folder holding spotdesk.txt; without it,\n"
      "spotdesk.txt in the current folder is used. \"Create Js\" writes\n"
      "spotdeskdata.js in the extract's folder.\n"
      "\n"
      "  --file-dialog  when no PATH is given and the current folder holds no\n"
      "                 spotdesk.txt, ask for the extract with a file dialog\n"
      "  -h, --help     display this help and exit\n"
      "  -V, --version  output version information and exit\n"
      "\n"
      "The window toolkit's own options (-platform NAME, -style NAME, -display\n"
      "DISPLAY and the like) are passed on to it.\n"
      "\n");
  text.append("Settings are kept in ").append(settings_file).append(".\n");
  text.append("Exit status: 0 if all went well, 1 on a start-up error, 2 on a usage error.\n");
  return text;
}

std::string VersionText() {
  // QUARNEL_VERSION must be a string literal, because it is joined to its neighbours at compile
  // time.
  return "quarnel " QUARNEL_VERSION
         "\n"
         "Copyright (C) 2026 Quarnel developers.\n"
         "License MIT: <https://opensource.org/license/mit>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace quarnel
