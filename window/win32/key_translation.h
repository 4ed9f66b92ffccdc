#pragma once

// The Windows keys the calendar answers, as the surface model names them.

#include <windows.h>

#include "keyboard_focus.h"

namespace fp::win32 {

// The key of a WM_KEYDOWN or WM_SYSKEYDOWN (`systemKey`) for virtual key `virtualKey`, with Shift
// held or not. Of the system keys only F10 is the calendar's: Alt and its combinations stay the
// system's, and Shift+F10 asks for a context menu.
Key keyOf(WPARAM virtualKey, bool systemKey, bool shift);

}  // namespace fp::win32
