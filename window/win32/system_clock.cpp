#include "system_clock.h"

#include "error_boundary.h"
#include "win32_text.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace fp::win32 {

namespace {

// The clock behind each running thread timer: a timer procedure gets nothing but the timer's id.
std::map<UINT_PTR, SystemClock*>& runningTimers() {
  static std::map<UINT_PTR, SystemClock*> timers;
  return timers;
}

}  // namespace

SystemClock::~SystemClock() {
  requestTick(std::nullopt, {});
}

Millis SystemClock::now() const {
  return Millis(static_cast<Millis::rep>(GetTickCount64()));
}

void SystemClock::requestTick(std::optional<Millis> delay, std::function<void()> tick) {
  if (m_timer != 0) {
    KillTimer(nullptr, m_timer);
    runningTimers().erase(m_timer);
    m_timer = 0;
  }
  m_tick = std::move(tick);
  if (!delay || !m_tick) {
    return;
  }
  m_timer = SetTimer(nullptr, 0, static_cast<UINT>(delay->count()), timerElapsed);
  if (m_timer == 0) {
    throw std::runtime_error(systemErrorText(GetLastError()));
  }
  runningTimers()[m_timer] = this;
}

void CALLBACK SystemClock::timerElapsed(HWND, UINT, UINT_PTR timer, DWORD) {
  const auto found = runningTimers().find(timer);
  if (found == runningTimers().end()) {
    KillTimer(nullptr, timer);
    return;
  }
  SystemClock& clock = *found->second;
  // One tick per request: the timer itself would repeat.
  const std::function<void()> tick = std::move(clock.m_tick);
  clock.requestTick(std::nullopt, {});
  // A timer procedure runs inside DispatchMessage, so nothing may unwind out of it: what the tick
  // throws is held and reported as a window procedure's error is.
  try {
    tick();
  } catch (...) {
    holdError(std::current_exception());
  }
}

}  // namespace fp::win32
