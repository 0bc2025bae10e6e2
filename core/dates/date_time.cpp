/*
 * Converts between calendar parts and a day count held in a double, and fills the parts from the
 * system clock or a file time. EncodeDateTime and DecodeDateTime share one convention: the whole
 * part picks the day, and the size of the fraction is the time of day, even for negative values.
 * The local-time functions all go through LocalParts.
 */
#include "dates/date_time.h"

#include <chrono>
#include <cmath>

#include "platform/local_time.h"

namespace quarnel {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

long long DaysFromEpoch(int year, int month, int day) {
  // Days from 0001-01-01 (day 1) by the proleptic Gregorian calendar.
  const long long y = year - 1;
  long long days = y * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  days += day;
  // The count that 30 December 1899 itself gets above: 693230 for the years before 1899, 334 for
  // January to November and 30 for the day.
  constexpr long long kDaysTo18991230 = 693594;
  return days - kDaysTo18991230;
}

DateTime EncodeDateTime(const DateTimeParts& p) {
  const double days = static_cast<double>(DaysFromEpoch(p.year, p.month, p.day));
  const double ms = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
  const double fraction = ms / 86400000.0;
  // Before the epoch the fraction still counts forward in time from midnight.
  return days >= 0 ? days + fraction : days - fraction;
}

DateTimeParts DecodeDateTime(DateTime value) {
  const double whole = std::trunc(value);
  // Rounding to the nearest millisecond absorbs the small error of a binary fraction, which
  // truncation could turn into a time one millisecond short.
  long long ms = std::llround(std::fabs(value - whole) * 86400000.0);
  long long days = static_cast<long long>(whole);
  if (ms >= 86400000) {
    ms -= 86400000;
    days += value >= 0 ? 1 : -1;
  }
  DateTimeParts p;
  // Civil-from-days, shifted so 0 is 1899-12-30.
  long long z = days + 693594 - 1;  // days since 0001-01-01
  int year = static_cast<int>(z / 146097) * 400 + 1;
  z %= 146097;
  int c = static_cast<int>(z / 36524);
  // The last day of a 400-year cycle would count as a fifth century: for 31 December 2000 z is
  // 146096 and c comes out as 4. The cap on y does the same for the last day of a four-year group.
  if (c == 4) c = 3;
  year += c * 100;
  z -= static_cast<long long>(c) * 36524;
  year += static_cast<int>(z / 1461) * 4;
  z %= 1461;
  int y = static_cast<int>(z / 365);
  if (y == 4) y = 3;
  year += y;
  z -= static_cast<long long>(y) * 365;
  int month = 1;
  while (z >= DaysInMonth(year, month)) z -= DaysInMonth(year, month++);
  p.year = year;
  p.month = month;
  p.day = static_cast<int>(z) + 1;
  // Starts from days again, since z has been used up; day 0 gives 6, a Saturday.
  p.day_of_week = static_cast<int>(((days + 693594 - 1) % 7 + 7 + 1) % 7);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.millisecond = static_cast<int>(ms % 1000);
  return p;
}

DateTimeParts LocalParts(const FileTime& time) {
  const std::tm tm = LocalCalendarTime(time.seconds);
  DateTimeParts p;
  p.year = tm.tm_year + 1900;
  p.month = tm.tm_mon + 1;
  p.day = tm.tm_mday;
  p.hour = tm.tm_hour;
  p.minute = tm.tm_min;
  // A leap second, which the C library may report as 60, becomes 59.
  p.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  p.millisecond = static_cast<int>(time.nanoseconds / 1000000);
  p.day_of_week = tm.tm_wday;
  return p;
}

DateTimeParts LocalNowParts() {
  using namespace std::chrono;
  const nanoseconds now = system_clock::now().time_since_epoch();
  const seconds whole = floor<seconds>(now);
  return LocalParts(
      {static_cast<std::time_t>(whole.count()), static_cast<long>((now - whole).count())});
}

DateTimeParts LocalPartsToTwoSeconds(const FileTime& time) {
  DateTimeParts p = LocalParts(time);
  p.second -= p.second % 2;
  p.millisecond = 0;
  return p;
}

}  // namespace quarnel
