#pragma once

// One C++ object per window: the static window procedure finds the object that owns the window
// and hands every message to its handleMessage(). Exceptions stop here (see error_boundary.h).

#include <windows.h>

#include <exception>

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

}  // namespace fp::win32
