/*
 * Finds one delimited field by scanning from the start of the text, one delimiter per step, and
 * returns a view without copying.
 */
#include "reference/get_field.h"

#include <cstring>

namespace quarnel::reference {

std::string_view GetField(std::string_view text, char delimiter, int index) {
  if (text.empty() || index < 1) return {};
  const char* p = text.data();
  const char* const end = p + text.size();
  for (int i = 1;; ++i) {
    const auto* hit = static_cast<const char*>(std::memchr(p, delimiter, end - p));
    if (i == index) return std::string_view(p, (hit ? hit : end) - p);
    if (!hit) return {};
    // After a final delimiter p equals end, and a search over zero bytes finds nothing, so field 2
    // of "a," is empty.
    p = hit + 1;
  }
}

}  // namespace quarnel::reference
