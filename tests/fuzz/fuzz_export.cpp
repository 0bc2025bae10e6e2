// The map data script, read back line by line: every literal must decode to
// the text it came from and every number must be the locator's corner
// rounded to hundredths. AppendFixed2 is also fuzzed on its own.
//
// Input: a flag byte, eight bytes for the AppendFixed2 value, then texts,
// each a length byte (0..31) and that many bytes: RefCall, RefGrid, then a
// callsign and a locator per entry, at most 20 entries.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "export/fixed_format.h"
#include "export/locator.h"
#include "export/map_script.h"
#include "fuzz_check.h"
#include "table/entry_table.h"
#include "table/reference_station.h"

namespace {

constexpr int kMaxEntries = 20;

class Carver {
 public:
  Carver(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}
  bool Empty() const { return rest_.empty(); }
  std::string_view Text() {
    if (rest_.empty()) return {};
    const std::size_t n =
        std::min<std::size_t>(static_cast<unsigned char>(rest_[0]) % 32, rest_.size() - 1);
    const std::string_view text = rest_.substr(1, n);
    rest_.remove_prefix(1 + n);
    return text;
  }

 private:
  std::string_view rest_;
};

bool Blankish(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string TrimmedUpper(std::string_view text, bool trim) {
  std::size_t b = 0;
  std::size_t e = text.size();
  if (trim) {
    while (b < e && Blankish(text[b])) ++b;
    while (e > b && Blankish(text[e - 1])) --e;
  }
  std::string out(text.substr(b, e - b));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads one JavaScript string literal at the front of text into decoded.
bool TakeLiteral(std::string_view& text, std::string& decoded) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  decoded.clear();
  if (text.empty() || text[0] != '"') return false;
  std::size_t i = 1;
  for (;;) {
    if (i >= text.size()) return false;
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 32) return false;
    if (c == '"') break;
    if (c != '\\') {
      decoded += c;
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) return false;
    const char e = text[i + 1];
    if (e == '\\' || e == '"') {
      decoded += e;
      i += 2;
    } else if (e == 'x') {
      if (i + 3 >= text.size()) return false;
      const std::size_t high = kHex.find(text[i + 2]);
      const std::size_t low = kHex.find(text[i + 3]);
      if (high == std::string_view::npos || low == std::string_view::npos) return false;
      decoded += static_cast<char>(high * 16 + low);
      i += 4;
    } else {
      return false;
    }
  }
  text.remove_prefix(i + 1);
  return true;
}

// -?digits, ".", two digits; no leading zeros beyond a single 0 and no
// "-0.00". The value goes to hundredths.
bool TakeNumber(std::string_view& text, std::int64_t& hundredths) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const std::size_t digits_begin = i;
  std::int64_t whole = 0;
  while (i < text.size() && IsDigit(text[i])) {
    if (i - digits_begin >= 15) return false;
    whole = whole * 10 + (text[i++] - '0');
  }
  const std::size_t digits = i - digits_begin;
  if (digits == 0 || (digits > 1 && text[digits_begin] == '0')) return false;
  if (i + 3 > text.size() || text[i] != '.' || !IsDigit(text[i + 1]) || !IsDigit(text[i + 2]))
    return false;
  const std::int64_t magnitude = whole * 100 + (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
  if (negative && magnitude == 0) return false;
  hundredths = negative ? -magnitude : magnitude;
  text.remove_prefix(i + 3);
  return true;
}

// The hundredths nearest value, halves away from zero. A value within the
// slack of a half may go either way: the decimal text a double stands for
// can sit on the other side of the half than its binary value.
void CheckRounded(std::int64_t hundredths, double value, long double slack) {
  const long double scaled = std::fabs(static_cast<long double>(value)) * 100;  // exact
  const long double below = std::floor(scaled);
  const long double fraction = scaled - below;
  const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  if (std::fabs(fraction - 0.5L) <= slack) {
    FUZZ_CHECK(magnitude == static_cast<std::int64_t>(below) ||
               magnitude == static_cast<std::int64_t>(below) + 1);
  } else {
    FUZZ_CHECK(magnitude == static_cast<std::int64_t>(below) + (fraction > 0.5L ? 1 : 0));
  }
  if (magnitude != 0) FUZZ_CHECK((hundredths < 0) == std::signbit(value));
}

struct Element {
  std::string callsign;
  std::string locator;
};

void CheckScript(const std::string& script, const std::vector<Element>& expected) {
  // Every line ends in CR LF, and no other CR or LF appears.
  FUZZ_CHECK(script.size() >= 2 && script.ends_with("\r\n"));
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  while (begin < script.size()) {
    const std::size_t lf = script.find('\n', begin);
    FUZZ_CHECK(lf != std::string::npos && lf > begin && script[lf - 1] == '\r');
    const std::string_view line(script.data() + begin, lf - 1 - begin);
    FUZZ_CHECK(line.find('\r') == std::string_view::npos);
    lines.push_back(line);
    begin = lf + 1;
  }
  FUZZ_CHECK(lines.size() >= 2);
  const std::size_t elements = lines.size() - 2;
  FUZZ_CHECK(lines[0] == "r=new Array(" + std::to_string(elements) + ");");
  FUZZ_CHECK(lines[1].empty());
  FUZZ_CHECK(elements == expected.size());

  std::string callsign;
  std::string locator;
  for (std::size_t k = 0; k < elements; ++k) {
    std::string_view line = lines[k + 2];
    const std::string head = "r[" + std::to_string(k) + "]=new Array(";
    FUZZ_CHECK(line.starts_with(head));
    line.remove_prefix(head.size());
    FUZZ_CHECK(TakeLiteral(line, callsign));
    FUZZ_CHECK(line.starts_with(','));
    line.remove_prefix(1);
    FUZZ_CHECK(TakeLiteral(line, locator));
    FUZZ_CHECK(line.starts_with(','));
    line.remove_prefix(1);
    std::int64_t latitude = 0;
    std::int64_t longitude = 0;
    FUZZ_CHECK(TakeNumber(line, latitude));
    FUZZ_CHECK(line.starts_with(','));
    line.remove_prefix(1);
    FUZZ_CHECK(TakeNumber(line, longitude));
    FUZZ_CHECK(line == ");");

    FUZZ_CHECK(callsign == expected[k].callsign);
    FUZZ_CHECK(locator == expected[k].locator);
    const quarnel::LatLon corner = quarnel::GridToLatLon(expected[k].locator);
    CheckRounded(latitude, corner.latitude, 1e-9L);
    CheckRounded(longitude, corner.longitude, 1e-9L);
  }
}

void CheckAppendFixed2(double value) {
  std::string out = "x";  // appends, so what was there stays
  quarnel::AppendFixed2(out, value);
  FUZZ_CHECK(out[0] == 'x');
  std::string_view text(out);
  text.remove_prefix(1);
  const std::string number(text);
  std::int64_t hundredths = 0;
  FUZZ_CHECK(TakeNumber(text, hundredths));
  FUZZ_CHECK(text.empty());

  const double parsed = std::strtod(number.c_str(), nullptr);
  FUZZ_CHECK(std::fabs(parsed - value) <= 0.005 + 1e-9 * std::fabs(value));
  // Exactly the nearest hundredth unless the value is so near a half that the
  // shortest decimal text of the double may round the other way.
  const double ulp =
      std::nextafter(std::fabs(value), std::numeric_limits<double>::infinity()) - std::fabs(value);
  CheckRounded(hundredths, value, std::max(2e-6L, static_cast<long double>(ulp) * 100));
}

// Random bit patterns are mostly huge or tiny; decimals with few places hit
// the halves people write (2.675) far more often.
double FixedValue(const std::uint8_t* bytes, bool as_bits) {
  if (as_bits) {
    double v = 0;
    std::memcpy(&v, bytes, sizeof v);
    if (!std::isfinite(v)) return 0;
    return std::fabs(v) < 1e12 ? v : std::fmod(v, 1e12);
  }
  std::int64_t n = 0;
  std::memcpy(&n, bytes, sizeof n);
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000, 100000, 1e6, 1e7};
  const double scale = kScales[static_cast<std::uint64_t>(n) >> 61];
  const double v = static_cast<double>(n % 100000000000000) / scale;
  return std::fabs(v) < 1e12 ? v : std::fmod(v, 1e12);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const std::uint8_t flags = data[0];
  CheckAppendFixed2(FixedValue(data + 1, flags & 2));

