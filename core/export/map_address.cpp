/*
 * Builds the query parts that point the map page at a station or a neighbourhood, passing each
 * cell through PercentEncoded, whose empty result marks a blank cell.
 */
#include "export/map_address.h"

#include "text/cp1252.h"
#include "text/text.h"

namespace quarnel {

namespace {

// Everything but the unreserved characters is escaped, "&", "=", "+" and
// "#" among them, so a cell cannot end or add a parameter.
std::string PercentEncoded(std::string_view cell) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : Cp1252ToUtf8(Trim(cell))) {
    // Unsigned, so that a byte from 0x80 up cannot give a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded.push_back(c);
    } else {
      // One escape per UTF-8 byte: a Windows-1252 0xE9 becomes C3 A9 and so "%C3%A9".
      encoded += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return encoded;
}

}  // namespace

std::string MapSelectParameter(std::string_view callsign_cell, std::string_view locator_cell) {
  const std::string call = PercentEncoded(callsign_cell);
  // Tested after trimming, so a cell of blanks counts as empty too.
  if (call.empty()) return {};
  const std::string locator = PercentEncoded(UpperCase(locator_cell));
  return locator.empty() ? "select=" + call : "select=" + call + "&at=" + locator;
}

std::string MapNearParameter(std::string_view locator_cell) {
  const std::string locator = PercentEncoded(locator_cell);
  return locator.empty() ? std::string() : "near=" + locator + "&km=" + IntToStr(kNearKm);
}

}  // namespace quarnel
