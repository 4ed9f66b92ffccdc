#pragma once

// Which resolution the window's layout is scaled for, from what the window system says about its
// screens. One rule for every window layer: the layer only gathers the figures.

#include <cstddef>
#include <optional>
#include <vector>

#include "window_layout.h"

namespace fp {

// One screen as the window system describes it.
struct ScreenFacts {
  Rect geometry;          // in the window system's screen coordinates
  double logicalDpi = 0;  // pixels per inch for text and layout, in the system's logical pixels
  // Device pixels per logical pixel that the toolkit applies by itself: a Wayland output's scale,
  // a scale factor the user set for the toolkit; 1 where the program gets device pixels.
  double pixelRatio = 1;
};

struct ResolutionFacts {
  std::vector<ScreenFacts> screens;  // the primary screen first
  // The screen the window is on, once the window system has put it on one.
  std::optional<std::size_t> windowScreen;
  // Whether the window system keeps the window at the position the program gives it. Wayland
  // leaves the place to the compositor, so there the designed corner tells nothing.
  bool placeKept = true;
};

// The screen the layout follows: the one the window is on; before that is known, the one nearest
// the designed top-left corner where the place is kept, else the primary screen. Nothing when no
// screen is known.
std::optional<std::size_t> layoutScreen(const ResolutionFacts& facts);

// Pixels per inch for the layout, in device pixels: the chosen screen's logical resolution times
// its pixel ratio, rounded half away from zero, so that one layout pixel is one device pixel at
// every scale. kDesignedDpi when no screen or no usable figure is known.
int layoutDpi(const ResolutionFacts& facts);

}  // namespace fp
