#pragma once
// The settings file: an INI-style text file read one value at a time and
// rewritten one value at a time, so hand edits, comments and keys this
// program does not know survive every save.
//
// Lines end at LF (a CR before it is dropped). "[name]" starts a section;
// ";" starts a comment; "key=value" sets a key. Section and key names are
// trimmed and compared without regard to ASCII case; values are trimmed and
// lose one pair of matching surrounding quotes. Only the first section of a
// name counts, and within it the first line for a key.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarnel {

class IniFile {
 public:
  // Longest text ReadString hands back, default included.
  static constexpr std::size_t kMaxValueLength = 2047;

  explicit IniFile(std::string path);

  // Reads the file afresh on each call, so edits made meanwhile are seen. A
  // missing or unreadable file, anything but a regular file (a FIFO, a
  // device, a folder: never read, as they could block or never end), or a
  // missing section or key gives default_value. Never throws.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // The value as ParseIniInteger reads it, or default_value.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t default_value) const;
  // Any integer other than 0 is true; a non-integer gives default_value.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // Sets one key, leaving every other line of the file byte for byte as it
  // was. The key's line is rewritten in place, or added after the last
  // non-blank line of its section, or added with a new section at the end.
  // The value is written up to its first line break, as a value cannot span
  // lines. The file is replaced atomically; the folder is created if needed.
  // Throws PlatformError("Unable to write to <path>") on any failure, with
  // the file left as it was.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Sets several keys of one section in one replacement of the file: the
  // same bytes as writing them one by one, in their order.
  using KeyValues = std::vector<std::pair<std::string_view, std::string>>;
  void WriteStrings(std::string_view section, const KeyValues& values);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

 private:
  std::string path_;
};

}  // namespace quarnel
