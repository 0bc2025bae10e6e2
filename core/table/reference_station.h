#pragma once

#include <string>

namespace quarnel {

// The reference (home) station: the extract's heading line names its
// callsign, the last entry of that callsign gives its locator.
struct ReferenceStation {
  std::string RefCall;
  std::string RefGrid;
};

}  // namespace quarnel
