// Where an extract's text stops, and the time a reload gives to show.

#include "table/extract_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "table/extract_reload.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Gives each test a folder of its own, removed afterwards, and the path of an extract in it that
// exists only once Write has run.
class ExtractFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = NewTempFolder("quarnel_extract_file_");
    path_ = (folder_ / "spotdesk.txt").string();
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Write(const std::string& bytes) const {
    // Binary mode keeps CR LF, Ctrl-Z and NUL as given on every platform, and truncation drops the
    // previous case's bytes. The temporary stream closes at the end of the statement, so the file
    // is complete before it is read.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(ExtractFile, EndsInsideLineWhenTheLastByteEndsNoLineAndNoCtrlZCameBefore) {
  // As long as the look itself: a Ctrl-Z followed by one byte less is still its first byte,
  // followed by all of it falls just outside.
  const std::string far(kTailLookBytes, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    bool inside;
  };
  // Only LF ends a line, so a lone CR is still inside one, and an empty file is inside none. The
  // NUL case needs a std::string literal: a plain one would stop at the LF and lose the last byte.
  const Case cases[] = {
      {"empty", "", false},
      {"CR LF", "Callsign\r\nVK3ABC\r\n", false},
      {"LF", "Callsign\nVK3ABC\n", false},
      {"a blank last line", "Callsign\r\n\r\n", false},
      {"no terminator", "Callsign\r\nVK3ABC", true},
      {"one byte", "C", true},
      {"the CR of a CR LF", "Callsign\r\nVK3ABC\r", true},
      {"a line longer than the look", "Callsign\r\n" + far + far, true},
      {"a whole line longer than the look", "Callsign\r\n" + far + far + "\r\n", false},
      {"Ctrl-Z last", "Callsign\r\nVK3ABC\x1a", false},
      {"Ctrl-Z alone", "\x1a", false},
      {"Ctrl-Z, then bytes", "Callsign\r\n\x1aVK3ABC", false},
      {"Ctrl-Z first of the look", "Callsign\r\n\x1a" + far.substr(1), false},
      {"Ctrl-Z just before the look", "Callsign\r\n\x1a" + far, true},
      {"NUL last", "Callsign\r\n\0"s, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.bytes);
    // Makes sure the disk holds the very bytes of the case before its answer is judged.
    ASSERT_EQ(fs::file_size(path_), c.bytes.size());
    EXPECT_EQ(EndsInsideLine(InputFile(path_)), c.inside);
  }
}

// The date the window shows after a reload is the file's own, counted from
// 1970 on every layer: 2027-01-05 04:10:14.5 UTC.
TEST_F(ExtractFile, AReloadGivesTheFilesOwnModifiedTime) {
  Write(
      "Callsign\tN\tS\tL\tX\tD\tVK3XYZ Dist\r\n"
      "VK3ABC\tJo\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg\r\n");
  using namespace std::chrono;
  constexpr std::time_t kSeconds = 1'799'122'214;
  const sys_time<nanoseconds> written{seconds(kSeconds) + milliseconds(500)};
  // Set after the write, which would otherwise stamp the file with the present time.
  fs::last_write_time(path_, file_clock::from_sys(written));

  const ReloadedExtract reloaded = ReloadExtract(path_);
  ASSERT_TRUE(reloaded.Usable());
  const FileTime by_path = FileModifiedTime(path_);
  // Ties the time read by path to the literal count first, so the comparisons after it hold the
  // reload to the same 1970 epoch.
  EXPECT_EQ(by_path.seconds, kSeconds);
  EXPECT_EQ(reloaded.modified.seconds, by_path.seconds);
  EXPECT_EQ(reloaded.modified.nanoseconds, by_path.nanoseconds);
#ifndef _WIN32
  // The C library's time setting there keeps whole seconds.
  EXPECT_EQ(reloaded.modified.nanoseconds, 500'000'000);
#endif
}

}  // namespace
}  // namespace quarnel