  Carver carver(data + 9, size - 9);
  quarnel::ReferenceStation state;
  state.RefCall = carver.Text();
  state.RefGrid = carver.Text();
  std::vector<std::string_view> calls;
  std::vector<std::string_view> grids;
  while (!carver.Empty() && calls.size() < kMaxEntries) {
    calls.push_back(carver.Text());
    grids.push_back(carver.Text());
  }
  const int n = static_cast<int>(calls.size());

  quarnel::EntryTable table;
  table.WriteRow(0, {"Callsign", "Name", "Suburb", "Locator", "Licence", "Distance", "Bearing"});
  for (int r = 1; r <= n; ++r) {
    table.WriteRow(r, {calls[r - 1], "Name", "Suburb", grids[r - 1], "x", "1 km", "2\xB0"});
  }
  // Mostly a whole load; now and then none, or a load cut short.
  int row_counter = n + 1;
  switch (flags >> 2 & 3) {
    case 2:
      row_counter = 0;
      break;
    case 3:
      row_counter = 1 + flags / 16 % (n + 1);
      break;
    default:
      break;
  }
  table.SetRowCounter(row_counter);

  std::vector<Element> expected{{state.RefCall, state.RefGrid}};
  for (int r = 1; r < row_counter; ++r) {
    const std::string_view grid = grids[r - 1];
    if (TrimmedUpper(grid, true).empty()) continue;
    expected.push_back({TrimmedUpper(calls[r - 1], true), TrimmedUpper(grid, false)});
  }

  std::string script;
  quarnel::WriteMapScript(table, state, [&](std::string_view piece) { script.append(piece); });
  CheckScript(script, expected);
  return 0;
}
