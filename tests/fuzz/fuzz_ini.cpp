// The settings file: any bytes as its content, then one key written and
// read back. Reading must never throw, the integer rule must match a plain
// reading of it, a written value must read back, and the write must leave
// every other key's value and every other line as it was.
//
// Input: a key length byte, two value length bytes, four bytes of a number,
// the key bytes, the value bytes, and the rest as the file's content.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/platform_error.h"
#include "settings/ini_file.h"
#include "settings/ini_value.h"

namespace {

constexpr std::string_view kSection = "GENERAL";
constexpr std::string_view kMissing = "\x01missing";

// --- The private folder --------------------------------------------------

std::string& Folder() {
  static std::string folder;
  return folder;
}

void RemoveFolder() {
  const std::string& folder = Folder();
  if (folder.empty()) return;
  // Only what the file and its temporaries left there.
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
  }
  ::rmdir(folder.c_str());
}

// One folder per process, made at the first input. Memory-backed storage
// keeps the syncs of every save cheap.
const std::string& IniPath() {
  static const std::string path = [] {
    std::string base = "/tmp";
    if (const char* chosen = std::getenv("QUARNEL_FUZZ_TMPDIR"); chosen && *chosen)
      base = chosen;
    else if (::access("/dev/shm", W_OK | X_OK) == 0)
      base = "/dev/shm";
    else if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
      base = tmp;
    std::string pattern = base + "/quarnel-fuzz-ini.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    Folder() = pattern;
    std::atexit(RemoveFolder);
    return pattern + "/quarnel.ini";
  }();
  return path;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_CHECK(fd >= 0);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    FUZZ_CHECK(n > 0);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    FUZZ_CHECK(n >= 0);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// --- Plain readings of the rules ------------------------------------------

bool Blankish(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string_view PlainTrim(std::string_view s) {
  while (!s.empty() && Blankish(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blankish(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Blanks, a sign, then decimal digits or a hex prefix and hex digits, and
// nothing else; the signed value must fit 32 bits.
std::optional<std::int32_t> PlainInteger(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  bool hex = false;
  if (t.starts_with("0x") || t.starts_with("0X")) {
    hex = true;
    t.remove_prefix(2);
  } else if (t.starts_with("$") || t.starts_with("x") || t.starts_with("X")) {
    hex = true;
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : t) {
    const int digit = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    // Anything past 2^32 is out of range whatever follows; capping keeps the
    // sum from overflowing.
    magnitude = std::min<std::int64_t>(magnitude * (hex ? 16 : 10) + digit, std::int64_t{1} << 33);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// --- Reading through the file, which must never throw -----------------------

// Every read goes through ReadString, ReadInteger and ReadBool alike. The
// default kMissing is no number, so a missing key and a key with that very
// text give the same integer, and the plain rule applies to the text either way.
std::string Read(const quarnel::IniFile& ini, std::string_view section, std::string_view key) {
  std::string value;
  std::int32_t integer = 0;
  bool flag = false;
  bool flag_default_true = false;
  try {
    value = ini.ReadString(section, key, kMissing);
    integer = ini.ReadInteger(section, key, -7);
    flag = ini.ReadBool(section, key, false);
    flag_default_true = ini.ReadBool(section, key, true);
  } catch (...) {
    FUZZ_CHECK(!"reading threw");
  }
  FUZZ_CHECK(value.size() <= quarnel::IniFile::kMaxValueLength);
  const std::optional<std::int32_t> plain = PlainInteger(value);
  FUZZ_CHECK(quarnel::ParseIniInteger(value) == plain);
  FUZZ_CHECK(integer == plain.value_or(-7));
  FUZZ_CHECK(flag == (plain.value_or(0) != 0));
  FUZZ_CHECK(flag_default_true == (plain.value_or(1) != 0));
  return value;
}

// Up to three section and key names as they appear in the content; reading
// them through the file is what counts, so this parse need not be exact.
std::vector<std::pair<std::string, std::string>> KeysIn(std::string_view content) {
  std::vector<std::pair<std::string, std::string>> keys;
  std::string section;
  std::size_t begin = 0;
  while (begin < content.size() && keys.size() < 3) {
    std::size_t end = content.find('\n', begin);
    if (end == std::string_view::npos) end = content.size();
    const std::string_view line = PlainTrim(content.substr(begin, end - begin));
    begin = end + 1;
    if (line.starts_with('[')) {
      section = PlainTrim(line.substr(1, line.find(']') - 1));
    } else if (!line.starts_with(';') && line.find('=') != std::string_view::npos) {
      keys.emplace_back(section, PlainTrim(line.substr(0, line.find('='))));
    }
  }
  return keys;
}

// The write changes at most one line in place and adds a few: what is left
// out between the common start and the common end holds at most one line end.
void CheckOnlyOneLineChanged(std::string_view before, std::string_view after) {
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
    ++prefix;
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
  FUZZ_CHECK(std::count(removed.begin(), removed.end(), '\n') <= 1);
}

void Write(quarnel::IniFile& ini, std::string_view key, std::string_view value) {
  try {
    ini.WriteString(kSection, key, value);
  } catch (const quarnel::PlatformError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    FUZZ_CHECK(!"WriteString failed in a private folder");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  const std::size_t key_size = std::min<std::size_t>(data[0] % 16, size - 7);
  const std::size_t value_size =
      std::min<std::size_t>((data[1] * 256 + data[2]) % 4096, size - 7 - key_size);
  std::int32_t number = 0;
  std::memcpy(&number, data + 3, sizeof number);
  const auto* text = reinterpret_cast<const char*>(data + 7);
  const std::string_view raw_key(text, key_size);
  const std::string_view raw_value(text + key_size, value_size);
  const std::string_view content(text + key_size + value_size, size - 7 - key_size - value_size);

  FUZZ_CHECK(quarnel::ParseIniInteger(raw_value) == PlainInteger(raw_value));
  FUZZ_CHECK(quarnel::ParseIniInteger(content) == PlainInteger(content));

  // A key of letters and digits; a one-line value that is its own trimmed
  // form and not wrapped in quotes, so it reads back exactly.
  std::string key;
  for (char c : raw_key)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) key += c;
  if (key.empty()) key = "Key";
  std::string value(PlainTrim(raw_value.substr(0, raw_value.find_first_of("\r\n"))));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value += '.';

  const std::string& path = IniPath();
  WriteFileBytes(path, content);
  quarnel::IniFile ini(path);

  std::vector<std::pair<std::string, std::string>> others;
  for (const auto& [section, name] : KeysIn(content)) {
    others.emplace_back(section, name);
    others.emplace_back(std::string(kSection), name);
  }
  std::vector<std::string> before;
  for (const auto& [section, name] : others) before.push_back(Read(ini, section, name));
  Read(ini, kSection, key);

  Write(ini, key, value);
  const std::string read_back = value.substr(0, quarnel::IniFile::kMaxValueLength);
  const std::string written = ReadFileBytes(path);
  CheckOnlyOneLineChanged(content, written);
  FUZZ_CHECK(Read(ini, kSection, key) == read_back);
  std::string lower_key = key;
  for (char& c : lower_key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  FUZZ_CHECK(Read(ini, "general", lower_key) == read_back);
  for (std::size_t i = 0; i < others.size(); ++i) {
    const auto& [section, name] = others[i];
    if (SameIgnoringCase(section, kSection) && SameIgnoringCase(name, key)) continue;
    FUZZ_CHECK(Read(ini, section, name) == before[i]);
  }

  // Numbers and flags round-trip under keys of their own, and leave the
  // value written above alone.
  const std::string number_key = key + "9";
  try {
    ini.WriteInteger(kSection, number_key, number);
    ini.WriteBool(kSection, key + "b", (number & 1) != 0);
    FUZZ_CHECK(ini.ReadInteger(kSection, number_key, number ^ 1) == number);
    FUZZ_CHECK(ini.ReadBool(kSection, key + "b", (number & 1) == 0) == ((number & 1) != 0));
  } catch (const quarnel::PlatformError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    FUZZ_CHECK(!"a write failed in a private folder");
  }
  FUZZ_CHECK(Read(ini, kSection, key) == read_back);
  return 0;
}
