#pragma once

// The program's run from the application object on: build the one calendar window, show it and
// run the event loop until the window is closed.

#include "calendar_application.h"
#include "tf_advent.h"

namespace fp {

// Returns the program's exit code (error_policy.h): kNormalExitCode after a normal end,
// kNoWindowExitCode after the error report when the window cannot be built.
int runCalendar(CalendarApplication& application, DateSource today);

}  // namespace fp
