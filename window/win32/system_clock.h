#pragma once

// The calendar window's clock on the system: GetTickCount64 and a thread timer, served by whatever
// message loop runs.

#include <windows.h>

#include <functional>
#include <optional>

#include "tick_clock.h"

namespace fp::win32 {

class SystemClock : public TickClock {
 public:
  SystemClock() = default;
  SystemClock(const SystemClock&) = delete;
  SystemClock& operator=(const SystemClock&) = delete;
  ~SystemClock() override;

  Millis now() const override;
  void requestTick(std::optional<Millis> delay, std::function<void()> tick) override;

 private:
  static void CALLBACK timerElapsed(HWND, UINT, UINT_PTR timer, DWORD);

  UINT_PTR m_timer = 0;
  std::function<void()> m_tick;
};

}  // namespace fp::win32
