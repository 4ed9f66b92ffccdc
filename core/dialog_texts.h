#pragma once

// The texts of the calendar's dialogs, byte for byte. Line breaks are CR LF, the home platform's;
// a window layer converts them where its toolkit wants something else.

#include <string>
#include <string_view>

namespace fp {

inline constexpr std::string_view kLineBreak = "\r\n";

std::string helpCaption();
std::string helpText();
std::string aboutCaption();
std::string aboutText();

// The error report for an error that escaped a handler: the message with a full stop appended if
// it does not already end with one, an empty line, then what the two buttons do.
std::string errorReportText(std::string_view message);

// The message of the error report when the main window itself cannot be built.
std::string windowCreationFailedMessage(std::string_view windowClass, std::string_view reason);

// The program file's name without folder and extension; it captions the error report.
std::string applicationTitle(std::string_view programPath);

}  // namespace fp
