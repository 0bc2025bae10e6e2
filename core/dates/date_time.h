#pragma once
// Date-time values: days since 30 December 1899 in the whole part, the time
// of day as the fraction; the difference of two values is an age in days.

#include <ctime>

#include "platform/file_time.h"

namespace quarnel {

using DateTime = double;

struct DateTimeParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int day_of_week = 6;  // 0 = Sunday
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Whole days from 30 December 1899 to the given (valid) date.
long long DaysFromEpoch(int year, int month, int day);
DateTime EncodeDateTime(const DateTimeParts& parts);
DateTimeParts DecodeDateTime(DateTime value);

// The local clock now, to the millisecond.
DateTimeParts LocalNowParts();

// The local date and time of a file time, to the millisecond.
DateTimeParts LocalParts(const FileTime& time);
// As file systems of the extract's home platform keep it: seconds rounded
// down to an even number, no fraction.
DateTimeParts LocalPartsToTwoSeconds(const FileTime& time);

}  // namespace quarnel
