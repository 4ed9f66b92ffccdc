/*
 * Converts text between UTF-8 and UTF-16 and puts Windows error codes into words. Each conversion
 * calls the system twice: once for the length, then again to fill a string of exactly that length.
 * Sizes are passed explicitly, so the views need no terminator and none is counted.
 * systemErrorText() trims the system's wide message and returns it through narrow().
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "windows_text.h"

namespace fp {

namespace {

int apiLength(std::size_t size) {
  // The parameter is an int, so a larger size would wrap. NOMINMAX keeps max() from being expanded
  // as a macro.
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::length_error("text too long for the Windows API");
  }
  return static_cast<int>(size);
}

}  // namespace

std::wstring widen(std::string_view utf8) {
  // The system reports a size of 0 as a failure, which would read as invalid text below.
  if (utf8.empty()) {
    return {};
  }
  const int size = apiLength(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (length <= 0) {
    throw std::runtime_error("invalid UTF-8 text");
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) {
    return {};
  }
  const int size = apiLength(utf16.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    throw std::runtime_error("invalid UTF-16 text");
  }
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::string systemErrorText(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Without a message, text stays null and length 0, which leads to the numbered fallback.
  std::wstring message(text != nullptr ? text : L"", length);
  ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L'.' || message.back() == L' ')) {
    message.pop_back();
  }
  if (message.empty()) {
    return "system error " + std::to_string(code);
  }
  return narrow(message);
}

}  // namespace fp
