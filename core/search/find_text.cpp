#include "search/find_text.h"

#include <algorithm>
#include <bit>

#include "table/columns.h"
#include "text/text.h"

namespace quarnel {

std::string FindFolded(std::string_view text) {
  std::string folded(text.size(), '\0');
  std::transform(text.begin(), text.end(), folded.begin(),
                 [](char c) { return static_cast<char>(FindFold(c)); });
  return folded;
}

namespace {

// Whether the cell, folded, holds the already folded needle: a scan for its
// first byte, the rest compared where it is found.
bool HoldsFolded(std::string_view cell, std::string_view needle) {
  if (cell.size() < needle.size()) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(cell.data());
  const auto* wanted = reinterpret_cast<const std::uint8_t*>(needle.data());
  const std::size_t starts = cell.size() - needle.size() + 1;
  for (std::size_t i = 0; i < starts; ++i) {
    if (kFindFoldTable[bytes[i]] != wanted[0]) continue;
    std::size_t j = 1;
    while (j < needle.size() && kFindFoldTable[bytes[i + j]] == wanted[j]) ++j;
    if (j == needle.size()) return true;
  }
  return false;
}

class RowFinder {
 public:
  RowFinder(const EntryTable& table, std::string_view needle, const FindIndex* index)
      : needle_(needle) {
    for (int c = 0; c < kColumnCount; ++c) columns_.push_back(table.Column(c));
    if (index) {
      candidates_ = index->Candidates(needle);
      indexed_blocks_ = index->Blocks();
    }
  }

  // The last entry row that can be read.
  int LastRow() const { return columns_[0].Rows() - 1; }

  // The first (ascending) or last row of first .. last holding the needle, or -1.
  int Find(int first, int last, bool ascending) const {
    constexpr int kRows = FindIndex::kBlockRows;
    if (first > last) return -1;
    if (ascending) {
      for (int block = NextCandidate(first / kRows, last / kRows); block >= 0;
           block = NextCandidate(block + 1, last / kRows)) {
        const int end = std::min(last, block * kRows + kRows - 1);
        for (int r = std::max(first, block * kRows); r <= end; ++r)
          if (RowHolds(r)) return r;
      }
    } else {
      for (int block = PreviousCandidate(last / kRows, first / kRows); block >= 0;
           block = PreviousCandidate(block - 1, first / kRows)) {
        const int begin = std::max(first, block * kRows);
        for (int r = std::min(last, block * kRows + kRows - 1); r >= begin; --r)
          if (RowHolds(r)) return r;
      }
    }
    return -1;
  }

 private:
  bool RowHolds(int row) const {
    for (const EntryTable::ColumnView& column : columns_)
      if (HoldsFolded(column[row], needle_)) return true;
    return false;
  }

  bool MayHold(int block) const {
    if (candidates_.empty() || block >= indexed_blocks_) return true;
    return (candidates_[static_cast<std::size_t>(block) / 64] >> (block % 64)) & 1;
  }

  // The first block from .. to (from <= to) that may hold the needle, or -1;
  // the index's words skip 64 blocks at a time.
  int NextCandidate(int from, int to) const {
    for (int block = from; block <= to;) {
      if (candidates_.empty() || block >= indexed_blocks_) return block;
      const std::uint64_t word = candidates_[static_cast<std::size_t>(block) / 64] >> (block % 64);
      if (word != 0) {
        block += std::countr_zero(word);
        return block <= to ? block : -1;
      }
      block = (block / 64 + 1) * 64;
    }
    return -1;
  }

  // The last block from .. down to to (from >= to) that may hold it, or -1.
  int PreviousCandidate(int from, int to) const {
    for (int block = from; block >= to;) {
      if (MayHold(block)) return block;
      // Every block of this word below this one.
      const std::uint64_t word = candidates_[static_cast<std::size_t>(block) / 64] &
                                 ((std::uint64_t{1} << (block % 64)) - 1);
      if (word != 0) {
        block = block / 64 * 64 + 63 - std::countl_zero(word);
        return block >= to ? block : -1;
      }
      block = block / 64 * 64 - 1;
    }
    return -1;
  }

  std::string_view needle_;
  std::vector<EntryTable::ColumnView> columns_;
  std::vector<std::uint64_t> candidates_;
  int indexed_blocks_ = 0;
};

}  // namespace

FindResult FindText(const EntryTable& table, std::string_view text, int current_row,
                    FindDirection direction, const FindIndex* index) {
  const std::string needle = FindFolded(Trim(text));
  if (needle.empty()) return {};
  const RowFinder finder(table, needle, index);
  const int last = finder.LastRow();
  if (last < 1) return {};
  // Rows 1 .. last, in the order they are met from the current row.
  if (direction == FindDirection::kNext) {
    const int from = std::max(current_row, 0);
    if (const int row = finder.Find(from + 1, last, true); row >= 0) return {row, false};
    if (const int row = finder.Find(1, std::min(from, last), true); row >= 0) return {row, true};
  } else {
    const int from = std::min(current_row, last + 1);
    if (const int row = finder.Find(1, from - 1, false); row >= 0) return {row, false};
    if (const int row = finder.Find(std::max(from, 1), last, false); row >= 0) return {row, true};
  }
  return {};
}

}  // namespace quarnel
