#pragma once

// A local wall clock that the test sets and moves by hand, as a source of today's date: the date
// and the time left until its midnight, as localDay() reads them from the system. Days last 24
// hours here; the real source's summer-time days are local_date_test.cpp's.

#include <chrono>

#include "local_date.h"

namespace fp::test {

class FakeLocalClock {
 public:
  using Time = std::chrono::sys_time<std::chrono::milliseconds>;

  // `day`.`month`.`year` at `hour`:`minute`:`second`.
  static Time at(int day, int month, int year, int hour = 12, int minute = 0, int second = 0) {
    using namespace std::chrono;
    const sys_days date = std::chrono::year(year) / month / day;
    return Time(date) + hours(hour) + minutes(minute) + seconds(second);
  }

  explicit FakeLocalClock(Time now) : m_now(now) {}

  void set(Time now) { m_now = now; }
  void advance(std::chrono::milliseconds by) { m_now += by; }

  LocalDay read() const {
    using namespace std::chrono;
    const sys_days today = floor<days>(m_now);
    const year_month_day date(today);
    return {{static_cast<std::uint16_t>(static_cast<unsigned>(date.day())),
             static_cast<std::uint16_t>(static_cast<unsigned>(date.month()))},
            duration_cast<milliseconds>(today + days(1) - m_now)};
  }

 private:
  Time m_now;
};

}  // namespace fp::test
