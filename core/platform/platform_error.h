#pragma once
// Errors the platform layer raises, and those of the toolkit it stands in for
// ("Unable to write to ...", "Grid index out of range"). Each carries the
// message text the user sees in the application's error box.

#include <string>

#include "errors/error.h"

namespace quarnel {

class PlatformError : public Error {
 public:
  using Error::Error;
};

// An input/output failure, with the platform's message for the system's
// error number (errno; on Windows GetLastError's): "File not found",
// "Invalid filename", "Too many open files", "File access denied", or
// "I/O error %d".
class IoError : public PlatformError {
 public:
  explicit IoError(int error_number);
  int Number() const { return number_; }
  // The file, or a folder on its path, does not exist.
  bool IsNotFound() const;

 private:
  int number_;
};

std::string IoErrorMessage(int error_number);
// The system's error number for the last call that failed on this thread.
int LastErrorNumber();

// Something other than a regular file (a FIFO, a device, a socket) where the
// program reads or writes one of its files.
class NotRegularFileError : public PlatformError {
 public:
  explicit NotRegularFileError(const std::string& path);
};

}  // namespace quarnel
