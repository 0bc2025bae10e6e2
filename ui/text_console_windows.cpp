#include "text_console.h"

#include <windows.h>

#include <cstdio>

namespace quarnel {

namespace {

// A stream handed over by whoever started the program (a pipe, a file) is
// kept; one that leads nowhere goes to the console.
bool LeadsNowhere(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle == nullptr || handle == INVALID_HANDLE_VALUE ||
         GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

}  // namespace

void ReadyTextConsole() {
  const bool out = LeadsNowhere(STD_OUTPUT_HANDLE);
  const bool err = LeadsNowhere(STD_ERROR_HANDLE);
  if (!out && !err) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // not started from a console
  if (out) std::freopen("CONOUT$", "w", stdout);
  if (err) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace quarnel
