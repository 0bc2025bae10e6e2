/*
 * Passes each operation on an opened extract to the platform's file functions through one
 * descriptor, which the constructor opens and Close or the destructor gives up.
 */
#include "table/extract_file.h"

#include "platform/platform_error.h"

namespace quarnel {

InputFile::InputFile(const std::string& path) : fd_(OpenRegularFileForReading(path)) {}

InputFile::~InputFile() = default;

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  return ReadFromFile(fd_, buffer, size);
}

FileTime InputFile::ModifiedTime() const {
  return FileModifiedTime(fd_);
}

std::size_t InputFile::Size() const {
  return FileSize(fd_);
}

void InputFile::Close() {
  if (!fd_.Close()) throw IoError(LastErrorNumber());
}

}  // namespace quarnel
