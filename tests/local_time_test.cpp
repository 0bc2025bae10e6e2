#include "platform/local_time.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>

namespace quarnel {
namespace {

// Sets the C library's time zone, TZ, for the scope (none: the system's),
// and puts back the one before. The library reads TZ again only when told.
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char* zone) {
    if (const char* before = std::getenv("TZ")) before_ = before;
    Set(zone);
  }
  ~TimeZoneScope() { Set(before_ ? before_->c_str() : nullptr); }
  TimeZoneScope(const TimeZoneScope&) = delete;
  TimeZoneScope& operator=(const TimeZoneScope&) = delete;

 private:
  static void Set(const char* zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone != nullptr ? zone : "");  // empty removes it
    _tzset();
#else
    if (zone != nullptr)
      setenv("TZ", zone, 1);
    else
      unsetenv("TZ");
    tzset();
#endif
  }
  std::optional<std::string> before_;
};

std::string Text(int year, int month, int day, int hour, int minute, int second, int weekday,
                 int year_day, int dst) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d wday %d yday %d dst %d", year,
                month, day, hour, minute, second, weekday, year_day, dst);
  return text;
}
std::string Text(const std::tm& tm) {
  return Text(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
              tm.tm_wday, tm.tm_yday, tm.tm_isdst);
}

struct Case {
  const char* zone;
  std::time_t seconds;
  const char* local;
};

void ExpectLocalTimes(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const TimeZoneScope zone(c.zone);
    EXPECT_EQ(Text(LocalCalendarTime(c.seconds)), c.local) << c.zone << " at " << c.seconds;
  }
}

// Zones of a fixed offset, which every layer's library reads alike (Windows's
// wants names of three letters), from 1970 to 3000, the range Windows's
// library converts: 2000's leap day, the first second past 32 bits, 2100's
// missing leap day, the last second of 3000.
TEST(LocalCalendarTime, FollowsFixedOffsetZones) {
  ExpectLocalTimes({
      {"UTC0", 0, "1970-01-01 00:00:00 wday 4 yday 0 dst 0"},
      {"UTC0", 951782400, "2000-02-29 00:00:00 wday 2 yday 59 dst 0"},
      {"UTC0", 2147483648, "2038-01-19 03:14:08 wday 2 yday 18 dst 0"},
      {"UTC0", 4107542400, "2100-03-01 00:00:00 wday 1 yday 59 dst 0"},
      {"UTC0", 32535215999, "3000-12-31 23:59:59 wday 3 yday 364 dst 0"},
      {"XXX-10", 951782400, "2000-02-29 10:00:00 wday 2 yday 59 dst 0"},
      {"XXX-10", 2147483648, "2038-01-19 13:14:08 wday 2 yday 18 dst 0"},
      {"XXX+5", 0, "1969-12-31 19:00:00 wday 3 yday 364 dst 0"},
      {"XXX+5", 951782400, "2000-02-28 19:00:00 wday 1 yday 58 dst 0"},
      {"IST-5:30", 2147483648, "2038-01-19 08:44:08 wday 2 yday 18 dst 0"},
  });
}

#ifndef QUARNEL_PLATFORM_WINDOWS
// Windows's library refuses times before 1970.
TEST(LocalCalendarTime, ReachesBefore1970) {
  ExpectLocalTimes({
      {"UTC0", -1, "1969-12-31 23:59:59 wday 3 yday 364 dst 0"},
      {"UTC0", -2147483648, "1901-12-13 20:45:52 wday 5 yday 346 dst 0"},
      {"XXX-10", -2208988800, "1900-01-01 10:00:00 wday 1 yday 0 dst 0"},
      {"XXX+5", -2208988800, "1899-12-31 19:00:00 wday 0 yday 364 dst 0"},
  });
}

