#pragma once

// What Windows says about its monitors, gathered for the core's resolution rule.

#include <windows.h>

#include <optional>

#include "screen_resolution.h"

namespace fp::win32 {

// Every monitor, the primary one first, with its resolution; the window's screen is the monitor it
// overlaps most (the nearest while it overlaps none). `windowDpi`, where given, is the resolution
// the system has just announced for the window's monitor (WM_DPICHANGED); otherwise the window's
// own resolution stands for its monitor's.
ResolutionFacts monitorFacts(HWND window, std::optional<int> windowDpi = std::nullopt);

}  // namespace fp::win32
