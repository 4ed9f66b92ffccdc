/*
 * Gathers the facts about the monitors in one pass over a local list. The system's enumeration
 * fills the list through a callback, the primary monitor is moved to the front, and each entry
 * becomes a screen with its place and resolution. The window's own monitor takes the announced or
 * the window's resolution; the others are asked through shcore.
 */
#include "monitor_facts.h"

#include <algorithm>
#include <vector>

namespace fp::win32 {

namespace {

struct Monitor {
  HMONITOR handle;
  RECT area;
  bool primary;
};

// Returns TRUE even when a monitor cannot be queried: that one is left out and the enumeration
// goes on.
BOOL CALLBACK noteMonitor(HMONITOR handle, HDC, LPRECT, LPARAM found) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(handle, &info) != FALSE) {
    reinterpret_cast<std::vector<Monitor>*>(found)->push_back(
        {handle, info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

// A monitor's effective resolution; shcore is loaded only when there is a second monitor to ask
// about, so that a start on one monitor does not pay for it.
std::optional<UINT> monitorDpi(HMONITOR monitor) {
  using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // Looked up once, on the first call; a failed lookup is remembered too, and shcore stays loaded
  // so that the pointer remains valid.
  static const auto getDpi = [] {
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    return shcore == nullptr ? nullptr
                             : reinterpret_cast<GetDpiForMonitorFunction>(reinterpret_cast<void*>(
                                   GetProcAddress(shcore, "GetDpiForMonitor")));
  }();
  UINT x = 0;
  UINT y = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  if (getDpi == nullptr || FAILED(getDpi(monitor, kEffectiveDpi, &x, &y))) {
    return std::nullopt;
  }
  return x;
}

}  // namespace

ResolutionFacts monitorFacts(HWND window, std::optional<int> windowDpi) {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, noteMonitor, reinterpret_cast<LPARAM>(&monitors));
  // Stable, so the other monitors keep the order in which the system listed them.
  std::stable_partition(monitors.begin(), monitors.end(),
                        [](const Monitor& monitor) { return monitor.primary; });
  const HMONITOR windowMonitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  const int ownDpi = windowDpi.value_or(static_cast<int>(GetDpiForWindow(window)));

  ResolutionFacts facts;
  for (const Monitor& monitor : monitors) {
    const RECT& area = monitor.area;
    // Left and top may be negative: a monitor spanning -1920 to 0 beside the primary one gets left
    // -1920 and width 1920.
    ScreenFacts screen{{area.left, area.top, area.right - area.left, area.bottom - area.top}};
    if (monitor.handle == windowMonitor) {
      // Taken before the push, so the size is this screen's index: 1 when only the primary one
      // precedes it.
      facts.windowScreen = facts.screens.size();
      screen.logicalDpi = ownDpi;
    } else {
      // 0 stands for a resolution that could not be found out.
      screen.logicalDpi = monitorDpi(monitor.handle).value_or(0);
    }
    facts.screens.push_back(screen);
  }
  return facts;
}

}  // namespace fp::win32
