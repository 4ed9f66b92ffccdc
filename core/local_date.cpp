#include "local_date.h"

#include <algorithm>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <ctime>
#endif

namespace fp {

namespace {

using std::chrono::milliseconds;

// A clock that stepped between two readings can leave nothing or less: the next midnight is then
// at once, and the date is read again.
milliseconds atLeastOneMs(milliseconds left) {
  return std::max(left, milliseconds(1));
}

}  // namespace

#ifdef _WIN32

namespace {

// 100-nanosecond units since 1601, as FILETIME counts.
long long ticksOf(const FILETIME& time) {
  return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
}

constexpr long long kTicksPerMs = 10'000;
constexpr long long kTicksPerDay = 24LL * 60 * 60 * 1000 * kTicksPerMs;

}  // namespace

// The system's own zone. The C library would follow a TZ variable instead, which it reads in a
// format of its own: the Olson names that Unix-like shells on Windows set come out as UTC.
LocalDay localDay() {
  FILETIME nowUtc{};
  ::GetSystemTimeAsFileTime(&nowUtc);
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  ::FileTimeToSystemTime(&nowUtc, &utc);
  ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  const CapturedDate date{local.wDay, local.wMonth};

  // Tomorrow at 00:00 on the local calendar, then in UTC: a day that changes to or from summer
  // time is an hour shorter or longer.
  SYSTEMTIME startOfToday = local;
  startOfToday.wHour = startOfToday.wMinute = startOfToday.wSecond = 0;
  startOfToday.wMilliseconds = 0;
  FILETIME calendarTime{};
  ::SystemTimeToFileTime(&startOfToday, &calendarTime);
  const unsigned long long tomorrow =
      static_cast<unsigned long long>(ticksOf(calendarTime) + kTicksPerDay);
  calendarTime.dwLowDateTime = static_cast<DWORD>(tomorrow & 0xFFFFFFFFU);
  calendarTime.dwHighDateTime = static_cast<DWORD>(tomorrow >> 32);
  SYSTEMTIME midnightLocal{};
  SYSTEMTIME midnightUtc{};
  FILETIME midnight{};
  if (!::FileTimeToSystemTime(&calendarTime, &midnightLocal) ||
      !::TzSpecificLocalTimeToSystemTime(nullptr, &midnightLocal, &midnightUtc) ||
      !::SystemTimeToFileTime(&midnightUtc, &midnight)) {
    return {date, milliseconds(kTicksPerDay / kTicksPerMs)};  // read again in a day at the latest
  }
  return {date, atLeastOneMs(milliseconds((ticksOf(midnight) - ticksOf(nowUtc)) / kTicksPerMs))};
}

#else

namespace {

CapturedDate dateOf(const std::tm& local) {
  return {static_cast<std::uint16_t>(local.tm_mday), static_cast<std::uint16_t>(local.tm_mon + 1)};
}

}  // namespace

// TZ is the system's own way of choosing the zone here.
LocalDay localDay() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // Tomorrow at 00:00 on the local calendar; mktime finds its instant, also across a change to or
  // from summer time, and where midnight is skipped, the first moment of the day.
  std::tm tomorrow = local;
  tomorrow.tm_mday += 1;
  tomorrow.tm_hour = tomorrow.tm_min = tomorrow.tm_sec = 0;
  tomorrow.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&tomorrow);
  const milliseconds left =
      std::chrono::seconds(midnight - now.tv_sec) -
      std::chrono::duration_cast<milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
  return {dateOf(local), atLeastOneMs(left)};
}

#endif

}  // namespace fp
