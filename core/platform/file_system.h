#pragma once
// The few things the program asks of the file system, in one place: owned
// descriptors, file kinds and times, folders of paths, and opening a file
// for reading without ever waiting on a FIFO or a device.

#include <ctime>
#include <string>
#include <string_view>

namespace quarnel {

// Owns one file descriptor so every early return closes it.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept;
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // For a written file a failing close can mean lost data, so it is checked.
  bool Close();

 private:
  void Reset();
  int fd_;
};

// True for an existing file that is not a folder.
bool FileExists(const std::string& path);
bool IsFolder(const std::string& path);
// True when something other than a regular file (a folder, a FIFO, a
// device, a socket) is at path.
bool IsNonRegularFile(const std::string& path);

struct FileTime {
  std::time_t seconds = 0;
  long nanoseconds = 0;
};

// Last-modified time; throws IoError when the file cannot be examined.
FileTime FileModifiedTime(const std::string& path);

// "a/b/c" gives "a/b", "c" gives ".", "/c" gives "/".
std::string FolderOf(const std::string& path);
// folder and name with one "/" between them.
std::string JoinPath(std::string folder, std::string_view name);
// path as it is when absolute, else taken from the current folder.
std::string AbsolutePath(const std::string& path);

// Opens a regular file for reading. The open never blocks (a FIFO would wait
// for a writer for ever) and anything but a regular file, a folder included,
// is refused before a byte is read (a device such as /dev/zero never ends).
// Throws IoError, or NotRegularFileError naming path.
UniqueFd OpenRegularFileForReading(const std::string& path);

}  // namespace quarnel
