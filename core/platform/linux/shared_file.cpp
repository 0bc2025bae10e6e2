#include "platform/shared_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/platform_error.h"

namespace quarnel {

std::size_t ReadFileAt(const UniqueFd& fd, std::uint64_t offset, char* buffer, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    if (offset + total > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;
    const ssize_t n = ::pread(static_cast<int>(fd.Get()), buffer + total, size - total,
                              static_cast<off_t>(offset + total));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError(errno);
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  return total;
}

FileIdentity IdentityOf(const UniqueFd& fd) {
  struct stat st {};
  if (::fstat(static_cast<int>(fd.Get()), &st) != 0) throw IoError(errno);
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

}  // namespace quarnel
