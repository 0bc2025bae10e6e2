// The synthetic extract generator: repeatable, loadable whole, in the
// extract's format with its oddities mixed in, and its command line.

#include "extract_generator.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "table/extract_loader.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

using namespace std::chrono;
using tools::ExtractOptions;
using tools::MakeExtract;

// Empty pieces are kept, so "a\t\tb" gives three pieces and an empty text gives one empty piece;
// the field counts below depend on that. The separator must not be empty, or the search would find
// it at the same place forever.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// The entry lines without their line ends; the last piece after the final
// CRLF must be empty.
std::vector<std::string> EntryLines(const std::string& bytes) {
  std::vector<std::string> lines = Split(bytes, "\r\n");
  EXPECT_EQ(lines.back(), "");
  lines.pop_back();
  EXPECT_GE(lines.size(), 4u);
  // Searching backwards from position 0 can match at the very start only, so this tests for a
  // prefix. The heading is the fourth line, after three lines of preamble.
  EXPECT_EQ(lines[3].rfind("Callsign\t", 0), 0u);
  lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(4, lines.size()));
  return lines;
}

// An empty text gives false, so a missing number or locator part never passes as valid; callers
// that allow an empty part test for it first.
bool AllIn(std::string_view text, char low, char high) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [=](char c) { return c >= low && c <= high; });
}

// "QF22", "QF22le", "qf22le", "QF22LE" or nothing.
bool IsLocator(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() != 4 && text.size() != 6) return false;
  // For a 4-character text the second substr starts exactly at the end, which gives an empty view
  // and does not throw. Field and subsquare are checked for case separately, so "QF22le" passes
  // but "Qf22le" does not.
  const std::string_view field = text.substr(0, 2), subsquare = text.substr(4);
  return (AllIn(field, 'A', 'R') || AllIn(field, 'a', 'r')) && AllIn(text.substr(2, 2), '0', '9') &&
         (subsquare.empty() || AllIn(subsquare, 'a', 'x') || AllIn(subsquare, 'A', 'X'));
}

// The day of "dd-Mon-yyyy hh:mm".
std::optional<sys_days> ReadDay(std::string_view text) {
  constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (text.size() != 17 || text[2] != '-' || text[6] != '-' || text[11] != ' ' || text[14] != ':')
    return std::nullopt;
  // The offset gives the month number: "Mar" is found at 6, and 6 / 3 + 1 = 3. An offset that is
  // not a multiple of 3, such as 1 for "anF", straddles two names and is refused below.
  const std::size_t month_at = kMonths.find(text.substr(3, 3));
  // These are the digit positions of day, year, hour and minute. They are checked before number()
  // runs, because std::stoi would throw on a text without digits.
  for (std::size_t digit : {0, 1, 7, 8, 9, 10, 12, 13, 15, 16})
    if (!AllIn(text.substr(digit, 1), '0', '9')) return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t size) {
    return std::stoi(std::string(text.substr(at, size)));
  };
  if (month_at % 3 != 0 || number(12, 2) > 23 || number(15, 2) > 59) return std::nullopt;
  const year_month_day day{year{number(7, 4)}, month{static_cast<unsigned>(month_at / 3 + 1)},
                           std::chrono::day{static_cast<unsigned>(number(0, 2))}};
  // Catches days the calendar does not have, such as 31-Feb, which pass the digit checks.
  if (!day.ok()) return std::nullopt;
  return sys_days{day};
}

struct Distance {
  bool approx = false;
  int bearing = -1;  // none for "@ N/A" and nothing
};

// "1234 km @ 56 deg" with "Approx: " before it or not, "@ N/A" or nothing.
std::optional<Distance> ReadDistance(std::string_view text) {
  // Both forms are valid and yield a Distance with bearing -1; nullopt is kept for malformed text.
  if (text.empty() || text == "@ N/A") return Distance{};
  Distance distance;
  distance.approx = text.starts_with("Approx: ");
  if (distance.approx) text.remove_prefix(8);
  const std::size_t at = text.find(" km @ ");
  if (at == std::string_view::npos || !text.ends_with(" deg")) return std::nullopt;
  // " km @ " is 6 characters and " deg" is 4. For "1234 km @ 56 deg", 16 characters with the match
  // at 4, that leaves 16 - 4 - 6 - 4 = 2 characters from position 10, "56".
  const std::string_view degrees = text.substr(at + 6, text.size() - at - 6 - 4);
  if (!AllIn(text.substr(0, at), '0', '9') || !AllIn(degrees, '0', '9')) return std::nullopt;
  distance.bearing = std::stoi(std::string(degrees));
  return distance;
}

// An entry line's seven fields with the sponsor marker and quotes taken off.
std::vector<std::string> Fields(std::string line) {
  // The marker goes first, because a quoted line behind it starts with its quote only once the
  // marker's 8 bytes are gone.
  if (line.rfind("sponsor\t", 0) == 0) line.erase(0, 8);
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
    line = line.substr(1, line.size() - 2);
  return Split(line, "\t");
}

