// Where an extract's text stops.

#include "table/extract_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class ExtractFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = NewTempFolder("quarnel_extract_file_");
    path_ = (folder_ / "spotdesk.txt").string();
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Write(const std::string& bytes) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(ExtractFile, EndsInsideLineWhenTheLastByteEndsNoLineAndNoCtrlZCameBefore) {
  const std::string far(kTailLookBytes, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    bool inside;
  };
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
    ASSERT_EQ(fs::file_size(path_), c.bytes.size());
    EXPECT_EQ(EndsInsideLine(InputFile(path_)), c.inside);
  }
}

}  // namespace
}  // namespace quarnel
