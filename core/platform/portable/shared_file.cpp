#include "platform/shared_file.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>
#include <system_error>

#include "platform/platform_error.h"
#include "platform/portable/portable_file.h"

namespace quarnel {

using namespace portable;

// A stdio stream has one position, so reads at an offset take turns.
std::size_t ReadFileAt(const UniqueFd& fd, std::uint64_t offset, char* buffer, std::size_t size) {
  OpenFile& file = OpenFileOf(fd);
  const std::lock_guard<std::mutex> lock(file.position);
  // Where long is 32 bits, fseek cannot go past 2 GiB; a silent end there
  // would load part of the file as if it were all.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max()))
    throw IoError(EOVERFLOW);
  errno = 0;
  if (std::fseek(file.stream, static_cast<long>(offset), SEEK_SET) != 0)
    throw IoError(StdioErrorNumber());
  const std::size_t got = std::fread(buffer, 1, size, file.stream);
  if (got < size && std::ferror(file.stream)) {
    std::clearerr(file.stream);
    throw IoError(StdioErrorNumber());
  }
  return got;
}

// Standard C++ knows a file only by its path: two openings of one path with
// the same size and time count as the same file, a hard link as another.
FileIdentity IdentityOf(const UniqueFd& fd) {
  const OpenFile& file = OpenFileOf(fd);
  std::error_code error;
  const std::filesystem::path path = std::filesystem::weakly_canonical(PathOf(file.path), error);
  if (error) throw IoError(ErrorNumber(error));
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw IoError(ErrorNumber(error));
  const FileTime modified = FileModifiedTime(Utf8Of(path));
  return {0, std::hash<std::string>{}(Utf8Of(path)), size, modified.seconds, modified.nanoseconds};
}

}  // namespace quarnel