TEST(ExtractGenerator, SameOptionsSameBytesAndEachOptionCounts) {
  ExtractOptions base;
  base.entries = 300;
  const std::string bytes = MakeExtract(base);
  EXPECT_EQ(MakeExtract(base), bytes);

  const std::vector<std::pair<const char*, std::function<void(ExtractOptions&)>>> changes = {
      {"seed", [](ExtractOptions& o) { o.seed = 2; }},
      {"entries", [](ExtractOptions& o) { o.entries = 301; }},
      {"ref", [](ExtractOptions& o) { o.ref = "VK6ABC"; }},
      {"end date", [](ExtractOptions& o) { o.end_date = year{2024} / March / 1; }},
  };
  // Each change is made to a fresh copy of the base options, so a difference in the bytes comes
  // from that one option.
  for (const auto& [name, change] : changes) {
    ExtractOptions changed = base;
    change(changed);
    EXPECT_NE(MakeExtract(changed), bytes) << name;
  }
}

TEST(ExtractGenerator, EveryEntryLoadsAndTheReferenceIsOneOfThem) {
  struct Case {
    std::uint64_t entries;
    const char* ref;
  };
  for (const Case& c : {Case{1, "VK3XYZ"}, Case{7, "VK5ABC"}, Case{3000, "ZL2QQ"}}) {
    ExtractOptions options;
    options.entries = c.entries;
    options.ref = c.ref;
    const std::string bytes = MakeExtract(options);
    MemorySource source(bytes);
    const LoadedExtract loaded = LoadExtract(source);
    const EntryTable& table = loaded.rows;
    // The heading takes row 0, hence one row more than there are entries; the search for the
    // reference callsign below starts at row 1 for the same reason.
    ASSERT_EQ(table.RowCounter(), static_cast<int>(c.entries) + 1) << c.ref;
    EXPECT_EQ(loaded.RefCall, c.ref);
    EXPECT_TRUE(loaded.RefGrid) << c.ref;
    int found = 0;
    for (int row = 1; row < table.RowCounter(); ++row) found += table.Cell(0, row) == c.ref;
    EXPECT_EQ(found, 1) << c.ref;
  }
}

TEST(ExtractGenerator, NoEntriesIsPreambleAndHeadingOnly) {
  const std::string bytes = MakeExtract(ExtractOptions{});
  EXPECT_TRUE(EntryLines(bytes).empty());
  EXPECT_TRUE(bytes.ends_with("\tVK3XYZ Dist/Bearing\r\n")) << bytes;
}

TEST(ExtractGenerator, EntriesHaveTheExtractsShapeAndItsOddities) {
  ExtractOptions options;
  options.entries = 20000;
  options.end_date = year{2020} / March / 1;
  const std::string bytes = MakeExtract(options);
  // No line end but CRLF.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
            std::count(bytes.begin(), bytes.end(), '\r'));
  const std::vector<std::string> lines = EntryLines(bytes);
  ASSERT_EQ(lines.size(), options.entries);

  // Starting from the opposite extremes lets the first entry's day replace both values.
  sys_days first = sys_days::max(), last = sys_days::min();

  struct Oddity {
    const char* name;
    // Gets the raw line as well as its fields, because Fields() takes off the sponsor marker and
    // quotes that the first two oddities look for.
    std::function<bool(const std::string&, const std::vector<std::string>&)> seen;
    int count = 0;
  };
  std::vector<Oddity> oddities = {
      {"sponsor marker", [](auto& line, auto&) { return line.starts_with("sponsor\t"); }},
      {"quoted line", [](auto& line, auto&) { return line.starts_with("\""); }},
      {"Profile suburb", [](auto&, auto& f) { return f[2].find("Profile") != std::string::npos; }},
      {"no locator, @ N/A", [](auto&, auto& f) { return f[3].empty() && f[6] == "@ N/A"; }},
      {"no locator, no distance", [](auto&, auto& f) { return f[3].empty() && f[6].empty(); }},
      {"4-character locator", [](auto&, auto& f) { return f[3].size() == 4; }},
      {"lower-case locator", [](auto&, auto& f) { return f[3].size() == 6 && islower(f[3][0]); }},
      {"upper-case subsquare", [](auto&, auto& f) { return f[3].size() == 6 && isupper(f[3][5]); }},
      {"6-character locator, @ N/A",
       [](auto&, auto& f) { return f[3].size() == 6 && f[6] == "@ N/A"; }},
      {"8-bit letter in the name",
       [](auto&, auto& f) {
         // Testing the top bit works whether char is signed or not, unlike a comparison with 127.
         return std::any_of(f[1].begin(), f[1].end(), [](char c) { return c & 0x80; });
       }},
      {"no licence text", [](auto&, auto& f) { return f[4].empty(); }},
      {"other prefix than VK1-8",
       [](auto&, auto& f) {
         // "VK3ABC" is not counted, but "VK9..." or "ZL2..." is. Index 2 is read only after the
         // "VK" test, so it is at worst the string's terminating null.
         return !(f[0].starts_with("VK") && f[0][2] >= '1' && f[0][2] <= '8');
       }},
  };

  for (const std::string& line : lines) {
    const std::vector<std::string> f = Fields(line);
    // The oddity tests index fields up to 6 unchecked, so the count must be settled before they
    // run.
    ASSERT_EQ(f.size(), 7u) << line;
    ASSERT_TRUE(IsLocator(f[3])) << line;
    const std::optional<sys_days> day = ReadDay(f[5]);
    ASSERT_TRUE(day) << line;
    first = std::min(first, *day);
    last = std::max(last, *day);
    // A 4-character locator must come with a real distance: "@ N/A" or nothing reads as approx
    // false and would fail the check on "Approx:".
    const std::optional<Distance> distance = ReadDistance(f[6]);
    ASSERT_TRUE(distance) << line;
    // "Approx:" goes with a 4-character locator and only with one.
    ASSERT_EQ(distance->approx, f[3].size() == 4) << line;
    // Lets through 0 to 359 and also the -1 that stands for no bearing.
    ASSERT_LT(distance->bearing, 360) << line;
    for (Oddity& oddity : oddities) oddity.count += oddity.seen(line, f);
  }
  // Three years of days up to the end date, both ends reached.
  EXPECT_EQ(last, sys_days{year{2020} / March / 1});
  // The range includes both ends, so three years up to 1 March 2020 begin on 2 March 2017. That is
  // 1096 days for 20000 entries, about 18 a day, which is why both ends can be expected to turn
  // up.
  EXPECT_EQ(first, sys_days{year{2017} / March / 2});
  for (const Oddity& oddity : oddities) EXPECT_GT(oddity.count, 0) << oddity.name;
}

