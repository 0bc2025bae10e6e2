#include "platform/user_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"

namespace quarnel {
namespace {

// Relative values would make the result depend on the current folder, so
// they count as unset, as the XDG rules ask.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !std::filesystem::path(value).is_absolute()) return {};
  return value;
}

// Standard C++ has no password database: with no $HOME, the root of the
// current folder still gives an absolute path, and writing there fails with
// the usual message.
std::string HomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  std::error_code error;
  const std::filesystem::path root = std::filesystem::current_path(error).root_path();
  return error || root.empty() ? std::string("/") : root.string();
}

}  // namespace

std::string UserConfigFolder() {
  const std::string config_home = AbsoluteEnv("XDG_CONFIG_HOME");
  if (!config_home.empty()) return config_home;
  return JoinPath(HomeFolder(), ".config");
}

}  // namespace quarnel
