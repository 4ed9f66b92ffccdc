#pragma once

// Text between the window and Windows: the conversions and system messages of the core
// (windows_text.h), and the text of a window.

#include <string>

#include "windows_text.h"

namespace fp::win32 {

// The text of a window (caption, label number, button), as UTF-8.
std::string windowText(void* hwnd);

}  // namespace fp::win32
