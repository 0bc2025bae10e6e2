/*
 * Turns the bytes of an extract into rows, a reference callsign and its locator. The text is cut
 * into lines, the first line holding "Callsign" gives the heading row and the reference station,
 * and the lines after it are cleaned, split on tabs, trimmed and stored. The cleaning steps must
 * keep their order, as each works on the text the one before it left.
 */
#include "reference/plain_loader.h"

#include <algorithm>
#include <cstddef>

namespace quarnel::reference {

namespace {

bool Blankish(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and would count
  // as blank.
  return static_cast<unsigned char>(c) <= 32;
}

std::string PlainTrim(const std::string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && Blankish(s[b])) ++b;
  while (e > b && Blankish(s[e - 1])) --e;
  return s.substr(b, e - b);
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::vector<std::string> PlainLines(std::string_view text) {
  // The first Ctrl-Z ends the text, even in the middle of a line.
  const std::size_t ctrl_z = text.find('\x1a');
  if (ctrl_z != std::string_view::npos) text = text.substr(0, ctrl_z);
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t lf = text.find('\n', begin);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    // Carriage returns are dropped wherever they stand, not just before the line feed.
    std::string line;
    for (std::size_t i = begin; i < end; ++i)
      if (text[i] != '\r') line += text[i];
    lines.push_back(line);
    begin = end + 1;
  }
  return lines;
}

// Field k (1-based) of a tab-separated line; an empty line has no fields.
std::string PlainField(const std::string& line, int k) {
  if (line.empty()) return {};
  int index = 1;
  std::string field;
  for (char c : line) {
    if (c == '\t') {
      if (index == k) return field;
      ++index;
      field.clear();
    } else {
      field += c;
    }
  }
  return index == k ? field : std::string();
}

std::string ReplaceApproxAnyCase(const std::string& s) {
  const std::string word = "approx:";
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    bool hit = i + word.size() <= s.size();
    for (std::size_t j = 0; hit && j < word.size(); ++j) hit = AsciiLower(s[i + j]) == word[j];
    if (hit) {
      out += ' ';
      i += word.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

}  // namespace

PlainLoad PlainLoadOf(std::string_view bytes, std::string_view ref_call_before) {
  PlainLoad load;
  load.ref_call = ref_call_before;
  const std::vector<std::string> lines = PlainLines(bytes);
  std::size_t heading = 0;
  while (heading < lines.size() && lines[heading].find("Callsign") == std::string::npos) ++heading;
  // A heading with no line after it counts as none: no rows, and the reference stays as it was.
  if (heading + 1 >= lines.size()) return load;

  const std::string head = lines[heading].substr(lines[heading].find('C'));
  load.rows.push_back({PlainField(head, 1), PlainField(head, 2), PlainField(head, 3),
                       PlainField(head, 4), PlainField(head, 6), "Distance", "Bearing (degrees)"});
  const std::string h = PlainField(head, 7);
  const std::size_t blank = h.find(' ');
  // "VK3ABC Dist/Bearing" gives VK3ABC; a column without a blank gives an empty callsign.
  load.ref_call = blank == std::string::npos ? std::string() : PlainTrim(h.substr(0, blank + 1));
  load.row_counter = 1;

  for (std::size_t i = heading + 1; i < lines.size(); ++i) {
    std::string s = lines[i];
    const std::size_t sponsor = s.find("sponsor");
    if (sponsor != std::string::npos) s.erase(0, sponsor + 7);
    const std::size_t tab = s.find('\t');
    // Drops a first field of at most three characters: "12\tVK3ABC" becomes "VK3ABC".
    if (tab != std::string::npos && tab < 4) s.erase(0, tab + 1);
    std::replace(s.begin(), s.end(), '"', ' ');
    // The exact spelling must occur once before the other spellings are replaced too.
    if (s.find("Approx:") != std::string::npos) s = ReplaceApproxAnyCase(s);

    std::array<std::string, 8> f;  // f[1] .. f[7]
    for (int k = 1; k <= 7; ++k) f[k] = PlainTrim(PlainField(s, k));
    PlainRow row;
    row[0] = f[1];
    row[1] = f[2];
    row[2] = f[3].find("Profile") != std::string::npos ? "** Invalid **" : f[3];
    row[3] = f[4];
    row[4] = f[6];
    const std::size_t at = f[7].find('@');
    row[5] = at == std::string::npos ? std::string() : PlainTrim(f[7].substr(0, at));
    std::string b = at == std::string::npos ? f[7] : PlainTrim(f[7].substr(at + 1));
    for (char& c : b)
      if (!(c >= '0' && c <= '9')) c = ' ';
    // "40 deg" becomes 40 and the degree sign. "N/A" has no digits but is not empty, so it leaves
    // the degree sign alone.
    if (!b.empty()) b = PlainTrim(b) + "\xB0";
    row[6] = b;
    load.rows.push_back(row);
    // Each matching row overwrites the locator, so the last one wins.
    if (PlainTrim(load.ref_call) == row[0]) load.ref_grid = row[3];
    ++load.row_counter;
    // Tested on the cleaned line and after the row is stored, so the short line that ends the load
    // is itself kept.
    if (s.size() < 30) break;
  }
  return load;
}

}  // namespace quarnel::reference
