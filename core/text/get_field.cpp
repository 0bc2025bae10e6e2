/*
 * Each search starts just past the previous delimiter, and the walk stops once fields is full.
 */
#include "text/get_field.h"

#include <cstring>

namespace quarnel {

void GetFields(std::string_view text, char delimiter, std::span<std::string_view> fields) {
  std::size_t i = 0;
  if (!text.empty()) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; i < fields.size(); ++i) {
      // After a trailing delimiter p equals end, so the search covers 0 bytes and the field is
      // empty.
      const auto* hit = static_cast<const char*>(std::memchr(p, delimiter, end - p));
      fields[i] = std::string_view(p, (hit ? hit : end) - p);
      if (!hit) {
        ++i;
        break;
      }
      p = hit + 1;
    }
  }
  for (; i < fields.size(); ++i) fields[i] = {};
}

}  // namespace quarnel
