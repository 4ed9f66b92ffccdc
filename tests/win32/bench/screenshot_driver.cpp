// Plays the user for screenshots of the running calendar: finds its window and sends real mouse
// input to the places the layout gives at the window's resolution.
//   screenshot_driver.exe wait             waits until the calendar's window is shown
//   screenshot_driver.exe door N           double-clicks door N's label
//   screenshot_driver.exe picture          clicks the picture panel

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "window_layout.h"

namespace {

HWND calendarWindow() {
  HWND window = nullptr;
  for (int attempt = 0; attempt < 200 && window == nullptr; ++attempt) {
    window = FindWindowW(L"TfAdvent", nullptr);
    if (window == nullptr || !IsWindowVisible(window)) {
      window = nullptr;
      Sleep(50);
    }
  }
  return window;
}

void clickAt(HWND window, fp::Point client, int clicks) {
  POINT screen{client.x, client.y};
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  Sleep(100);
  for (int click = 0; click < clicks; ++click) {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
    Sleep(60);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  HWND window = calendarWindow();
  if (window == nullptr) {
    std::fprintf(stderr, "no calendar window\n");
    return 1;
  }
  const fp::WindowLayout layout = fp::scaledLayout(static_cast<int>(GetDpiForWindow(window)));
  if (argc >= 3 && std::wcscmp(argv[1], L"door") == 0) {
    const int door = _wtoi(argv[2]);
    const fp::Rect& label = layout.labels[static_cast<std::size_t>(door - 1)];
    clickAt(window, {label.left + label.width / 2, label.top + label.height / 2}, 2);
  } else if (argc >= 2 && std::wcscmp(argv[1], L"picture") == 0) {
    const fp::Rect& panel = layout.picturePanel;
    clickAt(window, {panel.left + panel.width / 2, panel.top + panel.height / 2}, 1);
  }
  return 0;
}
