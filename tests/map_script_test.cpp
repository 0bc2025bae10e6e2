/*
 * Tests the map script export from its parts up to the file on disk: locators to degrees,
 * two-decimal numbers, string escaping, whole scripts and the replacing of the target file. Script
 * tests load an extract, move it into a table and a reference station, and collect the writer's
 * bytes in a string; fixture tests compare those bytes with committed files. The file tests share
 * a fixture that gives each a fresh folder, whose entries they count so that a temporary left
 * beside the target shows up.
 */
#include "export/map_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/extract_location.h"
#include "export/fixed_format.h"
#include "export/locator.h"
#include "platform/platform_error.h"
#include "table/extract_file.h"
#include "table/extract_loader.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "file_size_limit.h"
#endif

namespace quarnel {
namespace {

TEST(GridToLatLon, SouthWestCornerOfTheSquareInDegrees) {
  struct Case {
    const char* locator;
    double latitude, longitude;
  };
  // QF22LE by hand: longitude is 16 * 20 - 180 for Q, plus 2 * 2 for the first digit and 11 * 5 /
  // 60 for L, about 144.92; latitude is 5 * 10 - 90 for F, plus 2 for the second digit and 4 * 2.5
  // / 60 for E, about -37.83. Letter case makes no difference, the seventh and eighth characters
  // add nothing, a lone fifth character refines the longitude only, and the three-character and
  // empty locators give 0, 0.
  for (const Case& c : {
           Case{"QF22LE", -38 + 4 * 2.5 / 60, 144 + 11 * 5 / 60.0},
           Case{"qf22le", -38 + 4 * 2.5 / 60, 144 + 11 * 5 / 60.0},
           Case{"QF22LE12", -38 + 4 * 2.5 / 60, 144 + 11 * 5 / 60.0},
           Case{"QF22", -38, 144},
           Case{"PF95", -35, 138},
           Case{"AA00AA", -90, -180},
           Case{"JJ00AA", 0, 0},
           Case{"RR99XX", 89 + 23 * 2.5 / 60, 178 + 23 * 5 / 60.0},
           Case{"QF22L", -38, 144 + 11 * 5 / 60.0},
           Case{"QF2", 0, 0},
           Case{"", 0, 0},
           // Characters outside the alphabet count by their codes ('!' is 33):
           // (33 - 65) * 10 + (33 - 48) - 90, (33 - 65) * 20 + (33 - 48) * 2 - 180.
           Case{"!!!!", -425, -850},
       }) {
    const LatLon p = GridToLatLon(c.locator);
    // EXPECT_DOUBLE_EQ allows four units in the last place: enough for sums taken in another
    // order, far too little to hide a wrong step.
    EXPECT_DOUBLE_EQ(p.latitude, c.latitude) << c.locator;
    EXPECT_DOUBLE_EQ(p.longitude, c.longitude) << c.locator;
  }
  // These decimals are written out in full, so a slip in the expressions of the table above would
  // show here.
  EXPECT_NEAR(GridToLatLon("QF22LE").latitude, -37.8333333, 1e-6);
  EXPECT_NEAR(GridToLatLon("RR99XX").latitude, 89.9583333, 1e-6);
}

TEST(AppendFixed2, RoundsHalvesAwayFromZeroToTwoDecimals) {
  struct Case {
    double value;
    const char* expected;
  };
  // 1.0049999 lies 0.0000001 below the half and must still round down. That bounds any tolerance
  // used to lift 1.005, which is stored slightly below its written value, to 1.01.
  for (const Case& c : {
           Case{-37.875, "-37.88"},  // halves away from zero, both signs
           Case{37.875, "37.88"},
           Case{-37.125, "-37.13"},
           Case{0.125, "0.13"},
           Case{-0.004, "0.00"},  // no "-0.00"
           Case{-0.005, "-0.01"},
           Case{0, "0.00"},
           Case{-0.0, "0.00"},
           Case{2.675, "2.68"},  // binary 2.67499999... but written 2.675
           Case{1.005, "1.01"},
           Case{1.015, "1.02"},
           Case{-1.005, "-1.01"},
           Case{1.0049999, "1.00"},
           Case{144.91666666666666, "144.92"},
           Case{-37.833333333333336, "-37.83"},
           Case{99.995, "100.00"},
           Case{-180, "-180.00"},
           Case{1234567.125, "1234567.13"},
           Case{123456789012.345, "123456789012.35"},  // the exact way, far from the fast one
           Case{0.07, "0.07"},
       }) {
    std::string out;
    AppendFixed2(out, c.value);
    EXPECT_EQ(out, c.expected) << c.value;
  }
}

TEST(AppendJsString, EscapesWhatCouldEndOrBendTheLiteral) {
  std::string out;
  // Ten bytes go in. The quote and the backslash each gain a backslash, the control bytes 01, 1F
  // and tab become \x with two uppercase hex digits, and 7F and B0 pass through unchanged.
  AppendJsString(out, std::string_view("a\"b\\c\x01\x1f\t\x7f\xb0", 10));
  EXPECT_EQ(out, std::string("\"a\\\"b\\\\c\\x01\\x1F\\x09\x7f\xb0\""));
}

// Runs the whole path in memory: the text is loaded, its rows are moved into an empty table and
// the reference is updated, then the pieces the writer hands out are joined. ref_call is the
// reference callsign in place before the load.
std::string Script(std::string_view extract, std::string ref_call = "") {
  EntryTable table;
  ReferenceStation reference{std::move(ref_call), ""};
  MemorySource source(extract);
  LoadExtract(source).MoveInto(table, reference);
  std::string out;
  WriteMapScript(table, reference, [&](std::string_view bytes) { out.append(bytes); });
  return out;
}

// Element 0 is the reference station, named by the heading's last column and placed by the locator
// of its own row. The four rows then give three elements: both VK3ABC rows are kept, lower case
// comes out in upper case, and VK2NOGRID, having no locator, is left out of the count as well.
TEST(WriteMapScript, GoldenScript) {
  const std::string script = Script(
      "Callsign\tName\tSuburb\tLocator\tLicence\tDate\tVK3ABC Dist/Bearing\r\n"
      "vk3abc\tJo Bloggs\tGlen Waverley VIC\tqf22le\tx\tdate\t0 km @ 0 deg\r\n"
      "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22LE\tx\tdate\t0 km @ 0 deg\r\n"
      "VK2NOGRID\tNo Locator\tSomewhere NSW\t\tx\tdate\t@ N/A\r\n"
      "VK2DEF\tAl Smith\tPenrith NSW\tPF95\tx\tdate\tApprox: 700 km @ 40 deg\r\n");
  EXPECT_EQ(script,
            "r=new Array(4);\r\n"
            "\r\n"
            "r[0]=new Array(\"VK3ABC\",\"QF22LE\",-37.83,144.92);\r\n"
            "r[1]=new Array(\"VK3ABC\",\"QF22LE\",-37.83,144.92);\r\n"
            "r[2]=new Array(\"VK3ABC\",\"QF22LE\",-37.83,144.92);\r\n"
            "r[3]=new Array(\"VK2DEF\",\"PF95\",-35.00,138.00);\r\n");
}

// With nothing loaded, element 0 is still written for the empty reference, so the script holds an
// array of one.
TEST(WriteMapScript, NoHeadingAndNoReference) {
  EXPECT_EQ(Script("no heading\r\n"),
            "r=new Array(1);\r\n\r\nr[0]=new Array(\"\",\"\",0.00,0.00);\r\n");
}

// The reference callsign is the heading's last column up to the blank. Its backslash must be
// doubled as well as its quote escaped: with the quote alone escaped, the callsign's own backslash
// would pair with the added one and the quote would end the string.
TEST(WriteMapScript, AHostileReferenceStaysInsideItsString) {
  const std::string script = Script(
      "Callsign\tName\tSuburb\tLocator\tLicence\tDate\tX\\\");alert(1);// Dist\r\n"
      "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22LE\tx\tdate\t0 km @ 0 deg\r\n");
  EXPECT_NE(script.find("r[0]=new Array(\"X\\\\\\\");alert(1);//\",\"\",0.00,0.00);\r\n"),
            std::string::npos)
      << script;
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the \r\n line ends as they are on Windows. A file that cannot be opened
  // reads as empty text, so the caller's comparison fails.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The map page's tests read these scripts instead of making their own, so
// that a change here shows there too. QUARNEL_WRITE_MAP_FIXTURES=1 rewrites
// them from their extracts instead of comparing.
// Loaded and written as "Create Js" does, with no reference beforehand, the
// extract gives exactly the committed script; with QUARNEL_WRITE_MAP_FIXTURES
// set, the script is written first.
void ExpectCommittedScript(const std::filesystem::path& extract,
                           const std::filesystem::path& script) {
  EntryTable table;
  ReferenceStation reference;
  InputFile file(extract.string());
  LoadedExtract loaded = LoadExtract(file);
  // Comes before the move, so that a load error ends the test before its rows can be compared or
  // written out as a new fixture.
  loaded.RethrowError();
  std::move(loaded).MoveInto(table, reference);
  // The comparison below runs after a rewrite too, and so checks that the exported file holds the
  // same bytes as the writer gives in memory.
  if (std::getenv("QUARNEL_WRITE_MAP_FIXTURES") != nullptr)
    ExportMapScript(script.string(), table, reference);
  std::string out;
  WriteMapScript(table, reference, [&](std::string_view bytes) { out.append(bytes); });
  EXPECT_EQ(out, ReadFile(script)) << script.string();
}

TEST(WriteMapScript, TheMapPageFixturesAreWhatItWritesOfTheirExtracts) {
  const std::filesystem::path folder = QUARNEL_MAP_FIXTURES;
  // Without this flag a folder holding no .txt files would pass with nothing compared.
  bool any = false;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (item.path().extension() != ".txt") continue;
    any = true;
    // replace_extension changes the path it is called on, and item.path() is const, hence the
    // copy.
    ExpectCommittedScript(item.path(), std::filesystem::path(item.path()).replace_extension(".js"));
  }
  EXPECT_TRUE(any) << "no extracts in " << folder.string();
}

// The Windows program's "Create Js" is checked against this file under Wine.
TEST(WriteMapScript, TheSamplesScriptIsWhatItWritesOfTheSample) {
  ExpectCommittedScript(QUARNEL_SAMPLE_EXTRACT, QUARNEL_SAMPLE_SCRIPT);
}

// The target lies in a folder of the test's own, under the exporter's file name, so a count of one
// entry after a test means nothing was left beside it. TearDown runs after a failed assertion too
// and removes whatever is there.
class ExportFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = NewTempFolder("quarnel-export-");
    target_ = (folder_ / kMapScriptFileName).string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::string target_;
};

// The two exports differ only in the reference callsign, so the content shows which of them the
// file holds.
TEST_F(ExportFile, ExportingAgainReplacesTheFileAndLeavesNoTemporary) {
  EntryTable table;
  ReferenceStation state;
  state.RefCall = "VK1AA";
  ExportMapScript(target_, table, state);
  state.RefCall = "VK2BB";
  ExportMapScript(target_, table, state);
  EXPECT_EQ(ReadFile(target_),
            "r=new Array(1);\r\n\r\nr[0]=new Array(\"VK2BB\",\"\",0.00,0.00);\r\n");
  // The {} becomes the end iterator, so this counts the folder's entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(ExportFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit for a process to make a write fail; "
                  "AReplaceTheSystemRefusesKeepsTheOldFileAndLeavesNoTemporary covers it";
#else
  // The unnamed stream closes at the end of this statement, so the old content is on disk before
  // the limit starts.
  std::ofstream(target_) << "old good content";
  EntryTable table;
  ReferenceStation state;
  {
    // Kept to this block, so that the checks after it run without the limit.
    const FileSizeLimit limit(8);  // the script is longer
    EXPECT_THROW(ExportMapScript(target_, table, state), IoError);
  }
  EXPECT_EQ(ReadFile(target_), "old good content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
#endif
}

#ifdef _WIN32
// Windows refuses to replace a file that another program holds open without
// letting it be deleted: the write is whole, the replace fails.
TEST_F(ExportFile, AReplaceTheSystemRefusesKeepsTheOldFileAndLeavesNoTemporary) {
  std::ofstream(target_) << "old good content";
  const HANDLE held = CreateFileW((folder_ / kMapScriptFileName).wstring().c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EntryTable table;
  ReferenceStation state;
  try {
    ExportMapScript(target_, table, state);
    // Not FAIL, which would return from the test with the handle still open.
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "File access denied");
  }
  // Closed on both outcomes and before TearDown, which could not delete the file while it is held
  // this way.
  CloseHandle(held);
  EXPECT_EQ(ReadFile(target_), "old good content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}
#endif

TEST_F(ExportFile, AFailedRenameKeepsTheTargetAndLeavesNoTemporary) {
  // The target's name is taken by a folder: the rename fails after the
  // temporary has been written, and the temporary must go.
  std::filesystem::create_directory(target_);
  EntryTable table;
  ReferenceStation state;
  try {
    ExportMapScript(target_, table, state);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "File access denied");
  }
  EXPECT_TRUE(std::filesystem::is_directory(target_));
  // The one entry is the folder that took the target's name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(ExportFile, AMissingFolderIsReportedAsFileNotFound) {
  EntryTable table;
  ReferenceStation state;
  try {
    // The parent folder does not exist, and the export must report that rather than create it.
    ExportMapScript((folder_ / "missing" / kMapScriptFileName).string(), table, state);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
}

}  // namespace
}  // namespace quarnel
