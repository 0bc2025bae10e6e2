// quarnel_make_extract: writes a synthetic station-list extract, for trying
// the program, the tests and the benchmarks on any size of list.

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "extract_generator.h"

namespace {

// Turns the command line into an ExtractOptions and sends the generated extract to a file or to
// standard output. main reads every option first, then has CheckExtractOptions judge them
// together, and starts writing only after that, so a usage error leaves no partial output. Usage
// errors end with status 2, an exception while writing with 1. Error messages go to stderr because
// stdout may be carrying the extract itself.
constexpr const char* kUsage =
    "Usage: quarnel_make_extract --entries N [--seed S] [--ref CALL]\n"
    "                            [--end-date YYYY-MM-DD] [--out FILE]\n"
    "Write a synthetic Spotdesk station-list extract: tab-separated, CRLF,\n"
    "Windows-1252, a heading line and N entry lines. The same options give\n"
    "the same bytes.\n"
    "\n"
    "  -n, --entries N        entry lines after the heading line\n"
    "      --seed S           seed of the pseudo-random choices (default 1)\n"
    "      --ref CALL         reference callsign, named in the heading and\n"
    "                         present as one entry (default VK3XYZ)\n"
    "      --end-date DATE    update dates lie in the three years up to DATE\n"
    "                         (default 2026-12-01)\n"
    "  -o, --out FILE         write to FILE instead of standard output\n"
    "  -h, --help             display this help and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the output cannot be written, 2 on a\n"
    "usage error.\n";

// from_chars takes no blanks or sign for an unsigned type and reports overflow as an error; stop
// == end refuses trailing text. A failed call may still change value: "12x" stores 12 before it is
// refused.
bool ReadNumber(std::string_view text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

bool ReadDate(std::string_view text, std::chrono::year_month_day& date) {
  std::uint64_t year = 0, month = 0, day = 0;
  // The length test comes first, so that the fixed positions after it are in range; "2026-2-1"
  // already fails here.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !ReadNumber(text.substr(0, 4), year) || !ReadNumber(text.substr(5, 2), month) ||
      !ReadNumber(text.substr(8, 2), day))
    return false;
  date = std::chrono::year_month_day{std::chrono::year{static_cast<int>(year)},
                                     std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}};
  // Digits alone do not make a date: "2026-02-30" gets this far and is refused here, with date
  // already overwritten.
  return date.ok();
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "quarnel_make_extract: %s\nTry 'quarnel_make_extract --help'.\n",
               message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  quarnel::tools::ExtractOptions options;
  bool have_entries = false;
  std::string out_path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "-h" || option == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Every option but help takes a value, so a last argument standing alone is an error; this
    // also keeps argv[++i] in range.
    if (i + 1 >= argc) return UsageError("unknown option or missing value: " + std::string(option));
    const std::string_view value = argv[++i];
    if (option == "-n" || option == "--entries") {
      if (!ReadNumber(value, options.entries)) return UsageError("--entries needs a whole number");
      // A flag of its own, since an explicit 0 looks the same as the default.
      have_entries = true;
    } else if (option == "--seed") {
      if (!ReadNumber(value, options.seed)) return UsageError("--seed needs a whole number");
    } else if (option == "--ref") {
      options.ref = value;
    } else if (option == "--end-date") {
      if (!ReadDate(value, options.end_date)) return UsageError("--end-date needs YYYY-MM-DD");
    } else if (option == "-o" || option == "--out") {
      out_path = value;
    } else {
      return UsageError("unknown option: " + std::string(option));
    }
  }
  if (!have_entries) return UsageError("--entries is needed");
  if (const std::string problem = quarnel::tools::CheckExtractOptions(options); !problem.empty())
    return UsageError(problem);

  try {
    // An empty --out value counts as none and selects standard output.
    if (!out_path.empty()) {
      quarnel::tools::WriteExtractFile(options, out_path);
    } else {
      quarnel::tools::WriteExtract(options, [](std::string_view piece) {
        if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
          throw std::runtime_error("cannot write to standard output");
      });
      // fwrite may only have filled the buffer, so a full disk can first show here, before success
      // is returned.
      if (std::fflush(stdout) != 0) throw std::runtime_error("cannot write to standard output");
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quarnel_make_extract: %s\n", error.what());
    return 1;
  }
  return 0;
}
