/*
 * Keeps descriptors owned and answers questions about paths with direct POSIX calls. UniqueFd uses
 * -1 for no file, and a move, Close or Reset leaves that value behind, so a descriptor is closed
 * once. The yes-or-no checks follow symbolic links and take a failed stat as false, while the
 * calls that return a time, a path or a descriptor throw IoError.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/platform_error.h"

namespace quarnel {

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    Reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool UniqueFd::Close() {
  // Emptied before the close, so the destructor never closes the same number again, even after a
  // failure. Closing nothing counts as success.
  const int fd = std::exchange(fd_, -1);
  return fd < 0 || ::close(fd) == 0;
}

void UniqueFd::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsNonRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

FileTime FileModifiedTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw IoError(errno);
  return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string JoinPath(std::string folder, std::string_view name) {
  // An empty folder gets a slash too, so "" and "a" give "/a"; "/" and "a" give the same without
  // doubling it.
  if (folder.empty() || folder.back() != '/') folder += '/';
  folder += name;
  return folder;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) throw IoError(errno);
  return path.empty() ? std::string(cwd.get()) : JoinPath(cwd.get(), path);
}

UniqueFd OpenRegularFileForReading(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid()) {
    if (errno == ENXIO) throw NotRegularFileError(path);  // a socket
    throw IoError(errno);
  }
  // The kind is asked of the descriptor, not the path, so a rename after the open cannot change
  // the answer.
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw IoError(errno);
  if (!S_ISREG(st.st_mode)) throw NotRegularFileError(path);
  // Reads of a regular file never wait anyway; clear the flag so none can
  // come back short with EAGAIN on an unusual file system.
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace quarnel
