/*
 * Turns date and time parts into text by walking a pattern run by run: the repeated letter picks
 * the field and the length of the run picks its form. FormatDateTime does the walking and asks
 * HasAmPm first, because an AM/PM marker further on in the pattern changes how an earlier hour is
 * written. DataFileDateText builds on it for a caption, and SeparatorOf finds the separator
 * character in a pattern. Month and weekday index the name tables directly, so month must be 1 to
 * 12 and day_of_week 0 to 6, with Sunday as 0.
 */
#include "dates/date_format.h"

#include <cctype>

#include "text/text.h"

namespace quarnel {

namespace {

constexpr const char* kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthLong[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
constexpr const char* kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kDayLong[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};

void AppendNumber(std::string& out, int value, int width) {
  std::string digits = IntToStr(value);
  while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
  out += digits;
}

bool HasAmPm(std::string_view format) {
  bool quoted = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A quote toggles the state, so the "ap" in a quoted 'apart' does not switch the hours to the
    // twelve-hour clock.
    if (format[i] == '\'')
      quoted = !quoted;
    else if (!quoted && (format[i] == 'A' || format[i] == 'a') && i + 1 < format.size() &&
             (format[i + 1] == 'P' || format[i + 1] == 'p'))
      return true;
  }
  return false;
}

}  // namespace

std::string FormatDateTime(std::string_view format, const DateTimeParts& v,
                           const RegionalSettings& regional) {
  const bool twelve_hour = HasAmPm(format);
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Two quotes in a row give one literal quote; otherwise the text up to the closing quote is
    // copied, or up to the end of the pattern when no quote closes it.
    if (c == '\'') {
      const std::size_t close = format.find('\'', i + 1);
      if (close == i + 1) {
        out += '\'';
      } else {
        out +=
            format.substr(i + 1, (close == std::string_view::npos ? format.size() : close) - i - 1);
      }
      i = close == std::string_view::npos ? format.size() : close + 1;
      continue;
    }
    // n is the length of the run and also how far i moves on at the end; only the AM/PM case
    // changes it.
    std::size_t n = 1;
    while (i + n < format.size() && format[i + n] == c) ++n;
    switch (c) {
      case 'd':
        if (n >= 4)
          out += kDayLong[v.day_of_week];
        else if (n == 3)
          out += kDayShort[v.day_of_week];
        else
          AppendNumber(out, v.day, static_cast<int>(n));
        break;
      case 'M':
        if (n >= 4)
          out += kMonthLong[v.month - 1];
        else if (n == 3)
          out += kMonthShort[v.month - 1];
        else
          AppendNumber(out, v.month, static_cast<int>(n));
        break;
      case 'y':
        if (n >= 3)
          AppendNumber(out, v.year, 4);
        else if (n == 2)
          AppendNumber(out, v.year % 100, 2);
        else
          out += c;
        break;
      case 'h': {
        int hour = v.hour;
        // Hours 0 and 12 both show as 12, and 13 shows as 1; the remainder alone would give 0 at
        // noon and midnight.
        if (twelve_hour) hour = hour % 12 == 0 ? 12 : hour % 12;
        AppendNumber(out, hour, n >= 2 ? 2 : 1);
        break;
      }
      case 'H':
        AppendNumber(out, v.hour, n >= 2 ? 2 : 1);
        break;
      case 'm':
        AppendNumber(out, v.minute, n >= 2 ? 2 : 1);
        break;
      case 's':
        AppendNumber(out, v.second, n >= 2 ? 2 : 1);
        break;
      case 'z':
        AppendNumber(out, v.millisecond, n >= 3 ? 3 : 1);
        break;
      case 't':
        // A blank before a dropped time zone would be left dangling.
        while (!out.empty() && out.back() == ' ') out.pop_back();
        break;
      case 'A':
      case 'a':
        if (i + 1 < format.size() && (format[i + 1] == 'P' || format[i + 1] == 'p')) {
          std::string marker = v.hour < 12 ? regional.TimeAMString : regional.TimePMString;
          if (c == 'a') {
            for (char& ch : marker)
              ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          } else {
            UpperCaseInPlace(marker);
          }
          out += marker;
          // The marker takes two different letters, while the run counted only the first, so n is
          // set to step over the P as well.
          n = 2;
        } else {
          out.append(n, c);
        }
        break;
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

// For "d. M. yyyy" this gives '.'. The quote character itself is passed over, though it too is
// neither a letter nor a blank.
char SeparatorOf(const std::string& format, char fallback) {
  bool quoted = false;
  for (char c : format) {
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && !std::isalpha(u) && c != ' ') return c;
  }
  return fallback;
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
