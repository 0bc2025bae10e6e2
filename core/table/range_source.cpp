/*
 * Serves one stretch of a shared source by absolute offset, each reader keeping its own position.
 * LineStartFrom moves a stretch's start to a line start. Read then advances through it, and an
 * empty read short of the known size becomes an error instead of an end.
 */
#include "table/range_source.h"

#include <cstring>
#include <string>

namespace quarnel {

namespace {

std::string IncompleteReadMessage(const std::string& name, std::uint64_t ended_at,
                                  std::uint64_t size) {
  std::string message = name.empty() ? std::string("The extract") : "'" + name + "'";
  message.append(" could not be read whole: it ended at byte ")
      .append(std::to_string(ended_at))
      .append(" of ")
      .append(std::to_string(size));
  return message;
}

}  // namespace

IncompleteReadError::IncompleteReadError(const std::string& name, std::uint64_t ended_at,
                                         std::uint64_t size)
    : Error(IncompleteReadMessage(name, ended_at, size)) {}

std::size_t RangeSource::Read(char* buffer, std::size_t size) {
  // Cut to stop exactly at the soft end: with it 10,000 bytes on, requests of 8,192 ask for 8,192,
  // then 1,808, then at most 4,096.
  if (at_ < soft_end_)
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, soft_end_ - at_));
  else
    size = past_soft_end_.Next(size);
  const std::size_t n = source_.ReadAt(at_, buffer, size);
  // The line reader stops at a Ctrl-Z without another read, so only a source
  // that really ran out comes here.
  if (n == 0 && size > 0 && at_ < size_) throw IncompleteReadError(source_.Name(), at_, size_);
  at_ += n;
  return n;
}

std::size_t RangeSource::SizeHint() const {
  const std::uint64_t end = std::min(soft_end_, size_);
  return end > at_ ? static_cast<std::size_t>(end - at_) : 0;
}

std::uint64_t LineStartFrom(const ByteSource& source, std::uint64_t offset) {
  std::string buffer;
  GrowingReads reads;
  // One byte back, to see a line feed just before offset; offset 0 would wrap. In "ab\ncd", 3
  // gives 3, and 4 gives 5, the end.
  std::uint64_t at = offset - 1;
  for (;;) {
    buffer.resize(reads.Next(LineReader::kDefaultBlockSize));
    const std::size_t n = source.ReadAt(at, buffer.data(), buffer.size());
    if (n == 0) return at;
    if (const void* lf = std::memchr(buffer.data(), '\n', n))
      return at + static_cast<std::uint64_t>(static_cast<const char*>(lf) - buffer.data()) + 1;
    at += n;
  }
}

}  // namespace quarnel
