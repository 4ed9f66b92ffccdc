/*
 * Turns error codes into fixed English messages and keeps unmapped system numbers apart from the
 * codes that have a meaning here. Both jobs scan one table, so a new row there gives a code its
 * text and also makes an equal system number move.
 */
#include "io_error.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace fp {

namespace {

struct CodeMessage {
  int code;
  const char* message;
};

constexpr std::array kMessages{
    CodeMessage{2, "File not found"},
    CodeMessage{3, "Invalid filename"},
    CodeMessage{4, "Too many open files"},
    CodeMessage{5, "Access denied"},
    CodeMessage{6, "Invalid file handle"},
    CodeMessage{15, "Invalid drive specified"},
    CodeMessage{100, "Read past end of file"},
    CodeMessage{101, "Disk Full"},
    CodeMessage{102, "File not assigned"},
    CodeMessage{103, "File not open"},
    CodeMessage{104, "File not open for input"},
    CodeMessage{105, "File not open for output"},
    CodeMessage{106, "Invalid input"},
};

// Device errors, 150 write protect up to 162 general failure.
constexpr int kFirstDeviceCode = 150;
constexpr int kLastDeviceCode = 162;

constexpr int kMovedSystemNumbers = 0x10000;

}  // namespace

int codeOfUnlistedSystemError(int systemNumber) {
  // Device codes have no rows in the table, so their range is tested separately: 152 becomes
  // 65688, while 13 stays 13.
  const bool listed =
      std::any_of(kMessages.begin(), kMessages.end(),
                  [&](const CodeMessage& entry) { return entry.code == systemNumber; }) ||
      (systemNumber >= kFirstDeviceCode && systemNumber <= kLastDeviceCode);
  return listed ? kMovedSystemNumbers + systemNumber : systemNumber;
}

std::string ioErrorMessage(int code) {
  for (const auto& entry : kMessages) {
    if (entry.code == code) {
      return entry.message;
    }
  }
  // The fixed part takes 25 characters and an int at most 11, so 48 bytes hold any code with its
  // terminating zero.
  char text[48];
  std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", code);
  return text;
}

IoError::IoError(int code, std::string systemText)
    : std::runtime_error(ioErrorMessage(code)), m_code(code), m_systemText(std::move(systemText)) {}

}  // namespace fp
