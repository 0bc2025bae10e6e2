// Prints the sizes Windows gives a program's window, found by the start of
// its title, in the screen's own pixels: the whole window, its client area,
// the height of the frame above the client area, and the window's DPI, as
//   window 818x515 client 810x488 top 23 dpi 96
// For the Windows tests of the window at other display scales.
//   window_size TITLE-START
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

const char* wanted = nullptr;
HWND found = nullptr;

BOOL CALLBACK Consider(HWND window, LPARAM) {
  char title[512];
  if (!IsWindowVisible(window) || GetWindowTextA(window, title, sizeof title) == 0) return TRUE;
  if (std::strncmp(title, wanted, std::strlen(wanted)) != 0) return TRUE;
  found = window;
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: window_size TITLE-START\n", stderr);
    return 2;
  }
  // Unaware of the scale, a program is told sizes as if at 100 %. Wine 8
  // has no per-monitor awareness of the second version: the system's is
  // the monitor's there.
  if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) &&
      !SetProcessDPIAware()) {
    std::fputs("window_size: cannot be made aware of the display scale\n", stderr);
    return 1;
  }
  wanted = argv[1];
  EnumWindows(Consider, 0);
  if (found == nullptr) {
    std::fprintf(stderr, "window_size: no window titled '%s...'\n", wanted);
    return 1;
  }
  RECT window, client;
  POINT client_origin = {0, 0};
  if (!GetWindowRect(found, &window) || !GetClientRect(found, &client) ||
      !ClientToScreen(found, &client_origin))
    return 1;
  std::printf("window %ldx%ld client %ldx%ld top %ld dpi %u\n", window.right - window.left,
              window.bottom - window.top, client.right, client.bottom, client_origin.y - window.top,
              GetDpiForWindow(found));
  return std::fflush(stdout) == 0 ? 0 : 1;
}
