// Tells the screenshot script where to click in the running calendar: finds its window and
// prints the screen position of
//   screenshot_driver.exe door N           the centre of door N's label
//   screenshot_driver.exe verse            the centre of the verse panel
//   screenshot_driver.exe picture          the middle of the window, which the picture panel covers
// as "X Y", read from the windows themselves. With no argument it only waits until the calendar's
// window is shown. The clicks come from the X server (xdotool), as a user's would.

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "tf_advent.h"

namespace {

HWND calendarWindow() {
  HWND window = nullptr;
  for (int attempt = 0; attempt < 200 && window == nullptr; ++attempt) {
    window = FindWindowW(fp::win32::kMainWindowClass, nullptr);
    if (window == nullptr || !IsWindowVisible(window)) {
      window = nullptr;
      Sleep(50);
    }
  }
  return window;
}

void printCentre(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  std::printf("%ld %ld\n", (place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

void printClientCentre(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(window, &centre);
  std::printf("%ld %ld\n", centre.x, centre.y);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Screen pixels as they are: an unaware program would see every position scaled.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  HWND window = calendarWindow();
  if (window == nullptr) {
    std::fprintf(stderr, "no calendar window\n");
    return 1;
  }
  if (argc >= 3 && std::wcscmp(argv[1], L"door") == 0) {
    printCentre(GetDlgItem(window, fp::win32::kFirstLabelId + _wtoi(argv[2])));
  } else if (argc >= 2 && std::wcscmp(argv[1], L"verse") == 0) {
    printCentre(GetDlgItem(window, fp::win32::kVersePanelId));
  } else if (argc >= 2 && std::wcscmp(argv[1], L"picture") == 0) {
    printClientCentre(window);
  }
  return 0;
}
