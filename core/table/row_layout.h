#pragma once
// What the rows of an extract take, measured on its first rows, so that the
// table is sized for the rest at once and its columns never grow by copying.

#include <array>

#include "table/entry_table.h"

namespace quarnel {

struct RowLayout {
  std::array<double, EntryTable::kColumnCount> bytes_per_row{};
  double rows_per_byte = 0;  // of the extract's text
};

// Each column's mean cell size over the stored rows first .. end - 1 of
// table; zeros when there are none.
std::array<double, EntryTable::kColumnCount> MeanCellBytes(const EntryTable& table, int first,
                                                           int end);

}  // namespace quarnel
