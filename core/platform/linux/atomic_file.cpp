#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/atomic_file_parts.h"
#include "platform/platform_error.h"

namespace quarnel {

namespace {

using namespace atomic_file_parts;

int Fd(const UniqueFd& file) {
  return static_cast<int>(file.Get());
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the temporaries of target that no live writer holds: those of a
// writer that was killed. Best effort, as a leftover does no harm.
void RemoveStaleTemps(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = TempPrefix(NameOf(target));
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const struct DirCloser {
    DIR* dir;
    ~DirCloser() { ::closedir(dir); }
  } closer{dir};
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempNameOf(entry->d_name, prefix)) continue;
    const std::string path = JoinPath(folder, entry->d_name);
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (!fd.Valid() || ::fstat(Fd(fd), &st) != 0 || !S_ISREG(st.st_mode) ||
        now - st.st_mtim.tv_sec < kStaleAfterSeconds || ::flock(Fd(fd), LOCK_EX | LOCK_NB) != 0)
      continue;
    ::unlink(path.c_str());
  }
}

// Like mkstemp, but hidden, and created with 0666 less the umask, as any
// other new file of the user's would be.
UniqueFd CreateTempBeside(const std::string& target, std::string& temp_path) {
  const std::string prefix = JoinPath(FolderOf(target), TempPrefix(NameOf(target)));
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = NewTempName(prefix, static_cast<std::uint64_t>(::getpid()));
    UniqueFd fd(::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.Valid()) {
      ::flock(Fd(fd), LOCK_EX | LOCK_NB);  // marks it live for RemoveStaleTemps
      return fd;
    }
    if (errno != EEXIST) return fd;
  }
  return UniqueFd();
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {
  RemoveStaleTemps(target_);
  fd_ = CreateTempBeside(target_, temp_path_);
  if (!fd_.Valid()) throw IoError(errno);
  buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) {
    fd_.Close();
    ::unlink(temp_path_.c_str());
  }
}

void AtomicFileWriter::WriteAll(std::string_view rest) {
  while (!rest.empty()) {
    const ssize_t put = ::write(Fd(fd_), rest.data(), rest.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw IoError(errno);
    }
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
}

void AtomicFileWriter::Commit() {
  Flush();
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(Fd(fd_), old.st_mode & 07777) != 0)
    throw IoError(errno);
  if (::fsync(Fd(fd_)) != 0) throw IoError(errno);
  if (!fd_.Close()) throw IoError(errno);
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) throw IoError(errno);
  committed_ = true;

  // Makes the rename itself durable; the new file is already in place, so a
  // failure here is not worth reporting.
  UniqueFd folder(::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(Fd(folder));
}

}  // namespace quarnel
