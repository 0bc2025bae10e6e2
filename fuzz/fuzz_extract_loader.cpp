// The whole input is one extract file. It is loaded twice, once from memory
// and once handed out a few bytes per read, and both loads must agree with
// each other, with the shape every loaded table has, and with a plain
// line-by-line reading of the loader's rules written here from scratch.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "entry_table.h"
#include "extract_loader.h"
#include "fuzz_check.h"
#include "line_reader.h"
#include "run_state.h"

namespace {

// The reference callsign a load finds in place before it starts; it must
// survive a load that finds no heading.
constexpr std::string_view kRefCallBefore = " VK0ZZZ ";

// Hands the bytes out 1 to 7 at a time, the sizes taken in turn from the
// input itself, so lines, CR LF pairs and Ctrl-Z fall across every boundary.
class PieceSource : public quarnel::ByteSource {
 public:
  // bytes_ shrinks as it is handed out while sizes_ keeps the whole input; both are views, so the
  // input must outlive the source.
  explicit PieceSource(std::string_view bytes) : bytes_(bytes), sizes_(bytes) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    // This also guards the modulo below, because an empty input leaves sizes_ empty.
    if (bytes_.empty() || size == 0) return 0;
    const auto pick = static_cast<unsigned char>(sizes_[next_++ % sizes_.size()]);
    // A byte of 10 asks for 1 + 10 % 7 = 4 bytes. The result is at least 1 here, so a return of 0
    // means only the end or an empty buffer.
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

// --- The plain reading -----------------------------------------------------

using PlainRow = std::array<std::string, 7>;

// The defaults are the result of a load without a heading, except that ref_call keeps the value
// set before it.
struct PlainLoad {
  std::int32_t row_counter = 0;
  std::string ref_call;
  std::string ref_grid;
  std::vector<PlainRow> rows;
};

bool Blankish(char c) {
  // The cast keeps bytes from 0x80 up from turning negative and passing as blanks where char is
  // signed.
  return static_cast<unsigned char>(c) <= 32;
}

std::string PlainTrim(const std::string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && Blankish(s[b])) ++b;
  while (e > b && Blankish(s[e - 1])) --e;
  return s.substr(b, e - b);
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::vector<std::string> PlainLines(std::string_view text) {
  // The text ends at the first Ctrl-Z, but what stands before it on the same line still counts as
  // a line.
  const std::size_t ctrl_z = text.find('\x1a');
  if (ctrl_z != std::string_view::npos) text = text.substr(0, ctrl_z);
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // A final line feed adds no empty line: "a\n" gives one line, "a\n\nb" gives three.
  while (begin < text.size()) {
    const std::size_t lf = text.find('\n', begin);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string line;
    // Carriage returns go wherever they stand, so "a\rb\r\n" gives "ab".
    for (std::size_t i = begin; i < end; ++i)
      if (text[i] != '\r') line += text[i];
    lines.push_back(line);
    begin = end + 1;
  }
  return lines;
}

// Field k (1-based) of a tab-separated line; an empty line has no fields.
std::string PlainField(const std::string& line, int k) {
  if (line.empty()) return {};
  int index = 1;
  std::string field;
  for (char c : line) {
    if (c == '\t') {
      if (index == k) return field;
      ++index;
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no tab after it: in "a\tb" field 2 is returned here, and field 3 is empty.
  return index == k ? field : std::string();
}

// Each match becomes a single blank, so "APPROX:12" turns into " 12".
std::string ReplaceApproxAnyCase(const std::string& s) {
  const std::string word = "approx:";
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    // The length test comes first so that s[i + j] stays inside the string.
    bool hit = i + word.size() <= s.size();
    for (std::size_t j = 0; hit && j < word.size(); ++j) hit = AsciiLower(s[i + j]) == word[j];
    if (hit) {
      out += ' ';
      i += word.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

// Finds the heading, stores it as row 0, then turns each later line into a row until a short one
// ends the list.
PlainLoad PlainLoadOf(std::string_view bytes) {
  PlainLoad load;
  load.ref_call = kRefCallBefore;
  const std::vector<std::string> lines = PlainLines(bytes);
  std::size_t heading = 0;
  while (heading < lines.size() && lines[heading].find("Callsign") == std::string::npos) ++heading;
  // A heading on the last line counts as none: without an entry line after it, the load returns
  // before anything is stored.
  if (heading + 1 >= lines.size()) return load;

  // The heading starts at the line's first 'C', which may come before the word searched for: "ABC
  // Callsign" is read from "C Callsign".
  const std::string head = lines[heading].substr(lines[heading].find('C'));
  load.rows.push_back({PlainField(head, 1), PlainField(head, 2), PlainField(head, 3),
                       PlainField(head, 4), PlainField(head, 6), "Distance", "Bearing (degrees)"});
  const std::string h = PlainField(head, 7);
  const std::size_t blank = h.find(' ');
  // Field 7 "AB1C 100" gives "AB1C"; with no blank in the field, or one at its start, the callsign
  // becomes empty instead of keeping its earlier value.
  load.ref_call = blank == std::string::npos ? std::string() : PlainTrim(h.substr(0, blank + 1));
  load.row_counter = 1;

  for (std::size_t i = heading + 1; i < lines.size(); ++i) {
    std::string s = lines[i];
    // This cut goes first because it can bring a tab into the first four bytes, which the next
    // step then removes.
    const std::size_t sponsor = s.find("sponsor");
    if (sponsor != std::string::npos) s.erase(0, sponsor + 7);
    const std::size_t tab = s.find('\t');
    // Only one tab goes, with whatever precedes it: "12\tAB" becomes "AB", and "\t\tX" becomes
    // "\tX".
    if (tab != std::string::npos && tab < 4) s.erase(0, tab + 1);
    std::replace(s.begin(), s.end(), '"', ' ');
    // Only the exact spelling "Approx:" starts the replacement, but then other casings in the line
    // are replaced too.
    if (s.find("Approx:") != std::string::npos) s = ReplaceApproxAnyCase(s);

    // Slot 0 stays empty so that an index equals its field number.
    std::array<std::string, 8> f;  // f[1] .. f[7]
    for (int k = 1; k <= 7; ++k) f[k] = PlainTrim(PlainField(s, k));
    PlainRow row;
    row[0] = f[1];
    row[1] = f[2];
    row[2] = f[3].find("Profile") != std::string::npos ? "** Invalid **" : f[3];
    row[3] = f[4];
    row[4] = f[6];
    // "1234 km@56" splits into distance "1234 km" and bearing "56"; without an '@' the whole field
    // is taken as the bearing.
    const std::size_t at = f[7].find('@');
    row[5] = at == std::string::npos ? std::string() : PlainTrim(f[7].substr(0, at));
    std::string b = at == std::string::npos ? f[7] : PlainTrim(f[7].substr(at + 1));
    for (char& c : b)
      if (!(c >= '0' && c <= '9')) c = ' ';
    // Blanking keeps the length, so a bearing with no digits, such as "N", still becomes a lone
    // degree byte, while "12.5" becomes "12 5" with the degree byte.
    if (!b.empty()) b = PlainTrim(b) + "\xB0";
    row[6] = b;
    load.rows.push_back(row);
    // Later matches overwrite earlier ones, even with an empty locator, so the last entry with the
    // callsign decides.
    if (PlainTrim(load.ref_call) == row[0]) load.ref_grid = row[3];
    ++load.row_counter;
    // Tested after the row is stored, so the short line is itself an entry. The length is that of
    // the edited line, after the cuts and replacements above.
    if (s.size() < 30) break;
  }
  return load;
}

// --- Properties --------------------------------------------------------------

struct Loaded {
  quarnel::EntryTable table;
  quarnel::RunState state;
};

void Load(quarnel::ByteSource& source, Loaded& out) {
  // Set before the load, so that a load finding no heading can be checked for leaving it alone.
  out.state.RefCall = kRefCallBefore;
  quarnel::LoadExtract(source, out.table, out.state);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void CheckShape(const Loaded& loaded) {
  const quarnel::EntryTable& table = loaded.table;
  const quarnel::RunState& state = loaded.state;
  // With no heading found, the table must still report one row, with all its cells empty.
  if (state.RowCounter == 0) {
    FUZZ_CHECK(table.RowCount() == 1);
    for (int c = 0; c < quarnel::EntryTable::kColumnCount; ++c)
      FUZZ_CHECK(table.Cell(c, 0).empty());
    FUZZ_CHECK(state.RefCall == kRefCallBefore);
    FUZZ_CHECK(state.RefGrid.empty());
    return;
  }
  // A heading counts only with a line after it, so a successful load has at least two rows.
  FUZZ_CHECK(state.RowCounter >= 2);
  FUZZ_CHECK(table.RowCount() == state.RowCounter);
  FUZZ_CHECK(table.StoredRows() == state.RowCounter);
  // An empty locator needs no matching row; any other must be found in column 3 of some entry.
  bool ref_grid_seen = state.RefGrid.empty();
  // Row 0 is left out because heading cells are neither trimmed nor cleared of quotes.
  for (int r = 1; r < state.RowCounter; ++r) {
    for (int c = 0; c < quarnel::EntryTable::kColumnCount; ++c) {
      const std::string_view cell = table.Cell(c, r);
      FUZZ_CHECK(cell.find_first_of(std::string_view("\t\r\n\x1a\"", 5)) == std::string_view::npos);
      if (c <= 5 && !cell.empty()) FUZZ_CHECK(!Blankish(cell.front()) && !Blankish(cell.back()));
    }
    const std::string_view bearing = table.Cell(6, r);
    if (!bearing.empty()) {
      FUZZ_CHECK(bearing.back() == '\xB0');
      // The degree byte is dropped first; blanks may remain between digits where other characters
      // stood.
      for (char c : bearing.substr(0, bearing.size() - 1)) FUZZ_CHECK(IsDigit(c) || c == ' ');
    }
    if (table.Cell(3, r) == state.RefGrid) ref_grid_seen = true;
  }
  FUZZ_CHECK(ref_grid_seen);
}

void CheckSame(const Loaded& a, const Loaded& b) {
  FUZZ_CHECK(a.state.RowCounter == b.state.RowCounter);
  FUZZ_CHECK(a.state.RefCall == b.state.RefCall);
  FUZZ_CHECK(a.state.RefGrid == b.state.RefGrid);
  // The loop below takes its bound from a alone, so the row counts are compared ahead of the
  // cells.
  FUZZ_CHECK(a.table.RowCount() == b.table.RowCount());
  FUZZ_CHECK(a.table.StoredRows() == b.table.StoredRows());
  for (int r = 0; r < a.table.StoredRows(); ++r)
    for (int c = 0; c < quarnel::EntryTable::kColumnCount; ++c)
      FUZZ_CHECK(a.table.Cell(c, r) == b.table.Cell(c, r));
}

void CheckAgainstPlain(const Loaded& loaded, const PlainLoad& plain) {
  FUZZ_CHECK(loaded.state.RowCounter == plain.row_counter);
  FUZZ_CHECK(loaded.state.RefCall == plain.ref_call);
  FUZZ_CHECK(loaded.state.RefGrid == plain.ref_grid);
  // Ties the plain reading's counter to its rows before the loop uses that counter to index them.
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

  // Checking the load from memory is enough, since the load in small reads has just been compared
  // with it cell by cell.
  CheckAgainstPlain(whole, PlainLoadOf(bytes));
  return 0;
}
