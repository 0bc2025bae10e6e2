#include "platform/platform_error.h"

#include <cerrno>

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

IoError::IoError(int error_number)
    : PlatformError(IoErrorMessage(error_number)), number_(error_number) {}

namespace {

std::string NotRegularFileMessage(const std::string& path) {
  std::string message = "'";
  message.append(path).append("' is not a regular file");
  return message;
}

}  // namespace

NotRegularFileError::NotRegularFileError(const std::string& path)
    : PlatformError(NotRegularFileMessage(path)) {}

}  // namespace quarnel
