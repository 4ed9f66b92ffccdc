#pragma once

// Text at the Windows API: every string inside the program is UTF-8, the API speaks UTF-16. The
// file services and the Win32 window convert only through these. Windows builds only.

#include <string>
#include <string_view>

namespace fp {

// Invalid sequences become U+FFFD, as the system converts them. A text longer than the API takes
// (2^31 units) is a std::length_error; a conversion the system refuses, a std::runtime_error.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The system's message for a Windows error code without the line break and full stop it ends with
// (as strerror() words them), or "system error N" where the system has none.
std::string systemErrorText(unsigned long code);

}  // namespace fp
