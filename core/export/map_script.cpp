/*
 * Writes the entries that have a locator as JavaScript array assignments. WriteMapScript goes over
 * the table twice, first to count and then to write, and hands the text to a sink in pieces.
 * ExportMapScript makes that sink an AtomicFileWriter, so the target is replaced only after the
 * last piece is written.
 */
#include "export/map_script.h"
#include "table/columns.h"

#include <algorithm>

#include "export/fixed_format.h"
#include "export/locator.h"
#include "platform/atomic_file.h"
#include "text/text.h"

namespace quarnel {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

void AppendElement(std::string& out, std::int64_t k, std::string_view callsign,
                   std::string_view locator) {
  // The position is computed from the locator, so "JO22" at index 1 with callsign "CALL" gives
  // r[1]=new Array("CALL","JO22",52.00,4.00);
  const LatLon position = GridToLatLon(locator);
  out += "r[";
  out += IntToStr(k);
  out += "]=new Array(";
  AppendJsString(out, callsign);
  out += ',';
  AppendJsString(out, locator);
  out += ',';
  AppendFixed2(out, position.latitude);
  out += ',';
  AppendFixed2(out, position.longitude);
  out += ");\r\n";
}

}  // namespace

void AppendJsString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  for (const char c : text) {
    // char may be signed; without the cast, bytes from 128 up could count as below 32 and index
    // kHex with a negative number.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (byte < 32) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void WriteMapScript(const EntryTable& table, const ReferenceStation& reference,
                    const std::function<void(std::string_view)>& sink) {
  // Rows 1 .. RowCounter: the last one is one past the entries and reads as
  // empty, so only entries with a locator count.
  const EntryTable::ColumnView grids = table.Column(kLocatorColumn);
  const EntryTable::ColumnView calls = table.Column(kCallsignColumn);
  // Capped at the rows the view can read; an empty table gives -1 and neither loop runs.
  const int last = std::min(table.RowCounter(), grids.Rows() - 1);
  std::int64_t n = 0;
  // The array's length is written ahead of its elements, so entries are counted first. This test
  // and the one in the writing loop must stay the same, or the length will not match.
  for (int r = 1; r <= last; ++r) n += !Trim(grids[r]).empty();

  std::string out;
  // Guesses 64 bytes an entry, up to one chunk; the extra 4096 leaves room for the element that
  // crosses the limit.
  out.reserve(std::min<std::size_t>(kChunk, 256 + static_cast<std::size_t>(n) * 64) + 4096);
  out += "r=new Array(";
  out += IntToStr(n + 1);
  out += ");\r\n\r\n";
  AppendElement(out, 0, reference.RefCall, reference.RefGrid);
  // AppendElement writes the reference's texts as they are; entries are
  // upper-cased, the callsign trimmed too.
  std::string callsign;
  std::string locator;
  std::int64_t k = 1;
  for (int r = 1; r <= last; ++r) {
    if (Trim(grids[r]).empty()) continue;
    locator.assign(grids[r]);
    UpperCaseInPlace(locator);
    callsign.assign(Trim(calls[r]));
    UpperCaseInPlace(callsign);
    AppendElement(out, k++, callsign, locator);
    if (out.size() >= kChunk) {
      // The sink must be done with the bytes when it returns, since the buffer is then reused.
      sink(out);
      out.clear();
    }
  }
  sink(out);
}

void ExportMapScript(const std::string& path, const EntryTable& table,
                     const ReferenceStation& reference) {
  AtomicFileWriter file(path);
  WriteMapScript(table, reference, [&](std::string_view bytes) { file.Write(bytes); });
  // Reached only if no write threw; otherwise the writer goes uncommitted and the old file stays.
  file.Commit();
}

}  // namespace quarnel
