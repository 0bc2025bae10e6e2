/*
 * Opens the extract once and takes its bytes, size and times from that one descriptor, so another
 * file renamed over the path is never mixed in.
 */
#include "table/extract_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/platform_error.h"

namespace quarnel {

InputFile::InputFile(const std::string& path) : fd_(OpenRegularFileForReading(path)), path_(path) {}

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

bool EndsInsideLine(const InputFile& file) {
  constexpr char kCtrlZ = 26;
  const std::size_t size = file.Size();
  std::array<char, kTailLookBytes> tail;
  // The smaller of the two keeps size - want from wrapping: 10000 bytes are read from offset 5904,
  // 100 bytes from 0.
  const std::size_t want = std::min(size, tail.size());
  const std::size_t got = file.ReadAt(size - want, tail.data(), want);
  // Cut shorter meanwhile: the file is being written.
  if (got < want) return true;
  // Only an empty file gets here with 0; tail[got - 1] needs at least one byte.
  if (got == 0) return false;
  return tail[got - 1] != '\n' && std::memchr(tail.data(), kCtrlZ, got) == nullptr;
}

}  // namespace quarnel
