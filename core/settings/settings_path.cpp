#include "settings/settings_path.h"

#include <string_view>

#include "platform/file_system.h"
#include "platform/user_folders.h"

namespace quarnel {

std::string SettingsFilePath() {
  constexpr std::string_view kFileName = "quarnel.ini";
  return JoinPath(UserConfigFolder(), kFileName);
}

}  // namespace quarnel
