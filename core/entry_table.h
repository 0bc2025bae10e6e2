#pragma once
// The in-memory table the grid shows: seven columns of 8-bit text cells,
// row 0 the heading row, rows 1 and up the entries.
//
// Sized for a million rows: each column keeps its bytes in one block with
// 32-bit end offsets, so a load allocates per column, never per cell, and a
// cell read is two offset lookups.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class EntryTable {
 public:
  static constexpr int kColumnCount = 7;
  using Row = std::array<std::string_view, kColumnCount>;

  // Empty for cells never written and for any cell outside the current rows
  // or columns.
  std::string_view Cell(int column, int row) const;

  // One column's cells for fast passes: rows 0 .. rows - 1 are readable, any
  // other row reads as empty.
  class ColumnView {
   public:
    ColumnView(const char* bytes, const std::uint32_t* ends, int rows)
        : bytes_(bytes), ends_(ends), rows_(rows) {}
    int Rows() const { return rows_; }
    std::string_view operator[](int row) const {
      const std::uint32_t begin = row == 0 ? 0 : ends_[row - 1];
      return std::string_view(bytes_ + begin, ends_[row] - begin);
    }

   private:
    const char* bytes_;
    const std::uint32_t* ends_;
    int rows_;
  };
  ColumnView Column(int column) const;

  // Writes a whole row. Rows are written in order: writing row r drops any
  // stored row at r or beyond first, so r must be at most StoredRows(). A row
  // at or beyond RowCount() may be written; it shows once the count includes it.
  void WriteRow(int row, const Row& cells);

  // The grid's row count; a count below 1 is taken as 1.
  int RowCount() const { return row_count_; }
  void SetRowCount(int count) { row_count_ = count < 1 ? 1 : count; }

  int StoredRows() const { return static_cast<int>(ends_[0].size()); }

  // Hint for a load of about that many bytes and rows, so the blocks grow once.
  void Reserve(std::size_t bytes_per_column, std::size_t rows);

  // Bytes held by the cells and their offsets (capacity, not just size).
  std::size_t MemoryBytes() const;

 private:
  std::array<std::string, kColumnCount> bytes_;
  std::array<std::vector<std::uint32_t>, kColumnCount> ends_;
  int row_count_ = 1;
};

}  // namespace quarnel
