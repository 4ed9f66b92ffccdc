// How long a person waits for a door in the Win32 window: from the second press of a double-click
// reaching the calendar's window to the end of the paint that puts the panel on the screen, for a
// verse door and a picture door, opened for the first time (the file written and flushed) and
// opened again; beside it the floor, a bare window that repaints the same area on the same press
// with no work at all. The presses go in through SendInput; their arrival is noted by a hook on
// the window's thread, and the end by a second thread that watches a pixel of the panel on the
// screen change. Measured, not asserted.
//   door_latency.exe RES_FOLDER [RUNS]

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/door_latency_report.h"
#include "temp_dir.h"
#include "tf_advent.h"
#include "window_layout.h"

namespace {

using fp::bench::DoorCase;
using fp::bench::Figures;
using fp::bench::figuresOf;

constexpr int kWait = 10000;  // ms a loaded machine may take for any one step

double nowMs() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Presses taken from the thread's queue, and when the last was: what reached the window.
std::atomic<int> g_presses = 0;
double g_lastPress = 0;
HHOOK g_hook = nullptr;

LRESULT CALLBACK notePress(int code, WPARAM removed, LPARAM message) {
  if (code == HC_ACTION && removed == PM_REMOVE) {
    const UINT kind = reinterpret_cast<const MSG*>(message)->message;
    if (kind == WM_LBUTTONDOWN || kind == WM_LBUTTONDBLCLK) {
      g_lastPress = nowMs();
      ++g_presses;
    }
  }
  return CallNextHookEx(g_hook, code, removed, message);
}

void pump(int ms) {
  const double end = nowMs() + ms;
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  } while (nowMs() < end);
}

bool pumpUntil(const std::function<bool()>& done, int ms = kWait) {
  const double end = nowMs() + ms;
  while (!done()) {
    if (nowMs() > end) {
      return false;
    }
    pump(1);
  }
  return true;
}

void send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT mouseInput(DWORD flags, POINT screen = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if ((flags & MOUSEEVENTF_ABSOLUTE) != 0) {
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy =
        static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
  }
  return input;
}

void click() {
  send({mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
}

COLORREF screenPixel(POINT at) {
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

// Two clicks at `clickAt` of `window` (client coordinates): the milliseconds from the second press
// reaching the window to `probe` changing on the screen.
double doubleClickToPaint(HWND window, POINT clickAt, POINT probe) {
  ClientToScreen(window, &clickAt);
  ClientToScreen(window, &probe);
  send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, clickAt)});
  pump(30);
  const int before = g_presses;
  click();
  if (!pumpUntil([before] { return g_presses == before + 1; })) {
    std::fprintf(stderr, "the first press never arrived\n");
    std::exit(1);
  }
  pump(5);
  const COLORREF unchanged = screenPixel(probe);
  std::atomic<bool> done = false;
  double changed = 0;
  std::thread watch([&] {
    const double giveUp = nowMs() + kWait;
    while (nowMs() < giveUp) {
      if (screenPixel(probe) != unchanged) {
        changed = nowMs();
        break;
      }
      Sleep(0);
    }
    done = true;
  });
  click();
  const bool shown = pumpUntil([&done] { return done.load(); }, kWait + 1000);
  watch.join();
  if (!shown || changed == 0 || g_presses != before + 2) {
    std::fprintf(stderr, "the panel never showed\n");
    std::exit(1);
  }
  return changed - g_lastPress;
}

// The floor: a bare window of the calendar's size that repaints one area on a second press in one
// plain colour, and nothing else.
RECT g_floorArea;
bool g_floorLit = false;
int g_floorPresses = 0;

