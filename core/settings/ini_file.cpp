#include "ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "ini_value.h"
#include "platform_error.h"
#include "text.h"

namespace quarnel {
namespace {

// Owns one file descriptor so every early return closes it.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }

  // For the written file a failing close can mean lost data, so it is checked.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_;
};

// Removes the temporary file unless the rename made it the real one.
class TempFileGuard {
 public:
  explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  ~TempFileGuard() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  void Keep() { path_.clear(); }

 private:
  std::string path_;
};

struct FileContent {
  bool exists = false;
  mode_t mode = 0;
  std::string bytes;
};

// 0 on success (an absent file counts as success with exists == false),
// else an errno value. Only regular files are read: a FIFO or device could
// block or never end, and O_NONBLOCK keeps the open itself from waiting.
int LoadFile(const std::string& path, FileContent& out) {
  out = FileContent{};
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid()) return errno == ENOENT ? 0 : errno;

  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  out.exists = true;
  out.mode = info.st_mode & 07777;
  if (info.st_size > 0) out.bytes.reserve(static_cast<std::size_t>(info.st_size));

  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    out.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return 0;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  }
  return true;
}

enum class LineKind { kBlank, kSection, kComment, kKey, kOther };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed, quotes still on
};

ParsedLine ParseLine(std::string_view line) {
  ParsedLine parsed;
  const std::string_view text = Trim(line);
  if (text.empty()) {
    parsed.kind = LineKind::kBlank;
  } else if (text.front() == '[') {
    parsed.kind = LineKind::kSection;
    // A header missing its "]" still names a section, to the end of the line.
    const std::string_view inside = text.substr(1);
    parsed.name = Trim(inside.substr(0, inside.find(']')));
  } else if (text.front() == ';') {
    parsed.kind = LineKind::kComment;
  } else if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
    parsed.kind = LineKind::kKey;
    parsed.name = Trim(text.substr(0, equals));
    parsed.value = Trim(text.substr(equals + 1));
  }
  return parsed;
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Where a key lives in the file's bytes, or where it would go.
struct KeyLocation {
  bool section_found = false;
  // Just past the last non-blank line of the section, its line end included.
  std::size_t insert_at = 0;
  // That line is the file's last and has no line end yet.
  bool insert_needs_line_end = false;

  bool key_found = false;
  std::size_t key_begin = 0;  // first byte of the key's line
  std::size_t key_end = 0;    // just past the line, its line end included
  bool key_line_terminated = false;
  std::string_view value;
};

KeyLocation FindKey(std::string_view content, std::string_view section, std::string_view key) {
  KeyLocation where;
  bool inside = false;
  std::size_t begin = 0;
  while (begin < content.size()) {
    const std::size_t line_feed = content.find('\n', begin);
    const bool terminated = line_feed != std::string_view::npos;
    std::size_t end = terminated ? line_feed : content.size();
    const std::size_t next = terminated ? line_feed + 1 : content.size();
    if (terminated && end > begin && content[end - 1] == '\r') --end;

    const ParsedLine line = ParseLine(content.substr(begin, end - begin));
    if (line.kind == LineKind::kSection) {
      if (inside) break;  // later sections of the same name are not looked at
      if (EqualsIgnoreCase(line.name, section)) {
        inside = true;
        where.section_found = true;
        where.insert_at = next;
        where.insert_needs_line_end = !terminated;
      }
    } else if (inside) {
      if (line.kind == LineKind::kKey && EqualsIgnoreCase(line.name, key)) {
        where.key_found = true;
        where.key_begin = begin;
        where.key_end = next;
        where.key_line_terminated = terminated;
        where.value = line.value;
        break;
      }
      if (line.kind != LineKind::kBlank) {
        where.insert_at = next;
        where.insert_needs_line_end = !terminated;
      }
    }
    begin = next;
  }
  return where;
}

// New and changed lines follow the first line, so a file saved by a Windows
// editor stays CR LF throughout.
std::string_view LineEndStyle(std::string_view content) {
  const std::size_t line_feed = content.find('\n');
  if (line_feed != std::string_view::npos && line_feed > 0 && content[line_feed - 1] == '\r') {
    return "\r\n";
  }
  return "\n";
}

