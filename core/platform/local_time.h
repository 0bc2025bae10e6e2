#pragma once
// The calendar time in the user's time zone. Standard C++ has only
// std::localtime, whose result all threads share; each system has a safe call.

#include <ctime>

namespace quarnel {

std::tm LocalCalendarTime(std::time_t seconds);

}  // namespace quarnel
