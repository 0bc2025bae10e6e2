#include <QIcon>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "app_services.h"
#include "application.h"
#include "desktop/command_line.h"
#include "desktop/extract_location.h"
#include "table/extract_preload.h"

namespace {

constexpr const char* kProgram = "quarnel";

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

int PrintInformation(quarnel::CommandLine::Action action) {
  const std::string text = action == quarnel::CommandLine::Action::kHelp
                               ? quarnel::UsageText(kProgram)
                               : quarnel::VersionText();
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Help and version need no display.
  if (const auto early = quarnel::EarlyAction(Arguments(argc, argv));
      early != quarnel::CommandLine::Action::kRun)
    return PrintInformation(early);

  quarnel::QuarnelApplication app(argc, argv);  // takes the toolkit's own options out
  app.setApplicationName(QStringLiteral("quarnel"));
  app.setApplicationVersion(QString::fromStdString(quarnel::VersionText()).section('\n', 0, 0));
  app.setDesktopFileName(QStringLiteral("org.quarnel.Quarnel"));
  app.setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quarnel.Quarnel")));

  const quarnel::CommandLine line = quarnel::ParseCommandLine(Arguments(argc, argv));
  if (line.action == quarnel::CommandLine::Action::kUsageError) {
    std::fprintf(stderr, "%s: %s\n", kProgram, line.error.c_str());
    std::fputs(quarnel::UsageText(kProgram).c_str(), stderr);
    return 2;
  }
  if (line.action != quarnel::CommandLine::Action::kRun) return PrintInformation(line.action);

  quarnel::ExtractLocation location;
  try {
    location = quarnel::LocateExtract(line.path);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
    return 1;
  }
  // The extract loads on other threads while the window is made and starts
  // up; the start-up takes the table at its step.
  auto preload = std::make_unique<quarnel::ExtractPreload>(location.extract);
  TForm1 form;
  Form1 = &form;
  form.SetStartOptions(location, line.file_dialog);
  form.SetPreload(std::move(preload));
  form.show();
  form.activateWindow();
  return app.exec();
}
