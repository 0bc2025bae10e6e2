#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "platform/system_home.h"

namespace quarnel {

// The password database's home for this user.
std::string SystemHomeFolder() {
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

}  // namespace quarnel
