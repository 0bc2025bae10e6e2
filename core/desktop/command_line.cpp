#include "desktop/command_line.h"

namespace quarnel {

namespace {

#ifndef QUARNEL_VERSION
#define QUARNEL_VERSION "0.1"
#endif

std::optional<CommandLine::Action> InformationOption(std::string_view arg) {
  if (arg == "-h" || arg == "--help") return CommandLine::Action::kHelp;
  if (arg == "-V" || arg == "--version") return CommandLine::Action::kVersion;
  return std::nullopt;
}

// what, then the argument in quotes, as getopt words it.
CommandLine UsageError(std::string_view what, std::string_view argument) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error.append(what).append(" '").append(argument).append("'");
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg.size() > 1 && arg.front() == '-') {
      if (const auto action = InformationOption(arg)) {
        line.action = *action;
        return line;
      }
      if (arg == "--file-dialog") {
        line.file_dialog = true;
      } else if (arg.starts_with("--")) {
        return UsageError("unrecognized option", arg);
      } else {
        return UsageError("invalid option --", std::string_view(arg).substr(1, 1));
      }
    } else if (line.path) {
      return UsageError("extra operand", arg);
    } else {
      line.path = arg;
    }
  }
  return line;
}

CommandLine::Action EarlyAction(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (const auto action = InformationOption(arg)) return *action;
  }
  return CommandLine::Action::kRun;
}

std::string UsageText(std::string_view program) {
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
      "Settings are kept in $XDG_CONFIG_HOME/quarnel.ini, else ~/.config/quarnel.ini.\n"
      "Exit status: 0 if all went well, 1 on a start-up error, 2 on a usage error.\n");
  return text;
}

std::string TryHelpText(std::string_view program) {
  std::string text = "Try '";
  text.append(program).append(" --help' for more information.\n");
  return text;
}

std::string VersionText() {
  return "quarnel " QUARNEL_VERSION
         "\n"
         "Copyright (C) 2026 Quarnel developers.\n"
         "License MIT: <https://opensource.org/license/mit>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace quarnel
