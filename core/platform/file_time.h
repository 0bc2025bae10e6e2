#pragma once
// A file's last-modified time, as the system keeps it: for those who read
// it without opening files.

#include <ctime>

namespace quarnel {

struct FileTime {
  std::time_t seconds = 0;
  long nanoseconds = 0;
  bool operator==(const FileTime&) const = default;
};

}  // namespace quarnel
