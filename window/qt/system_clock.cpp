/*
 * Keeps at most one pending tick on a single-shot timer: a new request replaces the last, and one
 * lacking a delay or a function cancels it.
 */
#include "system_clock.h"

#include <chrono>
#include <utility>

namespace fp {

SystemClock::SystemClock() {
  m_timer.setSingleShot(true);
  m_timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
    // The tick may ask for the next one.
    const std::function<void()> tick = std::exchange(m_tick, nullptr);
    // m_tick is already empty here, so a request made inside tick() stays stored.
    if (tick) {
      tick();
    }
  });
}

Millis SystemClock::now() const {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::requestTick(std::optional<Millis> delay, std::function<void()> tick) {
  if (!delay || !tick) {
    m_timer.stop();
    m_tick = nullptr;
    return;
  }
  m_tick = std::move(tick);
  m_timer.start(static_cast<int>(delay->count()));
}

}  // namespace fp
