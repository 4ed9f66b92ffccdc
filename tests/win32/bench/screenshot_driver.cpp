// Tells the screenshot script where to click in the running calendar: finds its window and
// prints the screen position of
//   screenshot_driver.exe door N           the centre of door N's label
//   screenshot_driver.exe verse            the centre of the verse panel
//   screenshot_driver.exe picture          the middle of the window, which the picture panel covers
//   screenshot_driver.exe edge N           the centre of door N's label, after moving the window
//                                          so that the label's right edge is near the screen's
//   screenshot_driver.exe tree             (prints the accessible tree instead, a child a line)
// as "X Y", asked of the calendar as a screen reader would ask it. With no argument it only waits
// until the calendar's window is shown. The clicks come from the X server (xdotool), as a user's
// would.

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>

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

// The screen rectangle of one of the calendar's accessible children.
RECT childPlace(HWND window, long child) {
  RECT place{};
  IAccessible* calendar = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&calendar)))) {
    return place;
  }
  VARIANT id;
  VariantInit(&id);
  id.vt = VT_I4;
  id.lVal = child;
  long left = 0;
  long top = 0;
  long width = 0;
  long height = 0;
  calendar->accLocation(&left, &top, &width, &height, id);
  calendar->Release();
  return {left, top, left + width, top + height};
}

std::string utf8(const wchar_t* text) {
  std::string bytes;
  if (text != nullptr) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  }
  return bytes;
}

// Every child of the calendar as a screen reader reads it: name, role, states, description, action,
// value; then the child with the focus.
void printTree(HWND window) {
  IAccessible* calendar = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&calendar)))) {
    std::printf("no accessible object\n");
    return;
  }
  long count = 0;
  calendar->get_accChildCount(&count);
  for (long child = 0; child <= count; ++child) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    BSTR name = nullptr;
    BSTR description = nullptr;
    BSTR action = nullptr;
    BSTR value = nullptr;
    VARIANT role;
    VARIANT state;
    VariantInit(&role);
    VariantInit(&state);
    calendar->get_accName(id, &name);
    calendar->get_accDescription(id, &description);
    calendar->get_accDefaultAction(id, &action);
    calendar->get_accValue(id, &value);
    calendar->get_accRole(id, &role);
    calendar->get_accState(id, &state);
    wchar_t roleText[64] = L"";
    GetRoleTextW(static_cast<DWORD>(role.lVal), roleText, 64);
    std::string states;
    const std::pair<long, const char*> stateNames[] = {
        {STATE_SYSTEM_UNAVAILABLE, " unavailable"}, {STATE_SYSTEM_INVISIBLE, " invisible"},
        {STATE_SYSTEM_OFFSCREEN, " offscreen"},     {STATE_SYSTEM_READONLY, " read-only"},
        {STATE_SYSTEM_FOCUSABLE, " focusable"},     {STATE_SYSTEM_FOCUSED, " focused"},
    };
    for (const auto& [flag, text] : stateNames) {
      if (state.lVal & flag) {
        states += text;
      }
    }
    std::printf("%s%ld %s \"%s\"%s%s%s%s%s%s%s\n", child == 0 ? "" : "  ", child,
                utf8(roleText).c_str(), utf8(name).c_str(), states.c_str(),
                description != nullptr ? " - " : "", utf8(description).c_str(),
                action != nullptr ? " - action: " : "", utf8(action).c_str(),
                value != nullptr ? " - value: " : "", utf8(value).c_str());
    SysFreeString(value);
    SysFreeString(name);
    SysFreeString(description);
    SysFreeString(action);
  }
  VARIANT focus;
  VariantInit(&focus);
  calendar->get_accFocus(&focus);
  if (focus.vt == VT_I4) {
    std::printf("focus: %ld\n", focus.lVal);
  }
  calendar->Release();
}

void printCentre(const RECT& place) {
  std::printf("%ld %ld\n", (place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

void printClientCentre(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(window, &centre);
  std::printf("%ld %ld\n", centre.x, centre.y);
}

void moveLabelToScreenEdge(HWND window, long door) {
  const RECT label = childPlace(window, door);
  RECT frame{};
  GetWindowRect(window, &frame);
  const int shift = GetSystemMetrics(SM_CXSCREEN) - 10 - label.right;
  SetWindowPos(window, nullptr, frame.left + shift, frame.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Screen pixels as they are: an unaware program would see every position scaled.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HWND window = calendarWindow();
  if (window == nullptr) {
    std::fprintf(stderr, "no calendar window\n");
    return 1;
  }
  if (argc >= 2 && std::wcscmp(argv[1], L"tree") == 0) {
    printTree(window);
  } else if (argc >= 3 && std::wcscmp(argv[1], L"door") == 0) {
    printCentre(childPlace(window, _wtoi(argv[2])));
  } else if (argc >= 3 && std::wcscmp(argv[1], L"edge") == 0) {
    moveLabelToScreenEdge(window, _wtoi(argv[2]));
    Sleep(300);
    printCentre(childPlace(window, _wtoi(argv[2])));
  } else if (argc >= 2 && std::wcscmp(argv[1], L"verse") == 0) {
    printCentre(childPlace(window, fp::kDoorCount + 1));
  } else if (argc >= 2 && std::wcscmp(argv[1], L"picture") == 0) {
    printClientCentre(window);
  }
  return 0;
}
