#include <windows.h>

#include <shlwapi.h>

#include <string>

#include "browser.h"
#include "desktop/desktop_exec.h"
#include "platform/platform_error.h"

namespace quarnel {

namespace {

// The open command of the user's browser for web addresses: handing the
// file URL to the shell would open the page without its query, which names
// the data file.
std::wstring BrowserCommand() {
  DWORD size = 0;
  if (AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_COMMAND, L"http", L"open", nullptr, &size) !=
          S_FALSE ||
      size == 0)
    return {};
  std::wstring command(size, L'\0');
  if (AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_COMMAND, L"http", L"open", command.data(), &size) !=
      S_OK)
    return {};
  command.resize(size > 0 ? size - 1 : 0);
  return command;
}

std::string Utf8(const std::wstring& wide) {
  return QString::fromStdWString(wide).toStdString();
}

}  // namespace

void OpenInBrowser(const QString& url) {
  const std::wstring command = BrowserCommand();
  const std::optional<std::string> line =
      command.empty() ? std::nullopt : WindowsCommandForUrl(Utf8(command), url.toStdString());
  if (!line) throw Error("No web browser was found to show the map");
  std::wstring wide = QString::fromStdString(*line).toStdWString();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    throw Error("The web browser could not be started to show the map");
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace quarnel
