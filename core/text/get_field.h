#pragma once

#include <span>
#include <string_view>

namespace quarnel {

// The first fields.size() pieces of text between delimiters, in one walk.
// k delimiters give k + 1 fields; fields past the last one, and all of them
// for empty text, are empty. Nothing is trimmed; the results view into text.
void GetFields(std::string_view text, char delimiter, std::span<std::string_view> fields);

}  // namespace quarnel
