#include "display_environment.h"

namespace quarnel {

// A Windows session always has its desktop: what fails is the toolkit's to say.
std::optional<std::string> NoDisplayNamed() {
  return std::nullopt;
}

}  // namespace quarnel
