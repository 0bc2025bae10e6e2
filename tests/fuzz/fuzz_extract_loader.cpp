// The whole input is one extract file. It is loaded from memory in one pass,
// handed out a few bytes per read, and in pieces beginning at offsets and
// read in sizes drawn from the input, on one thread and on two; every load
// must agree with the others, with the shape every loaded table has, and
// with the plain line-by-line reading of the loader's rules in
// tests/reference.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "fuzz_check.h"
#include "reference/plain_loader.h"
#include "table/entry_table.h"
#include "table/extract_loader.h"
#include "table/line_reader.h"
#include "table/reference_station.h"

namespace {

// The reference callsign a load finds in place before it starts; it must
// survive a load that finds no heading.
constexpr std::string_view kRefCallBefore = " VK0ZZZ ";

// Hands the bytes out 1 to 7 at a time, the sizes taken in turn from the
// input itself, so lines, CR LF pairs and Ctrl-Z fall across every boundary.
class PieceSource : public quarnel::ByteSource {
 public:
  explicit PieceSource(std::string_view bytes) : bytes_(bytes), sizes_(bytes) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    if (bytes_.empty() || size == 0) return 0;
    const auto pick = static_cast<unsigned char>(sizes_[next_++ % sizes_.size()]);
    const std::size_t n = std::min({std::size_t{1} + pick % 7, size, bytes_.size()});
    std::memcpy(buffer, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view bytes_;
  std::string_view sizes_;
  std::size_t next_ = 0;
};

// --- Properties --------------------------------------------------------------

// What the window holds after a load, the reference callsign from the
// settings before it; the load's error is thrown after.
struct Loaded {
  quarnel::EntryTable table;
  quarnel::ReferenceStation state;
};

void Load(quarnel::ByteSource& source, Loaded& out, const quarnel::LoadOptions& options = {}) {
  out.state.RefCall = kRefCallBefore;
  quarnel::LoadedExtract loaded = quarnel::LoadExtract(source, options);
  const std::exception_ptr error = loaded.error;
  std::move(loaded).MoveInto(out.table, out.state);
  if (error) std::rethrow_exception(error);
}

// Numbers drawn from the whole input, so that every change of it moves them.
class Draw {
 public:
  explicit Draw(std::string_view bytes) {
    for (char c : bytes) state_ = (state_ ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  }
  std::uint64_t Below(std::uint64_t n) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return (state_ >> 33) % n;
  }

 private:
  std::uint64_t state_ = 0xCBF29CE484222325u;
};

// Piece boundaries anywhere, from before the text to past its end, and
// reads of 1 to 7 bytes or whole blocks.
quarnel::LoadOptions PieceOptions(Draw& draw, std::size_t size, int threads) {
  quarnel::LoadOptions options;
  options.threads = threads;
  const std::uint64_t pieces = 1 + draw.Below(4);
  for (std::uint64_t k = 0; k < pieces; ++k) options.split_at.push_back(draw.Below(size + 2));
  if (draw.Below(2) == 0) options.block_size = 1 + draw.Below(7);
  return options;
}

bool Blankish(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void CheckShape(const Loaded& loaded) {
  const quarnel::EntryTable& table = loaded.table;
  const quarnel::ReferenceStation& state = loaded.state;
  if (table.RowCounter() == 0) {
    for (int c = 0; c < quarnel::EntryTable::kColumnCount; ++c)
      FUZZ_CHECK(table.Cell(c, 0).empty());
    FUZZ_CHECK(state.RefCall == kRefCallBefore);
    FUZZ_CHECK(state.RefGrid.empty());
    return;
  }
  FUZZ_CHECK(table.RowCounter() >= 2);
  FUZZ_CHECK(table.StoredRows() == table.RowCounter());
  bool ref_grid_seen = state.RefGrid.empty();
  for (int r = 1; r < table.RowCounter(); ++r) {
    for (int c = 0; c < quarnel::EntryTable::kColumnCount; ++c) {
      const std::string_view cell = table.Cell(c, r);
      FUZZ_CHECK(cell.find_first_of(std::string_view("\t\r\n\x1a\"", 5)) == std::string_view::npos);
      if (c <= 5 && !cell.empty()) FUZZ_CHECK(!Blankish(cell.front()) && !Blankish(cell.back()));
    }
    const std::string_view bearing = table.Cell(6, r);
    if (!bearing.empty()) {
      FUZZ_CHECK(bearing.back() == '\xB0');
      for (char c : bearing.substr(0, bearing.size() - 1)) FUZZ_CHECK(IsDigit(c) || c == ' ');
    }
    if (table.Cell(3, r) == state.RefGrid) ref_grid_seen = true;
  }
  FUZZ_CHECK(ref_grid_seen);
}

void CheckSame(const Loaded& a, const Loaded& b) {
  FUZZ_CHECK(a.state.RefCall == b.state.RefCall);
  FUZZ_CHECK(a.state.RefGrid == b.state.RefGrid);
  FUZZ_CHECK(a.table.RowCounter() == b.table.RowCounter());
  FUZZ_CHECK(a.table.StoredRows() == b.table.StoredRows());
  for (int r = 0; r < a.table.StoredRows(); ++r)
    for (int c = 0; c < quarnel::EntryTable::kColumnCount; ++c)
      FUZZ_CHECK(a.table.Cell(c, r) == b.table.Cell(c, r));
}

void CheckAgainstPlain(const Loaded& loaded, const quarnel::reference::PlainLoad& plain) {
  FUZZ_CHECK(loaded.table.RowCounter() == plain.row_counter);
  FUZZ_CHECK(loaded.state.RefCall == plain.ref_call);
  FUZZ_CHECK(loaded.state.RefGrid == plain.ref_grid);
  FUZZ_CHECK(plain.rows.size() == static_cast<std::size_t>(plain.row_counter));
  for (int r = 0; r < plain.row_counter; ++r)
    for (int c = 0; c < quarnel::EntryTable::kColumnCount; ++c)
      FUZZ_CHECK(loaded.table.Cell(c, r) == plain.rows[static_cast<std::size_t>(r)][c]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  Loaded whole;
  quarnel::MemorySource memory(bytes);
  Load(memory, whole);
  CheckShape(whole);

  Loaded pieces;
  PieceSource piece_source(bytes);
  Load(piece_source, pieces);
  CheckSame(whole, pieces);

  CheckAgainstPlain(whole, quarnel::reference::PlainLoadOf(bytes, kRefCallBefore));

  Draw draw(bytes);
  for (int threads : {1, 2}) {
    Loaded in_pieces;
    quarnel::MemorySource source(bytes);
    Load(source, in_pieces, PieceOptions(draw, size, threads));
    CheckSame(whole, in_pieces);
  }
  return 0;
}
