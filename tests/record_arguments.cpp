// A stand-in browser for the Windows tests: writes its whole command line,
// in UTF-8, to the file QUARNEL_RECORD_TO names.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
  const wchar_t* to = _wgetenv(L"QUARNEL_RECORD_TO");
  if (to == nullptr) return 2;
  const wchar_t* line = GetCommandLineW();
  const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), size, nullptr, nullptr);
  FILE* file = _wfopen(to, L"wb");
  if (file == nullptr) return 1;
  std::fwrite(utf8.data(), 1, utf8.size(), file);
  return std::fclose(file) == 0 ? 0 : 1;
}
