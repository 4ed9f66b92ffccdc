#pragma once

// The program's run: build the one calendar window, show it and run the message loop until the
// window is closed.

#include <windows.h>

#include "calendar_controller.h"

namespace fp::win32 {

// Returns the program's exit code (error_policy.h): kNormalExitCode after a normal end,
// kNoWindowExitCode after the error report when the window cannot be built. The built-in
// photograph, icon and font come from `resources`.
int runCalendar(HINSTANCE resources, DateSource today, int showCommand);

}  // namespace fp::win32
