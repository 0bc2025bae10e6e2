#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/file_system.h"

namespace quarnel {
namespace {

// Relative values would make the result depend on the current folder, so
// they count as unset, as the XDG rules ask.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string HomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;

  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  // No home at all (a stripped-down account): the root folder still gives an
  // absolute path; writing there simply fails with the usual message.
  return "/";
}

}  // namespace

std::string UserConfigFolder() {
  const std::string config_home = AbsoluteEnv("XDG_CONFIG_HOME");
  if (!config_home.empty()) return config_home;
  return JoinPath(HomeFolder(), ".config");
}

}  // namespace quarnel
