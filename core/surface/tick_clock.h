#pragma once

// The clock a window runs its calendar surface on: the time the hint and double-click rules read,
// and one tick when a time the surface asked for has come. Each window gives the surface its
// platform's steady clock and timer; tests hand in a clock they step by hand.

#include <functional>
#include <optional>

#include "hint_rules.h"

namespace fp {

class TickClock {
 public:
  virtual ~TickClock() = default;
  // Monotonic milliseconds.
  virtual Millis now() const = 0;
  // Calls `tick` once, on the window's thread, when `delay` has passed. A new request replaces the
  // waiting one; none cancels it.
  virtual void requestTick(std::optional<Millis> delay, std::function<void()> tick) = 0;
};

}  // namespace fp
