/*
 * Pos and Copy turn 1-based positions into string_view's 0-based offsets and back, while the other
 * functions build or change strings.
 */
#include "text/text.h"

#include <algorithm>
#include <charconv>

namespace quarnel {

std::string UpperCase(std::string_view text) {
  std::string result(text);
  UpperCaseInPlace(result);
  return result;
}

void UpperCaseInPlace(std::string& text) {
  for (char& c : text) c = UpperChar(c);
}

std::size_t Pos(std::string_view needle, std::string_view text) {
  if (needle.empty()) return 0;
  const std::size_t at = text.find(needle);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view Copy(std::string_view text, std::int64_t start, std::int64_t count) {
  if (start < 1) start = 1;
  const auto size = static_cast<std::int64_t>(text.size());
  if (start > size || count <= 0) return {};
  // From start 3 of 5 bytes, 3 are left; comparing count with that avoids a start + count that
  // could overflow.
  const std::int64_t available = size - start + 1;
  return text.substr(static_cast<std::size_t>(start - 1),
                     static_cast<std::size_t>(std::min(count, available)));
}

std::string IntToStr(std::int64_t value) {
  // The longest value takes 20 bytes, a sign and 19 digits, so to_chars has room.
  char buffer[24];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

}  // namespace quarnel
