/*
 * Sums cell sizes column by column over the half-open row range, then turns the sums into means.
 */
#include "table/row_layout.h"

#include <cstddef>

namespace quarnel {

RowLayout MeasureRows(const EntryTable& table, int first, int end, std::uint64_t text_bytes) {
  RowLayout layout;
  if (end <= first || text_bytes == 0) return layout;
  const int rows = end - first;
  for (int c = 0; c < EntryTable::kColumnCount; ++c) {
    const EntryTable::ColumnView column = table.Column(c);
    std::size_t bytes = 0;
    for (int r = first; r < end; ++r) bytes += column[r].size();
    layout.bytes_per_row[c] = static_cast<double>(bytes) / rows;
  }
  // 200 rows from 10000 bytes give 0.02; the cast keeps the fraction from being cut to 0.
  layout.rows_per_byte = rows / static_cast<double>(text_bytes);
  return layout;
}

}  // namespace quarnel
