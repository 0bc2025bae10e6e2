/*
 * Tries browser commands in order until one starts: the entries of BROWSER, the desktop default
 * found through xdg-settings and its desktop file, then two fixed fallbacks. A step that fails
 * gives false or an empty result, so the search moves on, and OpenInBrowser throws once nothing
 * has started.
 */
#include "browser.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_exec.h"
#include "native_path.h"
#include "platform/platform_error.h"

namespace quarnel {

namespace {

bool Start(const std::vector<std::string>& command) {
  if (command.empty()) return false;
  const QString program = QStandardPaths::findExecutable(QtPath(command[0]));
  if (program.isEmpty()) return false;
  QStringList args;
  for (std::size_t i = 1; i < command.size(); ++i) args << QtPath(command[i]);
  // Detached, so the browser outlives this program; true means only that it was launched, and a
  // later failure does not bring on the next candidate.
  return QProcess::startDetached(program, args);
}

// The Exec line of the desktop's default browser, as xdg-settings names it.
std::optional<std::string> DefaultBrowserExec() {
  const QString settings = QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
  if (settings.isEmpty()) return std::nullopt;
  QProcess query;
  query.start(settings, {QStringLiteral("get"), QStringLiteral("default-web-browser")});
  // Blocks for at most 3000 ms; a timeout, a failed start or a non-zero exit all count as no
  // default.
  if (!query.waitForFinished(3000) || query.exitCode() != 0) {
    query.kill();
    return std::nullopt;
  }
  const QString name = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
  // A slash could lead the lookup below out of the applications folders.
  if (!name.endsWith(QStringLiteral(".desktop")) || name.contains(QLatin1Char('/')))
    return std::nullopt;
  const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, name);
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  return DesktopEntryExec(file.read(1 << 20).toStdString());
}

}  // namespace

void OpenInBrowser(const QString& url) {
  const std::string target = url.toStdString();
  for (const QByteArray& entry : qgetenv("BROWSER").split(':'))
    if (Start(BrowserVariableCommand(entry.toStdString(), target))) return;
  if (const auto exec = DefaultBrowserExec())
    if (Start(ExecCommandForUrl(*exec, target))) return;
  for (const char* fallback : {"x-www-browser", "xdg-open"})
    if (Start({fallback, target})) return;
  throw Error("No web browser was found to show the map");
}

}  // namespace quarnel
