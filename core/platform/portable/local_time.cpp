#include "platform/local_time.h"

#include <mutex>

namespace quarnel {

std::tm LocalCalendarTime(std::time_t seconds) {
  // std::localtime's result is shared; the lock keeps two threads' apart.
  static std::mutex mutex;
  const std::lock_guard<std::mutex> lock(mutex);
  const std::tm* tm = std::localtime(&seconds);
  return tm != nullptr ? *tm : std::tm{};
}

}  // namespace quarnel
