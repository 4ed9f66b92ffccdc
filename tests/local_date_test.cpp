// Today's date comes from the system's zone on each platform, whatever the environment says, and
// lasts until the next local midnight.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include "local_date.h"

namespace fp::test {
namespace {

using DayMonth = std::pair<int, int>;

DayMonth dayMonth(CapturedDate date) {
  return {date.day, date.month};
}

#ifdef _WIN32

// TZ as the C library sees it, for as long as the object lives.
class CLibraryTimeZone {
 public:
  explicit CLibraryTimeZone(const char* value) {
    _putenv_s("TZ", value);
    _tzset();
  }
  CLibraryTimeZone(const CLibraryTimeZone&) = delete;
  CLibraryTimeZone& operator=(const CLibraryTimeZone&) = delete;
  ~CLibraryTimeZone() {
    _putenv_s("TZ", "");
    _tzset();
  }
};

DayMonth systemDate() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return {now.wDay, now.wMonth};
}

DayMonth cLibraryDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return {local.tm_mday, local.tm_mon + 1};
}

// Day, hour, minute and second on the system's local clock at `utc` (seconds since 1970).
std::tuple<int, int, int, int> localClockAt(std::time_t utc) {
  const unsigned long long ticks =
      (static_cast<unsigned long long>(utc) + 11'644'473'600ULL) * 10'000'000ULL;
  const FILETIME time{static_cast<DWORD>(ticks & 0xFFFFFFFFU), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME system{};
  SYSTEMTIME local{};
  ::FileTimeToSystemTime(&time, &system);
  ::SystemTimeToTzSpecificLocalTime(nullptr, &system, &local);
  return {local.wDay, local.wHour, local.wMinute, local.wSecond};
}

TEST(LocalDate, IsTheSystemsDateWhateverTzTheCLibraryReads) {
  bool cLibraryOnAnotherDay = false;
  for (const char* value : {"Europe/Berlin", "XXX-14", "XXX+12"}) {
    SCOPED_TRACE(std::string("TZ=") + value);
    CLibraryTimeZone zone(value);
    const DayMonth before = systemDate();
    const DayMonth date = dayMonth(localDay().date);
    const DayMonth after = systemDate();
    EXPECT_TRUE(date == before || date == after)
        << "day " << date.first << "." << date.second << ", the system's " << before.first << "."
        << before.second;
    cLibraryOnAnotherDay |= cLibraryDate() != systemDate();
  }
  // UTC+14 and UTC-12 lie 26 hours apart, so at any hour one of them puts the C library on another
  // day than the system: the comparison above can tell the two sources apart.
  EXPECT_TRUE(cLibraryOnAnotherDay);
}

#else

// TZ for the process, for as long as the object lives.
class TimeZone {
 public:
  explicit TimeZone(const char* value) {
    if (const char* old = std::getenv("TZ")) {
      m_old = old;
    }
    ::setenv("TZ", value, 1);
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;
  ~TimeZone() {
    if (m_old.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", m_old.c_str(), 1);
    }
    ::tzset();
  }

 private:
  std::string m_old;
};

DayMonth dateAtOffset(int hours) {
  const std::time_t shifted = std::time(nullptr) + hours * 3600;
  std::tm utc{};
  ::gmtime_r(&shifted, &utc);
  return {utc.tm_mday, utc.tm_mon + 1};
}

std::tuple<int, int, int, int> localClockAt(std::time_t utc) {
  std::tm local{};
  ::localtime_r(&utc, &local);
  return {local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// TZ is how Linux chooses the zone; the date is the local one in it, not UTC's.
TEST(LocalDate, IsTheDateInTheZoneTzNames) {
  for (const auto& [value, hours] : {std::pair{"XXX-14", 14}, {"XXX+12", -12}, {"UTC0", 0}}) {
    SCOPED_TRACE(std::string("TZ=") + value);
    TimeZone zone(value);
    const DayMonth before = dateAtOffset(hours);
    const DayMonth date = dayMonth(localDay().date);
    const DayMonth after = dateAtOffset(hours);
    EXPECT_TRUE(date == before || date == after);
  }
}

#endif

// The day lasts until 00:00:00 of the next one on the local clock, also in a zone with summer time.
TEST(LocalDate, LastsUntilTheNextLocalMidnight) {
#ifndef _WIN32
  TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
#endif
  using namespace std::chrono;
  const auto before = time_point_cast<milliseconds>(system_clock::now());
  const LocalDay day = localDay();
  const auto after = time_point_cast<milliseconds>(system_clock::now());
  ASSERT_TRUE(day.untilMidnight);
  EXPECT_GT(*day.untilMidnight, milliseconds(0));
  EXPECT_LE(*day.untilMidnight, hours(25));
  // Midnight lies within what the reading took of before + the time left: its whole second is the
  // first one at or after that, where the reading took under a second.
  ASSERT_LT(after - before, milliseconds(1000));
  const auto earliest = before + *day.untilMidnight;
  const auto midnight = ceil<seconds>(earliest);
  const auto [dayOfMonth, hour, minute, second] = localClockAt(system_clock::to_time_t(midnight));
  EXPECT_NE(dayOfMonth, day.date.day);
  EXPECT_EQ(std::tuple(hour, minute, second), std::tuple(0, 0, 0));
  // A second earlier it was still the day that was read.
  EXPECT_EQ(std::get<0>(localClockAt(system_clock::to_time_t(midnight - seconds(1)))),
            day.date.day);
}

}  // namespace
}  // namespace fp::test
