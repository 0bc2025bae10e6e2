/*
 * Converts with localtime_r, which writes into this call's own tm.
 */
#include "platform/local_time.h"

namespace quarnel {

std::tm LocalCalendarTime(std::time_t seconds) {
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return tm;
}

}  // namespace quarnel
