// The tuned loader against a plain one written straight from the rules, on
// the sample extract, a generated one and lines made to hit every branch.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "extract_generator.h"
#include "extract_loader.h"

namespace quarnel {
namespace {

using Table = std::vector<std::vector<std::string>>;

std::string PlainTrim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

std::vector<std::string> PlainSplit(const std::string& s, char d) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == d)
      out.emplace_back();
    else
      out.back() += c;
  }
  if (s.empty()) out.clear();
  return out;
}

std::string Field(const std::vector<std::string>& fields, std::size_t n) {
  return n <= fields.size() ? fields[n - 1] : std::string();
}

std::string PlainClean(std::string line) {
  if (auto p = line.find("sponsor"); p != std::string::npos) line.erase(0, p + 7);
  const auto tab = line.find('\t');
  if (tab != std::string::npos && tab < 4) line.erase(0, tab + 1);
  for (char& c : line)
    if (c == '"') c = ' ';
  if (line.find("Approx:") != std::string::npos) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
      std::string piece = line.substr(i, 7);
      for (char& c : piece) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (piece == "APPROX:") {
        out += ' ';
        i += 7;
      } else {
        out += line[i++];
      }
    }
    line = out;
  }
  return line;
}

// Returns the rows stored, heading first.
Table PlainLoad(const std::string& bytes, std::string& ref_call, std::string& ref_grid) {
  std::string text = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::string current;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else if (c != '\r') {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);

  Table rows;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find("Callsign") == std::string::npos) ++i;
  if (i + 1 >= lines.size()) return rows;
  const auto heading = PlainSplit(lines[i].substr(lines[i].find('C')), '\t');
  const std::string h = Field(heading, 7);
  const auto blank = h.find(' ');
  ref_call = blank == std::string::npos ? "" : PlainTrim(h.substr(0, blank + 1));
  rows.push_back({Field(heading, 1), Field(heading, 2), Field(heading, 3), Field(heading, 4),
                  Field(heading, 6), "Distance", "Bearing (degrees)"});
  for (++i; i < lines.size(); ++i) {
    const std::string line = PlainClean(lines[i]);
    auto f = PlainSplit(line, '\t');
    for (auto& field : f) field = PlainTrim(field);
    const std::string f7 = Field(f, 7);
    const auto at = f7.find('@');
    std::string bearing = at == std::string::npos ? f7 : PlainTrim(f7.substr(at + 1));
    if (!bearing.empty()) {
      for (char& c : bearing)
        if (!std::isdigit(static_cast<unsigned char>(c))) c = ' ';
      bearing = PlainTrim(bearing) + "\xB0";
    }
    const std::string third = Field(f, 3);
    rows.push_back({Field(f, 1), Field(f, 2),
                    third.find("Profile") != std::string::npos ? "** Invalid **" : third,
                    Field(f, 4), Field(f, 6),
                    at == std::string::npos ? "" : PlainTrim(f7.substr(0, at)), bearing});
    if (PlainTrim(ref_call) == rows.back()[0]) ref_grid = rows.back()[3];
    if (line.size() < 30) break;
  }
  return rows;
}

void ExpectSameAsPlain(const std::string& bytes) {
  std::string ref_call, ref_grid;
  const Table expected = PlainLoad(bytes, ref_call, ref_grid);
  EntryTable table;
  RunState state;
  MemorySource source(bytes);
  LoadExtract(source, table, state);
  ASSERT_EQ(state.RowCounter, static_cast<int>(expected.size()));
  EXPECT_EQ(state.RefCall, ref_call);
  EXPECT_EQ(state.RefGrid, ref_grid);
  for (int r = 0; r < state.RowCounter; ++r)
    for (int c = 0; c < EntryTable::kColumnCount; ++c)
      ASSERT_EQ(table.Cell(c, r), expected[r][c]) << "row " << r << " column " << c;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(LoaderAgainstPlainRules, SampleExtract) {
  ExpectSameAsPlain(ReadFile(QUARNEL_SAMPLE_EXTRACT));
}

TEST(LoaderAgainstPlainRules, LinesForEveryBranch) {
  std::string bytes = "Callsign\tN\tS\tL\tX\tD\tVK3ABC Dist\r\n";
  for (const char* line : {
           "VK3ABC\tName with sss and s:\tTown sponsored\tQF22le\tx\t1-Jan-2020 10:00\t1 km @ 5 "
           "deg",
           "x\tVK3AAA\tA\tB\tQF22\tx\t1-Jan-2020 10:00\t1 km @ 5 deg plus a long tail of text",
           "abcd\tVK3AAA\tA\tB\tQF22\tx\t1-Jan-2020 10:00\t1 km @ 5 deg plus a long tail of text",
           "\tVK3BBB\tNo tab rule needed here\tB\tQF22\tx\tdate\t@ N/A and more and more",
           "VK3CCC\t\"Quoted\"\tTown\tQF22\tx\tdate\tApprox: 5 km @ 7 deg aPPrOx: again",
           "Spons sponsor\t\tVK3DDD\tA\tB\tQF22\tx\tdate\t1 km @ 5 deg and more text here",
           "VK3EEE\tMany\ttabs\there\tQF22\tx\tdate\t1 km @ 5 deg\textra\tfields\tat\tthe\tend",
           "VK3FFF\tSixteen bytes...\tA\tB\tC\tD\tE\tF\tG\tH\tI\tJ\tK\tL\tM\tN\tO\tP\tQ",
           "VK3GGG\tno seventh field but a long enough line",
           "VK3ABC\tThe reference\tHome\tQF22mf\tx\tdate\t0 km @ 0 deg and padding",
           "VK3HHH\tProfile\tA Profile here\tQF22\tx\tdate\t1 km @ 5 deg and padding",
           "short line",
       }) {
    bytes += line;
    bytes += "\r\n";
  }
  ExpectSameAsPlain(bytes);
}

TEST(LoaderAgainstPlainRules, GeneratedExtract) {
  tools::ExtractOptions options;
  options.entries = 30000;
  options.seed = 3;
  const std::string bytes = tools::MakeExtract(options);
  // Large enough for the table to size itself from a sample and prefault.
  ASSERT_GT(bytes.size(), std::size_t{2} << 20);
  ExpectSameAsPlain(bytes);
}

}  // namespace
}  // namespace quarnel
