#include "table/extract_loader.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <array>

#include "dates/date_format.h"
#include "text/get_field.h"
#include "text/text.h"

namespace quarnel {

namespace {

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

// The bearing: the part of field 7 after its "@" (all of it without one),
// digits only, with the degree sign.
std::string_view Bearing(std::string_view distance_and_bearing, std::string& buffer) {
  const std::size_t at = distance_and_bearing.find('@');
  const std::string_view b = at == std::string_view::npos
                                 ? distance_and_bearing
                                 : Trim(distance_and_bearing.substr(at + 1));
  if (b.empty()) return {};
  buffer.assign(b);
  for (char& c : buffer)
    if (c < '0' || c > '9') c = ' ';
  buffer.assign(Trim(buffer));
  buffer.push_back(kDegreeSign);
  return buffer;
}

std::string_view Distance(std::string_view distance_and_bearing) {
  const std::size_t at = distance_and_bearing.find('@');
  return at == std::string_view::npos ? std::string_view{}
                                      : Trim(distance_and_bearing.substr(0, at));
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
  const double rows_left =
      static_cast<double>(total_bytes - reader.Consumed()) * sample_rows / sample_bytes;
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

// Most entry lines need no clean-up but the short leading column. One pass
// finds their first seven tabs and anything that needs the full clean-up (a
// double quote, "sponsor", "Approx:"); false sends the line the full way.
bool SplitPlainEntryLine(std::string_view& line, std::array<std::string_view, 7>& fields) {
  constexpr int kMaxTabs = 8;
  std::size_t tabs[kMaxTabs];
  int tab_count = 0;
  const char* const p = line.data();
  const std::size_t n = line.size();
  const auto look_at = [&](std::size_t i) {
    switch (p[i]) {
      case '\t':
        if (tab_count < kMaxTabs) tabs[tab_count++] = i;
        return true;
      case '"':
        return false;
      case 's':
        return !(n - i >= kSponsor.size() &&
                 std::memcmp(p + i, kSponsor.data(), kSponsor.size()) == 0);
      case ':':
        return !(i >= 6 && std::memcmp(p + i - 6, kApprox.data(), 6) == 0);
      default:
        return true;
    }
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i tab = _mm_set1_epi8('\t'), quote = _mm_set1_epi8('"'), s = _mm_set1_epi8('s'),
                colon = _mm_set1_epi8(':');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, quote)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, s), _mm_cmpeq_epi8(v, colon)));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask; mask &= mask - 1)
      if (!look_at(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return false;
  }
#endif
  for (; i < n; ++i)
    if (!look_at(i)) return false;

  // The short leading column: a first tab at position 1 to 4 goes with all
  // before it. The cleaned line's length decides where the list ends.
  int t = 0;
  std::size_t start = 0;
  if (tab_count > 0 && tabs[0] <= 3) {
    start = tabs[0] + 1;
    t = 1;
  }
  line.remove_prefix(start);
  // Fields as GetFields splits them; at most eight tabs are ever needed.
  for (std::string_view& field : fields) {
    if (start > n) {
      field = {};
      continue;
    }
    const std::size_t end = t < tab_count ? tabs[t] : n;
    field = Trim(std::string_view(p + start, end - start));
    start = t < tab_count ? tabs[t++] + 1 : n + 1;
  }
  return true;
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

void LoadExtract(ByteSource& source, EntryTable& table, RunState& state) {
  LineReader reader(source);

  std::string heading;
  bool found = false;
  for (;;) {
    const std::string_view line = reader.ReadLine();
    if (Pos(kHeadingMark, line) != 0) {
      heading.assign(line);
      found = true;
      break;
    }
    if (reader.AtEnd()) break;
  }
  if (!found || reader.AtEnd()) return;

  StoreHeading(heading, table, state);
  const std::string ref_call(Trim(state.RefCall));

  std::string scratch;
  std::string bearing;
  std::array<std::string_view, 7> f;
  const std::size_t total_bytes = source.SizeHint();
  const std::size_t sample_start = reader.Consumed();
  const int sample_first_row = state.RowCounter;
  struct EndPreparation {
    EntryTable& table;
    ~EndPreparation() { table.EndPreparation(); }
  } end_preparation{table};
  for (;;) {
    std::string_view line = reader.ReadLine();
    if (!SplitPlainEntryLine(line, f)) {
      line = CleanEntryLine(line, scratch);
      GetFields(line, '\t', f);
      for (auto& field : f) field = Trim(field);
    }
    const std::string_view callsign = f[0];
    const std::string_view remarks = Pos("Profile", f[2]) != 0 ? "** Invalid **" : f[2];
    const int r = state.RowCounter;
    // In column order (table/columns.h); fields count from 0 here.
    table.WriteRow(r,
                   {callsign, f[1], remarks, f[3], f[5], Distance(f[6]), Bearing(f[6], bearing)});
    if (callsign == ref_call) state.RefGrid.assign(f[3]);
    state.RowCounter = r + 1;
    table.SetRowCount(state.RowCounter);
    if (state.RowCounter - sample_first_row == kSampleRows)
      PrepareTable(table, reader, total_bytes, sample_start, sample_first_row);
    if (line.size() < kShortLine || reader.AtEnd()) break;
  }
}

std::string DataFileDateText(const DateTimeParts& modified, const RegionalSettings& regional) {
  std::string text = "Spotdesk data file date : ";
  text += FormatDateTime(regional.ShortDateFormat, modified, regional);
  if (modified.hour != 0 || modified.minute != 0 || modified.second != 0 ||
      modified.millisecond != 0) {
    text += ' ';
    text += FormatDateTime(regional.LongTimeFormat, modified, regional);
  }
  return text;
}

}  // namespace quarnel
