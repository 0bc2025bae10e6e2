#include <cstdlib>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/system_home.h"
#include "platform/user_folders.h"

namespace quarnel {
namespace {

// Relative values would make the result depend on the current folder, so
// they count as unset, as the XDG rules ask.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !std::filesystem::path(value).is_absolute()) return {};
  return value;
}

}  // namespace

std::string UserConfigFolder() {
  const std::string config_home = AbsoluteEnv("XDG_CONFIG_HOME");
  if (!config_home.empty()) return config_home;
  std::string home = AbsoluteEnv("HOME");
  if (home.empty()) home = SystemHomeFolder();
  return JoinPath(home, ".config");
}

std::vector<std::string> UserConfigFolderSpellings() {
  return {"$XDG_CONFIG_HOME", "~/.config"};
}

}  // namespace quarnel
