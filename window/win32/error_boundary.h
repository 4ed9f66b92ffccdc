#pragma once

// Where errors that escape a handler end up. An exception must never unwind through user32's
// frames, so every window procedure catches what its handlers throw and hands it here; the report
// is shown once the message that raised it is done.

#include <windows.h>

#include <exception>
#include <string>

#include "error_policy.h"

namespace fp::win32 {

// What becomes of errors that escape a handler, and the exit code: one for the program.
ErrorPolicy& errorPolicy();

// Keeps the first error of a message and asks the calendar window (the reporter) to report it
// when its message queue next runs. Without a reporter window the error is reported at once.
void holdError(std::exception_ptr error);

// The window that reports held errors when it receives kReportHeldErrorMessage.
void setErrorReporter(HWND window);
inline constexpr UINT kReportHeldErrorMessage = WM_APP + 1;

// Shows the report for a held error, if there is one.
void reportHeldError();

// Shows the error report for `message`, owned by `owner`. Abort ends the program at once (with
// the policy's exit code); after OK the program goes on.
void reportError(HWND owner, const std::string& message);

// The program file's name without folder and extension, the caption of the error report.
std::string programTitle();

}  // namespace fp::win32
