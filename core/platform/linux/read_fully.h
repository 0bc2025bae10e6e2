#pragma once
// Both reads of the Linux layer, from the file position or at an offset,
// retry a signal's interruption and a short count until the buffer is full
// or the file ends.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

#include "platform/platform_error.h"

namespace quarnel::linux_layer {

// read_some(buffer, size, done) reads into buffer up to size bytes, done
// bytes after where the read began, as read(2) or pread(2) would. Throws
// IoError.
template <typename ReadSome>
std::size_t ReadFully(char* buffer, std::size_t size, ReadSome read_some) {
  std::size_t total = 0;
  while (total < size) {
    const ssize_t n = read_some(buffer + total, size - total, total);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError(errno);
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  return total;
}

}  // namespace quarnel::linux_layer
