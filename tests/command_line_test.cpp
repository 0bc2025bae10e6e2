/*
 * Hands argument lists straight to ParseCommandLine and checks the CommandLine that comes back, so
 * neither a process nor a window is started. The lists do not include the program's name. The
 * first test runs a table of cases through action, error, path and file_dialog; the second checks
 * toolkit_args, the arguments set aside for the toolkit, which must keep their order.
 */
#include "desktop/command_line.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using Action = CommandLine::Action;

TEST(ParseCommandLine, GnuOptionsAndOnePath) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::optional<std::string> path;
    bool file_dialog;
    std::string error;
  };
  // A toolkit option that takes a value swallows the next argument whatever it looks like, so
  // "-display --help" runs the program instead of printing the help. "--" ends the toolkit's
  // options too: in "-- -platform xcb" the path is "-platform", which leaves 'xcb' as the extra
  // operand.
  const Case cases[] = {
      {{}, Action::kRun, std::nullopt, false, ""},
      {{"spotdesk (1).txt"}, Action::kRun, "spotdesk (1).txt", false, ""},
      {{"--file-dialog"}, Action::kRun, std::nullopt, true, ""},
      {{"--file-dialog", "/x/y.txt"}, Action::kRun, "/x/y.txt", true, ""},
      {{"-h"}, Action::kHelp, std::nullopt, false, ""},
      {{"a.txt", "--help"}, Action::kHelp, std::nullopt, false, ""},
      {{"-V"}, Action::kVersion, std::nullopt, false, ""},
      {{"--version", "--bogus"}, Action::kVersion, std::nullopt, false, ""},  // first one wins
      {{"--bogus", "--help"},
       Action::kUsageError,
       std::nullopt,
       false,
       "unrecognized option '--bogus'"},
      {{"--bogus"}, Action::kUsageError, std::nullopt, false, "unrecognized option '--bogus'"},
      {{"-x"}, Action::kUsageError, std::nullopt, false, "invalid option -- 'x'"},
      {{"a", "b"}, Action::kUsageError, std::nullopt, false, "extra operand 'b'"},
      {{"--", "--help"}, Action::kRun, "--help", false, ""},  // a file of that name
      {{"-"}, Action::kRun, "-", false, ""},
      // The toolkit's options are no operands, nor usage errors.
      {{"-platform", "offscreen", "--help"}, Action::kHelp, std::nullopt, false, ""},
      {{"-platform", "offscreen", "x.txt"}, Action::kRun, "x.txt", false, ""},
      {{"--style", "fusion", "-reverse", "x.txt"}, Action::kRun, "x.txt", false, ""},
      {{"-display", "--help"}, Action::kRun, std::nullopt, false, ""},  // the display's name
      {{"x.txt", "-platform"},
       Action::kUsageError,
       std::nullopt,
       false,
       "option requires an argument -- 'platform'"},
      {{"--", "-platform", "xcb"}, Action::kUsageError, std::nullopt, false, "extra operand 'xcb'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
    // For help, version and usage errors the table's path and file_dialog are mere fillers, so
    // they are compared for a run alone.
    if (c.action == Action::kRun) {
      EXPECT_EQ(line.path, c.path) << shown;
      EXPECT_EQ(line.file_dialog, c.file_dialog) << shown;
    }
  }
}

TEST(ParseCommandLine, PassesTheToolkitItsOwnOptionsInTheirOrder) {
  const CommandLine good = ParseCommandLine(
      {"-platform", "xcb", "a.txt", "-style=fusion", "--display", ":1", "-reverse"});
  EXPECT_EQ(good.path, "a.txt");
  // A value given as the next word travels with its option, while one joined by "=" stays in the
  // same string.
  EXPECT_EQ(good.toolkit_args, (std::vector<std::string>{"-platform", "xcb", "-style=fusion",
                                                         "--display", ":1", "-reverse"}));
  EXPECT_TRUE(ParseCommandLine({"a.txt"}).toolkit_args.empty());
}

}  // namespace
}  // namespace quarnel
