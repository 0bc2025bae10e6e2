/*
 * Checks how a command that opens a URL is put together, without running one. DesktopEntryExec
 * takes the Exec line out of a desktop entry, and ExecCommandForUrl splits such a line into
 * arguments. BrowserVariableCommand does the like for a browser variable's value, and
 * WindowsCommandForUrl fills in a single command string.
 */
#include "desktop/desktop_exec.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using Args = std::vector<std::string>;
// The "%3A" and "%2F" look like field codes, so a URL that was expanded again after its insertion
// would come out damaged.
constexpr const char* kUrl = "file:///home/ham/map/index.html?data=file%3A%2F%2F%2Fx.js";

TEST(ExecCommandForUrl, FieldCodesAndQuoting) {
  struct Case {
    const char* exec;
    Args expected;
  };
  // "%c" and "%i" vanish with their whole argument, "%%" becomes one percent sign, and "%f" takes
  // the URL just as "%u" does. An unclosed quote gives an empty list, which means no command.
  const Case cases[] = {
      {"/usr/bin/chromium %U", {"/usr/bin/chromium", kUrl}},
      {"firefox-esr %u", {"firefox-esr", kUrl}},
      {"browser", {"browser", kUrl}},  // no field code: added
      {"browser --name %c --icon %i %U", {"browser", "--name", "--icon", kUrl}},
      {"\"/opt/My Browser/run\" --x=\"a \\\"b\\\"\" %f",
       {"/opt/My Browser/run", "--x=a \"b\"", kUrl}},
      {"env A=100%% b %u %U", {"env", "A=100%", "b", kUrl}},  // the URL once
      {"\"unclosed %u", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ExecCommandForUrl(c.exec, kUrl), c.expected) << c.exec;
}

TEST(BrowserVariableCommand, PercentSOrAppended) {
  EXPECT_EQ(BrowserVariableCommand("lynx", kUrl), (Args{"lynx", kUrl}));
  EXPECT_EQ(BrowserVariableCommand("w3m -o x %s", kUrl), (Args{"w3m", "-o", "x", kUrl}));
  EXPECT_EQ(BrowserVariableCommand("", kUrl), Args{});
  // A URL with a blank or ";" stays one argument: nothing runs a shell.
  EXPECT_EQ(BrowserVariableCommand("b", "file:///a b;rm x"), (Args{"b", "file:///a b;rm x"}));
}

TEST(WindowsCommandForUrl, PlaceholdersOrAppendedAndNoBreakingOut) {
  const std::string url = kUrl;
  struct Case {
    const char* command;
    std::optional<std::string> expected;
  };
  // "%*" is replaced by nothing but the blank before it stays, hence the trailing blank expected
  // in the third case.
  const Case cases[] = {
      {"\"C:\\B\\b.exe\" --single-argument %1", "\"C:\\B\\b.exe\" --single-argument " + url},
      {"\"C:\\F\\f.exe\" -osint -url \"%1\"", "\"C:\\F\\f.exe\" -osint -url \"" + url + "\""},
      {"b.exe %L %*", "b.exe " + url + " "},
      {"b.exe", "b.exe \"" + url + "\""},  // nothing takes it: added
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowsCommandForUrl(c.command, kUrl), c.expected) << c.command;
  // The Windows command is one string, in which a quote or blank could end the argument early, so
  // such URLs give no command at all. BrowserVariableCommand can accept a blank because its
  // arguments are kept apart.
  for (const char* hostile : {"file:///a\" & calc", "file:///a b", "file:///a\tb"})
    EXPECT_EQ(WindowsCommandForUrl("b.exe \"%1\"", hostile), std::nullopt) << hostile;
}

TEST(DesktopEntryExec, TheMainGroupsExecKey) {
  EXPECT_EQ(DesktopEntryExec("[Desktop Entry]\r\nName=B\r\nExec=/usr/bin/b\\s--x %U\r\n"),
            "/usr/bin/b --x %U");
  // Neither the Exec of another group nor the key TryExec may be taken for the one wanted, and
  // blanks around "=" do not count.
  EXPECT_EQ(DesktopEntryExec("[Desktop Action new]\nExec=wrong\n[Desktop Entry]\nTryExec=t\n"
                             "Exec = right %u\n"),
            "right %u");
  EXPECT_EQ(DesktopEntryExec("[Desktop Entry]\nName=B\n"), std::nullopt);
}

}  // namespace
}  // namespace quarnel
