/*
 * Joins one fixed file name to the user's configuration folder for opening, and to each spelling
 * of that folder, separated by ", else ", for display in help texts.
 */
#include "settings/settings_path.h"

#include <string_view>

#include "platform/file_system.h"
#include "platform/user_folders.h"

namespace quarnel {

namespace {
constexpr std::string_view kFileName = "quarnel.ini";
}  // namespace

std::string SettingsFilePath() {
  return JoinPath(UserConfigFolder(), kFileName);
}

std::string SettingsFileSpelled() {
  std::string text;
  for (const std::string& folder : UserConfigFolderSpellings()) {
    if (!text.empty()) text += ", else ";
    text += JoinPath(folder, kFileName);
  }
  return text;
}

}  // namespace quarnel
