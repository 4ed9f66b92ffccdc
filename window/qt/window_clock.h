#pragma once

// The window's clock: what time it is for the calendar's hints and double-clicks, and a tick when
// a time asked for has come. The program runs on the steady clock; tests hand in one they step.

#include <QTimer>

#include <functional>
#include <optional>

#include "hint_rules.h"

namespace fp {

class WindowClock {
 public:
  virtual ~WindowClock() = default;
  // Monotonic milliseconds.
  virtual Millis now() const = 0;
  // Calls `due` once, `delay` from now; a new request replaces the one waiting, none cancels it.
  virtual void requestTick(std::optional<Millis> delay, std::function<void()> due) = 0;
};

// The steady clock, and a precise timer for the ticks.
class SteadyWindowClock : public WindowClock {
 public:
  SteadyWindowClock();
  Millis now() const override;
  void requestTick(std::optional<Millis> delay, std::function<void()> due) override;

 private:
  QTimer m_timer;
  std::function<void()> m_due;
};

}  // namespace fp
