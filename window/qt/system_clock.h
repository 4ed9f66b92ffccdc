#pragma once

// The clock the program runs its calendar on: the steady clock, and a precise Qt timer for the
// ticks the surface asks for.

#include <QTimer>

#include <functional>
#include <optional>

#include "tick_clock.h"

namespace fp {

class SystemClock : public TickClock {
 public:
  SystemClock();
  Millis now() const override;
  void requestTick(std::optional<Millis> delay, std::function<void()> tick) override;

 private:
  QTimer m_timer;
  std::function<void()> m_tick;
};

}  // namespace fp