// Runs the built command through the shell. Each test has its own temporary folder, which takes
// the command's output and is removed afterwards; a test calls Run first and then reads the files
// it left.
class MakeExtractCommand : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    // Skipping in SetUp keeps the test body from running, so the Windows branch of Run only has to
    // compile.
    GTEST_SKIP() << "runs the command through a POSIX shell: its quoting, 2>/dev/null and "
                    "wait status";
#endif
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
  }

  // The command's exit status, its output in out().
  int Run(const std::string& arguments) {
#ifdef _WIN32
    static_cast<void>(arguments);
    return -1;
#else
    // Paths are put in single quotes against blanks, while the arguments go in as they are so that
    // a test can do its own quoting, as with 'VK3 AB'. The redirection empties the "stdout" file
    // on each run, so it holds the latest run's output only.
    const std::string command = std::string("'") + QUARNEL_MAKE_EXTRACT + "' " + arguments + " >'" +
                                Path("stdout") + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be extracted. A
    // command ended by a signal gives -1, which matches none of the expected codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  }
  std::string Path(const std::string& name) const {
    return (dir_ / name).string();
  }
  // Binary mode keeps the CRLF line ends as written for the byte comparison. A file that cannot be
  // opened reads as an empty string.
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  std::filesystem::path dir_ = NewTempFolder("quarnel-make-extract-");
};

TEST_F(MakeExtractCommand, WritesWhatTheLibraryMakes) {
  ExtractOptions options;
  options.entries = 500;
  options.seed = 9;
  options.ref = "VK2QQQ";
  options.end_date = year{2021} / June / 30;
  const std::string expected = MakeExtract(options);
  const std::string arguments = "--seed 9 --ref VK2QQQ --end-date 2021-06-30";
  // The same options are run twice, once with --out to a file and once with -n and no --out, and
  // both must give the library's exact bytes.
  ASSERT_EQ(Run("--entries 500 " + arguments + " --out '" + Path("file") + "'"), 0);
  EXPECT_EQ(Read("file"), expected);
  ASSERT_EQ(Run("-n 500 " + arguments), 0);
  EXPECT_EQ(Read("stdout"), expected);
}

// The cases cover a missing entry count, options without their value, malformed numbers, an
// unknown option, unsuitable callsigns, a day that does not exist and a year of two digits.
// Standard output must stay empty, so that a redirected file never holds part of an extract.
TEST_F(MakeExtractCommand, UsageErrorsExitWithTwoAndWriteNothing) {
  for (const char* arguments :
       {"", "--seed 3", "--entries", "--entries -1", "--entries 12x", "--entries 5 --bogus 1",
        "--entries 5 --ref VK3", "--entries 5 --ref 'VK3 AB'", "--entries 5 --end-date 2026-02-30",
        "--entries 5 --end-date 26-02-01", "--entries 5 --seed"}) {
    EXPECT_EQ(Run(arguments), 2) << arguments;
    EXPECT_EQ(Read("stdout"), "") << arguments;
  }
}

TEST_F(MakeExtractCommand, HelpExitsWithZero) {
  ASSERT_EQ(Run("--help"), 0);
  // Run discards standard error, so this also requires the help text to go to standard output.
  EXPECT_TRUE(Read("stdout").starts_with("Usage: quarnel_make_extract")) << Read("stdout");
}

}  // namespace
}  // namespace quarnel
