#include "table/extract_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>

#include "text/get_field.h"
#include "text/text.h"

namespace quarnel {

namespace {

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
    std::string_view line, std::array<std::string_view, kExtractLineFields>& fields) {
  // The tab that ends each field, and the one after a short leading column.
  constexpr int kMaxTabs = kExtractLineFields + 1;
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

std::string StoreHeading(std::string_view line, EntryTable& table) {
  line =
      Copy(line, static_cast<std::int64_t>(Pos("C", line)), static_cast<std::int64_t>(line.size()));
  std::array<std::string_view, kExtractLineFields> f;
  GetFields(line, '\t', f);
  table.WriteRow(0, {f[0], f[1], f[2], f[3], f[5], "Distance", "Bearing (degrees)"});
  const std::string_view h = f[6];
  table.SetRowCounter(1);
  return std::string(Trim(Copy(h, 1, static_cast<std::int64_t>(Pos(" ", h)))));
}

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

// Cleans and splits one entry line and writes it as row r.
StoredEntry StoreEntry(std::string_view line, int r, EntryTable& table, std::string_view ref_call,
                       EntryScratch& scratch) {
  std::array<std::string_view, kExtractLineFields>& f = scratch.fields;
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

}  // namespace quarnel
