/*
 * Reads the extract's date cells in two steps. RewriteDateCell turns the month name into a number,
 * and TryReadDateTime then runs one Scanner over the text, first through ScanDate and then, if
 * text remains, through ScanTime. The Scanner's position is the state they share; a failed number
 * is not rewound, so a false result ends the reading. IsRecent compares a date value with the
 * present.
 */
#include "dates/date_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/cp1252.h"
#include "text/text.h"

namespace quarnel {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Parallel to kMonths: the index found there picks the number here, so both must keep the same
// order.
constexpr std::array<std::string_view, 12> kMonthNumbers = {"01", "02", "03", "04", "05", "06",
                                                            "07", "08", "09", "10", "11", "12"};

enum class DateOrder { kDayMonthYear, kMonthDayYear, kYearMonthDay };

// The first of d, m and y in the short date format decides.
DateOrder OrderOf(std::string_view format) {
  for (char c : format) {
    switch (UpperChar(c)) {
      case 'D':
        return DateOrder::kDayMonthYear;
      case 'M':
        return DateOrder::kMonthDayYear;
      case 'Y':
        return DateOrder::kYearMonthDay;
      default:
        break;
    }
  }
  return DateOrder::kMonthDayYear;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool StartsWithIgnoringCase(std::string_view word) const {
    // An empty word matches nothing; otherwise an empty marker string in the settings would match
    // everywhere and be taken as AM or PM. pos_ never passes the end, so the subtraction cannot
    // wrap.
    if (word.empty() || text_.size() - pos_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (UpperChar(text_[pos_ + i]) != UpperChar(word[i])) return false;
    return true;
  }
  // Up to four digits; their count goes to digits.
  bool Number(int& value, int& digits) {
    value = 0;
    digits = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // A fifth digit fails the whole number, which also keeps value at 9999 or below.
      if (++digits > 4) return false;
      value = value * 10 + (text_[pos_++] - '0');
    }
    return digits > 0;
  }
  // An AM or PM marker, the user's or the English one, in any case:
  // 0 none, 1 AM, 2 PM.
  int Marker(const RegionalSettings& regional) {
    for (const auto& [word, kind] : {std::pair<std::string_view, int>{regional.TimeAMString, 1},
                                     {regional.TimePMString, 2},
                                     {"AM", 1},
                                     {"PM", 2}}) {
      if (StartsWithIgnoringCase(word)) {
        pos_ += word.size();
        return kind;
      }
    }
    return 0;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool ScanDate(Scanner& s, const RegionalSettings& regional, int current_year, int& year, int& month,
              int& day) {
  int n[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int count = 0;
  for (;;) {
    s.SkipBlanks();
    if (!s.Number(n[count], digits[count])) return false;
    ++count;
    if (count == 3) break;
    s.SkipBlanks();
    // Without another separator the date ends here, with one number (rejected below) or two; after
    // a separator a number must follow, so "12/03/" fails.
    if (!s.Take(regional.DateSeparator)) break;
  }
  if (count < 2) return false;

  int year_digits = 4;
  switch (OrderOf(regional.ShortDateFormat)) {
    case DateOrder::kDayMonthYear:
      day = n[0], month = n[1], year = n[2], year_digits = digits[2];
      break;
    case DateOrder::kMonthDayYear:
      month = n[0], day = n[1], year = n[2], year_digits = digits[2];
      break;
    case DateOrder::kYearMonthDay:
      if (count == 3)
        year = n[0], month = n[1], day = n[2], year_digits = digits[0];
      else
        month = n[0], day = n[1];
      break;
  }
  if (count == 2) {
    year = current_year;
  } else if (year_digits <= 2) {
    // The hundred years that begin 50 years before the current one.
    const int first = current_year - 50;
    // With current_year 2026, first is 1976: 10 becomes 1910, lies before 1976 and moves to 2010,
    // while 80 stays at 1980.
    year += first - first % 100;
    if (year < first) year += 100;
  }
  // The month is checked before DaysInMonth is called, since that indexes a table with it.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool ScanTime(Scanner& s, const RegionalSettings& regional, int& hour, int& minute, int& second) {
  s.SkipBlanks();
  int marker = s.Marker(regional);
  s.SkipBlanks();
  int digits = 0;
  if (!s.Number(hour, digits)) return false;
  s.SkipBlanks();
  if (!s.Take(regional.TimeSeparator)) return false;
  s.SkipBlanks();
  if (!s.Number(minute, digits)) return false;
  second = 0;
  s.SkipBlanks();
  if (s.Take(regional.TimeSeparator)) {
    s.SkipBlanks();
    if (!s.Number(second, digits)) return false;
  }
  s.SkipBlanks();
  // The marker may stand before or after the time, and the later place is tried only if the first
  // gave none. With a marker, 12 AM becomes hour 0, 12 PM stays 12 and 2 PM becomes 14.
  if (marker == 0) marker = s.Marker(regional);
  if (marker != 0) {
    if (hour > 12) return false;
    if (marker == 1 && hour == 12) hour = 0;
    if (marker == 2 && hour < 12) hour += 12;
  }
  return hour <= 23 && minute <= 59 && second <= 59;
}

}  // namespace

const RegionalSettings& ExtractDateSettings() {
  // Built once on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const RegionalSettings settings = [] {
    RegionalSettings s;
    s.ShortDateFormat = "dd/MM/yyyy";
    s.LongTimeFormat = "HH:mm:ss";
    s.DateSeparator = '/';
    s.TimeSeparator = ':';
    s.TimeAMString = "AM";
    s.TimePMString = "PM";
    return s;
  }();
  return settings;
}

// out is overwritten while cell is still being read, so cell must not view out's memory. Positions
// count from 1: in "12-Mar-2010 14:30" the dash is at 3 and the name starts at 4. The match is
// exact, so "12-MAR-2010" only gets its dashes changed, and the reader then rejects the letters.
void RewriteDateCell(std::string_view cell, std::string& out) {
  const std::int64_t p = static_cast<std::int64_t>(Pos("-", cell));
  const std::string_view m = Copy(cell, p + 1, 3);
  const auto month = std::find(kMonths.begin(), kMonths.end(), m);
  if (month != kMonths.end()) {
    out.assign(Copy(cell, 1, p));
    out += kMonthNumbers[month - kMonths.begin()];
    out += Copy(cell, p + 4, 30);
    out += ":00";
  } else {
    out.assign(cell);
  }
  std::replace(out.begin(), out.end(), '-', '/');
}

std::optional<DateTime> TryReadDateTime(std::string_view text, const RegionalSettings& regional,
                                        int current_year) {
  Scanner s(text);
  DateTimeParts parts;
  if (!ScanDate(s, regional, current_year, parts.year, parts.month, parts.day)) return std::nullopt;
  s.SkipBlanks();
  // Whatever follows a valid time is ignored.
  if (!s.AtEnd() && !ScanTime(s, regional, parts.hour, parts.minute, parts.second))
    return std::nullopt;
  return EncodeDateTime(parts);
}

std::string InvalidDateTimeMessage(std::string_view text) {
  // Appended rather than "'" + std::string(text) + ..., which GCC 12 at -O3
  // takes for an overlapping copy (-Wrestrict, a false positive).
  std::string message(1, '\'');
  message += Cp1252ToUtf8(text);
  message += "' is not a valid date and time";
  return message;
}

bool IsRecent(DateTime date, int recent_days, DateTime now) {
  // The comparison is strict, so an age of exactly recent_days is no longer recent.
  return static_cast<double>(recent_days) > now - date;
}

}  // namespace quarnel
