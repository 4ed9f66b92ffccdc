#pragma once

// What Qt reports about the screens, handed to the core's resolution rule (screen_resolution.h).

#include <QWidget>

#include "screen_resolution.h"

namespace fp {

// Whether the window system keeps a window where the program puts it. Wayland compositors place
// windows themselves and ignore the program's position.
bool windowPlaceKept();

// The screens as Qt describes them, the primary one first, with the one `window` is on once it is
// made for showing.
ResolutionFacts resolutionFacts(const QWidget& window);

// The layout's pixels per inch for `window` by the core's rule.
int platformLayoutDpi(const QWidget& window);

}  // namespace fp
