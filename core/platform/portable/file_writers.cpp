#include "platform/file_writers.h"

namespace quarnel {

// Standard C++ has no way to see other programs' open files.
WriterState WritersOf(const std::string&) noexcept {
  return WriterState::kUnknown;
}

}  // namespace quarnel
