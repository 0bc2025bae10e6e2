#include "platform/platform_error.h"

// The messages for error numbers are each implementation's own
// (errno_errors.cpp, windows/errors.cpp).

namespace quarnel {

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
