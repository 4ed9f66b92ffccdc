#pragma once

// The calendar window's clock: the time its hint and double-click rules read, and the one pending
// tick they ask for. The program runs on the system's clock; tests hand in one they step by hand.

#include <windows.h>

#include <functional>
#include <optional>

#include "hint_rules.h"

namespace fp::win32 {

class WindowClock {
 public:
  virtual ~WindowClock() = default;
  // Monotonic milliseconds.
  virtual Millis now() = 0;
  // Runs `tick` once, on this thread, when `delay` has passed. A new request replaces the pending
  // one; none cancels it.
  virtual void tickAfter(std::optional<Millis> delay, std::function<void()> tick) = 0;
};

// GetTickCount64 and a thread timer, served by whatever message loop runs.
class SystemClock : public WindowClock {
 public:
  SystemClock() = default;
  SystemClock(const SystemClock&) = delete;
  SystemClock& operator=(const SystemClock&) = delete;
  ~SystemClock() override;

  Millis now() override;
  void tickAfter(std::optional<Millis> delay, std::function<void()> tick) override;

 private:
  static void CALLBACK timerElapsed(HWND, UINT, UINT_PTR timer, DWORD);

  UINT_PTR m_timer = 0;
  std::function<void()> m_tick;
};

}  // namespace fp::win32
