#pragma once

#include <ctime>
#include <string>

namespace quarnel {

// True for an existing file that is not a folder.
bool FileExists(const std::string& path);

struct FileTime {
  std::time_t seconds = 0;
  long nanoseconds = 0;
};

// Last-modified time; throws IoError when the file cannot be examined.
FileTime FileModifiedTime(const std::string& path);

}  // namespace quarnel
