#include "platform/file_writers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"

namespace quarnel {

WriterState WritersOf(const std::string& path) noexcept {
  // Looked at before it is opened: opening a FIFO would wake a writer
  // waiting for a reader, and opening some devices does something.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return WriterState::kUnknown;
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.Valid()) return WriterState::kUnknown;
  const int fd = static_cast<int>(file.Get());
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return WriterState::kUnknown;
  // Should a writer open the file in the moment the lease is held, the
  // kernel tells this process by SIGIO, whose default is to end it. Told by
  // SIGURG instead, which by default is dropped unseen, the break costs
  // nothing, and no disposition of the whole process (which the programs
  // it starts would inherit) is changed.
  if (::fcntl(fd, F_SETSIG, SIGURG) != 0) return WriterState::kUnknown;
  // The kernel grants a read lease only when no descriptor anywhere has the
  // file open for writing.
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    // Let go at once: a writer opening the file waits until then.
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return WriterState::kNone;
  }
  // EACCES when not the file's owner, EINVAL where the file system grants
  // no leases (NFS, overlay, FUSE): no answer.
  const int refusal = errno;
  return refusal == EAGAIN ? WriterState::kWriting : WriterState::kUnknown;
}

}  // namespace quarnel
