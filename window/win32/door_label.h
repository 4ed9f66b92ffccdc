#pragma once

// A door's number label (stDoorN): a transparent child window showing the number in bold over the
// photograph and the circle. An enabled label reports a double-click; a disabled one is greyed
// and, being disabled, gets no mouse input at all.

#include <windows.h>

#include <functional>

#include "window_base.h"

namespace fp::win32 {

class DoorLabel : public PaintedControl<DoorLabel> {
 public:
  static constexpr const wchar_t* kClassName = L"FlockenpforteDoorLabel";
  static void registerClass(HINSTANCE instance);

  struct Events {
    std::function<void(int door)> doubleClicked;
    std::function<void(int door, POINT screen)> pointerMoved;
    std::function<void(HWND source)> pointerLeft;
    std::function<void()> buttonPressed;
  };

  DoorLabel(HWND parent, int door, int controlId, Events events);
  int door() const { return m_door; }

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  friend class PaintedControl;
  void paint(HDC dc, const RECT& client);

  int m_door;
  Events m_events;
  bool m_trackingLeave = false;
};

}  // namespace fp::win32
