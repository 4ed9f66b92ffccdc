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
inline constexpr int kReadPastEnd = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kWriteProtected = 150;
}  // namespace io_code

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
