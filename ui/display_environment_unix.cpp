#include <cstdlib>

#include "display_environment.h"

namespace quarnel {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> NoDisplayNamed() {
  // A platform chosen by hand (offscreen, vnc) may need no display at all.
  if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) return std::nullopt;
  return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

}  // namespace quarnel
