#pragma once

// The Windows keys the calendar answers, as the surface model names them.

#include <windows.h>

#include "key_press.h"

namespace fp::win32 {

// The calendar's key for virtual key `virtualKey`.
Key keyOf(WPARAM virtualKey);
// The press a WM_KEYDOWN or WM_SYSKEYDOWN tells of, with its key data (lParam) and the modifier
// keys held as it was sent; which of them the calendar answers is the surface's rule.
KeyPress keyPressOf(WPARAM virtualKey, LPARAM keyData);

}  // namespace fp::win32
