#pragma once

#include <stdexcept>
#include <string>

namespace fp {

// Numeric codes of failed file operations, as the user sees them in the error report.
namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidFileHandle = 6;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kReadPastEnd = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kWriteProtected = 150;
inline constexpr int kNotReady = 152;
inline constexpr int kWriteFault = 160;
inline constexpr int kReadFault = 161;
}  // namespace io_code

// The code of a system error that neither side maps onto a code of its own. The number stays as
// it is unless it equals a code the calendar gives a meaning to (2 to 6, 15, 100 to 106 and the
// device codes 150 to 162); such a number would show a message that does not describe it, so it
// moves to 0x10000 + number. Both systems' error numbers stay below 0x10000 (errno values are
// small, Win32 error codes are 16 bits wide), so a moved number meets neither a code of the
// calendar nor another system number, and 65536 less than what the user sees ("Unknown Run-Time
// error : 65637") is still the system's own number (101). Each side maps the numbers whose meaning
// does match the table before it asks here.
int codeOfUnlistedSystemError(int systemNumber);

// The fixed English message of a code; codes without one read "Unknown Run-Time error : 042".
std::string ioErrorMessage(int code);

// A failed open, read, write or close of a content file. what() is the fixed message of the code,
// which never names the file; systemText() keeps the operating system's own wording.
class IoError : public std::runtime_error {
 public:
  explicit IoError(int code, std::string systemText = {});

  int code() const noexcept { return m_code; }
  const std::string& systemText() const noexcept { return m_systemText; }

 private:
  int m_code;
  std::string m_systemText;
};

}  // namespace fp
