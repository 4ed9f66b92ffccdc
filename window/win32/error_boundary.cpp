/*
 * Carries an exception from the handler that threw it to the error report. holdError lets the one
 * shared ErrorPolicy decide whether to report now, post a message to the reporter window or wait;
 * reportHeldError later takes the message out and shows it, and the answer may end the program.
 */
#include "error_boundary.h"

#include <optional>
#include <utility>

#include "dialog_texts.h"
#include "message_dialog.h"
#include "win32_text.h"

namespace fp::win32 {

namespace {

ErrorPolicy g_policy;
HWND g_reporter = nullptr;

bool reporterIsThere() {
  // The handle can outlive its window, so it is checked at each use.
  return g_reporter != nullptr && IsWindow(g_reporter);
}

}  // namespace

ErrorPolicy& errorPolicy() {
  return g_policy;
}

void setErrorReporter(HWND window) {
  g_reporter = window;
}

void holdError(std::exception_ptr error) {
  switch (g_policy.hold(std::move(error), reporterIsThere())) {
    case ErrorPolicy::NextStep::ReportNow:
      reportHeldError();
      break;
    case ErrorPolicy::NextStep::ArrangeReport:
      // If the post fails, no message will come to trigger the report, so it is shown here.
      if (PostMessageW(g_reporter, kReportHeldErrorMessage, 0, 0) == FALSE) {
        reportHeldError();
      }
      break;
    case ErrorPolicy::NextStep::Wait:
      break;
  }
}

void reportHeldError() {
  if (const std::optional<std::string> message = g_policy.takeReport()) {
    reportError(reporterIsThere() ? g_reporter : nullptr, *message);
  }
}

void reportError(HWND owner, const std::string& message) {
  const ErrorAnswer answer = showErrorReport(owner, programTitle(), message);
  if (const std::optional<int> exitCode = g_policy.endAfter(answer)) {
    endProgramAtOnce(*exitCode);
  }
}

std::string programTitle() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result equal to the buffer size means the path was cut off, so the buffer doubles, from
    // 260 to 520 characters and so on, until the result is smaller. A failed call returns 0 and
    // leaves an empty path.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return applicationTitle(narrow(path));
}

}  // namespace fp::win32
