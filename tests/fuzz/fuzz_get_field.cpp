// The reference GetField against the plainest possible split, and the
// loader's GetFields against GetField. Input: one delimiter byte, two bytes
// choosing the index, then the text.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "reference/get_field.h"
#include "text/get_field.h"

namespace {

// k delimiters give k + 1 fields; empty text gives none.
std::vector<std::string> NaiveSplit(std::string_view text, char delimiter) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  fields.emplace_back();
  for (char c : text) {
    if (c == delimiter)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// Mostly 1..300; now and then 0, a negative number or an extreme.
int IndexFrom(std::uint8_t mode, std::uint8_t value) {
  switch (mode % 16) {
    case 0:
      return -static_cast<int>(value);
    case 1: {
      constexpr int kExtremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 255, 256, INT_MAX - 1, INT_MAX};
      return kExtremes[value % 8];
    }
    default:
      return 1 + (mode / 16 * 256 + value) % 300;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const char delimiter = static_cast<char>(data[0]);
  const int index = IndexFrom(data[1], data[2]);
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

  const std::vector<std::string> fields = NaiveSplit(text, delimiter);
  const std::string_view expected =
      index >= 1 && static_cast<std::size_t>(index) <= fields.size()
          ? std::string_view(fields[static_cast<std::size_t>(index) - 1])
          : std::string_view();
  const std::string_view got = quarnel::reference::GetField(text, delimiter, index);
  FUZZ_CHECK(got == expected);
  // The result is a view into the text, never a copy.
  if (!got.empty())
    FUZZ_CHECK(got.data() >= text.data() && got.data() + got.size() <= text.data() + text.size());

  std::string_view first[7];
  quarnel::GetFields(text, delimiter, first);
  for (int i = 1; i <= 7; ++i)
    FUZZ_CHECK(first[i - 1] == quarnel::reference::GetField(text, delimiter, i));
  return 0;
}
