// The tuned loader against the plain one in tests/reference, on the sample
// extract, a generated one and lines made to hit every branch; in one pass
// and in pieces, with piece boundaries forced at every byte; and from a real
// file, so each platform layer's reads at an offset are the ones under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "extract_generator.h"
#include "platform/platform_error.h"
#include "reference/plain_loader.h"
#include "table/extract_file.h"
#include "table/extract_loader.h"
#include "table/range_source.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

constexpr const char* kRefCallBefore = "VK0ZZZ";

// What the window holds after a load, the reference callsign from the
// settings before it; the load's error is thrown after.
struct Loaded {
  EntryTable table;
  ReferenceStation ref;
};

void LoadInto(ByteSource& source, Loaded& loaded, const LoadOptions& options) {
  loaded.ref.RefCall = kRefCallBefore;
  LoadedExtract result = LoadExtract(source, options);
  const std::exception_ptr error = result.error;
  std::move(result).MoveInto(loaded.table, loaded.ref);
  if (error) std::rethrow_exception(error);
}

// The first rows of expected, all stored and shown, as the table holds them.
void ExpectRows(const Loaded& loaded, const reference::PlainLoad& expected, int rows) {
  ASSERT_EQ(loaded.table.RowCounter(), rows);
  ASSERT_EQ(loaded.table.StoredRows(), rows);
  ASSERT_LE(static_cast<std::size_t>(rows), expected.rows.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < EntryTable::kColumnCount; ++c)
      ASSERT_EQ(loaded.table.Cell(c, r), expected.rows[r][c]) << "row " << r << " column " << c;
}

void ExpectSameAsPlain(const std::string& bytes, const LoadOptions& options = {}) {
  const reference::PlainLoad expected = reference::PlainLoadOf(bytes, kRefCallBefore);
  ASSERT_EQ(expected.rows.size(), static_cast<std::size_t>(expected.row_counter));
  Loaded loaded;
  MemorySource source(bytes);
  LoadInto(source, loaded, options);
  ExpectRows(loaded, expected, expected.row_counter);
  EXPECT_EQ(loaded.ref.RefCall, expected.ref_call);
  EXPECT_EQ(loaded.ref.RefGrid, expected.ref_grid);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

const std::string kHeading = "Callsign\tN\tS\tL\tX\tD\tVK3ABC Dist\r\n";
const std::string kEntry = "VK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg\r\n";

std::string LinesForEveryBranch() {
  std::string bytes = kHeading;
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
           "VK3III\tApprox: at a field start\tT\tQF22\tx\tdate\tApprox: 812 km @ 45 deg",
           "Approx:\tVK3JJJ opens with it, cleaned short",
           "VK3KKK\tMid Approx: field\tT\tQF22\tx\tdate\t1 km @ 5 deg and a tail",
           "VK3LLL\tTwo\tT\tQF22\tx\tdate\tApprox: 1 km @ 5 deg, approx: 2",
           "VK3MMM\tOnly the other case\tT\tQF22\tx\tdate\tAPPROX: 12 km @ 7 deg",
           "VK3NNN\tA pair split xx:\tspx sp s\tQF22\tx\tdate\t1 km @ 5x: deg s",
           "VK3OOO\tBearing 999 without at\tT\tQF22\tx\tdate\t12 km 45 deg",
           "VK3ABC\tThe reference again\tHome\tQF22zz\tx\tdate\t0 km @ 0 deg and padding",
           "short line",
       }) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