std::string UpdatedContent(std::string_view content, std::string_view section, std::string_view key,
                           std::string_view value) {
  const std::string_view line_end = LineEndStyle(content);
  std::string key_line;
  key_line.reserve(key.size() + 1 + value.size() + line_end.size());
  key_line.append(key).append("=").append(value);

  const KeyLocation where = FindKey(content, section, key);
  std::string result;
  result.reserve(content.size() + key_line.size() + section.size() + 8);
  if (where.key_found) {
    result.append(content.substr(0, where.key_begin));
    result.append(key_line);
    // A last line without a line end keeps having none.
    if (where.key_line_terminated) result.append(line_end);
    result.append(content.substr(where.key_end));
  } else if (where.section_found) {
    result.append(content.substr(0, where.insert_at));
    if (where.insert_needs_line_end) result.append(line_end);
    result.append(key_line).append(line_end);
    result.append(content.substr(where.insert_at));
  } else {
    result.append(content);
    if (!content.empty() && content.back() != '\n') result.append(line_end);
    result.append("[").append(section).append("]").append(line_end);
    result.append(key_line).append(line_end);
  }
  return result;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p; new folders are private, as settings may hold personal data.
bool MakeFolders(const std::string& folder) {
  if (IsFolder(folder)) return true;
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '/') continue;
    if (folder[i - 1] == '/') continue;  // doubled slashes
    const std::string prefix = folder.substr(0, i);
    if (::mkdir(prefix.c_str(), 0700) != 0 && !IsFolder(prefix)) return false;
  }
  return true;
}

// Like mkstemp, but the file is created with 0644 so the umask applies to a
// new settings file as it would to any other new file.
UniqueFd CreateTempBeside(const std::string& target, std::string& temp_path) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  // O_EXCL makes a guessed name harmless, so the names only need to differ.
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t bits = seed + counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL;
    bits ^= bits >> 29;
    bits *= 0xBF58476D1CE4E5B9ULL;
    bits ^= bits >> 32;
    temp_path = target + ".";
    for (int i = 0; i < 6; ++i) {
      temp_path += kLetters[bits % (sizeof kLetters - 1)];
      bits /= sizeof kLetters - 1;
    }
    UniqueFd fd(::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.Valid() || errno != EEXIST) return fd;
    seed = bits;
  }
  return UniqueFd();
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Readers see either the old file or the new one, never a half-written one,
// and a crash mid-save leaves the old file in place.
bool ReplaceFile(const std::string& target, std::string_view bytes, const FileContent& old) {
  const std::string folder = FolderOf(target);
  if (!MakeFolders(folder)) return false;

  std::string temp_path;
  UniqueFd fd = CreateTempBeside(target, temp_path);
  if (!fd.Valid()) return false;
  TempFileGuard guard(temp_path);

  if (old.exists && ::fchmod(fd.Get(), old.mode) != 0) return false;
  if (!WriteAll(fd.Get(), bytes)) return false;
  if (::fsync(fd.Get()) != 0) return false;
  if (!fd.Close()) return false;
  if (::rename(temp_path.c_str(), target.c_str()) != 0) return false;
  guard.Keep();

  // Makes the rename itself durable; the new file is already in place, so a
  // failure here is not worth reporting.
  UniqueFd folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_fd.Valid()) ::fsync(folder_fd.Get());
  return true;
}

// Saving through a symbolic link (a dotfile manager's, say) updates the file
// it points to rather than replacing the link with a plain file.
std::string ResolvedTarget(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

const std::string& IniFile::FileName() const {
  return path_;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
  FileContent file;
  std::string_view result = default_value;
  if (LoadFile(path_, file) == 0) {
    const KeyLocation where = FindKey(file.bytes, section, key);
    if (where.key_found) result = StripQuotes(where.value);
  }
  return std::string(result.substr(0, kMaxValueLength));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t default_value) const {
  return ParseIniInteger(ReadString(section, key, "")).value_or(default_value);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view one_line = value.substr(0, value.find_first_of("\r\n"));
  const std::string target = ResolvedTarget(path_);

  FileContent old;
  if (LoadFile(target, old) != 0) throw PlatformError("Unable to write to " + path_);
  const std::string updated = UpdatedContent(old.bytes, section, key, one_line);
  if (!ReplaceFile(target, updated, old)) throw PlatformError("Unable to write to " + path_);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace quarnel
