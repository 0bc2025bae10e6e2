/*
 * Reads an open file at explicit offsets and takes its identity from fstat. pread leaves the file
 * position alone, so calls sharing a descriptor do not disturb each other.
 */
#include "platform/shared_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/linux/read_fully.h"
#include "platform/platform_error.h"

namespace quarnel {

std::size_t ReadFileAt(const UniqueFd& fd, std::uint64_t offset, char* buffer, std::size_t size) {
  // off_t is 64 bits here, so no file reaches past it.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) - size)
    throw IoError(EOVERFLOW);
  // done carries the offset past a short read: 40 of 100 bytes read at 1000 leave 60 to read at
  // 1040.
  return linux_layer::ReadFully(buffer, size, [&](char* to, std::size_t most, std::size_t done) {
    return ::pread(static_cast<int>(fd.Get()), to, most, static_cast<off_t>(offset + done));
  });
}

FileIdentity IdentityOf(const UniqueFd& fd) {
  struct stat st {};
  if (::fstat(static_cast<int>(fd.Get()), &st) != 0) throw IoError(errno);
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

}  // namespace quarnel
