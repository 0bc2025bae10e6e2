/*
 * Answers the header's questions with Linux calls: stat for a path, fstat for a file already open.
 * The checks on paths take failure as false, while times, sizes, reads and opens turn errno into
 * an IoError. OpenRegularFileForReading yields the UniqueFd that ReadFromFile, FileSize and the
 * second FileModifiedTime work on.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/linux/read_fully.h"
#include "platform/platform_error.h"

namespace quarnel {

namespace {

// A descriptor is an int; FileHandle only widens it.
int Fd(const UniqueFd& file) {
  return static_cast<int>(file.Get());
}

FileTime ModifiedTimeOf(const struct stat& st) {
  return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

}  // namespace

bool UniqueFd::Close() {
  // The member is emptied first, so a failing close is reported once and never repeated by the
  // destructor.
  const int fd = static_cast<int>(std::exchange(fd_, kNoFile));
  return fd < 0 || ::close(fd) == 0;
}

void UniqueFd::Reset() {
  if (fd_ >= 0) ::close(static_cast<int>(fd_));
  fd_ = kNoFile;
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
  return ModifiedTimeOf(st);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // Only the last slash counts, so "a/b/" gives "a/b", not "a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string JoinPath(std::string folder, std::string_view name) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  folder += name;
  return folder;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  // With a null buffer getcwd allocates one of the right length by malloc, hence the free.
  const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) throw IoError(errno);
  return path.empty() ? std::string(cwd.get()) : JoinPath(cwd.get(), path);
}

bool CreateFolders(const std::string& folder) {
  if (IsFolder(folder)) return true;
  // Makes each prefix that ends before a slash or at the end of the path: "/a//b" tries "/a",
  // skips the second slash, then tries "/a//b". An empty folder makes nothing and gives true.
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '/') continue;
    if (folder[i - 1] == '/') continue;  // doubled slashes
    const std::string prefix = folder.substr(0, i);
    // A failed mkdir is fine when the folder is there, whether it existed before or another
    // process just made it. Folders made before a real failure stay.
    if (::mkdir(prefix.c_str(), 0700) != 0 && !IsFolder(prefix)) return false;
  }
  return true;
}

std::string ResolvedPath(const std::string& path) {
  // realpath fails when the file does not exist yet, so the path of a new file comes back
  // unchanged. On success the result is absolute, with links among the folders resolved too.
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

UniqueFd OpenRegularFileForReading(const std::string& path) {
  // O_NONBLOCK makes opening a FIFO return at once even with no writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid()) {
    if (errno == ENXIO) throw NotRegularFileError(path);  // a socket
    throw IoError(errno);
  }
  struct stat st {};
  if (::fstat(Fd(fd), &st) != 0) throw IoError(errno);
  if (!S_ISREG(st.st_mode)) throw NotRegularFileError(path);
  // Reads of a regular file never wait anyway; clear the flag so none can
  // come back short with EAGAIN on an unusual file system.
  const int flags = ::fcntl(Fd(fd), F_GETFL);
  if (flags >= 0) ::fcntl(Fd(fd), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::size_t ReadFromFile(const UniqueFd& file, char* buffer, std::size_t size) {
  // read moves the file position on, so the next call continues where this one ended; a count
  // below size means the end was reached.
  return linux_layer::ReadFully(buffer, size, [&](char* to, std::size_t most, std::size_t) {
    return ::read(Fd(file), to, most);
  });
}

std::size_t FileSize(const UniqueFd& file) {
  struct stat st {};
  if (::fstat(Fd(file), &st) != 0) throw IoError(errno);
  return S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
}

FileTime FileModifiedTime(const UniqueFd& file) {
  struct stat st {};
  if (::fstat(Fd(file), &st) != 0) throw IoError(errno);
  return ModifiedTimeOf(st);
}

}  // namespace quarnel
