#pragma once

// The application object and the one place where errors that escape a handler end up.

#include <QApplication>

#include <exception>
#include <string>

#include "error_policy.h"

namespace fp {

class CalendarApplication : public QApplication {
 public:
  CalendarApplication(int& argc, char** argv);

  // The program file's name without folder and extension; captions the error report.
  const std::string& title() const { return m_title; }

  // What becomes of errors that escape a handler, and the exit code.
  ErrorPolicy& errorPolicy() { return m_errorPolicy; }

  // Shows the error report for `message`. Abort ends the program at once (with the policy's exit
  // code); after OK the program goes on.
  void reportError(const std::string& message);

  // Delivers every event. An error a handler raised during the event is reported once the event
  // is done (see handler_call.h).
  bool notify(QObject* receiver, QEvent* event) override;

  // Keeps the first error raised while an event is delivered; outside of any event it is reported
  // at once.
  void holdError(std::exception_ptr error);

  // Switches Qt's own resolution scaling off, so that the window's layout scaling is the only one,
  // unless the user has set QT_ENABLE_HIGHDPI_SCALING. Must run before the application object is
  // built.
  static void prepareResolution();

 private:
  void reportHeldError();

  std::string m_title;
  ErrorPolicy m_errorPolicy;
  int m_notifyDepth = 0;
};

}  // namespace fp
