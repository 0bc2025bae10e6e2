// Error numbers as GetLastError gives them.

#include <windows.h>

#include "platform/platform_error.h"

namespace quarnel {

// Several numbers share one message, so callers cannot tell the cause from the text; others keep
// their number, as in "I/O error 112".
std::string IoErrorMessage(int error_number) {
  switch (error_number) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return "File not found";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return "Invalid filename";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "Too many open files";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another program holds the file
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return "File access denied";
    default:
      return "I/O error " + std::to_string(error_number);
  }
}

// Narrower than the "File not found" message: a missing drive or network path returns false here.
bool IoError::IsNotFound() const {
  return number_ == ERROR_FILE_NOT_FOUND || number_ == ERROR_PATH_NOT_FOUND;
}

// Call it straight after the failing call, since later Windows calls on the thread may overwrite
// the number.
int LastErrorNumber() {
  return static_cast<int>(GetLastError());
}

}  // namespace quarnel