// Sydney's rule: summer time from the first Sunday of October at 2:00 to
// the first Sunday of April at 3:00. Not before 1970: the GNU library
// places such a rule's changes of every earlier year in 1970.
TEST(LocalCalendarTime, FollowsDaylightSavingChanges) {
  const char* const sydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";
  ExpectLocalTimes({
      {sydney, 1712419199, "2024-04-07 02:59:59 wday 0 yday 97 dst 1"},
      {sydney, 1712419200, "2024-04-07 02:00:00 wday 0 yday 97 dst 0"},
      {sydney, 1728143999, "2024-10-06 01:59:59 wday 0 yday 279 dst 0"},
      {sydney, 1728144000, "2024-10-06 03:00:00 wday 0 yday 279 dst 1"},
      {sydney, 2208988800, "2040-01-01 11:00:00 wday 0 yday 0 dst 1"},
      {sydney, 4118083200, "2100-07-01 10:00:00 wday 4 yday 181 dst 0"},
  });
}
#endif

#ifdef QUARNEL_PLATFORM_WINDOWS
// The library's daylight saving comes from the system's time zone, which a
// test cannot set, so the system's own conversion, apart from the library,
// is the measure: the same fields, and dst 1 at the daylight time's offset.
std::string SystemLocalText(std::time_t seconds, const TIME_ZONE_INFORMATION& zone) {
  constexpr ULONGLONG kTicksPerSecond = 10000000;
  constexpr ULONGLONG kSecondsFrom1601 = 11644473600;
  const auto ticks_of = [](const FILETIME& file) {
    return ULONGLONG{file.dwHighDateTime} << 32 | file.dwLowDateTime;
  };
  const auto file_of = [](ULONGLONG ticks) {
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  };
  const ULONGLONG utc_ticks =
      (static_cast<ULONGLONG>(seconds) + kSecondsFrom1601) * kTicksPerSecond;
  const FILETIME utc_file = file_of(utc_ticks);
  SYSTEMTIME utc, local;
  FILETIME local_file;
  if (!FileTimeToSystemTime(&utc_file, &utc) ||
      !SystemTimeToTzSpecificLocalTime(&zone, &utc, &local) ||
      !SystemTimeToFileTime(&local, &local_file))
    return "no system conversion";
  SYSTEMTIME new_year{};
  new_year.wYear = local.wYear;
  new_year.wMonth = 1;
  new_year.wDay = 1;
  FILETIME new_year_file;
  SystemTimeToFileTime(&new_year, &new_year_file);
  const auto year_day = static_cast<int>((ticks_of(local_file) - ticks_of(new_year_file)) /
                                         (kTicksPerSecond * 86400));
  const auto offset_minutes = static_cast<long long>(ticks_of(local_file) - utc_ticks) /
                              static_cast<long long>(kTicksPerSecond * 60);
  const int dst = offset_minutes == -(zone.Bias + zone.DaylightBias) ? 1 : 0;
  return Text(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond,
              local.wDayOfWeek, year_day, dst);
}

// Every hour of a year now and of one far from 1970, and the second before
// each: the second a change of daylight saving happens and the one before.
TEST(LocalCalendarTime, AgreesWithTheSystemAcrossDaylightSavingChanges) {
  TIME_ZONE_INFORMATION zone;
  ASSERT_NE(GetTimeZoneInformation(&zone), TIME_ZONE_ID_INVALID);
  if (zone.DaylightDate.wMonth == 0)
    GTEST_SKIP() << "the system's time zone has no daylight saving";
  const TimeZoneScope system_zone(nullptr);
  int daylight_times = 0;
  int standard_times = 0;
  for (const std::time_t new_year :
       {std::time_t{1704067200}, std::time_t{4102444800}}) {  // 2024, 2100
    for (std::time_t hour = 0; hour < 366 * 24; ++hour) {
      for (const std::time_t seconds : {new_year + hour * 3600 - 1, new_year + hour * 3600}) {
        const std::tm tm = LocalCalendarTime(seconds);
        ASSERT_EQ(Text(tm), SystemLocalText(seconds, zone)) << "at " << seconds;
        ++(tm.tm_isdst > 0 ? daylight_times : standard_times);
      }
    }
  }
  EXPECT_GT(daylight_times, 0);
  EXPECT_GT(standard_times, 0);
}
#endif

}  // namespace
}  // namespace quarnel
