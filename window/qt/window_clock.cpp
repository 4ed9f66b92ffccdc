/*
 * Runs the window's ticks on one single-shot QTimer, so at most one callback waits in m_due at a
 * time.
 */
#include "window_clock.h"

#include <chrono>

namespace fp {

SteadyWindowClock::SteadyWindowClock() {
  m_timer.setSingleShot(true);
  m_timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
    // The tick may ask for the next one.
    const std::function<void()> due = std::move(m_due);
    // Cleared before the call, since clearing it afterwards would wipe out a request made inside
    // due().
    m_due = nullptr;
    if (due) {
      due();
    }
  });
}

Millis SteadyWindowClock::now() const {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyWindowClock::requestTick(std::optional<Millis> delay, std::function<void()> due) {
  if (!delay) {
    m_timer.stop();
    m_due = nullptr;
    return;
  }
  m_due = std::move(due);
  m_timer.start(static_cast<int>(delay->count()));
}

}  // namespace fp
