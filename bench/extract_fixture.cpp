/*
 * Finds or generates the extract for an entry count and remembers its path, and separately its
 * bytes, for the rest of the run. A file in the given folder wins over generating one, and
 * ExtractBytes gets its file through ExtractPath.
 */
#include "extract_fixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "extract_generator.h"

namespace quarnel::bench {

namespace {

std::filesystem::path TempFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quarnel-bench-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so the string holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return std::filesystem::path(pattern);
  }();
  return folder;
}

struct Cache {
  ~Cache() {
    std::error_code ignored;
    if (!generated_in.empty()) std::filesystem::remove_all(generated_in, ignored);
  }
  std::map<long, std::string> made;
  // A copy of its own, because the static in TempFolder is made after the cache and so destroyed
  // before it.
  std::filesystem::path generated_in;  // only what this run made is removed
};

}  // namespace

const std::string& ExtractPath(long entries) {
  static Cache cache;
  auto found = cache.made.find(entries);
  if (found != cache.made.end()) return found->second;
  if (const char* dir = std::getenv("QUARNEL_EXTRACT_DIR")) {
    const auto given = std::filesystem::path(dir) / (std::to_string(entries) + ".txt");
    if (std::filesystem::exists(given))
      return cache.made.emplace(entries, given.string()).first->second;
  }
  // Set before the file is written, so a failed generation is still cleaned up at exit.
  cache.generated_in = TempFolder();
  const std::string path = (cache.generated_in / (std::to_string(entries) + ".txt")).string();
  tools::ExtractOptions options;
  options.entries = static_cast<std::uint64_t>(entries);
  tools::WriteExtractFile(options, path);
  // References into a std::map survive later inserts, so paths handed out earlier stay valid.
  return cache.made.emplace(entries, path).first->second;
}

const std::string& ExtractBytes(long entries) {
  static std::map<long, std::string> bytes;
  auto found = bytes.find(entries);
  if (found != bytes.end()) return found->second;
  std::ifstream in(ExtractPath(entries), std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return bytes.emplace(entries, all.str()).first->second;
}

}  // namespace quarnel::bench
