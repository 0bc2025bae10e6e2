#include "table/row_layout.h"

#include <cstddef>

namespace quarnel {

std::array<double, EntryTable::kColumnCount> MeanCellBytes(const EntryTable& table, int first,
                                                           int end) {
  std::array<double, EntryTable::kColumnCount> mean{};
  if (end <= first) return mean;
  for (int c = 0; c < EntryTable::kColumnCount; ++c) {
    const EntryTable::ColumnView column = table.Column(c);
    std::size_t bytes = 0;
    for (int r = first; r < end; ++r) bytes += column[r].size();
    mean[c] = static_cast<double>(bytes) / (end - first);
  }
  return mean;
}

}  // namespace quarnel