// Line ends, Ctrl-Z and the end of the list wherever a piece may begin; the
// first two are read a byte at a time too, so reads end at a piece's end.
struct BoundaryCase {
  std::string bytes;
  bool byte_at_a_time;
};
std::vector<BoundaryCase> ExtractsForPieceBoundaries() {
  return {
      {kHeading + kEntry + "VK3BBB\tJo\tTown\rVIC\tQF22le\tx\tdate\t1 km @ 5 deg\r\r\n" + kEntry +
           "\r" + kEntry + "\n" + kEntry,
       true},
      {kHeading + kEntry + kEntry + "VK3CCC\tJo\tT\tQF22le\tx\tdate\t1 km @ 5\x1A" + kEntry, true},
      {"Preamble\r\n" + kHeading + kEntry + "VK3AB\tJo\tT\tQF22\tx\td\t1 @ 2\r\n" + kEntry + kEntry,
       false},
      {kHeading + kEntry + "\x1A" + kEntry, false},
      {kHeading + kEntry + kEntry + kEntry.substr(0, kEntry.size() - 2), false},
      {kHeading + kEntry + "\r\n" + kEntry, false},
      {"Callsign heading without more text", false},
      {kHeading + "VK3ABC", false},
  };
}

TEST(LoaderAgainstPlainRules, SampleExtract) {
  ExpectSameAsPlain(ReadFile(QUARNEL_SAMPLE_EXTRACT));
}

TEST(LoaderAgainstPlainRules, LinesForEveryBranch) {
  ExpectSameAsPlain(LinesForEveryBranch());
}

TEST(LoaderAgainstPlainRules, GeneratedExtractInOnePassAndInPieces) {
  tools::ExtractOptions generated;
  generated.entries = 30000;
  generated.seed = 3;
  const std::string bytes = tools::MakeExtract(generated);
  // Large enough for the one pass to size the table from a sample and
  // prefault, and for the load by pieces to be taken by itself.
  ASSERT_GT(bytes.size(), std::size_t{2} << 20);
  LoadOptions one_pass;
  one_pass.threads = 1;
  LoadOptions pieces;
  pieces.threads = 2;
  LoadOptions many_small_pieces;
  many_small_pieces.threads = 3;
  for (std::uint64_t at = 1000; at < bytes.size(); at += 99991)
    many_small_pieces.split_at.push_back(at);
  for (const LoadOptions& options : {one_pass, pieces, many_small_pieces}) {
    SCOPED_TRACE(options.threads);
    ExpectSameAsPlain(bytes, options);
  }
}

