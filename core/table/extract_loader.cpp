#include "table/extract_loader.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <array>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

#include "text/get_field.h"
#include "text/text.h"

namespace quarnel {

namespace {

// Less text after the heading than this is loaded in a single pass, as
// threads would not pay for themselves.
constexpr std::size_t kParallelFrom = std::size_t{1} << 20;

constexpr std::string_view kHeadingMark = "Callsign";
constexpr std::string_view kSponsor = "sponsor";
constexpr std::string_view kApprox = "Approx:";
constexpr std::size_t kShortLine = 30;
constexpr char kDegreeSign = '\xB0';

// Every "approx:" in any mix of case becomes one blank.
void ReplaceApprox(std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = kApprox.size();
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + n <= text.size() &&
        std::equal(kApprox.begin(), kApprox.end(), text.begin() + i,
                   [](char a, char b) { return UpperChar(a) == UpperChar(b); })) {
      out.push_back(' ');
      i += n;
    } else {
      out.push_back(text[i++]);
    }
  }
  text.swap(out);
}

// After the first rows of a large extract, sizes the table for the rest by
// what those rows took, so the columns never grow by copying.
constexpr int kSampleRows = 4096;
constexpr std::size_t kPrepareFrom = std::size_t{2} << 20;

void PrepareTable(EntryTable& table, const LineReader& reader, std::size_t total_bytes,
                  std::size_t sample_start, int sample_first_row) {
  const std::size_t sample_bytes = reader.Consumed() - sample_start;
  if (total_bytes < kPrepareFrom || sample_bytes == 0 || reader.Consumed() >= total_bytes) return;
  const int sample_rows = table.StoredRows() - sample_first_row;
  const double rows_left = static_cast<double>(total_bytes - reader.Consumed()) * sample_rows /
                           static_cast<double>(sample_bytes);
  std::array<double, EntryTable::kColumnCount> bytes_per_row{};
  for (int c = 0; c < EntryTable::kColumnCount; ++c) {
    const EntryTable::ColumnView column = table.Column(c);
    std::size_t bytes = 0;
    for (int r = sample_first_row; r < table.StoredRows(); ++r) bytes += column[r].size();
    bytes_per_row[c] = static_cast<double>(bytes) / sample_rows;
  }
  // A little over, so rows a shade longer than the sample still fit.
  table.PrepareForRows(bytes_per_row, static_cast<std::size_t>(rows_left * 1.02) + 1024);
}

void StoreHeading(std::string_view line, EntryTable& table, RunState& state) {
  line =
      Copy(line, static_cast<std::int64_t>(Pos("C", line)), static_cast<std::int64_t>(line.size()));
  std::array<std::string_view, 7> f;
  GetFields(line, '\t', f);
  table.WriteRow(0, {f[0], f[1], f[2], f[3], f[5], "Distance", "Bearing (degrees)"});
  const std::string_view h = f[6];
  state.RefCall.assign(Trim(Copy(h, 1, static_cast<std::int64_t>(Pos(" ", h)))));
  state.RowCounter = 1;
}

// True when the six bytes before colon are "approx" in any mix of case.
bool ApproxBefore(const char* p, std::size_t colon) {
  constexpr std::string_view kLower = "approx";
  if (colon < kLower.size()) return false;
  for (std::size_t k = 0; k < kLower.size(); ++k)
    if (UpperChar(p[colon - kLower.size() + k]) != UpperChar(kLower[k])) return false;
  return true;
}

