// Measures a GUI program's start-up as the user waits for it: from process creation until its
// first window has been painted and the program waits for input. Runs the calendar and its floor
// (bare_window.exe) alternately, so that both meet the same machine state, and prints the medians,
// their ratio and the peak working sets. Measured, not asserted.
//   startup_bench.exe CALENDAR.exe FLOOR.exe ROUNDS

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Run {
  double ms = 0;
  double peakMiB = 0;
};

BOOL CALLBACK closeWindowsOf(HWND hwnd, LPARAM processId) {
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == static_cast<DWORD>(processId) && IsWindowVisible(hwnd)) {
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  }
  return TRUE;
}

Run runOnce(const std::wstring& program) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  LARGE_INTEGER frequency, begin, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&begin);
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "cannot start %ls (%lu)\n", program.c_str(), GetLastError());
    std::exit(1);
  }
  // Returns once the program's GUI thread has handled everything its start-up queued, the first
  // paint of the window and its children included, and waits for input.
  WaitForInputIdle(process.hProcess, 30000);
  QueryPerformanceCounter(&end);
  Run run;
  run.ms = 1000.0 * static_cast<double>(end.QuadPart - begin.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  // No processor time: wine answers GetProcessTimes for another process with the caller's own.
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory))) {
    run.peakMiB = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
  }
  EnumWindows(closeWindowsOf, static_cast<LPARAM>(process.dwProcessId));
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: startup_bench CALENDAR.exe FLOOR.exe ROUNDS\n");
    return 2;
  }
  const std::wstring calendar = argv[1];
  const std::wstring floor = argv[2];
  const int rounds = std::max(1, _wtoi(argv[3]));
  runOnce(calendar);  // the first start of each loads wine's libraries into the file cache
  runOnce(floor);
  std::vector<double> calendarMs, floorMs, calendarPeak, floorPeak;
  for (int round = 0; round < rounds; ++round) {
    const Run a = runOnce(calendar);
    const Run b = runOnce(floor);
    calendarMs.push_back(a.ms);
    floorMs.push_back(b.ms);
    calendarPeak.push_back(a.peakMiB);
    floorPeak.push_back(b.peakMiB);
  }
  const double calendarMedian = median(calendarMs);
  const double floorMedian = median(floorMs);
  std::printf(
      "start-up to first paint, median of %d: calendar %.1f ms, floor %.1f ms, ratio %.3f\n",
      rounds, calendarMedian, floorMedian, calendarMedian / floorMedian);
  // On a busy machine the medians wander; the fastest runs show what the programs themselves cost.
  std::printf("fastest: calendar %.1f ms, floor %.1f ms\n",
              *std::min_element(calendarMs.begin(), calendarMs.end()),
              *std::min_element(floorMs.begin(), floorMs.end()));
  std::printf("peak working set, median: calendar %.1f MiB, floor %.1f MiB, ratio %.3f\n",
              median(calendarPeak), median(floorPeak), median(calendarPeak) / median(floorPeak));
  return 0;
}
