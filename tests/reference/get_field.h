#pragma once
// The one-field-at-a-time split the loader's GetFields must agree with, kept
// for the tests and the fuzz targets only.

#include <string_view>

namespace quarnel::reference {

// The index-th (1-based) piece of text between delimiters. k delimiters give
// k + 1 fields; an index past the last field, index 0 and empty text give
// empty text. Nothing is trimmed. The result views into text.
std::string_view GetField(std::string_view text, char delimiter, int index);

}  // namespace quarnel::reference
