#pragma once
// The values that live as long as the program runs. The main window owns the
// one instance; the operations that need them take it by reference.

#include <cstdint>
#include <string>

namespace quarnel {

struct RunState {
  // Number of table rows (heading plus entries) once loading has started.
  std::int32_t RowCounter = 0;
  std::string RefCall;  // reference (home) station's callsign
  std::string RefGrid;  // its locator, from the last entry with that callsign
  std::int32_t GridCursor = 0;
  bool NextMode = false;
  std::int32_t RecentDays = 0;
};

}  // namespace quarnel
