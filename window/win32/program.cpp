#include "program.h"

#include <exception>
#include <memory>

#include "dialog_texts.h"
#include "error_boundary.h"
#include "tf_advent.h"

namespace fp::win32 {

int runCalendar(HINSTANCE resources, DateSource today, int showCommand) {
  std::unique_ptr<TfAdvent> window;
  try {
    window = std::make_unique<TfAdvent>(resources, std::move(today), [] { PostQuitMessage(0); });
  } catch (const std::exception& error) {
    reportError(nullptr, windowCreationFailedMessage(kMainWindowClassName, error.what()));
    return kNoWindowExitCode;
  }
  window->show(showCommand);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace fp::win32
