#pragma once
// Synthetic station-list extracts for the tests and benchmarks, in the real
// format: a few preamble lines, a heading line beginning "Callsign" whose
// seventh field starts with the reference callsign, then one line of seven
// tab-separated fields per entry (callsign, name, suburb, locator, licence,
// "dd-Mon-yyyy hh:mm", "1234 km @ 56 deg"), Windows-1252 text, CRLF line ends.
//
// Mixed in at low rates, as real extracts have them: "sponsor" markers,
// lines in double quotes, "Profile" suburbs, 4-character locators with
// "Approx:" distances, missing locators ("@ N/A" or nothing), mixed-case
// locators and 8-bit letters in names. Every entry line stays at least 30
// bytes after the loader's clean-up, so the whole list loads, and the
// reference callsign is exactly one of the entries.
//
// The output is a function of the options alone: same options, same bytes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quarnel::tools {

struct ExtractOptions {
  std::uint64_t entries = 0;  // entry lines after the heading line
  std::uint64_t seed = 1;
  std::string ref = "VK3XYZ";  // four or more characters, no blanks, tabs or quotes
  // Update dates lie in the three years up to this day.
  std::chrono::year_month_day end_date{std::chrono::year{2026}, std::chrono::December,
                                       std::chrono::day{1}};
};

// Empty when the options can be used, otherwise why not.
std::string CheckExtractOptions(const ExtractOptions& options);

// Hands the extract to write in pieces of about a mebibyte, so any size
// needs little memory. Throws std::invalid_argument for unusable options.
void WriteExtract(const ExtractOptions& options,
                  const std::function<void(std::string_view)>& write);

// The whole extract in memory.
std::string MakeExtract(const ExtractOptions& options);

// Writes the extract to path; throws std::runtime_error when it cannot.
void WriteExtractFile(const ExtractOptions& options, const std::string& path);

}  // namespace quarnel::tools
