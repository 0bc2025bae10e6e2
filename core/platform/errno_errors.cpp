// Error numbers as errno gives them: the Linux layer's and the portable one's
// (which takes them from std::error_code's generic conditions).

#include <cerrno>

#include "platform/platform_error.h"

namespace quarnel {

std::string IoErrorMessage(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return "File not found";
    case ENAMETOOLONG:
    case EINVAL:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder where a file was expected
      return "File access denied";
    default:
      return "I/O error " + std::to_string(error_number);
  }
}

bool IoError::IsNotFound() const {
  return number_ == ENOENT;
}

int LastErrorNumber() {
  return errno;
}

}  // namespace quarnel
