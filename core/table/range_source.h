#pragma once
// Reading a source that has ReadAt from any offset, for the pieces of an
// extract that threads load at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform_error.h"
#include "table/line_reader.h"

namespace quarnel {

// Reads that start small and double: where a line end is expected soon,
// but a line may also be megabytes long.
class GrowingReads {
 public:
  std::size_t Next(std::size_t most) {
    const std::size_t size = std::min(size_, most);
    size_ = std::min(size_ * 2, LineReader::kDefaultBlockSize);
    return size;
  }

 private:
  std::size_t size_ = 4096;
};

// A source that gave out before the size it had when the load began: cut
// shorter meanwhile, or failing without saying so. Its message names the
// file when the source has a name.
class IncompleteReadError : public Error {
 public:
  IncompleteReadError(const std::string& name, std::uint64_t ended_at, std::uint64_t size);
};

// Hands out a source's bytes from an offset on, by ReadAt. Up to the soft
// end it reads whole blocks; past it, where only the line that crosses it is
// still wanted, small ones first.
class RangeSource : public ByteSource {
 public:
  static constexpr std::uint64_t kNoEnd = ~std::uint64_t{0};

  // size is the source's, measured once when the load began (0 when not
  // known): asked again by each piece, it would cost a call to the system
  // per piece, and on a layer with one file position for all (portable/)
  // race the other pieces' reads.
  RangeSource(const ByteSource& source, std::uint64_t from, std::uint64_t size,
              std::uint64_t soft_end = kNoEnd)
      : source_(source), at_(from), size_(size), soft_end_(soft_end) {}

  // Throws IncompleteReadError where the source gives nothing before size:
  // the rest of the text is missing, which is no end of the list.
  std::size_t Read(char* buffer, std::size_t size) override;
  // Sizes the line reader's block: no more than the piece needs.
  std::size_t SizeHint() const override;
  std::string Name() const override { return source_.Name(); }

 private:
  const ByteSource& source_;
  std::uint64_t at_;
  std::uint64_t size_;
  std::uint64_t soft_end_;
  GrowingReads past_soft_end_;
};

// The first line start at or after offset (at least 1): offset itself when
// a line feed is just before it, else the byte after the next line feed,
// else the end.
std::uint64_t LineStartFrom(const ByteSource& source, std::uint64_t offset);

}  // namespace quarnel
