/*
 * Makes the child windows that show the door numbers and turns their mouse messages into the
 * callbacks in Events. registerClass has to run before the first label is constructed, since
 * CreateWindowExW finds the class by name. Each message reaching handleMessage is offered to the
 * painting code first; what that leaves is answered here or passed to the default handling.
 */
#include "door_label.h"

#include <uxtheme.h>
#include <windowsx.h>

#include <stdexcept>
#include <string>

#include "gdi_objects.h"
#include "win32_text.h"

namespace fp::win32 {

void DoorLabel::registerClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // Double-clicks only count when both presses were on this same label: Windows pairs the two
  // presses of a double-click per window, so a press on a panel that then closes and uncovers
  // the label is no first half.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
}

DoorLabel::DoorLabel(HWND parent, int door, int controlId, Events events)
    : m_door(door), m_events(std::move(events)) {
  const std::wstring number = std::to_wstring(door);
  // Success is read from m_hwnd, not from the return value, so m_hwnd has to be set while this
  // call runs; `this` travels along as the creation parameter. Size and position start at zero.
  CreateWindowExW(0, kClassName, number.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), this);
  if (m_hwnd == nullptr) {
    throw std::runtime_error(systemErrorMessage(GetLastError()));
  }
}

LRESULT DoorLabel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const std::optional<LRESULT> painted = handlePainting(message, wParam, lParam)) {
    return *painted;
  }
  switch (message) {
    case WM_ENABLE:
      InvalidateRect(m_hwnd, nullptr, FALSE);
      return 0;
    // The second press of a double-click arrives as this message instead of WM_LBUTTONDOWN, so it
    // has to report the press too, and does so before the double-click.
    case WM_LBUTTONDBLCLK:
      m_events.buttonPressed();
      m_events.doubleClicked(m_door);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      m_events.buttonPressed();
      return 0;
    case WM_MOUSEMOVE: {
      // Windows sends one WM_MOUSELEAVE per request, so tracking is asked for again after each
      // leave. If the request fails, the flag stays false and the next move retries.
      if (!m_trackingLeave) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
        m_trackingLeave = TrackMouseEvent(&track) != FALSE;
      }
      POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(m_hwnd, &screen);
      m_events.pointerMoved(m_door, screen);
      return 0;
    }
    case WM_MOUSELEAVE:
      m_trackingLeave = false;
      m_events.pointerLeft(m_hwnd);
      return 0;
    default:
      return defaultHandling(message, wParam, lParam);
  }
}

void DoorLabel::paint(HDC dc, const RECT& client) {
  // The parent paints its surface (photograph, circles, picture) for WM_PRINTCLIENT.
  RECT area = client;
  DrawThemeParentBackground(m_hwnd, dc, &area);
  const Selection font(dc, m_font);
  // Without this, the digits would get a filled box behind them, covering the parent's picture.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(m_hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const std::wstring number = std::to_wstring(m_door);
  RECT textRect = client;
  DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &textRect,
            DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace fp::win32
