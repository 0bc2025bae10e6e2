#pragma once
// An error the user reads in the application's error box, raised by the
// program's own rules (an extract too large to load, no browser to show the
// map). The platform's errors derive from it (platform/platform_error.h), so
// the window catches both in one place.
//
// Every text the core makes for people, an error's included, is UTF-8: a
// message that quotes a cell converts the cell's Windows-1252 bytes.

#include <stdexcept>

namespace quarnel {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quarnel
