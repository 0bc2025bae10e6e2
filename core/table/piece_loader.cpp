#include "table/piece_loader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "table/columns.h"
#include "table/entry_rows.h"
#include "table/extract_lines.h"
#include "table/range_source.h"
#include "table/row_layout.h"

namespace quarnel {

namespace {

// One piece: the entry lines that start in [begin, end), as rows of its
// own, or, for the first piece, after the heading in the table itself.
struct Piece {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  std::uint64_t stopped_at = 0;  // just past its last line
  EntryTable own_rows;
  EntryTable* rows = &own_rows;
  int reference_row = -1;  // the last of its rows with the reference callsign
  bool ends_list = false;  // a short line or the end of the text is in it
  std::exception_ptr error;
};

// The pieces' shared state: the next piece to take, and the first piece
// known to end the list, after which no piece's rows are wanted.
struct PieceQueue {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> last_wanted;
};

// Sizes a piece's columns for its text, so its rows are written without a
// move of a column or a fault per small page.
void PrepareForPiece(Piece& piece, std::uint64_t text_end, const RowLayout& layout) {
  const std::uint64_t end = std::min(piece.end, text_end);
  if (end <= piece.begin || layout.rows_per_byte <= 0) return;
  const auto bytes = static_cast<double>(end - piece.begin);
  // A little over, so rows a shade longer than the sample's still fit; never
  // more rows than the piece has bytes.
  const double rows = std::min(bytes * layout.rows_per_byte * 1.03 + 256, bytes + 1);
  std::array<double, EntryTable::kColumnCount> bytes_per_row = layout.bytes_per_row;
  for (double& b : bytes_per_row) b = std::min(b, 2 * bytes / rows) + 1;
  piece.rows->PrepareForRows(bytes_per_row, static_cast<std::size_t>(rows),
                             EntryTable::FaultIn::kAsWritten);
}

// Loads one piece's lines; wanted() is asked now and then whether the rows
// are still of use.
template <typename Wanted>
void LoadPiece(const ByteSource& source, std::uint64_t text_end, bool first, Piece& piece,
               const std::string& ref_call, Wanted wanted, const LoadOptions& options) {
  const std::uint64_t begin = first ? piece.begin : LineStartFrom(source, piece.begin);
  RangeSource range(source, begin, text_end, piece.end);
  LineReader reader(range, options.block_size);
  const EntryRunEnd end = StoreEntryLines(
      reader, *piece.rows, ref_call, piece.reference_row,
      [&] { return begin + reader.Consumed() < piece.end; },
      [&] { return wanted() && !options.Cancelled(); }, [](int) {});
  piece.ends_list = end == EntryRunEnd::kListEnded;
  piece.stopped_at = begin + reader.Consumed();
}

// The layout of the rows that start in the first bytes of the text.
RowLayout SampleLayout(const ByteSource& source, std::uint64_t text_begin, std::uint64_t text_end,
                       const std::string& ref_call, const LoadOptions& options) {
  constexpr std::uint64_t kSampleBytes = 64 << 10;
  Piece sample;
  sample.begin = text_begin;
  sample.end = text_begin + kSampleBytes;
  LoadOptions small = options;
  small.block_size = std::min<std::size_t>(options.block_size, kSampleBytes);
  try {
    LoadPiece(
        source, text_end, true, sample, ref_call, [] { return true; }, small);
  } catch (...) {
    return {};  // the piece that reads there reports it
  }
  const int rows = sample.own_rows.StoredRows();
  sample.own_rows.SetRowCounter(rows);
  return MeasureRows(sample.own_rows, 0, rows, sample.stopped_at - text_begin);
}

// Where the pieces begin: the given offsets, else an even split of the text
// into two pieces per thread, so that a thread slowed by other work on the
// machine holds up no more than a piece, while the pieces stay few: the
// last, part-filled pages of each piece's columns are cleared for nothing.
std::vector<std::uint64_t> PieceStarts(std::uint64_t text_begin, std::uint64_t text_end,
                                       int threads, const LoadOptions& options) {
  std::vector<std::uint64_t> starts{text_begin};
  if (!options.split_at.empty()) {
    std::vector<std::uint64_t> given = options.split_at;
    std::sort(given.begin(), given.end());
    for (std::uint64_t at : given)
      if (at > starts.back()) starts.push_back(at);
    return starts;
  }
  constexpr std::uint64_t kPieceBytes = std::uint64_t{16} << 20;
  const std::uint64_t bytes = text_end - text_begin;
  const std::uint64_t pieces = std::clamp<std::uint64_t>((bytes + kPieceBytes - 1) / kPieceBytes,
                                                         static_cast<std::uint64_t>(threads),
                                                         static_cast<std::uint64_t>(threads) * 2);
  for (std::uint64_t k = 1; k < pieces; ++k) starts.push_back(text_begin + bytes * k / pieces);
  return starts;
}

}  // namespace

void LoadEntriesInPieces(const ByteSource& source, std::uint64_t text_begin, std::uint64_t text_end,
                         int threads, LoadedExtract& loaded, const LoadOptions& options) {
  EntryTable& table = loaded.rows;
  const std::string& ref_call = loaded.RefCall;
  const std::vector<std::uint64_t> starts = PieceStarts(text_begin, text_end, threads, options);
  std::vector<Piece> pieces(starts.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    pieces[k].begin = starts[k];
    pieces[k].end = k + 1 < starts.size() ? starts[k + 1] : RangeSource::kNoEnd;
  }
  // Nothing else touches the table until the pieces are done.
  pieces[0].rows = &table;
  // Tiny pieces grow as they go.
  constexpr std::uint64_t kPreparePiecesFrom = std::uint64_t{256} << 10;
  const RowLayout layout =
      text_end > text_begin && (text_end - text_begin) / pieces.size() >= kPreparePiecesFrom
          ? SampleLayout(source, text_begin, text_end, ref_call, options)
          : RowLayout{};
  PieceQueue queue;
  queue.last_wanted = pieces.size();
  const auto work = [&] {
    for (;;) {
      const std::size_t k = queue.next.fetch_add(1);
      if (k >= pieces.size() || k > queue.last_wanted.load()) return;
      Piece& piece = pieces[k];
      try {
        PrepareForPiece(piece, text_end, layout);
        LoadPiece(
            source, text_end, k == 0, piece, ref_call,
            [&] { return k <= queue.last_wanted.load(std::memory_order_relaxed); }, options);
        // At once, so that the pieces' spare memory never adds up.
        piece.rows->GiveBackUnusedMemory();
      } catch (...) {
        piece.error = std::current_exception();
      }
      if (piece.ends_list || piece.error) {
        std::size_t wanted = queue.last_wanted.load();
        while (k < wanted && !queue.last_wanted.compare_exchange_weak(wanted, k)) {
        }
      }
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads && static_cast<std::size_t>(t) < pieces.size(); ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // the threads there are share the pieces
      }
    }
    work();
  }
  if (options.Cancelled()) return;
  // In order, as one pass would have stored them, up to the piece that ends
  // the list or failed.
  for (Piece& piece : pieces) {
    const int first = piece.rows == &table ? 0 : table.StoredRows();
    if (piece.rows != &table) table.AppendRows(std::move(*piece.rows));
    table.SetRowCounter(table.StoredRows());
    if (piece.reference_row >= 0)
      loaded.RefGrid.emplace(table.Cell(kLocatorColumn, first + piece.reference_row));
    if (piece.error) {
      loaded.error = piece.error;
      return;
    }
    if (piece.ends_list) break;
  }
}

}  // namespace quarnel
