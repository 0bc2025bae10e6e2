#pragma once
// Errors the platform layer raises. Each carries the message text the user
// sees in the application's error box; the window catches them in one place.

#include <stdexcept>
#include <string>

namespace quarnel {

class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input/output failure, with the platform's message for the errno value:
// "File not found", "Invalid filename", "Too many open files",
// "File access denied", or "I/O error %d".
class IoError : public PlatformError {
 public:
  explicit IoError(int error_number);
};

std::string IoErrorMessage(int error_number);

// A text that could not be converted (for example a date that is not valid).
class ConversionError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

}  // namespace quarnel
