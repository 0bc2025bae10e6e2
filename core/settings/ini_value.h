#pragma once
// How the settings file spells numbers: decimal, or hexadecimal behind one of
// the prefixes people type by hand ("$1F", "x1f", "0x1F").

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarnel {

// Optional leading spaces, an optional "+" or "-", then decimal digits or a
// hexadecimal prefix ("$", "x", "X", "0x", "0X") with at least one hex digit.
// Nothing may follow. The sign applies to the magnitude before the range
// check, so "-$80000000" is the smallest value and "$FFFFFFFF" is rejected.
// Any text that is not such a number, or is outside 32 bits, gives nullopt.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

}  // namespace quarnel
