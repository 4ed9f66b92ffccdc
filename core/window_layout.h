#pragma once

// The calendar window's layout as plain data, and its scaling to the screen's resolution. Every
// window layer draws from this table; none keeps positions of its own.

#include <array>
#include <string_view>

#include "door_rules.h"
#include "geometry.h"
#include "per_door.h"

namespace fp {

// The resolution the layout was drawn at.
inline constexpr int kDesignedDpi = 120;

// The built-in photograph's own size, which its place in the designed layout has too.
inline constexpr Size kPhotographSize{1000, 667};

struct WindowLayout {
  int dpi = kDesignedDpi;  // the resolution it is laid out for
  std::string_view caption;
  Point position;  // screen coordinates of the outer top-left corner, never scaled
  // Below the menu bar. The frame around it is the window system's, so the outer size follows.
  Size clientSize;
  Rect background;
  PerDoor<Rect> circles;
  PerDoor<Rect> labels;
  Rect versePanel;
  Rect picturePanel;
  int windowFontHeight = 0;  // character heights in pixels, without internal leading
  int doorFontHeight = 0;
  int verseFontHeight = 0;
};

// The layout as designed at kDesignedDpi.
WindowLayout designedLayout();

// The designed layout for a screen of `dpi` pixels per inch: every rectangle and the window's size
// scaled by dpi / 120, the window's position kept. A dpi of 120 or below 1 leaves it as designed.
WindowLayout scaledLayout(int dpi);

// The size a picture of `natural` pixels is drawn at on a screen of `dpi`. At 120 dpi and below
// its own: one picture pixel to one screen pixel, cut at its place's bounds. Above, dpi / 120
// times as large, each side scaled as the layout's lengths are, so that the photograph fills its
// scaled place and every control keeps its place on it.
Size drawnPictureSize(Size natural, int dpi);

// Whether pictures are drawn larger than their own size at `dpi`: then the photograph is drawn
// from its copy of twice the size, which stays sharp up to 240 dpi.
bool picturesGrow(int dpi);

// length * dpi / 120 rounded to the nearest integer, ties to the even one.
int scaleLength(int length, int dpi);
// height * dpi / 120 rounded half away from zero.
int scaleFontHeight(int height, int dpi);

}  // namespace fp
