#include <algorithm>
#include <bit>

#include "search/find_text.h"
#include "table/columns.h"

namespace quarnel {

namespace {

// 64 blocks share one word of each bucket; a group's words are gathered in
// a buffer that stays in the cache, then stored in their buckets.
constexpr int kGroupRows = 64 * FindIndex::kBlockRows;
constexpr int kBuckets = FindIndex::kTripleBuckets + FindIndex::kByteBuckets;

// Three folded bytes, the first in the highest of the low three bytes, go
// to two buckets: a block is ruled out when either is clear, so a run that
// shares one bucket with a run found everywhere is still told apart.
constexpr int kBucketShift = 32 - std::countr_zero(unsigned{FindIndex::kTripleBuckets});
static_assert(std::has_single_bit(unsigned{FindIndex::kTripleBuckets}));
constexpr std::size_t TripleBucket(std::uint32_t triple) {
  return (triple * 2654435761u) >> kBucketShift;
}
constexpr std::size_t OtherTripleBucket(std::uint32_t triple) {
  return (triple * 0x85EBCA6Bu) >> kBucketShift;
}

constexpr std::size_t ByteBucket(std::uint8_t byte) {
  return FindIndex::kTripleBuckets + byte;
}

}  // namespace

FindIndex::FindIndex(const EntryTable& table) {
  std::vector<EntryTable::ColumnView> columns;
  for (int c = 0; c < kColumnCount; ++c) columns.push_back(table.Column(c));
  const int rows = columns[0].Rows();
  if (rows <= 1) return;
  blocks_ = (rows + kBlockRows - 1) / kBlockRows;
  words_ = (static_cast<std::size_t>(blocks_) + 63) / 64;
  bits_.assign(kBuckets * words_, 0);
  std::vector<std::uint64_t> group(kBuckets);
  for (std::size_t word = 0; word < words_; ++word) {
    std::fill(group.begin(), group.end(), 0);
    const int first = std::max(1, static_cast<int>(word) * kGroupRows);  // not the heading
    const int last = std::min(rows - 1, static_cast<int>(word + 1) * kGroupRows - 1);
    for (const EntryTable::ColumnView& column : columns) {
      for (int r = first; r <= last; ++r) {
        const std::uint64_t bit = std::uint64_t{1} << (r / kBlockRows % 64);
        const std::string_view cell = column[r];
        std::uint32_t triple = 0;
        for (std::size_t i = 0; i < cell.size(); ++i) {
          const std::uint8_t byte = FindFold(cell[i]);
          group[ByteBucket(byte)] |= bit;
          triple = ((triple << 8) | byte) & 0xFFFFFF;
          if (i >= 2) {
            group[TripleBucket(triple)] |= bit;
            group[OtherTripleBucket(triple)] |= bit;
          }
        }
      }
    }
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket)
      bits_[bucket * words_ + word] = group[bucket];
  }
}

std::vector<std::uint64_t> FindIndex::Candidates(std::string_view folded) const {
  std::vector<std::uint64_t> candidates(words_, ~std::uint64_t{0});
  if (words_ == 0) return candidates;  // no rows: no buckets
  const auto keep_bucket = [&](std::size_t bucket) {
    const std::uint64_t* bits = &bits_[bucket * words_];
    for (std::size_t w = 0; w < words_; ++w) candidates[w] &= bits[w];
  };
  if (folded.size() >= 3) {
    // Every run of three the text holds is in the block, or the text is not.
    std::uint32_t triple = 0;
    for (std::size_t i = 0; i < folded.size(); ++i) {
      triple = ((triple << 8) | static_cast<std::uint8_t>(folded[i])) & 0xFFFFFF;
      if (i >= 2) {
        keep_bucket(TripleBucket(triple));
        keep_bucket(OtherTripleBucket(triple));
      }
    }
  } else {
    for (const char byte : folded) keep_bucket(ByteBucket(static_cast<std::uint8_t>(byte)));
  }
  return candidates;
}

}  // namespace quarnel
