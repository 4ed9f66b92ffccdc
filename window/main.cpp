// Program entry: the application, the one calendar window, the event loop.

#include <exception>
#include <memory>

#include "calendar_application.h"
#include "dialog_texts.h"
#include "tf_advent.h"

namespace {

// What the program ends with when its window cannot be built.
constexpr int kNoWindowExitCode = 217;

}  // namespace

int main(int argc, char** argv) {
  fp::CalendarApplication::prepareResolution();
  fp::CalendarApplication application(argc, argv);

  std::unique_ptr<fp::TfAdvent> window;
  try {
    window = std::make_unique<fp::TfAdvent>(fp::localDate, fp::CalendarApplication::screenDpi());
  } catch (const std::exception& error) {
    application.reportError(fp::windowCreationFailedMessage("TfAdvent", error.what()));
    return kNoWindowExitCode;
  }
  window->show();
  application.exec();
  return 0;
}
