#include <QIcon>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "app_services.h"
#include "application.h"
#include "core_text.h"
#include "desktop/command_line.h"
#include "desktop/extract_location.h"
#include "platform/program_arguments.h"
#include "settings/settings_path.h"
#include "table/extract_preload.h"
#include "text_console.h"
#include "toolkit_start.h"

namespace {

constexpr const char* kProgram = "quarnel";

int PrintInformation(quarnel::CommandLine::Action action) {
  const std::string text = action == quarnel::CommandLine::Action::kHelp
                               ? quarnel::UsageText(kProgram, quarnel::SettingsFileSpelled())
                               : quarnel::VersionText();
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// The program's name and the toolkit's own options, as a C argument list
// that outlives the application object, as the toolkit requires.
class ToolkitArguments {
 public:
  ToolkitArguments(const char* program, const std::vector<std::string>& options)
      : storage_{program} {
    storage_.insert(storage_.end(), options.begin(), options.end());
    for (std::string& arg : storage_) pointers_.push_back(arg.data());
    pointers_.push_back(nullptr);
    count_ = static_cast<int>(storage_.size());
  }
  int& Count() { return count_; }
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> storage_;
  std::vector<char*> pointers_;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // All of the command line is read before the toolkit starts, so that
  // help, version and usage errors need no display.
  const quarnel::CommandLine line =
      quarnel::ParseCommandLine(quarnel::ProgramArguments(argc, argv));
  if (line.action != quarnel::CommandLine::Action::kRun) quarnel::ReadyTextConsole();
  if (line.action == quarnel::CommandLine::Action::kUsageError) {
    std::fprintf(stderr, "%s: %s\n", kProgram, line.error.c_str());
    std::fputs(quarnel::UsageText(kProgram, quarnel::SettingsFileSpelled()).c_str(), stderr);
    return 2;
  }
  if (line.action != quarnel::CommandLine::Action::kRun) return PrintInformation(line.action);

  quarnel::ExtractLocation location;
  try {
    location = quarnel::LocateExtract(line.path);
  } catch (const std::exception& error) {
    quarnel::ReadyTextConsole();
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
    return 1;
  }
  // The extract loads on other threads while the window is made and starts
  // up; the start-up takes the table at its step.
  auto preload = std::make_unique<quarnel::ExtractPreload>(location.extract);

  ToolkitArguments toolkit(argc > 0 ? argv[0] : kProgram, line.toolkit_args);
  std::unique_ptr<quarnel::QuarnelApplication> app;
  {
    // Without a display the start-up's boxes cannot be shown: their words
    // go to standard error instead.
    const quarnel::ToolkitStartWatch watch(
        kProgram, [&] { return quarnel::ExtractStartupProblem(location, line.file_dialog); },
        line.toolkit_args);
    app = std::make_unique<quarnel::QuarnelApplication>(toolkit.Count(), toolkit.Values());
  }
  app->setApplicationName(QStringLiteral("quarnel"));
  app->setApplicationVersion(quarnel::CoreText(quarnel::VersionText()).section('\n', 0, 0));
  app->setDesktopFileName(QStringLiteral("org.quarnel.Quarnel"));
  app->setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quarnel.Quarnel")));

  TForm1 form;
  form.SetStartOptions(location, line.file_dialog);
  form.SetPreload(std::move(preload));
  form.show();
  form.activateWindow();
  return app->exec();
}
