#include "table/extract_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform_error.h"

namespace quarnel {

InputFile::InputFile(const std::string& path) : fd_(OpenRegularFileForReading(path)) {}

InputFile::~InputFile() = default;

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    const ssize_t n = ::read(fd_.Get(), buffer + total, size - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError(errno);
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  return total;
}

FileTime InputFile::ModifiedTime() const {
  struct stat st {};
  if (::fstat(fd_.Get(), &st) != 0) throw IoError(errno);
  return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

std::size_t InputFile::Size() const {
  struct stat st {};
  if (::fstat(fd_.Get(), &st) != 0) throw IoError(errno);
  return S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
}

void InputFile::Close() {
  if (!fd_.Close()) throw IoError(errno);
}

}  // namespace quarnel