LRESULT CALLBACK floorProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      if (++g_floorPresses % 2 == 0) {
        g_floorLit = !g_floorLit;
        InvalidateRect(hwnd, &g_floorArea, FALSE);
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
      RECT lit;
      if (IntersectRect(&lit, &g_floorArea, &paint.rcPaint) != FALSE) {
        FillRect(dc, &lit,
                 static_cast<HBRUSH>(GetStockObject(g_floorLit ? WHITE_BRUSH : GRAY_BRUSH)));
      }
      EndPaint(hwnd, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

fp::Rect panelOf(const fp::WindowLayout& layout, bool picture) {
  return picture ? layout.picturePanel : layout.versePanel;
}
// A point the panel's paint changes: just inside the verse panel's edge, or a corner of the
// picture's frame, where the photograph gives way to the plain colour.
POINT probeOf(const fp::Rect& panel) {
  return {panel.left + 3, panel.top + 3};
}
POINT middleOf(const fp::Rect& rect) {
  return {rect.left + rect.width / 2, rect.top + rect.height / 2};
}

void showAndWait(HWND window) {
  SetForegroundWindow(window);
  if (!pumpUntil([window] {
        return GetForegroundWindow() == window && GetUpdateRect(window, nullptr, FALSE) == FALSE;
      })) {
    std::fprintf(stderr, "no window came up\n");
    std::exit(1);
  }
  pump(300);
}

class Bench {
 public:
  Bench(std::filesystem::path res, int runs) : m_res(std::move(res)), m_runs(runs) {}

  Figures firstOpenings(const DoorCase& c) {
    std::vector<double> times;
    for (int run = 0; run < m_runs; ++run) {
      fp::test::TempDir scratch;
      fp::test::ScopedWorkingDirectory inside(scratch.path());
      std::filesystem::copy(m_res, scratch.path() / "res");
      fp::win32::TfAdvent window(GetModuleHandleW(nullptr), [date = c.date] { return date; });
      window.show(SW_SHOWNORMAL);
      showAndWait(window.hwnd());
      times.push_back(openDoor(window, c));
    }
    return figuresOf(times);
  }

  Figures reopenings(const DoorCase& c) {
    fp::test::TempDir scratch;
    fp::test::ScopedWorkingDirectory inside(scratch.path());
    std::filesystem::copy(m_res, scratch.path() / "res");
    fp::win32::TfAdvent window(GetModuleHandleW(nullptr), [date = c.date] { return date; });
    window.show(SW_SHOWNORMAL);
    showAndWait(window.hwnd());
    openDoor(window, c);
    std::vector<double> times;
    for (int run = 0; run < m_runs; ++run) {
      POINT middle = middleOf(panelOf(window.surface().layout(), c.picture));
      ClientToScreen(window.hwnd(), &middle);
      send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, middle)});
      pump(30);
      click();
      if (!pumpUntil([&window] {
            return !window.surface().state().verseVisible &&
                   !window.surface().state().pictureVisible;
          })) {
        std::fprintf(stderr, "the panel did not close\n");
        std::exit(1);
      }
      pump(700);
      times.push_back(openDoor(window, c));
    }
    return figuresOf(times);
  }

  Figures floor(bool picture) {
    const fp::WindowLayout layout = fp::scaledLayout(GetDpiForSystem());
    const fp::Rect panel = panelOf(layout, picture);
    g_floorArea = {panel.left, panel.top, panel.left + panel.width, panel.top + panel.height};
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = floorProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"DoorFloor";
    RegisterClassExW(&windowClass);
    RECT frame{0, 0, layout.clientSize.width, layout.clientSize.height};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window = CreateWindowExW(0, L"DoorFloor", L"floor", WS_OVERLAPPEDWINDOW, 245, 80,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    showAndWait(window);
    std::vector<double> times;
    for (int run = 0; run < m_runs; ++run) {
      times.push_back(doubleClickToPaint(window, middleOf(panel), probeOf(panel)));
      pump(700);
    }
    DestroyWindow(window);
    UnregisterClassW(L"DoorFloor", GetModuleHandleW(nullptr));
    return figuresOf(times);
  }

 private:
  double openDoor(fp::win32::TfAdvent& window, const DoorCase& c) {
    const fp::WindowLayout& layout = window.surface().layout();
    const double ms = doubleClickToPaint(window.hwnd(), middleOf(layout.labels[c.door]),
                                         probeOf(panelOf(layout, c.picture)));
    pump(700);
    return ms;
  }

  std::filesystem::path m_res;
  int m_runs;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: door_latency RES_FOLDER [RUNS]\n");
    return 2;
  }
  g_hook = SetWindowsHookExW(WH_GETMESSAGE, notePress, nullptr, GetCurrentThreadId());
  const std::filesystem::path res = std::filesystem::absolute(argv[1]);
  const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 20;
  Bench bench(res, runs);
  char heading[160];
  std::snprintf(heading, sizeof heading,
                "Win32 window under wine, %u dpi, %d runs each: ms from the second press reaching "
                "the window to the panel on the screen",
                GetDpiForSystem(), runs);
  fp::bench::reportDoorLatency(bench, heading);
  return 0;
}
