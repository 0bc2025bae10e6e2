#pragma once
// What loading one file on several threads at once asks of the system:
// reads at any offset that share no file position, and telling whether two
// descriptors opened at different moments are the same unchanged file.

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "platform/file_system.h"

namespace quarnel {

// Fills up to size bytes from offset, fewer only at the end of the file; may
// be called on one descriptor from several threads at once. Throws IoError.
std::size_t ReadFileAt(const UniqueFd& fd, std::uint64_t offset, char* buffer, std::size_t size);

// Which file a descriptor reads and the state it was in: the same device and
// file number, size and modification time mean the same, unchanged file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  std::uint64_t size = 0;
  std::time_t modified_seconds = 0;
  long modified_nanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Throws IoError.
FileIdentity IdentityOf(const UniqueFd& fd);

}  // namespace quarnel
