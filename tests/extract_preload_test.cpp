// The early load against the load at the start-up's step it stands in for.

#include "table/extract_preload.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "table/extract_loader.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// Tests write small or multi-megabyte extracts to a temporary folder, start an ExtractPreload on a
// path, then hand Take a separately opened InputFile. What Take yields is checked against a direct
// LoadExtract of the same file, or must be empty when the early path names something else. The
// last test skips the preload and drives LoadExtract with its cancel flag already set.
const std::string kHeading = "Callsign\tN\tS\tL\tX\tD\tVK3XYZ Dist\r\n";
const std::string kEntry = "VK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg\r\n";
const std::string kReference = "VK3XYZ\tHome\tTown VIC\tQF22mf\tx\tdate\t0 km @ 0 deg\r\n";

// Errors are compared by presence only, since two loads throw separate exception objects. The
// counts are asserted first because the loop reads b up to a's row count.
void ExpectSame(const LoadedExtract& a, const LoadedExtract& b) {
  EXPECT_EQ(a.RefCall, b.RefCall);
  EXPECT_EQ(a.RefGrid, b.RefGrid);
  EXPECT_EQ(static_cast<bool>(a.error), static_cast<bool>(b.error));
  ASSERT_EQ(a.rows.RowCounter(), b.rows.RowCounter());
  ASSERT_EQ(a.rows.StoredRows(), b.rows.StoredRows());
  for (int r = 0; r < a.rows.StoredRows(); ++r)
    for (int c = 0; c < EntryTable::kColumnCount; ++c)
      ASSERT_EQ(a.rows.Cell(c, r), b.rows.Cell(c, r)) << r << " " << c;
}

class ExtractPreloadTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = NewTempFolder("quarnel_preload_"); }
  void TearDown() override { fs::remove_all(folder_); }
  // The unnamed stream closes at the end of its statement, so the bytes are on file before the
  // path is returned. Binary mode keeps each \r\n as written; a repeated name replaces the earlier
  // content.
  std::string Write(const char* name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path folder_;
};

TEST_F(ExtractPreloadTest, TheSameFileGivesWhatTheLoadAtItsStepWouldHave) {
  std::string large = kHeading;
  // 40000 lines of about 54 bytes make some 2.16 MB, with the reference's entry three quarters of
  // the way in.
  for (int i = 0; i < 40000; ++i) large += i == 30000 ? kReference : kEntry;
  for (const std::string& bytes : std::vector<std::string>{
           kHeading + kEntry + kReference + kEntry,  // the heading's reference, found
           kHeading + kEntry,                        // the heading's reference, no entry of it
           kEntry + kReference,                      // no heading: nothing changes
           large,                                    // loaded in pieces
       }) {
    const std::string path = Write("spotdesk.txt", bytes);
    ExtractPreload preload(path);
    InputFile direct(path);
    const LoadedExtract expected = LoadExtract(direct);

    const std::optional<LoadedExtract> taken = preload.Take(InputFile(path));
    ASSERT_TRUE(taken);
    ExpectSame(*taken, expected);
    EXPECT_FALSE(preload.Take(InputFile(path)));  // once only
  }
}

TEST_F(ExtractPreloadTest, AnotherFileOrNoneIsLeftToTheCaller) {
  const std::string extract = Write("spotdesk.txt", kHeading + kEntry + kReference);
  const std::string same_bytes = Write("copy.txt", kHeading + kEntry + kReference);
  // A copy with equal bytes is still another file. The missing path and the folder must not make
  // the constructor throw, only leave Take empty.
  for (const std::string& early :
       {same_bytes, (folder_ / "missing.txt").string(), folder_.string()}) {
    ExtractPreload preload(early);
    EXPECT_FALSE(preload.Take(InputFile(extract))) << early;
  }
}

TEST_F(ExtractPreloadTest, TheLoadsErrorComesWithWhatIsTaken) {
#ifdef _WIN32
  GTEST_SKIP() << "it needs a file that opens but cannot be read: Linux's /proc/self/mem";
#else
  // Opening this works, reading it fails even for root.
  ExtractPreload preload("/proc/self/mem");
  const InputFile file("/proc/self/mem");
  const std::optional<LoadedExtract> taken = preload.Take(file);
  ASSERT_TRUE(taken);
  // The failed read travels inside the result: Take itself returns normally, and the error
  // surfaces only on RethrowError.
  EXPECT_THROW(taken->RethrowError(), IoError);
  EXPECT_EQ(taken->rows.RowCounter(), 0);
#endif
}

TEST_F(ExtractPreloadTest, OneNeverTakenStopsWhenDropped) {
  std::string large = kHeading;
  for (int i = 0; i < 200000; ++i) large += kEntry;
  const std::string path = Write("spotdesk.txt", large);
  // Each preload is destroyed at the end of its own iteration, right after it starts on nearly 11
  // MB.
  for (int i = 0; i < 3; ++i) ExtractPreload dropped(path);
  // The file is still there to load after the dropped loads.
  ExtractPreload preload(path);
  const std::optional<LoadedExtract> taken = preload.Take(InputFile(path));
  ASSERT_TRUE(taken);
  // The heading is counted as a row too: 200000 entries + 1.
  EXPECT_EQ(taken->rows.RowCounter(), 200001);
}

// What a dropped early load relies on: once told to stop, a load stops
// short, in one pass and in pieces alike.
TEST_F(ExtractPreloadTest, ACancelledLoadStopsShort) {
  std::string large = kHeading;
  for (int i = 0; i < 50000; ++i) large += kEntry;
  const std::string path = Write("spotdesk.txt", large);
  const std::atomic<bool> cancel{true};
  for (const int threads : {1, 2}) {
    LoadOptions options;
    options.threads = threads;
    options.cancel = &cancel;
    // A split at the midpoint gives the second thread a piece of its own.
    if (threads > 1) options.split_at = {large.size() / 2};
    InputFile file(path);
    // A full load would count 50001 rows. Where a cancelled one stops is not fixed, so any smaller
    // count passes.
    EXPECT_LT(LoadExtract(file, options).rows.RowCounter(), 50001) << threads;
  }
}

}  // namespace
}  // namespace quarnel
