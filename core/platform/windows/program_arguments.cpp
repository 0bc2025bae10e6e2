/*
 * Rebuilds the argument list as UTF-8 from the process's own UTF-16 command line, ignoring the
 * parameters passed in.
 */
#include "platform/program_arguments.h"

// shellapi.h needs windows.h first.
#include <windows.h>

#include <shellapi.h>

#include "platform/windows/wide_path.h"

namespace quarnel {

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  // Index 0 is the program itself, so it is skipped.
  for (int i = 1; i < count; ++i) arguments.push_back(windows::Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace quarnel
