#pragma once
// The in-memory table the grid shows: seven columns of 8-bit text cells,
// row 0 the heading row, rows 1 and up the entries.
//
// Sized for millions of rows: each column keeps its bytes in blocks with
// 32-bit end offsets, so a load allocates per column, never per cell, and a
// cell read is two offset lookups. The rows are held in one or more
// segments, each with its own blocks: pieces of an extract loaded on
// separate threads are joined by handing their segments over, never by
// copying their cells.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/growable_array.h"
#include "platform/page_toucher.h"
#include "table/columns.h"
#include "text/text.h"

namespace quarnel {

class EntryTable {
 public:
  static constexpr int kColumnCount = quarnel::kColumnCount;
  using Row = std::array<std::string_view, kColumnCount>;

  EntryTable();
  ~EntryTable();
  EntryTable(EntryTable&&) noexcept;
  EntryTable& operator=(EntryTable&&) noexcept;

  // Empty for cells never written and for any cell outside the current rows
  // or columns.
  std::string_view Cell(int column, int row) const;

  // One column's cells for fast passes over rows 0 .. Rows() - 1. Unlike
  // Cell, operator[] does not check the row: the caller keeps within Rows().
  // A pass in row order finds each row's segment by one comparison.
  class ColumnView {
   public:
    struct Part {
      const char* bytes;
      const std::uint32_t* ends;
      int first_row;
      int rows;
    };
    ColumnView(std::vector<Part> parts, int rows) : parts_(std::move(parts)), rows_(rows) {}
    int Rows() const { return rows_; }
    std::string_view operator[](int row) const {
      const Part* part = &parts_[last_];
      auto in_part = static_cast<unsigned>(row - part->first_row);
      if (in_part >= static_cast<unsigned>(part->rows)) {
        part = &parts_[last_ = PartOf(row)];
        in_part = static_cast<unsigned>(row - part->first_row);
      }
      const std::uint32_t begin = in_part == 0 ? 0 : part->ends[in_part - 1];
      return std::string_view(part->bytes + begin, part->ends[in_part] - begin);
    }

   private:
    std::size_t PartOf(int row) const;

    std::vector<Part> parts_;
    int rows_;
    mutable std::size_t last_ = 0;
  };
  ColumnView Column(int column) const;

  // The first four bytes of every stored cell of a column, trimmed (and
  // upper-cased when asked), packed in one word per row with zeros past a
  // short cell: a search can rule out nearly every row by one comparison.
  // Made on first use and kept until the table changes.
  const std::uint32_t* PrefixKeys(int column, bool upper_cased) const;
  // One such key: the first four bytes of text, the first in the lowest
  // byte, zeros past its end.
  static std::uint32_t PrefixKey(std::string_view text, bool upper_cased) {
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i) {
      const char c = upper_cased ? UpperChar(text[i]) : text[i];
      key |= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << (8 * i);
    }
    return key;
  }

  // Writes a whole row. Rows are written in order: writing row r drops any
  // stored row at r or beyond first, so r must be at most StoredRows(). A row
  // at or beyond RowCounter() may be written; it shows once the count includes it.
  void WriteRow(int row, const Row& cells);

  // Moves every stored row of rows to the end of this table, in order,
  // leaving rows empty; their cells are not copied. The row count stays.
  // Throws, changing neither table, when the rows would not fit.
  void AppendRows(EntryTable&& rows);

  // The rows that show, heading included: 0 until a heading is stored. Cells
  // of rows at or past it read as empty.
  int RowCounter() const { return row_counter_; }
  void SetRowCounter(int count) { row_counter_ = count < 0 ? 0 : count; }

  int StoredRows() const { return stored_rows_; }

  // Sizes every column for about that many more rows of about those cell
  // sizes. The memory is faulted in on another core while rows are written,
  // until EndPreparation or until a column outgrows its size; or, where every
  // core is busy writing rows, as it is written, large columns laid out in
  // huge pages so that it takes few faults.
  enum class FaultIn { kOnAnotherCore, kAsWritten };
  void PrepareForRows(const std::array<double, kColumnCount>& bytes_per_row, std::size_t rows,
                      FaultIn how = FaultIn::kOnAnotherCore);
  void EndPreparation() { toucher_.reset(); }
  // Gives back the memory prepared for rows but not filled.
  void GiveBackUnusedMemory();

  // Bytes the cells and their offsets take.
  std::size_t MemoryBytes() const;

 private:
  struct Segment {
    int first_row = 0;
    std::array<GrowableArray<char>, kColumnCount> bytes;
    std::array<GrowableArray<std::uint32_t>, kColumnCount> ends;
    // Rows, and bytes in any one column, that surely fit without growing or
    // overflowing an offset: most rows are written after two comparisons.
    std::size_t rows_room = 0;
    std::size_t bytes_room = 0;
    int Rows() const { return static_cast<int>(ends[0].Size()); }
  };

  const Segment* SegmentOf(int row) const;
  void DropRowsFrom(int row);
  void MakeRoomFor(Segment& segment, const Row& cells);
  void MeasureRoom(Segment& segment) const;
  void ForgetKeys();

  std::vector<Segment> segments_;  // in row order; the last one takes new rows
  int stored_rows_ = 0;
  int row_counter_ = 0;
  struct KeyCache {
    int column = -1;
    bool upper_cased = false;
    GrowableArray<std::uint32_t> keys;
  };
  mutable std::array<KeyCache, 2> key_caches_;
  std::unique_ptr<PageToucher> toucher_;
};

}  // namespace quarnel