// Most entry lines need no clean-up but the short leading column, and many
// open their last field with "Approx:". One pass, 16 bytes at a time, finds
// the first eight tabs and anything that needs the full clean-up: a double
// quote, "sponsor", or an "Approx:" anywhere else or with another "approx:"
// in any case. Pairs of bytes are tested ("sp", "x:"), so the s and colons
// of ordinary text cost nothing. Gives the cleaned line's length, or nothing
// to send the line the full way.
[[gnu::always_inline]] inline std::optional<std::size_t> SplitPlainEntryLine(
    std::string_view line, std::array<std::string_view, 7>& fields) {
  constexpr int kMaxTabs = 8;
  std::size_t tabs[kMaxTabs];
  int tab_count = 0;
  std::size_t approx_colon = 0;  // the colon of the one "approx:" in any case
  const char* const p = line.data();
  const std::size_t n = line.size();
  const auto add_tab = [&](std::size_t i) {
    if (tab_count < kMaxTabs) tabs[tab_count++] = i;
  };
  // Pairs found at i, the second byte's place; false for the full way.
  const auto sp_at = [&](std::size_t i) {
    return !(n - (i - 1) >= kSponsor.size() &&
             std::memcmp(p + i - 1, kSponsor.data(), kSponsor.size()) == 0);
  };
  const auto x_colon_at = [&](std::size_t i) {
    if (!ApproxBefore(p, i)) return true;
    if (approx_colon != 0) return false;
    approx_colon = i;
    return true;
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i tab = _mm_set1_epi8('\t'), quote = _mm_set1_epi8('"'), s = _mm_set1_epi8('s'),
                pp = _mm_set1_epi8('p'), x = _mm_set1_epi8('x'), colon = _mm_set1_epi8(':'),
                lower = _mm_set1_epi8(0x20);
  unsigned s_carry = 0;
  unsigned x_carry = 0;
  const auto mask = [](__m128i v, __m128i c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)));
  };
  // Looks at the 16 bytes from at whose bits are in keep.
  const auto scan = [&](std::size_t at, unsigned keep) __attribute__((always_inline)) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    if ((mask(v, quote) & keep) != 0) return false;
    const unsigned s_mask = mask(v, s);
    const unsigned x_mask = mask(_mm_or_si128(v, lower), x);
    // Bit j: byte j ends the pair.
    const unsigned sp = ((s_mask << 1) | s_carry) & mask(v, pp) & keep;
    const unsigned xc = ((x_mask << 1) | x_carry) & mask(v, colon) & keep;
    s_carry = s_mask >> 15;
    x_carry = x_mask >> 15;
    for (unsigned m = mask(v, tab) & keep; m; m &= m - 1)
      add_tab(at + static_cast<unsigned>(__builtin_ctz(m)));
    for (unsigned m = sp; m; m &= m - 1)
      if (!sp_at(at + static_cast<unsigned>(__builtin_ctz(m)))) return false;
    for (unsigned m = xc; m; m &= m - 1)
      if (!x_colon_at(at + static_cast<unsigned>(__builtin_ctz(m)))) return false;
    return true;
  };
  for (; i + 16 <= n; i += 16)
    if (!scan(i, 0xFFFF)) return std::nullopt;
  // The last bytes in one more look that ends with the line: the bytes it
  // shares with the one before are left out, and pairs across the two lie
  // wholly inside it.
  if (i < n && n >= 16) {
    s_carry = x_carry = 0;
    if (!scan(n - 16, (0xFFFFu << (i - (n - 16))) & 0xFFFFu)) return std::nullopt;
    i = n;
  }
#endif
  for (; i < n; ++i) {
    switch (p[i]) {
      case '\t':
        add_tab(i);
        break;
      case '"':
        return std::nullopt;
      case 'p':
        if (i > 0 && p[i - 1] == 's' && !sp_at(i)) return std::nullopt;
        break;
      case ':':
        if (i > 0 && UpperChar(p[i - 1]) == 'X' && !x_colon_at(i)) return std::nullopt;
        break;
      default:
        break;
    }
  }

  // The short leading column: a first tab at position 1 to 4 goes with all
  // before it.
  int t = 0;
  std::size_t start = 0;
  if (tab_count > 0 && tabs[0] <= 3) {
    start = tabs[0] + 1;
    t = 1;
  }
  std::size_t cleaned = n - start;
  // Only "Approx:" in exactly that case is replaced, by one blank. Opening a
  // field, the blank goes with the field's trimming; elsewhere the full way.
  std::size_t approx_field = n + 1;
  if (approx_colon != 0) {
    const std::size_t a = approx_colon + 1 - kApprox.size();
    if (std::memcmp(p + a, kApprox.data(), kApprox.size()) == 0) {
      if (a != start && p[a - 1] != '\t') return std::nullopt;
      approx_field = a;
      cleaned -= kApprox.size() - 1;
    }
  }
  // Fields as GetFields splits them; at most eight tabs are ever needed.
  for (std::string_view& field : fields) {
    if (start > n) {
      field = {};
      continue;
    }
    const std::size_t end = t < tab_count ? tabs[t] : n;
    const std::size_t from = start == approx_field ? approx_colon + 1 : start;
    field = Trim(std::string_view(p + from, end - from));
    start = t < tab_count ? tabs[t++] + 1 : n + 1;
  }
  return cleaned;
}

