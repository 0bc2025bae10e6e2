#pragma once
// An error the user reads in the application's error box, raised by the
// program's own rules (an extract too large to load, no browser to show the
// map). The platform's errors derive from it (platform/platform_error.h), so
// the window catches both in one place.

#include <stdexcept>

namespace quarnel {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quarnel
