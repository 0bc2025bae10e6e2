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

const std::string kHeading = "Callsign\tN\tS\tL\tX\tD\tVK3XYZ Dist\r\n";
const std::string kEntry = "VK3ABC\tJo Bloggs\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg\r\n";
const std::string kReference = "VK3XYZ\tHome\tTown VIC\tQF22mf\tx\tdate\t0 km @ 0 deg\r\n";

// What the start-up has in place before the load.
RunState Before() {
  RunState state;
  state.RefCall = "VK1SET";
  state.RefGrid = "QQ00";
  state.RecentDays = 165;
  return state;
}

void ExpectSame(const EntryTable& a, const RunState& as, const EntryTable& b, const RunState& bs) {
  EXPECT_EQ(as.RowCounter, bs.RowCounter);
  EXPECT_EQ(as.RefCall, bs.RefCall);
  EXPECT_EQ(as.RefGrid, bs.RefGrid);
  EXPECT_EQ(as.RecentDays, bs.RecentDays);
  ASSERT_EQ(a.RowCount(), b.RowCount());
  ASSERT_EQ(a.StoredRows(), b.StoredRows());
  for (int r = 0; r < a.StoredRows(); ++r)
    for (int c = 0; c < EntryTable::kColumnCount; ++c)
      ASSERT_EQ(a.Cell(c, r), b.Cell(c, r)) << r << " " << c;
}

class ExtractPreloadTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = NewTempFolder("quarnel_preload_"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const char* name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path folder_;
};

TEST_F(ExtractPreloadTest, TheSameFileGivesWhatTheLoadAtItsStepWouldHave) {
  std::string large = kHeading;
  for (int i = 0; i < 40000; ++i) large += i == 30000 ? kReference : kEntry;
  for (const std::string& bytes : std::vector<std::string>{
           kHeading + kEntry + kReference + kEntry,  // the heading's reference, found
           kHeading + kEntry,                        // the heading's reference, no entry of it
           kEntry + kReference,                      // no heading: nothing changes
           large,                                    // loaded in pieces
       }) {
    const std::string path = Write("spotdesk.txt", bytes);
    ExtractPreload preload(path);
    EntryTable expected;
    RunState expected_state = Before();
    InputFile direct(path);
    LoadExtract(direct, expected, expected_state);

    EntryTable table;
    RunState state = Before();
    ASSERT_TRUE(preload.TakeInto(InputFile(path), table, state));
    ExpectSame(table, state, expected, expected_state);
    EXPECT_FALSE(preload.TakeInto(InputFile(path), table, state));  // once only
  }
}

TEST_F(ExtractPreloadTest, AnotherFileOrNoneIsLeftToTheCaller) {
  const std::string extract = Write("spotdesk.txt", kHeading + kEntry + kReference);
  const std::string same_bytes = Write("copy.txt", kHeading + kEntry + kReference);
  for (const std::string& early :
       {same_bytes, (folder_ / "missing.txt").string(), folder_.string()}) {
    ExtractPreload preload(early);
    EntryTable table;
    RunState state = Before();
    EXPECT_FALSE(preload.TakeInto(InputFile(extract), table, state)) << early;
    EXPECT_EQ(table.StoredRows(), 0);
    EXPECT_EQ(state.RowCounter, 0);
    EXPECT_EQ(state.RefCall, "VK1SET");
  }
}

TEST_F(ExtractPreloadTest, TheLoadsErrorIsRethrownWhenItIsTaken) {
#ifdef _WIN32
  GTEST_SKIP() << "it needs a file that opens but cannot be read: Linux's /proc/self/mem";
#else
  // Opening this works, reading it fails even for root.
  ExtractPreload preload("/proc/self/mem");
  const InputFile file("/proc/self/mem");
  EntryTable table;
  RunState state = Before();
  EXPECT_THROW(preload.TakeInto(file, table, state), IoError);
  EXPECT_EQ(state.RowCounter, 0);
  EXPECT_EQ(state.RefCall, "VK1SET");
#endif
}

TEST_F(ExtractPreloadTest, OneNeverTakenStopsWhenDropped) {
  std::string large = kHeading;
  for (int i = 0; i < 200000; ++i) large += kEntry;
  const std::string path = Write("spotdesk.txt", large);
  for (int i = 0; i < 3; ++i) ExtractPreload dropped(path);
  // The file is still there to load after the dropped loads.
  ExtractPreload preload(path);
  EntryTable table;
  RunState state;
  ASSERT_TRUE(preload.TakeInto(InputFile(path), table, state));
  EXPECT_EQ(state.RowCounter, 200001);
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
    if (threads > 1) options.split_at = {large.size() / 2};
    InputFile file(path);
    EntryTable table;
    RunState state;
    LoadExtract(file, table, state, options);
    EXPECT_LT(state.RowCounter, 50001) << threads;
  }
}

}  // namespace
}  // namespace quarnel
