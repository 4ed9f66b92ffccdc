#pragma once

// A window clock that stands still until the test moves it on. Moving it runs each tick that falls
// due on the way, at its own time, then lets the window settle (its platform's pending events), so
// that a rest of the pointer is a step of time and not a wait.

#include <functional>
#include <optional>
#include <utility>

#include "tick_clock.h"

namespace fp::test {

class ManualClock : public TickClock {
 public:
  // `settle` runs the window's pending events after each step; none where there are none.
  explicit ManualClock(std::function<void()> settle = {}) : m_settle(std::move(settle)) {}

  Millis now() const override { return m_now; }

  void requestTick(std::optional<Millis> delay, std::function<void()> tick) override {
    m_dueAt = delay && tick ? std::optional(m_now + *delay) : std::nullopt;
    m_tick = m_dueAt ? std::move(tick) : nullptr;
  }

  void advance(Millis by) {
    const Millis until = m_now + by;
    while (m_dueAt && *m_dueAt <= until) {
      m_now = *m_dueAt;
      m_dueAt.reset();
      // The tick may ask for the next one.
      const std::function<void()> tick = std::exchange(m_tick, nullptr);
      tick();
    }
    m_now = until;
    if (m_settle) {
      m_settle();
    }
  }

 private:
  Millis m_now{1'000'000};
  std::optional<Millis> m_dueAt;
  std::function<void()> m_tick;
  std::function<void()> m_settle;
};

}  // namespace fp::test
