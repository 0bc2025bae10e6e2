/*
 * Reads the extract into the table line by line. LoadExtract skips ahead to the heading line, from
 * which StoreHeading fills row 0 and the reference callsign, then cleans, splits and stores each
 * following line as one row. Field 5 is dropped and field 7 becomes two columns, distance and
 * bearing. Fields are views into the line or a scratch buffer, so a row has to be written before
 * the next line is read.
 */
#include "extract_loader.h"

#include <algorithm>
#include <array>

#include "date_format.h"
#include "get_field.h"
#include "text.h"

namespace quarnel {

namespace {

constexpr std::string_view kHeadingMark = "Callsign";
constexpr std::string_view kSponsor = "sponsor";
constexpr std::string_view kApprox = "Approx:";
constexpr std::size_t kShortLine = 30;
constexpr char kDegreeSign = '\xB0';

// Every "approx:" in any mix of case becomes one blank.
void ReplaceApprox(std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = kApprox.size();
  std::size_t i = 0;
  while (i < text.size()) {
    // The length test comes first, so the comparison cannot run past the end of text.
    if (i + n <= text.size() &&
        std::equal(kApprox.begin(), kApprox.end(), text.begin() + i,
                   [](char a, char b) { return UpperChar(a) == UpperChar(b); })) {
      out.push_back(' ');
      i += n;
    } else {
      out.push_back(text[i++]);
    }
  }
  text.swap(out);
}

// The bearing: the part of field 7 after its "@" (all of it without one),
// digits only, with the degree sign.
std::string_view Bearing(std::string_view distance_and_bearing, std::string& buffer) {
  const std::size_t at = distance_and_bearing.find('@');
  const std::string_view b = at == std::string_view::npos
                                 ? distance_and_bearing
                                 : Trim(distance_and_bearing.substr(at + 1));
  if (b.empty()) return {};
  buffer.assign(b);
  // Non-digits turn into blanks rather than vanish, so separate groups of digits are not joined:
  // "@ 45 deg" ends as 45 and the degree sign.
  for (char& c : buffer)
    if (c < '0' || c > '9') c = ' ';
  buffer.assign(Trim(buffer));
  buffer.push_back(kDegreeSign);
  return buffer;
}

// Without an "@" the whole field counts as the bearing, so the distance is empty.
std::string_view Distance(std::string_view distance_and_bearing) {
  const std::size_t at = distance_and_bearing.find('@');
  return at == std::string_view::npos ? std::string_view{}
                                      : Trim(distance_and_bearing.substr(0, at));
}

void StoreHeading(std::string_view line, EntryTable& table, RunState& state) {
  line =
      Copy(line, static_cast<std::int64_t>(Pos("C", line)), static_cast<std::int64_t>(line.size()));
  std::array<std::string_view, 7> f;
  GetFields(line, '\t', f);
  table.WriteRow(0, {f[0], f[1], f[2], f[3], f[5], "Distance", "Bearing (degrees)"});
  const std::string_view h = f[6];
  // The reference callsign is the first word of heading field 7: in "CALL km" the blank is at 5,
  // and the five characters copied are trimmed to "CALL".
  state.RefCall.assign(Trim(Copy(h, 1, static_cast<std::int64_t>(Pos(" ", h)))));
  state.RowCounter = 1;
}

}  // namespace

std::string_view CleanEntryLine(std::string_view line, std::string& scratch) {
  // Pos counts from 1 and gives 0 for no match, so p - 1 is the number of bytes before the word,
  // which goes with them.
  if (const std::size_t p = Pos(kSponsor, line)) line.remove_prefix(p - 1 + kSponsor.size());
  const std::size_t tab = Pos("\t", line);
  // Drops a leading piece of at most three characters along with its tab.
  if (tab >= 1 && tab <= 4) line.remove_prefix(tab);

  const bool has_quote = line.find('"') != std::string_view::npos;
  const bool has_approx = Pos(kApprox, line) != 0;
  // A line with nothing to replace is returned as a view of the input, without a copy; otherwise
  // the result lives in scratch.
  if (!has_quote && !has_approx) return line;
  scratch.assign(line);
  if (has_quote) std::replace(scratch.begin(), scratch.end(), '"', ' ');
  if (has_approx) ReplaceApprox(scratch);
  return scratch;
}

void LoadExtract(ByteSource& source, EntryTable& table, RunState& state) {
  LineReader reader(source);

  std::string heading;
  bool found = false;
  for (;;) {
    const std::string_view line = reader.ReadLine();
    if (Pos(kHeadingMark, line) != 0) {
      heading.assign(line);
      found = true;
      break;
    }
    if (reader.AtEnd()) break;
  }
  // A heading with no line after it counts as no extract: table and state are left untouched.
  if (!found || reader.AtEnd()) return;

  StoreHeading(heading, table, state);
  const std::string ref_call(Trim(state.RefCall));

  std::string scratch;
  std::string bearing;
  std::array<std::string_view, 7> f;
  for (;;) {
    const std::string_view line = CleanEntryLine(reader.ReadLine(), scratch);
    GetFields(line, '\t', f);
    for (auto& field : f) field = Trim(field);
    const std::string_view callsign = f[0];
    const std::string_view remarks = Pos("Profile", f[2]) != 0 ? "** Invalid **" : f[2];
    const int r = state.RowCounter;
    table.WriteRow(r,
                   {callsign, f[1], remarks, f[3], f[5], Distance(f[6]), Bearing(f[6], bearing)});
    // If several rows carry the reference callsign, the last one's locator stays.
    if (callsign == ref_call) state.RefGrid.assign(f[3]);
    // RowCounter is the next row to write, and as a count it covers the heading and the rows
    // stored so far.
    state.RowCounter = r + 1;
    table.SetRowCount(state.RowCounter);
    // Tested after the row is stored, so the short line that ends the load is itself a row. The
    // length is that of the cleaned line.
    if (line.size() < kShortLine || reader.AtEnd()) break;
  }
}

std::string DataFileDateText(const DateTimeParts& modified, const RegionalSettings& regional) {
  std::string text = "Spotdesk data file date : ";
  text += FormatDateTime(regional.ShortDateFormat, modified, regional);
  // A time of exactly midnight is left out, so the text then ends with the date.
  if (modified.hour != 0 || modified.minute != 0 || modified.second != 0 ||
      modified.millisecond != 0) {
    text += ' ';
    text += FormatDateTime(regional.LongTimeFormat, modified, regional);
  }
  return text;
}

}  // namespace quarnel
