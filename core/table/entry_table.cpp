#include "table/entry_table.h"

#include <algorithm>
#include <limits>

#include "platform/platform_error.h"
#include "text/text.h"

namespace quarnel {

std::string_view EntryTable::Cell(int column, int row) const {
  if (column < 0 || column >= kColumnCount || row < 0 || row >= row_count_) return {};
  const auto& ends = ends_[column];
  if (static_cast<std::size_t>(row) >= ends.Size()) return {};
  const std::uint32_t begin = row == 0 ? 0 : ends[row - 1];
  return std::string_view(bytes_[column].Data() + begin, ends[row] - begin);
}

EntryTable::ColumnView EntryTable::Column(int column) const {
  const int rows = std::min(StoredRows(), row_count_);
  return ColumnView(bytes_[column].Data(), ends_[column].Data(), rows);
}

const std::uint32_t* EntryTable::PrefixKeys(int column, bool upper_cased) const {
  for (KeyCache& cache : key_caches_)
    if (cache.column == column && cache.upper_cased == upper_cased) return cache.keys.Data();
  KeyCache& cache = key_caches_[key_caches_[0].column < 0 ? 0 : 1];
  cache = KeyCache{column, upper_cased, {}};
  const ColumnView cells(bytes_[column].Data(), ends_[column].Data(), StoredRows());
  cache.keys.Reserve(static_cast<std::size_t>(StoredRows()) + 1);
  for (int r = 0; r < StoredRows(); ++r) {
    const std::string_view cell = Trim(cells[r]);
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < 4 && i < cell.size(); ++i) {
      const char c = upper_cased ? UpperChar(cell[i]) : cell[i];
      key |= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << (8 * i);
    }
    cache.keys.PushBackUnchecked(key);
  }
  return cache.keys.Data();
}

void EntryTable::WriteRow(int row, const Row& cells) {
  if (key_caches_[0].column >= 0) key_caches_ = {};
  if (row != StoredRows()) {
    if (row < 0 || row > StoredRows()) throw PlatformError("Grid index out of range");
    for (int c = 0; c < kColumnCount; ++c) {
      ends_[c].Truncate(row);
      bytes_[c].Truncate(row == 0 ? 0 : ends_[c].Back());
    }
  }
  for (int c = 0; c < kColumnCount; ++c) {
    if (!bytes_[c].Fits(cells[c].size()) || !ends_[c].Fits(1)) {
      MakeRoomFor(cells);
      break;
    }
  }
  for (int c = 0; c < kColumnCount; ++c) {
    bytes_[c].AppendUnchecked(cells[c].data(), cells[c].size());
    ends_[c].PushBackUnchecked(static_cast<std::uint32_t>(bytes_[c].Size()));
  }
}

void EntryTable::MakeRoomFor(const Row& cells) {
  // Growing moves a column's memory, which the toucher must not be walking.
  toucher_.reset();
  if (StoredRows() == std::numeric_limits<int>::max())
    throw PlatformError("Too many rows in the extract");
  // Checked for every column before any changes, so a refused row leaves none behind.
  for (int c = 0; c < kColumnCount; ++c) {
    if (bytes_[c].Size() + cells[c].size() > std::numeric_limits<std::uint32_t>::max())
      throw PlatformError("The extract is too large to load");
  }
  for (int c = 0; c < kColumnCount; ++c) {
    bytes_[c].Reserve(bytes_[c].Size() + cells[c].size());
    ends_[c].Reserve(ends_[c].Size() + 1);
  }
}

void EntryTable::PrepareForRows(const std::array<double, kColumnCount>& bytes_per_row,
                                std::size_t rows) {
  toucher_.reset();
  std::vector<MemoryRange> ranges;
  for (int c = 0; c < kColumnCount; ++c) {
    bytes_[c].Reserve(bytes_[c].Size() + static_cast<std::size_t>(bytes_per_row[c] * rows));
    ends_[c].Reserve(ends_[c].Size() + rows);
    ranges.push_back({bytes_[c].UnusedBegin(), bytes_[c].UnusedBytes()});
    ranges.push_back({ends_[c].UnusedBegin(), ends_[c].UnusedBytes()});
  }
  toucher_ = std::make_unique<PageToucher>(std::move(ranges));
}

std::size_t EntryTable::MemoryBytes() const {
  std::size_t total = 0;
  for (int c = 0; c < kColumnCount; ++c)
    total += bytes_[c].Size() + ends_[c].Size() * sizeof(std::uint32_t);
  return total;
}

}  // namespace quarnel
