#pragma once

// What becomes of an error that escapes one of the calendar's handlers, in every window alike:
// the first error of an event is held and reported once the event is over, later errors of the
// same event are dropped, the report's Abort ends the program at once, and the exit code tells
// whether the main window could be built. A window layer only carries it out: it hands over what
// its handlers throw, shows the report when told to and ends the process.

#include <exception>
#include <optional>
#include <string>

namespace fp {

// The program's exit codes: after a normal end; after Abort in an error report, which is a failure
// to whatever started the program (3, as the C library's abort ends a program on Windows); and
// when the main window could not be built (after its error report, whatever the answer).
inline constexpr int kNormalExitCode = 0;
inline constexpr int kAbortExitCode = 3;
inline constexpr int kNoWindowExitCode = 217;

// The error report's answers. Esc and the close box answer Ok.
enum class ErrorAnswer { Ok, Abort };

class ErrorPolicy {
 public:
  // What the window does right after handing over an error.
  enum class NextStep {
    ReportNow,      // nothing reports it later: show the report at once
    ArrangeReport,  // the event's first error: see to it that the report follows the event
    Wait,           // the report is arranged already
  };

  // Keeps `error` unless one is held already. `reportCanWait`: whether the window still gets to
  // report once the running event is over (it is delivering an event, or it has a window that
  // takes the report's message).
  NextStep hold(std::exception_ptr error, bool reportCanWait);

  // The held error's message, taken out for the report shown now; nothing when none is held.
  // The next error starts a new event's report.
  std::optional<std::string> takeReport();

  // Whether the main window could be built: this decides the exit code.
  void mainWindowBuilt();
  void mainWindowFailed();

  // The exit code when the program ends.
  int exitCode() const;

  // The exit code to end the program with at once after the report was answered `answer`;
  // nothing when the program goes on.
  std::optional<int> endAfter(ErrorAnswer answer) const;

 private:
  std::exception_ptr m_heldError;
  bool m_reportArranged = false;
  int m_exitCode = kNormalExitCode;
};

// Ends the process at once with `exitCode`, as Abort does: the C streams are flushed, nothing
// else runs (no destructors, no exit handlers).
[[noreturn]] void endProgramAtOnce(int exitCode);

}  // namespace fp
