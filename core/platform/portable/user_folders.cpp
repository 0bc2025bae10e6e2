#include <filesystem>
#include <system_error>

#include "platform/system_home.h"

namespace quarnel {

// Standard C++ has no password database: the root of the current folder
// still gives an absolute path, and writing there fails with the usual
// message.
std::string SystemHomeFolder() {
  std::error_code error;
  const std::filesystem::path root = std::filesystem::current_path(error).root_path();
  return error || root.empty() ? std::string("/") : root.string();
}

}  // namespace quarnel
