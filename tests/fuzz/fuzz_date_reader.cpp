// The update-date cells: rewriting a cell into numbers, then reading it by
// four regional settings. Whatever is read must be a real date and time that
// reads back the same once written out in the settings' own order and
// separators. Input: two bytes choosing the current year, then the cell.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dates/date_format.h"
#include "dates/date_reader.h"
#include "dates/date_time.h"
#include "dates/regional_settings.h"
#include "fuzz_check.h"

namespace {

struct Setup {
  quarnel::RegionalSettings regional;
  std::string write_back;  // the settings' order and separators, four-digit year, seconds
};

Setup MakeSetup(const char* short_date, char date_sep, char time_sep, const char* am,
                const char* pm, const char* date_pattern) {
  Setup s;
  s.regional.ShortDateFormat = short_date;
  s.regional.DateSeparator = date_sep;
  s.regional.TimeSeparator = time_sep;
  s.regional.TimeAMString = am;
  s.regional.TimePMString = pm;
  for (const char* p = date_pattern; *p; ++p) s.write_back += *p == '/' ? date_sep : *p;
  s.write_back += std::string(" HH") + time_sep + "mm" + time_sep + "ss";
  return s;
}

const std::array<Setup, 4>& Setups() {
  static const std::array<Setup, 4> setups = {
      MakeSetup("dd/MM/yyyy", '/', ':', "AM", "PM", "dd/MM/yyyy"),
      MakeSetup("M/d/yy", '/', ':', "am", "pm", "MM/dd/yyyy"),
      MakeSetup("yyyy-MM-dd", '-', ':', "AM", "PM", "yyyy/MM/dd"),
      MakeSetup("dd.MM.yy", '.', '.', "am", "pm", "dd/MM/yyyy"),
  };
  return setups;
}

// What the rewrite does, step by step: a month name just after the first
// "-" (or in the first three bytes without one) becomes its number, at most
// 30 bytes after the name stay, ":00" follows; then every "-" becomes "/".
std::string PlainRewrite(std::string_view cell) {
  static constexpr std::string_view kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::size_t dash = cell.find('-');
  const std::size_t p = dash == std::string_view::npos ? 0 : dash + 1;  // bytes before the name
  std::string out(cell);
  const std::string_view name = p < cell.size() ? cell.substr(p, 3) : std::string_view();
  for (int m = 0; m < 12; ++m) {
    if (name != kNames[m]) continue;
    out.assign(cell.substr(0, p));
    out += static_cast<char>('0' + (m + 1) / 10);
    out += static_cast<char>('0' + (m + 1) % 10);
    if (p + 3 < cell.size()) out += cell.substr(p + 3, 30);
    out += ":00";
    break;
  }
  for (char& c : out)
    if (c == '-') c = '/';
  return out;
}

bool SameMoment(const quarnel::DateTimeParts& a, const quarnel::DateTimeParts& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.millisecond == b.millisecond;
}

void CheckRead(std::string_view text, const Setup& setup, int current_year) {
  const std::optional<quarnel::DateTime> value =
      quarnel::TryReadDateTime(text, setup.regional, current_year);
  if (!value) return;

  const quarnel::DateTimeParts parts = quarnel::DecodeDateTime(*value);
  FUZZ_CHECK(parts.year >= 1 && parts.year <= 9999);
  FUZZ_CHECK(parts.month >= 1 && parts.month <= 12);
  FUZZ_CHECK(parts.day >= 1 && parts.day <= quarnel::DaysInMonth(parts.year, parts.month));
  FUZZ_CHECK(parts.hour >= 0 && parts.hour < 24);
  FUZZ_CHECK(parts.minute >= 0 && parts.minute < 60);
  FUZZ_CHECK(parts.second >= 0 && parts.second < 60);
  FUZZ_CHECK(parts.millisecond == 0);

  const std::string written = quarnel::FormatDateTime(setup.write_back, parts, setup.regional);
  const std::optional<quarnel::DateTime> reread =
      quarnel::TryReadDateTime(written, setup.regional, current_year);
  FUZZ_CHECK(reread.has_value());
  FUZZ_CHECK(SameMoment(quarnel::DecodeDateTime(*reread), parts));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int current_year = 1 + (data[0] * 256 + data[1]) % 9999;
  const std::string_view cell(reinterpret_cast<const char*>(data + 2), size - 2);

  std::string rewritten = "left over from before";  // the rewrite must not keep any of it
  quarnel::RewriteDateCell(cell, rewritten);
  FUZZ_CHECK(rewritten.find('-') == std::string::npos);
  FUZZ_CHECK(rewritten == PlainRewrite(cell));

  for (const Setup& setup : Setups()) {
    CheckRead(rewritten, setup, current_year);
    CheckRead(cell, setup, current_year);
  }
  return 0;
}
