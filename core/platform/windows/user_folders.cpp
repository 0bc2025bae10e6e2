#include "platform/user_folders.h"

#include <shlobj.h>
#include <windows.h>

#include <cstdlib>

#include "platform/windows/wide_path.h"

namespace quarnel {

using namespace windows;

std::string UserConfigFolder() {
  PWSTR known = nullptr;
  const bool found = SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known));
  const std::string folder = found && known != nullptr ? Utf8(known) : std::string();
  CoTaskMemFree(known);  // owed even when the call failed
  if (!folder.empty()) return folder;

  // Without the shell's answer, the variable Windows sets to the same folder,
  // read as UTF-16 so a user name in any script survives.
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  if (appdata != nullptr) {
    const std::string from_variable = Utf8(appdata);
    if (RootLength(from_variable) >= 3) return from_variable;
  }
  // No such folder at all: the system drive's root still gives an absolute
  // path; writing there simply fails with the usual message.
  wchar_t windows_folder[MAX_PATH];
  const UINT length = GetSystemWindowsDirectoryW(windows_folder, MAX_PATH);
  if (length >= 3 && length < MAX_PATH) return Utf8(std::wstring_view(windows_folder, 3));
  return "C:\\";
}

std::vector<std::string> UserConfigFolderSpellings() {
  return {"%APPDATA%"};
}

}  // namespace quarnel
