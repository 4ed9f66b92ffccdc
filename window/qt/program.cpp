/*
 * Builds and shows the window, runs the event loop and returns the exit code held by the
 * application's error policy.
 */
#include "program.h"

#include <exception>
#include <memory>

#include "dialog_texts.h"
#include "error_policy.h"
#include "platform_resolution.h"

namespace fp {

int runCalendar(CalendarApplication& application, DateSource today) {
  ErrorPolicy& errors = application.errorPolicy();
  std::unique_ptr<TfAdvent> window;
  try {
    window = std::make_unique<TfAdvent>(std::move(today), platformLayoutDpi);
  } catch (const std::exception& error) {
    errors.mainWindowFailed();
    application.reportError(windowCreationFailedMessage("TfAdvent", error.what()));
    // The event loop is not entered on this path.
    return errors.exitCode();
  }
  errors.mainWindowBuilt();
  window->show();
  application.exec();
  return errors.exitCode();
}

}  // namespace fp
