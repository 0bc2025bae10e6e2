#pragma once
// A new folder of the test's own under the system's temporary folder, which
// the test removes. The random part keeps apart the tests ctest runs at once.

#include <filesystem>
#include <random>
#include <string>

inline std::filesystem::path NewTempFolder(const std::string& stem) {
  std::random_device random;
  for (;;) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (stem + std::to_string(random()));
    if (std::filesystem::create_directory(folder)) return folder;
  }
}
