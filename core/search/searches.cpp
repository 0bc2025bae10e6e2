#include "search/searches.h"
#include "table/columns.h"

#include <algorithm>

#include "text/text.h"

namespace quarnel {

namespace {

// The key a cell must have to begin with wanted: its first bytes packed as
// EntryTable::PrefixKeys packs them, with the mask of the bytes that count.
struct WantedKey {
  std::uint32_t key = 0;
  std::uint32_t mask = 0;
};

WantedKey KeyOf(std::string_view wanted) {
  const std::size_t counted = std::min<std::size_t>(wanted.size(), 4);
  const std::uint32_t mask =
      counted == 4 ? ~std::uint32_t{0} : (std::uint32_t{1} << (8 * counted)) - 1;
  return {EntryTable::PrefixKey(wanted, false), mask};
}

// The first candidate row in first .. last whose key fits, or -1. Rows past
// the readable ones never match; a fitting key is only a candidate, as keys
// hold four bytes and a NUL in the wanted text looks like a short cell.
template <typename Matches>
int FirstMatch(const EntryTable::ColumnView& cells, const std::uint32_t* keys, int first, int last,
               WantedKey wanted, Matches matches) {
  last = std::min(last, cells.Rows() - 1);
  for (int r = std::max(first, 0); r <= last; ++r)
    if ((keys[r] & wanted.mask) == wanted.key && matches(cells[r])) return r;
  return -1;
}

}  // namespace

std::string CallsignSearchText(std::string_view typed, bool assume_vk_prefix) {
  if (!assume_vk_prefix || typed.starts_with("VK")) return std::string(typed);
  std::string text = "VK";
  text += typed;
  return text;
}

std::optional<int> FindCallsign(const EntryTable& table, std::string_view search_text) {
  const std::string_view wanted = Trim(search_text);
  if (wanted.empty()) return std::nullopt;
  // Rows 1 .. max(1, RowCounter - 1) are examined; rows past the table read
  // as empty and cannot match.
  const int hit =
      FirstMatch(table.Column(kCallsignColumn), table.PrefixKeys(kCallsignColumn, false), 1,
                 std::max(1, table.RowCounter() - 1), KeyOf(wanted),
                 [&](std::string_view cell) { return BeginsWith(Trim(cell), wanted); });
  if (hit < 0) return std::nullopt;
  return hit;
}

GridSearchResult GridSearch(const EntryTable& table, std::string_view typed, int GridCursor,
                            bool NextMode) {
  if (!NextMode) GridCursor = 1;
  const std::string upper = UpperCase(typed);
  const std::string_view wanted = Trim(upper);
  // The row at the cursor is examined, then each next one below RowCounter.
  const int first = GridCursor;
  const int last = std::max(first, table.RowCounter() - 1);
  if (!wanted.empty()) {
    const int hit = FirstMatch(table.Column(kLocatorColumn), table.PrefixKeys(kLocatorColumn, true),
                               first, last, KeyOf(wanted), [&](std::string_view cell) {
                                 return UpperCasedBeginsWith(Trim(cell), wanted);
                               });
    if (hit >= 0) return {hit, hit + 1};
  }
  return {std::nullopt, last + 2};  // Kept on purpose: docs/COMPATIBILITY.md.
}

}  // namespace quarnel
