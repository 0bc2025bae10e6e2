#pragma once
// What the rows of an extract take, measured on its first rows, so that the
// table is sized for the rest at once and its columns never grow by copying.

#include <array>
#include <cstdint>

#include "table/entry_table.h"

namespace quarnel {

struct RowLayout {
  std::array<double, EntryTable::kColumnCount> bytes_per_row{};
  double rows_per_byte = 0;  // of the extract's text
};

// The layout of table's rows first .. end - 1, which are below its
// RowCounter() and came from text_bytes bytes of text: each column's mean
// cell size, and the rows a byte of such text holds. All zeros when there
// are no such rows or bytes.
RowLayout MeasureRows(const EntryTable& table, int first, int end, std::uint64_t text_bytes);

}  // namespace quarnel
