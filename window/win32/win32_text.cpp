/*
 * Reads a window's text as UTF-8, allowing one extra character for the terminator; a failed read
 * gives an empty string.
 */
#include "win32_text.h"

#include <windows.h>

namespace fp::win32 {

std::string windowText(void* hwnd) {
  const auto window = static_cast<HWND>(hwnd);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return narrow(text);
}

}  // namespace fp::win32
