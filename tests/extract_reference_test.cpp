// The tuned loader against the plain one in tests/reference, on the sample
// extract, a generated one and lines made to hit every branch.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "extract_generator.h"
#include "reference/plain_loader.h"
#include "table/extract_loader.h"

namespace quarnel {
namespace {

void ExpectSameAsPlain(const std::string& bytes) {
  const reference::PlainLoad expected = reference::PlainLoadOf(bytes, "");
  EntryTable table;
  RunState state;
  MemorySource source(bytes);
  LoadExtract(source, table, state);
  ASSERT_EQ(state.RowCounter, expected.row_counter);
  ASSERT_EQ(expected.rows.size(), static_cast<std::size_t>(expected.row_counter));
  EXPECT_EQ(state.RefCall, expected.ref_call);
  EXPECT_EQ(state.RefGrid, expected.ref_grid);
  for (int r = 0; r < state.RowCounter; ++r)
    for (int c = 0; c < EntryTable::kColumnCount; ++c)
      ASSERT_EQ(table.Cell(c, r), expected.rows[r][c]) << "row " << r << " column " << c;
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
