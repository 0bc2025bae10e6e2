#include "settings/ini_file.h"

#include <utility>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "settings/ini_value.h"
#include "text/text.h"

namespace quarnel {
namespace {

struct FileContent {
  bool exists = false;
  std::string bytes;
};

// An absent file comes back empty with exists false. Throws IoError, and
// NotRegularFileError for a FIFO, device or folder, which are never read:
// they could block or never end.
FileContent LoadFile(const std::string& path) {
  FileContent out;
  UniqueFd fd;
  try {
    fd = OpenRegularFileForReading(path);
  } catch (const IoError& error) {
    if (error.IsNotFound()) return out;
    throw;
  }
  out.exists = true;
  out.bytes.reserve(FileSize(fd));

  char buffer[65536];
  for (;;) {
    const std::size_t got = ReadFromFile(fd, buffer, sizeof buffer);
    out.bytes.append(buffer, got);
    if (got < sizeof buffer) break;
  }
  return out;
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

// Readers see either the old file or the new one, never a half-written one,
// and a crash mid-save leaves the old file in place.
bool ReplaceFile(const std::string& target, std::string_view bytes) {
  if (!CreateFolders(FolderOf(target))) return false;
  try {
    AtomicFileWriter file(target);
    file.Write(bytes);
    file.Commit();
    return true;
  } catch (const IoError&) {
    return false;
  }
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
  FileContent file;
  try {
    file = LoadFile(path_);
  } catch (const PlatformError&) {
    // Unreadable or no regular file: the default, as for a missing file.
  }
  std::string_view result = default_value;
  const KeyLocation where = FindKey(file.bytes, section, key);
  if (where.key_found) result = StripQuotes(where.value);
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
  WriteStrings(section, {{key, std::string(value)}});
}

void IniFile::WriteStrings(std::string_view section, const KeyValues& values) {
  // Through a symbolic link, the file it leads to is updated.
  const std::string target = ResolvedPath(path_);

  FileContent file;
  try {
    file = LoadFile(target);
  } catch (const PlatformError&) {
    throw PlatformError("Unable to write to " + path_);
  }
  for (const auto& [key, value] : values) {
    const std::string_view one_line =
        std::string_view(value).substr(0, value.find_first_of("\r\n"));
    file.bytes = UpdatedContent(file.bytes, section, key, one_line);
  }
  if (!ReplaceFile(target, file.bytes)) throw PlatformError("Unable to write to " + path_);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace quarnel
