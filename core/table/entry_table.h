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

#include <memory>

#include "platform/growable_array.h"
#include "platform/page_toucher.h"
#include "table/columns.h"

namespace quarnel {

class EntryTable {
 public:
  static constexpr int kColumnCount = quarnel::kColumnCount;
  using Row = std::array<std::string_view, kColumnCount>;

  // Empty for cells never written and for any cell outside the current rows
  // or columns.
  std::string_view Cell(int column, int row) const;

  // One column's cells for fast passes over rows 0 .. Rows() - 1. Unlike
  // Cell, operator[] does not check the row: the caller keeps within Rows().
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

  // The first four bytes of every stored cell of a column, trimmed (and
  // upper-cased when asked), packed in one word per row with zeros past a
  // short cell: a search can rule out nearly every row by one comparison.
  // Made on first use and kept until the table changes.
  const std::uint32_t* PrefixKeys(int column, bool upper_cased) const;

  // Writes a whole row. Rows are written in order: writing row r drops any
  // stored row at r or beyond first, so r must be at most StoredRows(). A row
  // at or beyond RowCount() may be written; it shows once the count includes it.
  void WriteRow(int row, const Row& cells);

  // The grid's row count; a count below 1 is taken as 1.
  int RowCount() const { return row_count_; }
  void SetRowCount(int count) { row_count_ = count < 1 ? 1 : count; }

  int StoredRows() const { return static_cast<int>(ends_[0].Size()); }

  // Sizes every column for about that many more rows of about those cell
  // sizes, and faults the memory in on another core while rows are written,
  // until EndPreparation or until a column outgrows its size.
  void PrepareForRows(const std::array<double, kColumnCount>& bytes_per_row, std::size_t rows);
  void EndPreparation() { toucher_.reset(); }

  // Bytes the cells and their offsets take.
  std::size_t MemoryBytes() const;

 private:
  void MakeRoomFor(const Row& cells);

  std::array<GrowableArray<char>, kColumnCount> bytes_;
  std::array<GrowableArray<std::uint32_t>, kColumnCount> ends_;
  int row_count_ = 1;
  struct KeyCache {
    int column = -1;
    bool upper_cased = false;
    GrowableArray<std::uint32_t> keys;
  };
  mutable std::array<KeyCache, 2> key_caches_;
  std::unique_ptr<PageToucher> toucher_;
};

}  // namespace quarnel
