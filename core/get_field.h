#pragma once

#include <span>
#include <string_view>

namespace quarnel {

// The index-th (1-based) piece of text between delimiters. k delimiters give
// k + 1 fields; an index past the last field, index 0 and empty text give
// empty text. Nothing is trimmed. The result views into text.
std::string_view GetField(std::string_view text, char delimiter, int index);

// Fields 1 .. fields.size() in one walk, by the same rule as GetField.
void GetFields(std::string_view text, char delimiter, std::span<std::string_view> fields);

}  // namespace quarnel
