#pragma once
// What the system tells a program about the display it is to use.

#include <optional>
#include <string>

namespace quarnel {

// Why no display can be there, when the environment names none ("neither
// DISPLAY nor WAYLAND_DISPLAY is set"); nothing when one is named or the
// system always has one, so that the toolkit's own words say what failed.
std::optional<std::string> NoDisplayNamed();

}  // namespace quarnel
