#include "program.h"

#include <exception>
#include <memory>

#include "dialog_texts.h"
#include "platform_resolution.h"

namespace fp {

int runCalendar(CalendarApplication& application, DateSource today) {
  std::unique_ptr<TfAdvent> window;
  try {
    window = std::make_unique<TfAdvent>(std::move(today), platformLayoutDpi);
  } catch (const std::exception& error) {
    application.reportError(windowCreationFailedMessage("TfAdvent", error.what()));
    return kNoWindowExitCode;
  }
  window->show();
  application.exec();
  return 0;
}

}  // namespace fp
