/*
 * Keeps each column as one run of bytes plus the offset at which each row's cell ends. WriteRow
 * appends to all seven columns together, so they hold the same number of rows; Cell and Column cut
 * views out of those bytes without copying. A later write can move or drop the bytes, so views
 * must not be kept across one.
 */
#include "entry_table.h"

#include <algorithm>
#include <limits>

#include "platform_error.h"

namespace quarnel {

std::string_view EntryTable::Cell(int column, int row) const {
  if (column < 0 || column >= kColumnCount || row < 0 || row >= row_count_) return {};
  const auto& ends = ends_[column];
  if (static_cast<std::size_t>(row) >= ends.size()) return {};
  // A cell starts where the row above ends: with "Call" and "AB" stored, ends is 4, 6 and row 1 is
  // the 2 bytes from offset 4.
  const std::uint32_t begin = row == 0 ? 0 : ends[row - 1];
  return std::string_view(bytes_[column]).substr(begin, ends[row] - begin);
}

// Unlike Cell, this does not check column, which must be 0 to 6.
EntryTable::ColumnView EntryTable::Column(int column) const {
  const int rows = std::min(StoredRows(), row_count_);
  return ColumnView(bytes_[column].data(), ends_[column].data(), rows);
}

void EntryTable::WriteRow(int row, const Row& cells) {
  if (row < 0 || row > StoredRows()) throw PlatformError("Grid index out of range");
  if (row == std::numeric_limits<int>::max()) throw PlatformError("Too many rows in the extract");
  for (int c = 0; c < kColumnCount; ++c) {
    auto& ends = ends_[c];
    auto& bytes = bytes_[c];
    if (static_cast<std::size_t>(row) < ends.size()) {
      // Offsets are cut first, so that back() is then the end of row - 1, the length the bytes
      // must shrink to.
      ends.resize(row);
      bytes.resize(row == 0 ? 0 : ends.back());
    }
  }
  // Check every column before changing any, so a refused row leaves none behind.
  for (int c = 0; c < kColumnCount; ++c) {
    // End offsets are 32-bit, so a column can hold at most 4294967295 bytes.
    if (bytes_[c].size() + cells[c].size() > std::numeric_limits<std::uint32_t>::max())
      throw PlatformError("The extract is too large to load");
  }
  for (int c = 0; c < kColumnCount; ++c) {
    bytes_[c].append(cells[c]);
    ends_[c].push_back(static_cast<std::uint32_t>(bytes_[c].size()));
  }
}

void EntryTable::Reserve(std::size_t bytes_per_column, std::size_t rows) {
  for (int c = 0; c < kColumnCount; ++c) {
    bytes_[c].reserve(bytes_per_column);
    ends_[c].reserve(rows);
  }
}

std::size_t EntryTable::MemoryBytes() const {
  std::size_t total = 0;
  for (int c = 0; c < kColumnCount; ++c)
    total += bytes_[c].capacity() + ends_[c].capacity() * sizeof(std::uint32_t);
  return total;
}

}  // namespace quarnel
