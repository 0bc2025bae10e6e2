#pragma once
// The few things the program asks of the file system, in one place: owned
// open files, file kinds and times, folders of paths, and opening a file
// for reading without ever waiting on a FIFO or a device.
//
// Paths are UTF-8. Each system has its own implementation of this header
// (core/platform/linux/, windows/, and portable/ in standard C++ for the
// rest); nothing above this layer names a system.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_time.h"

namespace quarnel {

// An open file as the system knows it, held as a number so this header names
// no system: a descriptor, a handle, or the portable layer's own record.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Owns one open file so every early return closes it.
class UniqueFd {
 public:
  explicit UniqueFd(FileHandle fd = kNoFile) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, kNoFile)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, kNoFile);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  FileHandle Get() const { return fd_; }
  bool Valid() const { return fd_ != kNoFile; }
  // For a written file a failing close can mean lost data, so it is checked;
  // LastErrorNumber() tells why.
  bool Close();

 private:
  void Reset();
  FileHandle fd_;
};

// True for an existing file that is not a folder.
bool FileExists(const std::string& path);
bool IsFolder(const std::string& path);
// True when something other than a regular file (a folder, a FIFO, a
// device, a socket) is at path.
bool IsNonRegularFile(const std::string& path);

// Last-modified time, of a folder too; throws IoError when the file cannot be
// examined.
FileTime FileModifiedTime(const std::string& path);

// "a/b/c" gives "a/b", "c" gives ".", "/c" gives "/". On Windows "\" counts
// too, and a drive's root stays: "C:\c" gives "C:\".
std::string FolderOf(const std::string& path);
// folder and name with one separator between them: "/", on Windows "\".
std::string JoinPath(std::string folder, std::string_view name);
// path as it is when absolute, else taken from the current folder.
std::string AbsolutePath(const std::string& path);
// Creates folder and any missing folders above it; the new ones are private
// to the user, as settings may hold personal data. False when one cannot be
// made (a file in the way, no permission).
bool CreateFolders(const std::string& folder);
// The file a symbolic link leads to, so a save through a link (a dotfile
// manager's, say) updates that file rather than replacing the link; path as
// it is when it is no link or cannot be resolved.
std::string ResolvedPath(const std::string& path);

// Opens a regular file for reading. The open never blocks (a FIFO would wait
// for a writer for ever) and anything but a regular file, a folder included,
// is refused before a byte is read (a device such as /dev/zero never ends).
// Other programs may go on writing, renaming or deleting the file while it
// is open. Throws IoError, or NotRegularFileError naming path.
UniqueFd OpenRegularFileForReading(const std::string& path);

// Reads until size bytes or the end of the file, whichever comes first, and
// gives the count; throws IoError.
std::size_t ReadFromFile(const UniqueFd& file, char* buffer, std::size_t size);
// The open file's size in bytes and last-modified time; throw IoError.
std::size_t FileSize(const UniqueFd& file);
FileTime FileModifiedTime(const UniqueFd& file);

}  // namespace quarnel
