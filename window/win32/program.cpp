/*
 * Ties the window's life to the message loop and the exit code to the error policy. The window's
 * destroyed callback posts the quit message that ends the loop; a failed construction is reported
 * without an owner and returns before any loop runs.
 */
#include "program.h"

#include <exception>
#include <memory>

#include "dialog_texts.h"
#include "error_boundary.h"
#include "tf_advent.h"

namespace fp::win32 {

int runCalendar(HINSTANCE resources, DateSource today, int showCommand) {
  ErrorPolicy& errors = errorPolicy();
  std::unique_ptr<TfAdvent> window;
  try {
    window = std::make_unique<TfAdvent>(resources, std::move(today), [] { PostQuitMessage(0); });
  } catch (const std::exception& error) {
    errors.mainWindowFailed();
    reportError(nullptr, windowCreationFailedMessage(kMainWindowClassName, error.what()));
    return errors.exitCode();
  }
  errors.mainWindowBuilt();
  window->show(showCommand);
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return errors.exitCode();
}

}  // namespace fp::win32