// Field 7, "1234 km @ 56 deg": the distance before the "@", and the bearing
// after it (all of the field without one) with every byte but digits made a
// blank, trimmed, and the degree sign added. The bearing may be written to
// buffer.
void SplitDistanceAndBearing(std::string_view field, std::string_view& distance,
                             std::string_view& bearing, std::string& buffer) {
  const std::size_t at = field.find('@');
  std::string_view b = field;
  distance = {};
  if (at != std::string_view::npos) {
    distance = Trim(field.substr(0, at));
    b = Trim(field.substr(at + 1));
  }
  if (b.empty()) {
    bearing = {};
    return;
  }
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t first = 0;
  while (first < b.size() && !is_digit(b[first])) ++first;
  std::size_t last = b.size();
  while (last > first && !is_digit(b[last - 1])) --last;
  buffer.assign(b.substr(first, last - first));
  for (char& c : buffer)
    if (!is_digit(c)) c = ' ';
  buffer.push_back(kDegreeSign);
  bearing = buffer;
}

}  // namespace

std::string_view CleanEntryLine(std::string_view line, std::string& scratch) {
  if (const std::size_t p = Pos(kSponsor, line)) line.remove_prefix(p - 1 + kSponsor.size());
  const std::size_t tab = Pos("\t", line);
  if (tab >= 1 && tab <= 4) line.remove_prefix(tab);

  const bool has_quote = line.find('"') != std::string_view::npos;
  // Deliberately lopsided: only a line holding "Approx:" in exactly that case
  // is touched, but then every "approx:" in it goes, in any mix of case.
  const bool has_approx = Pos(kApprox, line) != 0;
  if (!has_quote && !has_approx) return line;
  scratch.assign(line);
  if (has_quote) std::replace(scratch.begin(), scratch.end(), '"', ' ');
  if (has_approx) ReplaceApprox(scratch);
  return scratch;
}

