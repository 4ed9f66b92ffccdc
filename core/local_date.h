#pragma once

#include <chrono>
#include <optional>

#include "door_rules.h"

namespace fp {

// A local date and how long it stays today's.
struct LocalDay {
  // A date alone is a day that never ends: the calendar then keeps it for the whole run.
  LocalDay(CapturedDate date, std::optional<std::chrono::milliseconds> left = std::nullopt)
      : date(date), untilMidnight(left) {}

  CapturedDate date;
  // From the moment the date was read to the next local midnight; at least 1 ms.
  std::optional<std::chrono::milliseconds> untilMidnight;
};

// Today's date on the computer's local wall clock (local time zone, not UTC), and the time left
// until the next local midnight, both read at one instant.
LocalDay localDay();

}  // namespace fp
