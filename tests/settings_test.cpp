/*
 * Checks how settings are parsed, read and written in an ini file, and where that file is looked
 * for. Number parsing is tested on plain strings. The file tests each get a temporary folder, put
 * exact bytes in it, work through IniFile or the stored-settings functions, and mostly compare
 * whole files, so that a stray change to another line shows. The path tests change environment
 * variables of the whole process and rely on EnvOverride objects to put them back at the end of
 * their scope, so they must not share the process with code running at the same time.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "settings/ini_file.h"
#include "settings/ini_value.h"
#include "settings/settings_path.h"
#include "settings/stored_settings.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

using namespace std::string_literals;

// Binary mode keeps CR LF pairs as they are on Windows. A file that cannot be opened reads as an
// empty string, not as an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the whole file. ASSERT_TRUE needs a function returning void, and on failure leaves only
// this helper: the calling test goes on with the failure recorded.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

// Lists the names directly in the folder, without going into subfolders. As a set it does not
// depend on the order the system lists them in, and comparing it shows leftover temporary files.
std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(IniValue, ParsesTheNumberForms) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // A sign may stand before any of the hex prefixes, and blanks are allowed in front but not
  // behind. Hex does not wrap round: "-$80000000" is the smallest integer, but "$80000000" and
  // "$FFFFFFFF" are out of range and give nothing. Leading zeros do not count towards overflow.
  const std::vector<Case> cases = {
      {"0", 0},
      {"0x20", 32},
      {"$1F", 31},
      {"$abcDEF", 0xABCDEF},
      {"x1f", 31},
      {"X10", 16},
      {"0X10", 16},
      {" 42", 42},
      {"-7", -7},
      {"+7", 7},
      {"-0x10", -16},
      {"+$10", 16},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-$80000000", INT32_MIN},
      {"0x7FFFFFFF", 2147483647},
      {"00000000000000000000000000042", 42},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"$FFFFFFFF", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"0x99999999999999999999999999999999", std::nullopt},
      {"12px", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"-$", std::nullopt},
      {"1 2", std::nullopt},
      {"42 ", std::nullopt},
      {"- 5", std::nullopt},
      {"$G", std::nullopt},
      {"1f", std::nullopt},
      {"0x-1", std::nullopt},
  };
  for (const Case& c : cases) {
    // The quotes around the text make the blank and empty cases visible in a failure message.
    EXPECT_EQ(ParseIniInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

// Gives every test a fresh folder and removes it with all it holds, so no test sees another's
// files.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = NewTempFolder("quarnel_settings_").string(); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  // Writes the file, sets one key, and returns the whole file afterwards.
  std::string AfterWrite(const std::string& before, const char* section, const char* key,
                         const char* value) {
    const std::string path = PathOf("quarnel.ini");
    // Starts from the given text each time, so several calls in one test do not build on each
    // other.
    WriteBytes(path, before);
    // The IniFile is a temporary and is gone before the file is read back, so what is compared is
    // what reached the disk.
    IniFile(path).WriteString(section, key, value);
    return ReadBytes(path);
  }

  std::string folder_;
};

TEST_F(Settings, ReadsValuesByTheFileRules) {
  const std::string path = PathOf("quarnel.ini");
  // The literal ends in the s suffix, which keeps its full length. As a plain C string it would
  // stop at the NUL in the Binary line and lose everything after it.
  WriteBytes(path,
             "top=before any section\n"
             "[Main]\r\n"
             "  Volume = 7 \r\n"
             "; Comment=skip\n"
             "Empty=\n"
             "Double=\"quoted value\"\n"
             "Single=' spaced '\n"
             "Mixed='abc\"\n"
             "Lone=\"\n"
             "Binary=a\0b\n"
             "Volume=8\n"
             "[ other ] trailing\n"
             "Key=x=y\n"
             "[MAIN]\n"
             "Later=unseen\n"s);
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  };
  // Quotes are taken off only as a matching pair: 'abc" and a lone " stay as they are. Blanks
  // around a name or value go, but those inside quotes stay. A line is split at its first equals
  // sign, so Key=x=y gives "x=y".
  const std::vector<Case> cases = {
      {"main", "VOLUME", "7"},  // first key wins, names ignore case
      {"Main", "top", "dflt"},
      {"Main", "; Comment", "dflt"},
      {"Main", "Empty", ""},
      {"Main", "Double", "quoted value"},
      {"Main", "Single", " spaced "},
      {"Main", "Mixed", "'abc\""},
      {"Main", "Lone", "\""},
      {"Main", "Binary", "a\0b"s},
      {"OTHER", "key", "x=y"},
      {"Main", "Later", "dflt"},  // only the first section of a name counts
      {"Absent", "Volume", "dflt"},
  };
  const IniFile ini(path);
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(Settings, ReadsIntegersAndBooleans) {
  const std::string path = PathOf("quarnel.ini");
  WriteBytes(path, "[N]\nhex=0x20\nbad=12px\noff=0\non=5\nword=abc\n");
  const IniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("N", "hex", -1), 32);
  // A value that is not a number counts like an absent key: the caller's default comes back.
  EXPECT_EQ(ini.ReadInteger("N", "bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger("N", "absent", -1), -1);
  EXPECT_FALSE(ini.ReadBool("N", "off", true));
  // A boolean is read as a number, and 5 is true as well as 1.
  EXPECT_TRUE(ini.ReadBool("N", "on", false));
  // Read with both defaults, which shows that a word gives the default back and not a fixed
  // answer.
  EXPECT_TRUE(ini.ReadBool("N", "word", true));
  EXPECT_FALSE(ini.ReadBool("N", "word", false));
  EXPECT_TRUE(ini.ReadBool("N", "absent", true));
}

TEST_F(Settings, CutsValuesAndDefaultsTo2047Bytes) {
  const std::string path = PathOf("quarnel.ini");
  WriteBytes(path, "[S]\nlong=" + std::string(5000, 'v') + "\n");
  const IniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "long", ""), std::string(2047, 'v'));
  // The limit holds for the default too: 3000 bytes go in and 2047 come back.
  EXPECT_EQ(ini.ReadString("S", "absent", std::string(3000, 'd')), std::string(2047, 'd'));
}

TEST_F(Settings, GivesDefaultsForUnusableFiles) {
  // A missing file, a folder in place of a file and a path below a missing folder all give the
  // default and do not throw.
  EXPECT_EQ(IniFile(PathOf("absent.ini")).ReadString("S", "k", "dflt"), "dflt");
  EXPECT_EQ(IniFile(folder_).ReadString("S", "k", "dflt"), "dflt");
  EXPECT_EQ(IniFile(PathOf("absent/below.ini")).ReadInteger("S", "k", 3), 3);

  // Random bytes, with no line feed at all: one huge line.
  std::mt19937 random(12345);
  // 4 << 20 is 4,194,304 bytes. The generator's seed is fixed, so each run reads the same bytes.
  std::string garbage(4 << 20, '\0');
  for (char& c : garbage) {
    c = static_cast<char>(random());
    if (c == '\n') c = '\0';
  }
  const std::string path = PathOf("garbage.ini");
  WriteBytes(path, garbage);
  EXPECT_EQ(IniFile(path).ReadString("S", "k", "dflt"), "dflt");

  // A key after the damage is still found.
  WriteBytes(path, garbage + "\n[S]\nk=found\n");
  EXPECT_EQ(IniFile(path).ReadString("S", "k", "dflt"), "found");
}

TEST_F(Settings, WriteChangesOnlyTheKeyLine) {
  // Ends without a line feed on purpose. The last line, "last=x", is six characters long, which is
  // the 6 cut off for the second comparison.
  const std::string before =
      "; settings\n"
      "[Window]\n"
      "Left = 10\n"
      "volume=3\n"
      "  garbage line without equals\n"
      "\n"
      "[Other]\n"
      "volume=9\n"
      "last=x";
  // Section and key are found whatever their case, but the line is written with the caller's
  // spelling: volume=3 becomes Volume=42. The volume under [Other] must not change, nor the blanks
  // in "Left = 10".
  EXPECT_EQ(AfterWrite(before, "window", "Volume", "42"),
            "; settings\n"
            "[Window]\n"
            "Left = 10\n"
            "Volume=42\n"
            "  garbage line without equals\n"
            "\n"
            "[Other]\n"
            "volume=9\n"
            "last=x");
  // The unterminated last line stays unterminated.
  EXPECT_EQ(AfterWrite(before, "Other", "LAST", "y"),
            before.substr(0, before.size() - 6) + "LAST=y");
}

TEST_F(Settings, WriteKeepsCrLfLineEnds) {
  const std::string before = "[A]\r\nk=1\r\n; note\r\n\r\n[B]\r\nz=0\r\n";
  EXPECT_EQ(AfterWrite(before, "A", "k", "2"), "[A]\r\nk=2\r\n; note\r\n\r\n[B]\r\nz=0\r\n");
  // The new key goes below the section's last line that is not blank, here a comment, and takes
  // the CR LF ending of the file.
  EXPECT_EQ(AfterWrite(before, "A", "new", "v"),
            "[A]\r\nk=1\r\n; note\r\nnew=v\r\n\r\n[B]\r\nz=0\r\n");
  EXPECT_EQ(AfterWrite(before, "C", "k", "v"), before + "[C]\r\nk=v\r\n");
}

TEST_F(Settings, WriteAddsKeyAtTheEndOfItsSection) {
  // The blank lines between the sections stay below the new key. The heading keeps its own
  // spelling, [A], though the section was asked for as "a".
  EXPECT_EQ(AfterWrite("[A]\nx=1\n\n\n[B]\ny=2\n", "a", "New", "v"),
            "[A]\nx=1\nNew=v\n\n\n[B]\ny=2\n");
  // With no keys to follow, the new one goes right under the heading.
  EXPECT_EQ(AfterWrite("[A]\n\n[B]\n", "A", "k", "v"), "[A]\nk=v\n\n[B]\n");
  // The last line has no line end. It has to get one first, or the new key would run on as
  // "x=1k=v".
  EXPECT_EQ(AfterWrite("[B]\ny=2\n[A]\nx=1", "A", "k", "v"), "[B]\ny=2\n[A]\nx=1\nk=v\n");
}

TEST_F(Settings, WriteAppendsNewSection) {
  // Here too the unfinished line is ended before the new heading is added.
  EXPECT_EQ(AfterWrite("[A]\nx=1", "New", "k", "v"), "[A]\nx=1\n[New]\nk=v\n");
  EXPECT_EQ(AfterWrite("", "New", "k", "v"), "[New]\nk=v\n");

  // A new file in folders that do not exist yet.
  const std::string path = PathOf("made/deeper/quarnel.ini");
  // The value is cut at its line feed. Written whole, its second part would become a line of its
  // own in the file.
  IniFile(path).WriteString("S", "k", "v\nsecond line");
  EXPECT_EQ(ReadBytes(path), "[S]\nk=v\n");
#ifndef _WIN32  // Windows folders take their parent's access list, not a mode
  // Folders made on the way are open to their owner alone.
  EXPECT_EQ(std::filesystem::status(PathOf("made/deeper")).permissions(),
            std::filesystem::perms::owner_all);
#endif
}

TEST_F(Settings, WrittenValuesReadBack) {
  const std::string path = PathOf("quarnel.ini");
  WriteBytes(path, "[S]\n");
  using std::filesystem::perms;
  // Read and write for the owner and read for the group. The file has to have this same mode after
  // four writes, however the new content gets there.
  const perms kept = perms::owner_read | perms::owner_write | perms::group_read;
  std::filesystem::permissions(path, kept);
  IniFile ini(path);
  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is applied
  // only after the number is read.
  ini.WriteInteger("S", "neg", -2147483647 - 1);
  ini.WriteInteger("S", "pos", 12);
  ini.WriteBool("S", "yes", true);
  ini.WriteBool("S", "no", false);
  EXPECT_EQ(ReadBytes(path), "[S]\nneg=-2147483648\npos=12\nyes=1\nno=0\n");
  EXPECT_EQ(ini.ReadInteger("S", "neg", 0), INT32_MIN);
  EXPECT_TRUE(ini.ReadBool("S", "yes", false));
  EXPECT_FALSE(ini.ReadBool("S", "no", true));

#ifndef _WIN32  // Windows files have a read-only flag, not a mode
  EXPECT_EQ(std::filesystem::status(path).permissions(), kept);
#endif
  // Nothing else may be left in the folder after the writes, such as a temporary file.
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"quarnel.ini"});
}

TEST_F(Settings, StoredSettingsKeepTheirKeysDefaultsAndOrder) {
  const std::string path = PathOf("quarnel.ini");
  IniFile ini(path);
  // Reading does not need the file: the defaults come back and no error is thrown.
  const StoredSettings defaults = ReadStoredSettings(ini);  // no file yet
  EXPECT_TRUE(defaults.autosearch && defaults.assume_vk);
  EXPECT_EQ(defaults.top, 100);
  EXPECT_EQ(defaults.left, 100);
  EXPECT_EQ(defaults.source_call, "");

  WriteBytes(path, "; mine\r\n[general]\r\nSourceCall=VK1OLD\r\nBoxtop=0x20\r\n");
  EXPECT_EQ(ReadStoredSettings(ini).top, 32);
  WriteStoredSettings(ini, {false, true, -5, 7, ""});  // an empty call keeps the stored one
  // Boxtop is changed where it stands, while the three missing keys are added below in the order
  // they are written. The heading keeps its lower case and the comment line stays.
  EXPECT_EQ(ReadBytes(path),
            "; mine\r\n[general]\r\nSourceCall=VK1OLD\r\nBoxtop=-5\r\nAutosearch=0\r\n"
            "AssumeVK=1\r\nBoxleft=7\r\n");
  // Each value differs from what the file now holds, so a key that was not written would show when
  // read back.
  WriteStoredSettings(ini, {true, false, 1, 2, "VK3XYZ"});
  const StoredSettings back = ReadStoredSettings(ini);
  EXPECT_TRUE(back.autosearch);
  EXPECT_FALSE(back.assume_vk);
  EXPECT_EQ(back.top, 1);
  EXPECT_EQ(back.left, 2);
  EXPECT_EQ(back.source_call, "VK3XYZ");
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"quarnel.ini"});
}

TEST_F(Settings, WriteThroughSymlinkUpdatesItsTarget) {
#ifdef _WIN32
  GTEST_SKIP() << "making a symbolic link on Windows takes a privilege (or developer mode) "
                  "that an ordinary account and Wine lack";
#endif
  const std::string real = PathOf("real.ini");
  const std::string link = PathOf("link.ini");
  WriteBytes(real, "[S]\nk=1\n");
  // The link's target is relative, so it is looked up from the folder the link is in and not from
  // the working directory.
  std::filesystem::create_symlink("real.ini", link);
  IniFile(link).WriteString("S", "k", "2");
  // is_symlink does not follow the link, so a write that put a new file in the link's place would
  // fail here.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "[S]\nk=2\n");
}

TEST_F(Settings, WriteFailureLeavesEverythingAsItWas) {
  // A plain file used as a folder: no file can be made below it, whatever rights the account has.
  const std::string blocker = PathOf("plain_file");
  WriteBytes(blocker, "not a folder\n");
  const std::string folder_target = PathOf("folder.ini");
  // The second target is itself a folder, so it cannot be written as a file. The file inside shows
  // whether its content was touched.
  ASSERT_TRUE(std::filesystem::create_directory(folder_target));
  WriteBytes(folder_target + "/inside", "kept\n");
  // Taken once the setup is complete, so a later difference comes from the failed writes.
  const std::set<std::string> entries = FolderEntries(folder_);

  for (const std::string& target : {blocker + "/quarnel.ini", folder_target}) {
    try {
      IniFile(target).WriteString("S", "k", "v");
      // Reached only if the write did not throw; without it a silent failure would pass.
      ADD_FAILURE() << "no error for " << target;
    } catch (const PlatformError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + target);
    }
  }
  EXPECT_EQ(ReadBytes(blocker), "not a folder\n");
  EXPECT_EQ(ReadBytes(folder_target + "/inside"), "kept\n");
  EXPECT_EQ(FolderEntries(folder_), entries);
  EXPECT_EQ(FolderEntries(folder_target), std::set<std::string>{"inside"});
}

// Sets (or, for nullptr, unsets) a variable of the process.
void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value != nullptr ? value : "");  // "" unsets there
#else
  if (value != nullptr) {
    // The 1 lets setenv replace a value that is already there.
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

// Sets or unsets a variable for one test and puts the old value back.
class EnvOverride {
 public:
  // The old value is copied into a string before the change, because the pointer getenv gives may
  // not stay valid once the variable is set.
  EnvOverride(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    SetEnv(name, value);
  }
  // An empty old_ means the variable was not set, so it is unset again and not left as an empty
  // text.
  ~EnvOverride() { SetEnv(name_, old_ ? old_->c_str() : nullptr); }

 private:
  // Only the pointer is kept, so the name has to outlive the object; the string literals passed
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

#ifdef QUARNEL_PLATFORM_WINDOWS
// Windows keeps per-user settings in the roaming application-data folder,
// which %APPDATA% names too; the XDG variables mean nothing there.
TEST(SettingsPath, IsInTheRoamingApplicationDataFolder) {
  const char* appdata = std::getenv("APPDATA");
  ASSERT_NE(appdata, nullptr);
  // Built as a string of its own while APPDATA is still set, since the variable is removed further
  // down and the answer must stay the same.
  const std::string expected = std::string(appdata) + "\\quarnel.ini";
  const EnvOverride xdg("XDG_CONFIG_HOME", "C:\\xdg-test");
  EXPECT_EQ(SettingsFilePath(), expected);
  // The shell's answer stands without the variable.
  const EnvOverride no_appdata("APPDATA", nullptr);
  EXPECT_EQ(SettingsFilePath(), expected);
  // What the help says, in Windows' own words.
  EXPECT_EQ(SettingsFileSpelled(), "%APPDATA%\\quarnel.ini");
}
#else
TEST(SettingsPath, PrefersXdgConfigHomeOverHome) {
  EXPECT_EQ(SettingsFileSpelled(), "$XDG_CONFIG_HOME/quarnel.ini, else ~/.config/quarnel.ini");
  const EnvOverride home("HOME", "/home/quarnel");
  {
    // The inner braces end this override before the loop sets the variable again.
    const EnvOverride xdg("XDG_CONFIG_HOME", "/etc/xdg-test");
    EXPECT_EQ(SettingsFilePath(), "/etc/xdg-test/quarnel.ini");
  }
  // The cast gives all three items the type const char*; a bare nullptr among string literals
  // would not let the list's type be worked out. Unset, empty and relative values all have to fall
  // back to $HOME/.config.
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    const EnvOverride xdg("XDG_CONFIG_HOME", unusable);
    EXPECT_EQ(SettingsFilePath(), "/home/quarnel/.config/quarnel.ini");
  }
  // Without $HOME the password database still gives an absolute folder.
  const EnvOverride xdg("XDG_CONFIG_HOME", nullptr);
  // HOME is now overridden twice. Objects are destroyed in reverse order, so this one puts back
  // /home/quarnel and the first then restores the real value.
  const EnvOverride no_home("HOME", nullptr);
  const std::string path = SettingsFilePath();
  // The home folder depends on the account running the test, so only the leading slash and the
  // ending can be checked.
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(path.ends_with("/.config/quarnel.ini")) << path;
}
#endif

}  // namespace
}  // namespace quarnel
