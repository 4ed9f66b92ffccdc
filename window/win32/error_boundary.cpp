#include "error_boundary.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "dialog_texts.h"
#include "message_dialog.h"
#include "win32_text.h"

namespace fp::win32 {

namespace {

std::exception_ptr g_heldError;
bool g_reportPosted = false;
HWND g_reporter = nullptr;

std::string messageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return caught.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

void setErrorReporter(HWND window) {
  g_reporter = window;
}

void holdError(std::exception_ptr error) {
  if (!g_heldError) {
    g_heldError = std::move(error);
  }
  if (g_reporter == nullptr || !IsWindow(g_reporter)) {
    reportHeldError();
    return;
  }
  if (!g_reportPosted) {
    g_reportPosted = PostMessageW(g_reporter, kReportHeldErrorMessage, 0, 0) != FALSE;
    if (!g_reportPosted) {
      reportHeldError();
    }
  }
}

void reportHeldError() {
  g_reportPosted = false;
  if (!g_heldError) {
    return;
  }
  const std::exception_ptr error = std::exchange(g_heldError, nullptr);
  reportError(g_reporter != nullptr && IsWindow(g_reporter) ? g_reporter : nullptr,
              messageOf(error));
}

void reportError(HWND owner, const std::string& message) {
  if (showErrorReport(owner, programTitle(), message) == ErrorAnswer::Abort) {
    std::fflush(nullptr);
    std::_Exit(0);
  }
}

std::string programTitle() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return applicationTitle(narrow(path));
}

}  // namespace fp::win32
