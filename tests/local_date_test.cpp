// Today's date comes from the system's zone on each platform, whatever the environment says.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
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

TEST(LocalDate, IsTheSystemsDateWhateverTzTheCLibraryReads) {
  bool cLibraryOnAnotherDay = false;
  for (const char* value : {"Europe/Berlin", "XXX-14", "XXX+12"}) {
    SCOPED_TRACE(std::string("TZ=") + value);
    CLibraryTimeZone zone(value);
    const DayMonth before = systemDate();
    const DayMonth date = dayMonth(localDate());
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

// TZ is how Linux chooses the zone; the date is the local one in it, not UTC's.
TEST(LocalDate, IsTheDateInTheZoneTzNames) {
  for (const auto& [value, hours] : {std::pair{"XXX-14", 14}, {"XXX+12", -12}, {"UTC0", 0}}) {
    SCOPED_TRACE(std::string("TZ=") + value);
    TimeZone zone(value);
    const DayMonth before = dateAtOffset(hours);
    const DayMonth date = dayMonth(localDate());
    const DayMonth after = dateAtOffset(hours);
    EXPECT_TRUE(date == before || date == after);
  }
}

#endif

}  // namespace
}  // namespace fp::test
