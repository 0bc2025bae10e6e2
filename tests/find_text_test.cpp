#include "search/find_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "extract_generator.h"
#include "table/extract_loader.h"
#include "text/text.h"

namespace quarnel {
namespace {

using Cells = EntryTable::Row;

// Row 0 the heading, then the entries; RowCounter counts them all.
EntryTable Table(const std::vector<Cells>& entries) {
  EntryTable table;
  table.WriteRow(0, {"Callsign", "Name", "Suburb", "Locator", "Updated", "Distance", "Bearing"});
  for (std::size_t i = 0; i < entries.size(); ++i)
    table.WriteRow(static_cast<int>(i + 1), entries[i]);
  table.SetRowCounter(static_cast<int>(entries.size() + 1));
  return table;
}

// Windows-1252 bytes, as the cells hold them.
const EntryTable kTable = Table({
    {"VK3ABC", "Jo Bloggs", "Glen Waverley VIC", "QF22le", "12-Mar-2010 14:30", "12 km", "56\xB0"},
    {"VK2DEF", "Jos\xE9 M\xFCller", "Penrith NSW", "QF56", "02-Feb-2025 10:00", "700 km", "40\xB0"},
    {"VK4GHI", "Zo\xCB \xD8STERG\xC5RD",
     "Stra\xDF"
     "e Town QLD",
     "QG62", "", "", ""},
    {"VK3JKL",
     "Pat O\x92"
     "Brien",
     "Box\xA0Hill VIC", "QF22mf", "01-Dec-2026 06:00", "0 km", "0\xB0"},
    {"VK6MNO",
     "\xC6sa \x8A"
     "ef\x9C",
     "Broome WA", "OH58gf", "05-Dec-2023 03:51", "3215 km", "320\xB0"},
});

struct Case {
  const char* text;
  int current;
  FindDirection direction;
  std::optional<int> row;
  bool wrapped;
};
constexpr auto kNext = FindDirection::kNext;
constexpr auto kPrevious = FindDirection::kPrevious;

// Each case with and without the index, which may only spare work.
void Check(const EntryTable& table, const Case& c) {
  const FindIndex index(table);
  for (const FindIndex* given : {static_cast<const FindIndex*>(nullptr), &index}) {
    const FindResult found = FindText(table, c.text, c.current, c.direction, given);
    EXPECT_EQ(found.row, c.row) << "'" << c.text << "' from " << c.current
                                << (c.direction == kNext ? " next" : " previous")
                                << (given ? " indexed" : "");
    EXPECT_EQ(found.wrapped, c.wrapped)
        << "'" << c.text << "' from " << c.current << (given ? " indexed" : "");
  }
}

TEST(FindText, CaseAndAccentsAreIgnoredInCellsAndInTheText) {
  for (const Case& c : {
           Case{"jo bloggs", 0, kNext, 1, false}, Case{"JO BLOGGS", 0, kNext, 1, false},
           Case{"jose muller", 0, kNext, 2, false},        // é and ü in the cell
           Case{"JOS\xC9 M\xDCLLER", 0, kNext, 2, false},  // and in the text
           Case{"zoe ostergard", 0, kNext, 3, false},      // Ë Ø Å
           Case{"\xF8sterg\xE5rd", 0, kNext, 3, false},    // ø å for Ø Å
           Case{"strase", 0, kNext, 3, false},             // ß as s
           Case{"Stra\xDF"
                "e",
                0, kNext, 3, false},
           Case{"strasse", 0, kNext, {}, false},     // not as ss
           Case{"asa sefo", 0, kNext, 5, false},     // Æ as a, Š as s, œ as o
           Case{"o'brien", 0, kNext, 4, false},      // ’ as '
           Case{"box hill", 0, kNext, 4, false},     // the no-break space as a space
           Case{"  waverley ", 0, kNext, 1, false},  // the text trimmed
       })
    Check(kTable, c);
}

TEST(FindText, EveryColumnIsSearchedButNotTheHeading) {
  for (const Case& c : {
           Case{"vk4g", 0, kNext, 3, false},      // callsign
           Case{"penrith", 0, kNext, 2, false},   // suburb
           Case{"qf22M", 0, kNext, 4, false},     // locator
           Case{"dec-2023", 0, kNext, 5, false},  // updated
           Case{"3215 K", 0, kNext, 5, false},    // distance
           Case{"320\xB0", 0, kNext, 5, false},   // bearing
           Case{"\xB0", 1, kNext, 2, false},      // one byte
           Case{"#", 1, kNext, {}, false},
           Case{"wA", 1, kNext, 5, false},         // two
           Case{"callsign", 0, kNext, {}, false},  // only the heading has it
           Case{"bearing", 0, kPrevious, {}, false},
       })
    Check(kTable, c);
}

TEST(FindText, NextAndPreviousGoOnFromTheCurrentRowAndWrap) {
  for (const Case& c : {
           Case{"vic", 0, kNext, 1, false},  // from the heading row
           Case{"vic", 1, kNext, 4, false},  // the row after the current one
           Case{"vic", 4, kNext, 1, true},   // past the last: from the top
           Case{"vic", 5, kNext, 1, true},
           Case{"vic", 4, kPrevious, 1, false},
           Case{"vic", 1, kPrevious, 4, true},  // before the first: from the bottom
           Case{"vic", 0, kPrevious, 4, true},
           Case{"vic", 3, kPrevious, 1, false},
           Case{"qld", 3, kNext, 3, true},  // only the current row: found last
           Case{"qld", 3, kPrevious, 3, true},
           Case{"vic", 99, kNext, 1, true},  // a current row past the end
           Case{"vic", 99, kPrevious, 4, false},
           Case{"vic", -1, kNext, 1, false},
       })
    Check(kTable, c);
}

TEST(FindText, NotFoundAndAnEmptyTextFindNothing) {
  for (const Case& c : {
           Case{"xyzzy", 2, kNext, {}, false}, Case{"xyzzy", 2, kPrevious, {}, false},
           Case{"", 2, kNext, {}, false}, Case{"   ", 2, kNext, {}, false},
           Case{"jo bloggs vk3abc", 0, kNext, {}, false},  // across two cells
       })
    Check(kTable, c);
  for (const EntryTable& empty : {EntryTable(), Table({})}) {
    const FindIndex index(empty);
    EXPECT_EQ(FindText(empty, "vk", 0, kNext, &index).row, std::nullopt);
    EXPECT_EQ(FindText(empty, "vk", 0, kPrevious).row, std::nullopt);
  }
}

TEST(FindText, RowsFromRowCounterOnAreNotEntries) {
  EntryTable table = Table({{"VK1AA", "", "", "", "", "", ""}, {"VK2BB", "", "", "", "", "", ""}});
  table.SetRowCounter(2);
  Check(table, {"vk2", 0, kNext, {}, false});
  Check(table, {"vk", 1, kNext, 1, true});
}

TEST(FindFold, FoldingTwiceChangesNothingAndEveryUpperCaseLetterHasItsSmallOne) {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    EXPECT_EQ(FindFold(static_cast<char>(FindFold(byte))), FindFold(byte)) << b;
  }
  // Capital and small letters of Windows-1252, paired.
  const std::string upper =
      "ABCXYZ\xC0\xC5\xC6\xC7\xC9\xCE\xD0\xD1\xD6\xD8\xDA\xDD\xDE\x8A\x8C\x8E\x9F";
  const std::string lower =
      "abcxyz\xE0\xE5\xE6\xE7\xE9\xEE\xF0\xF1\xF6\xF8\xFA\xFD\xFE\x9A\x9C\x9E\xFF";
  EXPECT_EQ(FindFolded(upper), FindFolded(lower));
  EXPECT_EQ(FindFolded(upper), std::string("abcxyzaaacei") + "dnoouy\xFE" + "soz" + "y");
  // Symbols stay themselves.
  EXPECT_EQ(FindFolded("\x80\xB0\xD7\xF7@[`{0"), "\x80\xB0\xD7\xF7@[`{0");
}

// Loaded from a generated extract in pieces, as large extracts are: the
// index never changes an answer, which is the plain walk over the rows.
TEST(FindText, TheIndexFindsWhatARowByRowWalkFinds) {
  tools::ExtractOptions options;
  options.entries = 20000;
  options.seed = 5;
  const std::string bytes = tools::MakeExtract(options);
  MemorySource source(bytes);
  LoadOptions pieces;
  pieces.threads = 3;
  LoadedExtract loaded = LoadExtract(source, pieces);
  ASSERT_FALSE(loaded.error);
  const EntryTable& table = loaded.rows;
  const int last = table.RowCounter() - 1;
  ASSERT_EQ(last, 20000);
  const FindIndex index(table);

  // The entries in the order they are met from the current row; those
  // after the other end has been passed are found by wrapping.
  // Each row's cells folded, a tab between them, which no text holds.
  std::vector<std::string> rows(static_cast<std::size_t>(last) + 1);
  for (int r = 1; r <= last; ++r)
    for (int c = 0; c < EntryTable::kColumnCount; ++c)
      rows[static_cast<std::size_t>(r)] += FindFolded(table.Cell(c, r)) + "\t";
  const auto walk = [&](const std::string& text, int current, FindDirection direction) {
    const std::string needle = FindFolded(Trim(text));
    if (needle.empty()) return FindResult{};
    std::vector<std::pair<int, bool>> order;
    if (direction == kNext) {
      for (int r = current + 1; r <= last; ++r) order.push_back({r, false});
      for (int r = 1; r <= current; ++r) order.push_back({r, true});
    } else {
      for (int r = current - 1; r >= 1; --r) order.push_back({r, false});
      for (int r = last; r >= std::max(current, 1); --r) order.push_back({r, true});
    }
    for (const auto& [row, wrapped] : order)
      if (rows[static_cast<std::size_t>(row)].find(needle) != std::string::npos)
        return FindResult{row, wrapped};
    return FindResult{};
  };

  std::mt19937 random(11);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int found = 0;
  for (int i = 0; i < 400; ++i) {
    // A piece of some cell, its case changed at random; or a text that is nowhere.
    std::string text = "qzx" + std::to_string(i);
    if (i % 4 != 0) {
      const std::string cell(table.Cell(pick(EntryTable::kColumnCount), 1 + pick(last)));
      if (cell.empty()) continue;
      const int start = pick(static_cast<int>(cell.size()));
      text = cell.substr(static_cast<std::size_t>(start),
                         1 + static_cast<std::size_t>(pick(static_cast<int>(cell.size()) - start)));
      for (char& ch : text)
        if (pick(2)) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    const int current = pick(last + 1);
    for (const FindDirection direction : {kNext, kPrevious}) {
      const FindResult expected = walk(text, current, direction);
      const FindResult indexed = FindText(table, text, current, direction, &index);
      EXPECT_EQ(indexed.row, expected.row) << "'" << text << "' from " << current;
      EXPECT_EQ(indexed.wrapped, expected.wrapped) << "'" << text << "' from " << current;
      found += expected.row.has_value();
    }
  }
  EXPECT_GT(found, 400);  // most texts are somewhere

  // And it rules out nearly every block for a text that is nowhere.
  int may_hold = 0;
  for (const std::uint64_t word : index.Candidates(FindFolded("vk0qqqq")))
    may_hold += std::popcount(word);
  EXPECT_GT(index.Blocks(), 600);
  EXPECT_LT(may_hold, index.Blocks() / 50);
}

}  // namespace
}  // namespace quarnel
