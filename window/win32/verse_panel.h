#pragma once

// The blue verse panel (edMess). It only shows lines: each one centred and wrapped, white bold on
// blue, clipped at the bottom. There is nothing to scroll, select or type into, so it is a window
// of its own rather than an EDIT control. A click on it (press and release) is reported.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "window_base.h"

namespace fp::win32 {

class VersePanel : public PaintedControl<VersePanel> {
 public:
  static constexpr const wchar_t* kClassName = L"FlockenpforteVersePanel";
  static void registerClass(HINSTANCE instance);

  struct Events {
    std::function<void()> clicked;
    std::function<void()> pointerOver;  // the pointer is on the panel, not on a label
    std::function<void()> buttonPressed;
  };

  VersePanel(HWND parent, int controlId, Events events);

  void setLines(std::vector<std::wstring> lines);
  const std::vector<std::wstring>& lines() const { return m_lines; }

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  friend class PaintedControl;
  void paint(HDC dc, const RECT& client);

  Events m_events;
  std::vector<std::wstring> m_lines;
  bool m_pressed = false;
};

}  // namespace fp::win32