namespace {

struct EntryScratch {
  std::string line;
  std::string bearing;
  std::array<std::string_view, 7> fields;
};

struct StoredEntry {
  bool ends_list;  // the cleaned line is shorter than 30 bytes
  bool reference;  // the entry's callsign is the reference callsign
};

// Cleans and splits one entry line and writes it as row r.
StoredEntry StoreEntry(std::string_view line, int r, EntryTable& table, std::string_view ref_call,
                       EntryScratch& scratch) {
  std::array<std::string_view, 7>& f = scratch.fields;
  std::optional<std::size_t> cleaned = SplitPlainEntryLine(line, f);
  if (!cleaned) {
    line = CleanEntryLine(line, scratch.line);
    cleaned = line.size();
    GetFields(line, '\t', f);
    for (auto& field : f) field = Trim(field);
  }
  const std::string_view callsign = f[0];
  const std::string_view remarks =
      f[2].size() >= 7 && Pos("Profile", f[2]) != 0 ? "** Invalid **" : f[2];
  std::string_view distance;
  std::string_view bearing;
  SplitDistanceAndBearing(f[6], distance, bearing, scratch.bearing);
  // In column order (table/columns.h); fields count from 0 here.
  table.WriteRow(r, {callsign, f[1], remarks, f[3], f[5], distance, bearing});
  return {*cleaned < kShortLine, callsign == ref_call};
}

bool Cancelled(const LoadOptions& options) {
  return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

// The entry lines in one pass, in order, on the calling thread.
void LoadEntriesInOnePass(LineReader& reader, std::size_t total_bytes, EntryTable& table,
                          RunState& state, const std::string& ref_call,
                          const LoadOptions& options) {
  EntryScratch scratch;
  const std::size_t sample_start = reader.Consumed();
  const int sample_first_row = state.RowCounter;
  struct EndPreparation {
    EntryTable& table;
    ~EndPreparation() { table.EndPreparation(); }
  } end_preparation{table};
  for (;;) {
    const int r = state.RowCounter;
    const StoredEntry entry = StoreEntry(reader.ReadLine(), r, table, ref_call, scratch);
    state.RowCounter = r + 1;
    table.SetRowCount(state.RowCounter);
    if (entry.reference) state.RefGrid.assign(table.Cell(kLocatorColumn, r));
    if (state.RowCounter - sample_first_row == kSampleRows)
      PrepareTable(table, reader, total_bytes, sample_start, sample_first_row);
    if (entry.ends_list || reader.AtEnd()) break;
    if (r % 4096 == 0 && Cancelled(options)) break;
  }
}

// Reads that start small and double: where a line end is expected soon,
// but a line may also be megabytes long.
class GrowingReads {
 public:
  std::size_t Next(std::size_t most) {
    const std::size_t size = std::min(size_, most);
    size_ = std::min(size_ * 2, LineReader::kDefaultBlockSize);
    return size;
  }

 private:
  std::size_t size_ = 4096;
};

// Hands out a source's bytes from an offset on, by ReadAt. Up to the soft
// end it reads whole blocks; past it, where only the line that crosses it is
// still wanted, small ones first.
class RangeSource : public ByteSource {
 public:
  static constexpr std::uint64_t kNoEnd = ~std::uint64_t{0};

  RangeSource(const ByteSource& source, std::uint64_t from, std::uint64_t soft_end = kNoEnd)
      : source_(source), at_(from), soft_end_(soft_end) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    if (at_ < soft_end_)
      size = static_cast<std::size_t>(std::min<std::uint64_t>(size, soft_end_ - at_));
    else
      size = past_soft_end_.Next(size);
    const std::size_t n = source_.ReadAt(at_, buffer, size);
    at_ += n;
    return n;
  }
  // Sizes the line reader's block: no more than the piece needs.
  std::size_t SizeHint() const override {
    const std::uint64_t end = std::min<std::uint64_t>(soft_end_, source_.SizeHint());
    return end > at_ ? static_cast<std::size_t>(end - at_) : 0;
  }

 private:
  const ByteSource& source_;
  std::uint64_t at_;
  std::uint64_t soft_end_;
  GrowingReads past_soft_end_;
};

// The first line start at or after offset: offset itself when a line feed
// is just before it, else the byte after the next line feed, else the end.
std::uint64_t LineStartFrom(const ByteSource& source, std::uint64_t offset) {
  std::string buffer;
  GrowingReads reads;
  std::uint64_t at = offset - 1;
  for (;;) {
    buffer.resize(reads.Next(LineReader::kDefaultBlockSize));
    const std::size_t n = source.ReadAt(at, buffer.data(), buffer.size());
    if (n == 0) return at;
    if (const void* lf = std::memchr(buffer.data(), '\n', n))
      return at + static_cast<std::uint64_t>(static_cast<const char*>(lf) - buffer.data()) + 1;
    at += n;
  }
}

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

// What rows of this extract take, from a sample of its entry lines.
struct RowLayout {
  std::array<double, EntryTable::kColumnCount> bytes_per_row{};
  double rows_per_byte = 0;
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
void LoadPiece(const ByteSource& source, bool first, Piece& piece, const std::string& ref_call,
               Wanted wanted, const LoadOptions& options) {
  const std::uint64_t begin = first ? piece.begin : LineStartFrom(source, piece.begin);
  RangeSource range(source, begin, piece.end);
  LineReader reader(range, options.block_size);
  EntryScratch scratch;
  const auto stop = [&](bool ends_list) {
    piece.ends_list = ends_list;
    piece.stopped_at = begin + reader.Consumed();
  };
  while (begin + reader.Consumed() < piece.end && !reader.AtEnd()) {
    const int r = piece.rows->StoredRows();
    if (r % 4096 == 0 && (!wanted() || Cancelled(options))) return stop(false);
    const StoredEntry entry = StoreEntry(reader.ReadLine(), r, *piece.rows, ref_call, scratch);
    if (entry.reference) piece.reference_row = r;
    if (entry.ends_list) return stop(true);
  }
  stop(reader.AtEnd());
}

// The layout of the rows that start in the first bytes of the text.
RowLayout SampleLayout(const ByteSource& source, std::uint64_t text_begin,
                       const std::string& ref_call, const LoadOptions& options) {
  constexpr std::uint64_t kSampleBytes = 64 << 10;
  Piece sample;
  sample.begin = text_begin;
  sample.end = text_begin + kSampleBytes;
  LoadOptions small = options;
  small.block_size = std::min<std::size_t>(options.block_size, kSampleBytes);
  RowLayout layout;
  try {
    LoadPiece(
        source, true, sample, ref_call, [] { return true; }, small);
  } catch (...) {
    return layout;  // the piece that reads there reports it
  }
  const int rows = sample.own_rows.StoredRows();
  if (rows == 0 || sample.stopped_at <= text_begin) return layout;
  sample.own_rows.SetRowCount(rows);
  for (int c = 0; c < EntryTable::kColumnCount; ++c) {
    const EntryTable::ColumnView column = sample.own_rows.Column(c);
    std::size_t bytes = 0;
    for (int r = 0; r < rows; ++r) bytes += column[r].size();
    layout.bytes_per_row[c] = static_cast<double>(bytes) / rows;
  }
  layout.rows_per_byte = rows / static_cast<double>(sample.stopped_at - text_begin);
  return layout;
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

void LoadEntriesInPieces(const ByteSource& source, std::uint64_t text_begin, int threads,
                         EntryTable& table, RunState& state, const std::string& ref_call,
                         const LoadOptions& options) {
  const std::vector<std::uint64_t> starts =
      PieceStarts(text_begin, source.SizeHint(), threads, options);
  std::vector<Piece> pieces(starts.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    pieces[k].begin = starts[k];
    pieces[k].end = k + 1 < starts.size() ? starts[k + 1] : RangeSource::kNoEnd;
  }
  // Nothing else touches the table until the pieces are done.
  pieces[0].rows = &table;
  // Tiny pieces grow as they go.
  constexpr std::uint64_t kPreparePiecesFrom = std::uint64_t{256} << 10;
  const std::uint64_t text_end = source.SizeHint();
  const RowLayout layout =
      text_end > text_begin && (text_end - text_begin) / pieces.size() >= kPreparePiecesFrom
          ? SampleLayout(source, text_begin, ref_call, options)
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
            source, k == 0, piece, ref_call,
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
  if (Cancelled(options)) return;
  // In order, as one pass would have stored them, up to the piece that ends
  // the list or failed.
  for (Piece& piece : pieces) {
    const int first = piece.rows == &table ? 0 : table.StoredRows();
    if (piece.rows != &table) table.AppendRows(std::move(*piece.rows));
    state.RowCounter = table.StoredRows();
    table.SetRowCount(state.RowCounter);
    if (piece.reference_row >= 0)
      state.RefGrid.assign(table.Cell(kLocatorColumn, first + piece.reference_row));
    if (piece.error) std::rethrow_exception(piece.error);
    if (piece.ends_list) break;
  }
}

}  // namespace

void LoadExtract(ByteSource& source, EntryTable& table, RunState& state,
                 const LoadOptions& options) {
  std::optional<RangeSource> from_start;
  if (source.CanReadAt()) from_start.emplace(source, 0);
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
    if (reader.AtEnd() || Cancelled(options)) break;
  }
  if (!found || reader.AtEnd()) return;

  StoreHeading(heading, table, state);
  const std::string ref_call(Trim(state.RefCall));

  const std::uint64_t text_begin = reader.Consumed();
  const std::size_t total_bytes = source.SizeHint();
  int threads = options.threads;
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const bool forced = !options.split_at.empty();
  if (source.CanReadAt() && (forced || (threads > 1 && total_bytes > text_begin &&
                                        total_bytes - text_begin >= kParallelFrom))) {
    LoadEntriesInPieces(source, text_begin, threads, table, state, ref_call, options);
    return;
  }
  LoadEntriesInOnePass(reader, total_bytes, table, state, ref_call, options);
}

}  // namespace quarnel
