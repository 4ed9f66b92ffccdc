// Program entry: the one calendar window and its message loop.

#include <windows.h>

#include "local_date.h"
#include "program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  return fp::win32::runCalendar(instance, fp::localDay, showCommand);
}
