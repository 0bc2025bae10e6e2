#pragma once
// Reading a source that has ReadAt from any offset, for the pieces of an
// extract that threads load at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

// Hands out a source's bytes from an offset on, by ReadAt. Up to the soft
// end it reads whole blocks; past it, where only the line that crosses it is
// still wanted, small ones first.
class RangeSource : public ByteSource {
 public:
  static constexpr std::uint64_t kNoEnd = ~std::uint64_t{0};

  RangeSource(const ByteSource& source, std::uint64_t from, std::uint64_t soft_end = kNoEnd)
      : source_(source), at_(from), soft_end_(soft_end) {}

  std::size_t Read(char* buffer, std::size_t size) override;
  // Sizes the line reader's block: no more than the piece needs.
  std::size_t SizeHint() const override;

 private:
  const ByteSource& source_;
  std::uint64_t at_;
  std::uint64_t soft_end_;
  GrowingReads past_soft_end_;
};

// The first line start at or after offset (at least 1): offset itself when
// a line feed is just before it, else the byte after the next line feed,
// else the end.
std::uint64_t LineStartFrom(const ByteSource& source, std::uint64_t offset);

}  // namespace quarnel
