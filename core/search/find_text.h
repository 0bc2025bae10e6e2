#pragma once
// Finding any text in any column of the entries, as the window's find box
// does: a substring match that ignores case and the accents Windows-1252
// has, going on from the current row and wrapping at the ends.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/find_fold.h"
#include "table/entry_table.h"

namespace quarnel {

enum class FindDirection { kNext, kPrevious };

struct FindResult {
  std::optional<int> row;  // nothing when no entry holds the text
  // Found only by going on from the other end: past the last entry for
  // kNext, before the first for kPrevious.
  bool wrapped = false;
};

// Which blocks of rows may hold a text, so that a find looks at the rows of
// few blocks: for each folded byte, and for each run of three folded bytes
// within one cell (hashed into two of 4096 buckets), one bit per block of 16
// rows. About 34 bytes a row, half what a folded copy of the cells would
// take; a text that is nowhere is then ruled out from all but a few blocks,
// unless each run of three of it is common (the index cannot tell where in
// a block the runs are). Made from the table as it is: a table that changes
// needs a new one.
class FindIndex {
 public:
  explicit FindIndex(const EntryTable& table);

  // The blocks that may hold the folded text, one bit each, kBlockRows rows
  // to a block; blocks past the index's rows always may.
  std::vector<std::uint64_t> Candidates(std::string_view folded) const;
  int Blocks() const { return blocks_; }
  std::size_t MemoryBytes() const { return bits_.size() * sizeof(std::uint64_t); }

  static constexpr int kBlockRows = 16;
  static constexpr int kTripleBuckets = 4096;
  static constexpr int kByteBuckets = 256;

 private:
  int blocks_ = 0;
  std::size_t words_ = 0;  // per bucket
  // Bucket after bucket: the three-byte runs', then the single bytes'.
  std::vector<std::uint64_t> bits_;
};

// The entry holding the trimmed text in any of its columns, ignoring case
// and accents (find_fold.h): for kNext the first after current_row, else the
// first of rows 1 .. current_row; for kPrevious the last before
// current_row, else the last from current_row on. The current row itself
// is thus found last, after wrapping. Rows are the entries, 1 up to but not
// including the table's RowCounter; an empty text finds nothing. The index,
// when given, only spares the rows it rules out, never changing the answer.
FindResult FindText(const EntryTable& table, std::string_view text, int current_row,
                    FindDirection direction, const FindIndex* index = nullptr);

}  // namespace quarnel
