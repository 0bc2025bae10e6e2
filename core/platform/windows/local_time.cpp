/*
 * Breaks a time down into the machine's local calendar fields.
 */
#include "platform/local_time.h"

namespace quarnel {

std::tm LocalCalendarTime(std::time_t seconds) {
  std::tm tm{};
  localtime_s(&tm, &seconds);
  return tm;
}

}  // namespace quarnel
