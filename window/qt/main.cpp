// Program entry: the application, the one calendar window, the event loop.

#include "calendar_application.h"
#include "local_date.h"
#include "program.h"
#include "tf_advent.h"

int main(int argc, char** argv) {
  fp::CalendarApplication::prepareResolution();
  fp::CalendarApplication application(argc, argv);
  return fp::runCalendar(application, fp::localDay);
}
