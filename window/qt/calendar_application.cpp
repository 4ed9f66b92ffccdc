#include "calendar_application.h"

#include <QDir>
#include <QIcon>

#include <exception>
#include <optional>
#include <utility>

#include "dialog_texts.h"
#include "handler_call.h"
#include "message_dialog.h"
#include "tf_advent.h"

namespace fp {

namespace {

// The sizes a window's title bar and task bar show. The 256-pixel image stays out: the X server
// would be handed a quarter megabyte for every window, and the desktop's menus and launchers
// take the large icon from the installed icon theme.
QIcon programIcon() {
  QIcon icon;
  for (int size : {16, 20, 24, 32, 40, 48}) {
    const QString file = QStringLiteral(":/icon/flockenpforte_%1.png").arg(size);
    if (QFile::exists(file)) {
      icon.addFile(file, QSize(size, size));
    }
  }
  return icon;
}

}  // namespace

CalendarApplication::CalendarApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      m_title(applicationTitle(QDir::toNativeSeparators(applicationFilePath()).toStdString())) {
  setWindowIcon(programIcon());
  // The Wayland app id: docks and task switchers find the menu entry and icon by it.
  setDesktopFileName(QStringLiteral(FP_APP_ID));
}

void CalendarApplication::reportError(const std::string& message) {
  const ErrorAnswer answer = showErrorReport(fAdvent, m_title, message);
  if (const std::optional<int> exitCode = m_errorPolicy.endAfter(answer)) {
    endProgramAtOnce(*exitCode);
  }
}

bool CalendarApplication::notify(QObject* receiver, QEvent* event) {
  bool result = true;
  ++m_notifyDepth;
  try {
    result = QApplication::notify(receiver, event);
  } catch (...) {
    // Thrown by code that does not go through callHandler(); reported all the same.
    holdError(std::current_exception());
  }
  --m_notifyDepth;
  reportHeldError();
  return result;
}

void CalendarApplication::holdError(std::exception_ptr error) {
  // Within an event the report waits for the end of notify(), which reports whatever is held.
  if (m_errorPolicy.hold(std::move(error), m_notifyDepth > 0) == ErrorPolicy::NextStep::ReportNow) {
    reportHeldError();
  }
}

void CalendarApplication::reportHeldError() {
  if (const std::optional<std::string> message = m_errorPolicy.takeReport()) {
    reportError(*message);
  }
}

void holdHandlerError(std::exception_ptr error) {
  auto* application = dynamic_cast<CalendarApplication*>(QCoreApplication::instance());
  if (application == nullptr) {
    std::rethrow_exception(error);
  }
  application->holdError(std::move(error));
}

void CalendarApplication::prepareResolution() {
  // The layout scales itself, in device pixels (screen_resolution.h): with Qt's scaling off, X11
  // hands it device pixels as they are. A user who sets the variable gets Qt's scaling, and the
  // layout follows its pixel ratio as it follows a Wayland output's scale.
  if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  }
}

}  // namespace fp
