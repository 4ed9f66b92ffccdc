#pragma once

// The program's run from the application object on: build the one calendar window, show it and
// run the event loop until the window is closed.

#include "calendar_application.h"
#include "tf_advent.h"

namespace fp {

// The exit code when the main window cannot be built.
inline constexpr int kNoWindowExitCode = 217;

// Returns the program's exit code: 0 after a normal end, kNoWindowExitCode (after the error
// report) when the window cannot be built.
int runCalendar(CalendarApplication& application, DateSource today);

}  // namespace fp
