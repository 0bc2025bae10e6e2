#include "table/extract_loader.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

#include "table/columns.h"
#include "table/entry_rows.h"
#include "table/extract_lines.h"
#include "table/piece_loader.h"
#include "table/range_source.h"
#include "table/row_layout.h"
#include "text/text.h"

namespace quarnel {

namespace {

// Less text after the heading than this is loaded in a single pass, as
// threads would not pay for themselves.
constexpr std::size_t kParallelFrom = std::size_t{1} << 20;

// After the first rows of a large extract, sizes the table for the rest by
// what those rows took, so the columns never grow by copying.
constexpr int kSampleRows = 4096;
constexpr std::size_t kPrepareFrom = std::size_t{2} << 20;

// The entry lines in one pass, in order, on the calling thread.
void LoadEntriesInOnePass(LineReader& reader, std::size_t total_bytes, LoadedExtract& loaded,
                          const LoadOptions& options) {
  EntryTable& table = loaded.rows;
  const std::size_t sample_start = reader.Consumed();
  const int sample_first_row = table.StoredRows();
  const auto prepare_after_sample = [&](int r) {
    if (r + 1 - sample_first_row != kSampleRows || total_bytes < kPrepareFrom ||
        reader.Consumed() >= total_bytes)
      return;
    table.SetRowCounter(r + 1);
    const RowLayout sample =
        MeasureRows(table, sample_first_row, r + 1, reader.Consumed() - sample_start);
    const double rows_left =
        static_cast<double>(total_bytes - reader.Consumed()) * sample.rows_per_byte;
    // A little over, so rows a shade longer than the sample still fit.
    table.PrepareForRows(sample.bytes_per_row, static_cast<std::size_t>(rows_left * 1.02) + 1024);
  };
  int reference_row = -1;
  // Also when a read fails part-way: the rows stored so far show, and the
  // reference among them counts.
  const auto finish = [&] {
    table.EndPreparation();
    table.SetRowCounter(table.StoredRows());
    if (reference_row >= 0) loaded.RefGrid.emplace(table.Cell(kLocatorColumn, reference_row));
  };
  try {
    StoreEntryLines(
        reader, table, loaded.RefCall, reference_row, [] { return true; },
        [&] { return !options.Cancelled(); }, prepare_after_sample);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void Load(ByteSource& source, LoadedExtract& loaded, const LoadOptions& options) {
  // Once, for the whole load: what every read at an offset is held to.
  const std::size_t size = source.SizeHint();
  std::optional<RangeSource> from_start;
  if (source.CanReadAt()) from_start.emplace(source, 0, size);
  LineReader reader(from_start ? static_cast<ByteSource&>(*from_start) : source,
                    options.block_size);

  std::string heading;
  bool found = false;
  for (;;) {
    const std::string_view line = reader.ReadLine();
    if (Pos(kHeadingMark, line) != 0) {
      heading.assign(line);
      found = true;
      break;
    }
    if (reader.AtEnd() || options.Cancelled()) break;
  }
  // No heading (a binary file too) is an empty list, not an error. Kept on
  // purpose: docs/COMPATIBILITY.md.
  if (!found || reader.AtEnd()) return;

  loaded.RefCall = StoreHeading(heading, loaded.rows);

  const std::uint64_t text_begin = reader.Consumed();
  int threads = options.threads;
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const bool forced = !options.split_at.empty();
  if (source.CanReadAt() &&
      (forced || (threads > 1 && size > text_begin && size - text_begin >= kParallelFrom))) {
    LoadEntriesInPieces(source, text_begin, size, threads, loaded, options);
    return;
  }
  LoadEntriesInOnePass(reader, size, loaded, options);
}

}  // namespace

void LoadedExtract::MoveInto(EntryTable& table, ReferenceStation& reference) && {
  if (rows.RowCounter() > 0) {
    table = std::move(rows);
    reference.RefCall = std::move(RefCall);
  }
  if (RefGrid) reference.RefGrid = std::move(*RefGrid);
}

LoadedExtract LoadExtract(ByteSource& source, const LoadOptions& options) {
  LoadedExtract loaded;
  try {
    Load(source, loaded, options);
  } catch (...) {
    loaded.error = std::current_exception();
  }
  return loaded;
}

}  // namespace quarnel
