#pragma once
// The calendar time in the user's time zone. Standard C++ has only
// std::localtime, whose result all threads share; each system has a safe call.

#include <ctime>

namespace quarnel {

// Windows's library converts only times from 1970 to 3000.
std::tm LocalCalendarTime(std::time_t seconds);

}  // namespace quarnel
