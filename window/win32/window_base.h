#pragma once

// One C++ object per window: the static window procedure finds the object that owns the window
// and hands every message to its handleMessage(). Exceptions stop here (see error_boundary.h).

#include <windows.h>

#include <exception>
#include <optional>

#include "error_boundary.h"
#include "gdi_objects.h"

namespace fp::win32 {

template <class Derived>
class WindowBase {
 public:
  HWND hwnd() const { return m_hwnd; }

 protected:
  WindowBase() = default;
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;
  // The derived object is gone by now, so the window's last messages go to the default handling.
  ~WindowBase() {
    if (m_hwnd != nullptr) {
      SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
      DestroyWindow(m_hwnd);
    }
  }

  // Pass `this` as the creation parameter of CreateWindowExW.
  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Derived* self = nullptr;
    if (message == WM_NCCREATE) {
      self = static_cast<Derived*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      self->m_hwnd = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
      self = reinterpret_cast<Derived*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (self == nullptr) {
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    try {
      result = self->handleMessage(message, wParam, lParam);
    } catch (...) {
      holdError(std::current_exception());
    }
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->m_hwnd = nullptr;
    }
    return result;
  }

  LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
  }

  HWND m_hwnd = nullptr;
};

// A child control that draws itself in one routine, Derived::paint(HDC, const RECT& client), for
// WM_PAINT and WM_PRINTCLIENT alike, off screen first, erases nothing (the routine covers its whole
// area) and draws with the font its parent hands it through WM_SETFONT.
template <class Derived>
class PaintedControl : public WindowBase<Derived> {
 protected:
  // The answer to a painting or font message, or nothing for any other message.
  std::optional<LRESULT> handlePainting(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = this->m_hwnd;
    RECT client;
    switch (message) {
      case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0) {
          InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PaintScope scope(window);
        GetClientRect(window, &client);
        paintOffScreen(scope.dc(), client);
        return 0;
      }
      case WM_PRINTCLIENT:
        GetClientRect(window, &client);
        paintOffScreen(reinterpret_cast<HDC>(wParam), client);
        return 0;
      default:
        return std::nullopt;
    }
  }

  HFONT m_font = nullptr;  // the parent's, handed over with WM_SETFONT

 private:
  // Drawn into a bitmap first and copied in one go, so nothing flickers while it is drawn.
  void paintOffScreen(HDC dc, const RECT& client) {
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    MemoryDc buffer(dc);
    Bitmap bitmap(CreateCompatibleBitmap(dc, width, height));
    const Selection target(buffer.get(), bitmap.get());
    static_cast<Derived*>(this)->paint(buffer.get(), client);
    BitBlt(dc, client.left, client.top, width, height, buffer.get(), 0, 0, SRCCOPY);
  }
};

}  // namespace fp::win32