TEST(LoaderAgainstPlainRules, APieceMayBeginAtAnyByte) {
  for (const BoundaryCase& c : ExtractsForPieceBoundaries()) {
    for (std::size_t block : {LineReader::kDefaultBlockSize, std::size_t{1}}) {
      if (block == 1 && !c.byte_at_a_time) continue;
      for (std::uint64_t at = 0; at <= c.bytes.size() + 1; ++at) {
        LoadOptions options;
        options.threads = 1;  // the pieces in turn: only where they begin differs
        options.block_size = block;
        options.split_at = {at};
        SCOPED_TRACE(testing::Message()
                     << "split at " << at << ", block " << block << ", " << c.bytes.substr(0, 40));
        ExpectSameAsPlain(c.bytes, options);
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(LoaderAgainstPlainRules, TwoPiecesMayBeginAtAnyByteAndNearEachOther) {
  const std::string bytes = ExtractsForPieceBoundaries()[2].bytes;
  for (std::uint64_t first = 0; first <= bytes.size(); ++first) {
    // In the same line, in the next, and further on.
    for (std::uint64_t apart : {0, 1, 30, 61}) {
      LoadOptions options;
      options.threads = 1;
      options.split_at = {first + apart, first};
      SCOPED_TRACE(testing::Message() << "split at " << first << " and " << first + apart);
      ExpectSameAsPlain(bytes, options);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(LoaderAgainstPlainRules, EveryBranchInPiecesOnTwoThreads) {
  const std::string bytes = LinesForEveryBranch();
  for (std::uint64_t at = 0; at <= bytes.size(); at += 13) {
    LoadOptions options;
    options.threads = 2;
    options.split_at = {at, at + 300, at + 600};
    SCOPED_TRACE(testing::Message() << "split at " << at);
    ExpectSameAsPlain(bytes, options);
    if (HasFatalFailure()) return;
  }
}

// Memory whose every read that reaches a given byte fails, as a bad block
// of a disk would.
class FailingSource : public MemorySource {
 public:
  FailingSource(std::string_view bytes, std::uint64_t failing)
      : MemorySource(bytes), failing_(failing) {}
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const override {
    const std::size_t n = MemorySource::ReadAt(offset, buffer, size);
    if (offset <= failing_ && failing_ < offset + n) throw IoError(5);
    return n;
  }

 private:
  std::uint64_t failing_;
};

TEST(LoaderAgainstPlainRules, AReadErrorKeepsTheRowsBeforeIt) {
  std::string bytes = kHeading;
  for (int i = 0; i < 300; ++i) bytes += kEntry;
  const reference::PlainLoad expected = reference::PlainLoadOf(bytes, kRefCallBefore);
  // Read a byte at a time, the rows before the failing byte's line are
  // stored, however the text is split.
  const std::uint64_t failing = bytes.size() - 5 * kEntry.size() - 3;
  const int rows_before = 1 + static_cast<int>((failing - kHeading.size()) / kEntry.size());
  LoadOptions one_pass;
  one_pass.threads = 1;
  one_pass.block_size = 1;
  LoadOptions pieces = one_pass;
  pieces.threads = 2;
  pieces.split_at = {bytes.size() / 3, bytes.size() / 2};
  for (const LoadOptions& options : {one_pass, pieces}) {
    Loaded loaded;
    FailingSource source(bytes, failing);
    EXPECT_THROW(LoadInto(source, loaded, options), IoError);
    ExpectRows(loaded, expected, rows_before);
    EXPECT_EQ(loaded.ref.RefGrid, expected.ref_grid);
  }
}

// A file cut shorter after the load measured it, named as a file is: a read
// that reaches the cut comes back short, those after it empty, while the
// size still says the whole.
class CutSource : public MemorySource {
 public:
  CutSource(std::string_view bytes, std::uint64_t cut) : MemorySource(bytes), cut_(cut) {}
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const override {
    if (offset >= cut_) return 0;
    return MemorySource::ReadAt(
        offset, buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, cut_ - offset)));
  }
  std::string Name() const override {
    return "/data/Gr\xC3\xB6\xC3\x9F"
           "e/spotdesk.txt";
  }

 private:
  std::uint64_t cut_;
};

TEST(LoaderAgainstPlainRules, ASourceThatEndsEarlyIsAnErrorNotAShorterList) {
  std::string entries = kHeading;
  for (int i = 0; i < 300; ++i) entries += kEntry;
  const std::uint64_t line_start = kHeading.size() + 150 * kEntry.size();
  // The list ends just before the cut: nothing is read after it.
  std::string ctrl_z = entries;
  ctrl_z.insert(line_start, "\x1A");
  const std::string short_end = "VK3SHORT\tline\r\n";
  std::string short_line = entries;
  short_line.insert(line_start, short_end);
  struct Case {
    const char* name;
    const std::string& bytes;
    std::uint64_t cut;
    bool ends_early;  // an error; else the list has ended before the cut
  };
  const std::vector<Case> cases = {
      {"in the heading", entries, 10, true},
      {"just after the heading", entries, kHeading.size(), true},
      {"inside a line", entries, kHeading.size() + 50 * kEntry.size() + 20, true},
      {"at a line start", entries, line_start, true},
      {"inside the last line", entries, entries.size() - 3, true},
      {"just after a Ctrl-Z", ctrl_z, line_start + 1, false},
      {"just after a short line", short_line, line_start + short_end.size(), false},
  };
  LoadOptions one_pass;
  one_pass.threads = 1;
  LoadOptions one_pass_small_reads = one_pass;
  one_pass_small_reads.block_size = 100;
  LoadOptions pieces;
  pieces.threads = 2;
  pieces.split_at = {entries.size() / 3, entries.size() / 2};
  // Many pieces, one of them beginning at the cut at a line start.
  LoadOptions many_pieces;
  many_pieces.threads = 4;
  many_pieces.block_size = 256;
  many_pieces.split_at = {line_start};
  for (std::uint64_t at = 700; at < entries.size(); at += 1000) many_pieces.split_at.push_back(at);
  for (const Case& c : cases) {
    const reference::PlainLoad expected = reference::PlainLoadOf(c.bytes, kRefCallBefore);
    // The rows whose lines are whole before the cut, the heading's first.
    int rows = expected.row_counter;
    if (c.ends_early) {
      const std::string_view before = std::string_view(c.bytes).substr(0, c.cut);
      rows = c.cut <= kHeading.size()
                 ? 0
                 : 1 + static_cast<int>(
                           std::count(before.begin() + kHeading.size(), before.end(), '\n'));
    }
    const std::string message =
        "'/data/Gr\xC3\xB6\xC3\x9F"
        "e/spotdesk.txt' could not be read whole: it ended at byte " +
        std::to_string(c.cut) + " of " + std::to_string(c.bytes.size());
    for (const LoadOptions& options : {one_pass, one_pass_small_reads, pieces, many_pieces}) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << options.threads << " threads, block "
                                      << options.block_size);
      Loaded loaded;
      CutSource source(c.bytes, c.cut);
      std::string error;
      try {
        LoadInto(source, loaded, options);
      } catch (const IncompleteReadError& e) {
        error = e.what();
      }
      EXPECT_EQ(error, c.ends_early ? message : "");
      ExpectRows(loaded, expected, rows);
      EXPECT_EQ(loaded.ref.RefGrid, rows > 1 ? expected.ref_grid : "");
    }
  }
  // A source with no name, memory's, is the extract.
  EXPECT_STREQ(IncompleteReadError("", 5, 10).what(),
               "The extract could not be read whole: it ended at byte 5 of 10");
}

// Loaded from a file by as many threads as pieces, each piece's reads racing
// the others' on the one open file; again and again, as a race between them
// shows only now and then. The list ends at the text's end, at a Ctrl-Z or at
// a short line, none of them an error.
TEST(LoaderAgainstPlainRules, AFileInAnyNumberOfPiecesTimeAfterTime) {
  tools::ExtractOptions generated;
  generated.entries = 12000;
  generated.seed = 11;
  const std::string whole = tools::MakeExtract(generated);
  const auto with_at_line_start = [&](double where, const std::string& inserted) {
    std::string bytes = whole;
    bytes.insert(bytes.find('\n', static_cast<std::size_t>(bytes.size() * where)) + 1, inserted);
    return bytes;
  };
  const int whole_rows = reference::PlainLoadOf(whole, kRefCallBefore).row_counter;
  struct Case {
    const char* name;
    std::string bytes;
    bool ends_early;
  };
  const std::vector<Case> cases = {
      {"whole", whole, false},
      {"Ctrl-Z", with_at_line_start(0.7, "\x1A"), true},
      {"short line", with_at_line_start(0.8, "VK3SHORT\tline\r\n"), true},
  };
  struct Folder {
    std::filesystem::path path = NewTempFolder("quarnel_pieces_");
    ~Folder() { std::filesystem::remove_all(path); }
  } folder;
  const std::string path = (folder.path / "spotdesk.txt").string();
  for (const Case& c : cases) {
    const reference::PlainLoad expected = reference::PlainLoadOf(c.bytes, kRefCallBefore);
    ASSERT_FALSE(expected.ref_grid.empty()) << c.name;  // the reference's row is among those loaded
    ASSERT_EQ(expected.row_counter < whole_rows, c.ends_early) << c.name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    for (const int pieces : {1, 2, 3, 7, 16, 32}) {
      LoadOptions options;
      options.threads = pieces;
      for (int k = 1; k < pieces; ++k) options.split_at.push_back(c.bytes.size() * k / pieces);
      for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << pieces << " pieces, round " << round);
        Loaded loaded;
        InputFile file(path);
        LoadInto(file, loaded, options);
        ExpectRows(loaded, expected, expected.row_counter);
        EXPECT_EQ(loaded.ref.RefCall, expected.ref_call);
        EXPECT_EQ(loaded.ref.RefGrid, expected.ref_grid);
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace quarnel
