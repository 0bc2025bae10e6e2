/*
 * Keeps each column's cells back to back in a block, with one end offset per cell, so a cell
 * begins where the one before it ends. Lookups find the row's segment by binary search, then use
 * its offsets. WriteRow appends to the last segment, quickly while the room MeasureRoom last
 * worked out lasts, otherwise after dropping later rows, growing and measuring again. AppendRows
 * takes over another table's segments by renumbering them. Cached search keys must be forgotten
 * when rows change, and the page toucher must be stopped before memory it walks is moved or
 * released.
 */
#include "table/entry_table.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/platform_error.h"
#include "text/text.h"

namespace quarnel {

EntryTable::EntryTable() = default;
// Members are destroyed in reverse order of declaration, so toucher_, declared last, goes before
// the segments whose memory it walks.
EntryTable::~EntryTable() = default;
EntryTable::EntryTable(EntryTable&& other) noexcept {
  *this = std::move(other);
}

EntryTable& EntryTable::operator=(EntryTable&& other) noexcept {
  if (this != &other) {
    // The toucher walks this table's memory, which the move frees.
    toucher_.reset();
    segments_ = std::move(other.segments_);
    stored_rows_ = std::exchange(other.stored_rows_, 0);
    row_counter_ = std::exchange(other.row_counter_, 0);
    key_caches_ = std::move(other.key_caches_);
    // Moving a cache copies its column number but takes its keys, so without this reset other
    // would claim to have keys it no longer holds.
    other.key_caches_ = {};
    toucher_ = std::move(other.toucher_);
  }
  return *this;
}

std::size_t EntryTable::ColumnView::PartOf(int row) const {
  const auto after = std::upper_bound(parts_.begin(), parts_.end(), row,
                                      [](int r, const Part& part) { return r < part.first_row; });
  return static_cast<std::size_t>(after - parts_.begin()) - 1;
}

const EntryTable::Segment* EntryTable::SegmentOf(int row) const {
  // Finds the last segment starting at or before row. An emptied segment can share its first_row
  // with the one after it, and the later one, which holds the row, is chosen. Row must be a stored
  // one, as the result is not checked.
  const auto after =
      std::upper_bound(segments_.begin(), segments_.end(), row,
                       [](int r, const Segment& segment) { return r < segment.first_row; });
  return &*(after - 1);
}

std::string_view EntryTable::Cell(int column, int row) const {
  if (column < 0 || column >= kColumnCount || row < 0 || row >= row_counter_ || row >= stored_rows_)
    return {};
  const Segment& segment = *SegmentOf(row);
  const std::size_t in_segment = static_cast<std::size_t>(row - segment.first_row);
  const auto& ends = segment.ends[column];
  // Offsets count from the start of the segment's block. With ends 5 and 9, the second cell is the
  // 4 bytes from offset 5.
  const std::uint32_t begin = in_segment == 0 ? 0 : ends[in_segment - 1];
  return std::string_view(segment.bytes[column].Data() + begin, ends[in_segment] - begin);
}

// The view borrows the blocks' addresses, so it must not be used after the table changes. The
// column is not checked here.
EntryTable::ColumnView EntryTable::Column(int column) const {
  std::vector<ColumnView::Part> parts;
  parts.reserve(segments_.size());
  for (const Segment& segment : segments_)
    parts.push_back({segment.bytes[column].Data(), segment.ends[column].Data(), segment.first_row,
                     segment.Rows()});
  return ColumnView(std::move(parts), std::min(stored_rows_, row_counter_));
}

const std::uint32_t* EntryTable::PrefixKeys(int column, bool upper_cased) const {
  for (KeyCache& cache : key_caches_)
    if (cache.column == column && cache.upper_cased == upper_cased) return cache.keys.Data();
  // The first slot is filled first and stays until ForgetKeys. A third combination of column and
  // case replaces the second slot, so a pointer to the keys held there must not be kept across
  // such a call.
  KeyCache& cache = key_caches_[key_caches_[0].column < 0 ? 0 : 1];
  cache = KeyCache{column, upper_cased, {}};
  cache.keys.Reserve(static_cast<std::size_t>(stored_rows_) + 1);
  for (const Segment& segment : segments_) {
    const char* const bytes = segment.bytes[column].Data();
    const std::uint32_t* const ends = segment.ends[column].Data();
    std::uint32_t begin = 0;
    for (int r = 0; r < segment.Rows(); ++r) {
      const std::string_view cell = Trim(std::string_view(bytes + begin, ends[r] - begin));
      begin = ends[r];
      // Upper-cased, "ab" becomes 0x4241: "A" (0x41) in the lowest byte, "B" (0x42) above it.
      cache.keys.PushBackUnchecked(PrefixKey(cell, upper_cased));
    }
  }
  return cache.keys.Data();
}

void EntryTable::ForgetKeys() {
  // The first slot is filled before the second, so when it is empty both are.
  if (key_caches_[0].column >= 0) key_caches_ = {};
}

void EntryTable::DropRowsFrom(int row) {
  toucher_.reset();
  while (!segments_.empty() && segments_.back().first_row > row) segments_.pop_back();
  if (!segments_.empty()) {
    Segment& last = segments_.back();
    const std::size_t keep = static_cast<std::size_t>(row - last.first_row);
    for (int c = 0; c < kColumnCount; ++c) {
      last.ends[c].Truncate(keep);
      // A cut at the segment's first row leaves no end offset to read, so the byte count is then
      // 0. Otherwise the last kept offset is where the bytes end.
      last.bytes[c].Truncate(keep == 0 ? 0 : last.ends[c].Back());
    }
  }
  stored_rows_ = row;
}

void EntryTable::WriteRow(int row, const Row& cells) {
  std::size_t row_bytes = 0;
  for (const std::string_view& cell : cells) row_bytes += cell.size();
  // The quick path is only for the next row in order with no keys cached, as it neither drops rows
  // nor forgets keys.
  if (row == stored_rows_ && !segments_.empty() && key_caches_[0].column < 0) {
    Segment& segment = segments_.back();
    if (segment.rows_room > 0 && row_bytes <= segment.bytes_room) {
      for (int c = 0; c < kColumnCount; ++c) {
        segment.bytes[c].AppendUnchecked(cells[c].data(), cells[c].size());
        segment.ends[c].PushBackUnchecked(static_cast<std::uint32_t>(segment.bytes[c].Size()));
      }
      --segment.rows_room;
      // The whole row's size is taken off, though each column used only its own cell's share. With
      // 1000 bytes of room, a 60-byte row leaves 940: an underestimate that costs at most an
      // earlier new measurement.
      segment.bytes_room -= row_bytes;
      ++stored_rows_;
      return;
    }
  }
  ForgetKeys();
  if (row != stored_rows_) {
    if (row < 0 || row > stored_rows_) throw PlatformError("Grid index out of range");
    DropRowsFrom(row);
  }
  if (segments_.empty()) segments_.emplace_back();
  Segment& segment = segments_.back();
  for (int c = 0; c < kColumnCount; ++c) {
    if (!segment.bytes[c].Fits(cells[c].size()) || !segment.ends[c].Fits(1)) {
      MakeRoomFor(segment, cells);
      break;
    }
  }
  for (int c = 0; c < kColumnCount; ++c) {
    segment.bytes[c].AppendUnchecked(cells[c].data(), cells[c].size());
    segment.ends[c].PushBackUnchecked(static_cast<std::uint32_t>(segment.bytes[c].Size()));
  }
  ++stored_rows_;
  // Comes after the row is counted, since the room for rows depends on stored_rows_.
  MeasureRoom(segment);
}

void EntryTable::MeasureRoom(Segment& segment) const {
  constexpr std::size_t kOffsetLimit = std::numeric_limits<std::uint32_t>::max();
  segment.rows_room = static_cast<std::size_t>(std::numeric_limits<int>::max() - stored_rows_);
  segment.bytes_room = kOffsetLimit;
  for (int c = 0; c < kColumnCount; ++c) {
    const auto& bytes = segment.bytes[c];
    segment.rows_room =
        std::min(segment.rows_room, segment.ends[c].UnusedBytes() / sizeof(std::uint32_t));
    // The tightest column decides, by free memory or by distance to the 32-bit offset limit: a
    // column holding 4,294,967,000 bytes can take 295 more.
    segment.bytes_room =
        std::min({segment.bytes_room, bytes.UnusedBytes(),
                  bytes.Size() < kOffsetLimit ? kOffsetLimit - bytes.Size() : std::size_t{0}});
  }
}

void EntryTable::MakeRoomFor(Segment& segment, const Row& cells) {
  // Growing moves a column's memory, which the toucher must not be walking.
  toucher_.reset();
  if (stored_rows_ == std::numeric_limits<int>::max()) throw Error("Too many rows in the extract");
  // Checked for every column before any changes, so a refused row leaves none behind.
  for (int c = 0; c < kColumnCount; ++c) {
    if (segment.bytes[c].Size() + cells[c].size() > std::numeric_limits<std::uint32_t>::max())
      throw Error("The extract is too large to load");
  }
  for (int c = 0; c < kColumnCount; ++c) {
    segment.bytes[c].Reserve(segment.bytes[c].Size() + cells[c].size());
    segment.ends[c].Reserve(segment.ends[c].Size() + 1);
  }
}

void EntryTable::AppendRows(EntryTable&& rows) {
  if (rows.stored_rows_ == 0) return;
  if (rows.stored_rows_ > std::numeric_limits<int>::max() - stored_rows_)
    throw Error("Too many rows in the extract");
  ForgetKeys();
  rows.toucher_.reset();
  // Done before any segment moves, so running out of memory here cannot leave the rows split
  // between the two tables.
  segments_.reserve(segments_.size() + rows.segments_.size());
  for (Segment& segment : rows.segments_) {
    if (segment.Rows() == 0) continue;
    // Only the starting row changes, as offsets are relative to the segment. Appending segments of
    // 300 and 200 rows to a table of 1000 makes them start at rows 1000 and 1300.
    segment.first_row = stored_rows_;
    stored_rows_ += segment.Rows();
    segments_.push_back(std::move(segment));
  }
  rows.segments_.clear();
  rows.stored_rows_ = 0;
  rows.ForgetKeys();
}

void EntryTable::PrepareForRows(const std::array<double, kColumnCount>& bytes_per_row,
                                std::size_t rows, FaultIn how) {
  toucher_.reset();
  if (segments_.empty()) segments_.emplace_back();
  Segment& segment = segments_.back();
  if (how == FaultIn::kAsWritten) {
    // Small blocks are faulted in now, in one call each.
    const auto prepare = [](auto& block, std::size_t count) {
      using Value = std::remove_reference_t<decltype(block[0])>;
      const std::size_t bytes = count * sizeof(Value);
      // Reserve counts elements, while the block size is worked out in bytes, hence the division.
      block.Reserve(BlockBytesForFilling(bytes) / sizeof(Value));
      if (bytes < kHugePagesPayFrom)
        FaultInBytes(block.UnusedBegin(),
                     std::min(bytes - block.Size() * sizeof(Value), block.UnusedBytes()));
    };
    for (int c = 0; c < kColumnCount; ++c) {
      prepare(segment.bytes[c],
              segment.bytes[c].Size() +
                  static_cast<std::size_t>(bytes_per_row[c] * static_cast<double>(rows)));
      prepare(segment.ends[c], segment.ends[c].Size() + rows);
    }
    return;
  }
  std::vector<MemoryRange> ranges;
  for (int c = 0; c < kColumnCount; ++c) {
    segment.bytes[c].Reserve(
        segment.bytes[c].Size() +
        static_cast<std::size_t>(bytes_per_row[c] * static_cast<double>(rows)));
    segment.ends[c].Reserve(segment.ends[c].Size() + rows);
    ranges.push_back({segment.bytes[c].UnusedBegin(), segment.bytes[c].UnusedBytes()});
    ranges.push_back({segment.ends[c].UnusedBegin(), segment.ends[c].UnusedBytes()});
  }
  // Started last, when every block has its final address, because a Reserve after this could move
  // memory being walked.
  toucher_ = std::make_unique<PageToucher>(std::move(ranges));
}

void EntryTable::GiveBackUnusedMemory() {
  // A toucher still running could fault the released pages back in.
  toucher_.reset();
  for (Segment& segment : segments_) {
    for (int c = 0; c < kColumnCount; ++c) {
      ReleaseBytes(segment.bytes[c].UnusedBegin(), segment.bytes[c].UnusedBytes());
      ReleaseBytes(segment.ends[c].UnusedBegin(), segment.ends[c].UnusedBytes());
    }
  }
}

// Counts only what is filled: reserved but unused memory and the cached keys are left out.
std::size_t EntryTable::MemoryBytes() const {
  std::size_t total = 0;
  for (const Segment& segment : segments_)
    for (int c = 0; c < kColumnCount; ++c)
      total += segment.bytes[c].Size() + segment.ends[c].Size() * sizeof(std::uint32_t);
  return total;
}

}  // namespace quarnel
