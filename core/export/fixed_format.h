#pragma once

#include <string>

namespace quarnel {

// Appends value with exactly two decimals after a ".": rounded once, halves
// away from zero, judged on the decimal value the user would write (so 2.675 gives
// 2.68 although its binary value is a little below); "-" only when the
// rounded value is not zero; no thousands separators.
void AppendFixed2(std::string& out, double value);

}  // namespace quarnel
