#pragma once

// Strings are UTF-8 everywhere inside the program; these two conversions are the only way in and
// out of the UTF-16 that the Windows API speaks.

#include <string>
#include <string_view>

namespace fp::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The text of a window (caption, label number, button), as UTF-8.
std::string windowText(void* hwnd);

// The message of a Windows error code, without its trailing line break.
std::string systemErrorMessage(unsigned long code);

}  // namespace fp::win32
