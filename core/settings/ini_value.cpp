#include "settings/ini_value.h"

namespace quarnel {
namespace {

// 2^31: the largest magnitude any 32-bit value has (the negative end).
constexpr std::uint64_t kMagnitudeLimit = std::uint64_t{1} << 31;

int DigitValue(char c, int base) {
  int value = 16;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value < base ? value : -1;
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  int base = 10;
  const std::string_view rest = text.substr(i);
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    base = 16;
    i += 2;
  } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    base = 16;
    i += 1;
  }

  // A prefix or sign alone is not a number.
  if (i == text.size()) return std::nullopt;

  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Stopping here keeps arbitrarily long digit strings from wrapping around.
    if (magnitude > kMagnitudeLimit) return std::nullopt;
  }

  if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  if (magnitude >= kMagnitudeLimit) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

}  // namespace quarnel
