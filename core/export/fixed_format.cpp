#include "export/fixed_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quarnel {

namespace {

void AppendHundredths(std::string& out, std::uint64_t hundredths, bool negative) {
  if (negative && hundredths != 0) out += '-';
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, hundredths / 100).ptr;
  out.append(digits, end);
  out += '.';
  out += static_cast<char>('0' + hundredths % 100 / 10);
  out += static_cast<char>('0' + hundredths % 10);
}

// The slow, exact way: round the shortest decimal text that reads back as
// the same double.
void AppendByDecimalText(std::string& out, double value) {
  char text[400];
  const auto end =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed).ptr;
  const char* point = static_cast<const char*>(std::memchr(text, '.', end - text));
  const char* int_end = point ? point : end;
  std::string digits(static_cast<const char*>(text), int_end);  // integer digits
  for (int i = 1; i <= 2; ++i) digits += (point && point + i < end) ? point[i] : '0';
  const bool round_up = point && point + 3 < end && point[3] >= '5';
  if (round_up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  std::size_t first = 0;
  while (first + 3 < digits.size() && digits[first] == '0') ++first;
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  if (std::signbit(value) && !zero) out += '-';
  out.append(digits, first, digits.size() - 2 - first);
  out += '.';
  out.append(digits, digits.size() - 2, 2);
}

}  // namespace

void AppendFixed2(std::string& out, double value) {
  const double scaled = std::fabs(value) * 100;
  // Below 1e9 hundredths a double holds the value to far better than 1e-6 of
  // a hundredth, so only values that sit near a half need the exact way.
  if (scaled < 1e9) {
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) > 1e-6) {
      const auto hundredths = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
      AppendHundredths(out, hundredths, std::signbit(value));
      return;
    }
  }
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    return;
  }
  AppendByDecimalText(out, value);
}

}  // namespace quarnel
