/*
 * Holds the window's geometry as designed at 120 dpi and derives the layout for other resolutions
 * from it. scaledLayout() starts afresh from designedLayout() on each call, so rounding errors
 * never add up over repeated changes of resolution. Lengths and font heights go through separate
 * functions because they round ties differently.
 */
#include "window_layout.h"

#include <algorithm>

namespace fp {

namespace {

constexpr int kCircleDiameter = 60;
// With the drop of 7, a label ends 57 pixels down its circle's 60, so it stays inside the circle's
// bounding square.
constexpr Size kLabelSize{60, 50};
// A label starts this far below the top of its circle, at the same left edge.
constexpr int kLabelDrop = 7;

// Top-left corners of the 24 door circles, door 1 first.
constexpr std::array<Point, kDoorCount> kCircleCorners{{
    {632, 560}, {464, 456}, {744, 72},  {96, 405},  {896, 552}, {312, 416}, {912, 224}, {32, 16},
    {440, 576}, {328, 56},  {736, 496}, {64, 216},  {512, 104}, {208, 320}, {832, 376}, {880, 32},
    {272, 560}, {672, 352}, {168, 112}, {624, 200}, {344, 248}, {760, 221}, {8, 573},   {536, 344},
}};

// Integer division rounding towards minus infinity.
int floorDiv(long long numerator, long long denominator) {
  // Division in C++ truncates towards zero, so a negative inexact result is one too high: -3 / 2
  // gives -1 and is lowered to -2.
  long long quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) {
    --quotient;
  }
  return static_cast<int>(quotient);
}

// A resolution of zero or less counts as the designed one, so callers get unscaled values.
bool scales(int dpi) {
  return dpi > 0 && dpi != kDesignedDpi;
}

Rect scaled(Rect rect, int dpi) {
  return {scaleLength(rect.left, dpi), scaleLength(rect.top, dpi), scaleLength(rect.width, dpi),
          scaleLength(rect.height, dpi)};
}

Size scaled(Size size, int dpi) {
  return {scaleLength(size.width, dpi), scaleLength(size.height, dpi)};
}

}  // namespace

WindowLayout designedLayout() {
  WindowLayout layout;
  layout.caption = "Flockenpforte";
  layout.position = {245, 80};
  layout.clientSize = {1002, 645};
  layout.background = {1, 1, kPhotographSize.width, kPhotographSize.height};
  for (int door = 1; door <= kDoorCount; ++door) {
    const Point corner = kCircleCorners[static_cast<std::size_t>(door - 1)];
    layout.circles[door] = {corner.x, corner.y, kCircleDiameter, kCircleDiameter};
    layout.labels[door] = {corner.x, corner.y + kLabelDrop, kLabelSize.width, kLabelSize.height};
  }
  layout.versePanel = {270, 210, 462, 250};
  layout.picturePanel = {261, 164, 480, 343};
  layout.windowFontHeight = 18;
  layout.doorFontHeight = 33;
  layout.verseFontHeight = 17;
  return layout;
}

// The caption and the window's position stay as designed; sizes, places within the client area and
// font heights are scaled.
WindowLayout scaledLayout(int dpi) {
  WindowLayout layout = designedLayout();
  if (!scales(dpi)) {
    return layout;
  }
  layout.dpi = dpi;
  layout.clientSize = scaled(layout.clientSize, dpi);
  layout.background = scaled(layout.background, dpi);
  for (Rect& circle : layout.circles) {
    circle = scaled(circle, dpi);
  }
  for (Rect& label : layout.labels) {
    label = scaled(label, dpi);
  }
  layout.versePanel = scaled(layout.versePanel, dpi);
  layout.picturePanel = scaled(layout.picturePanel, dpi);
  layout.windowFontHeight = scaleFontHeight(layout.windowFontHeight, dpi);
  layout.doorFontHeight = scaleFontHeight(layout.doorFontHeight, dpi);
  layout.verseFontHeight = scaleFontHeight(layout.verseFontHeight, dpi);
  return layout;
}

// Pictures are enlarged above 120 dpi but never shrunk below it, unlike the rectangles around
// them.
Size drawnPictureSize(Size natural, int dpi) {
  return picturesGrow(dpi) ? scaled(natural, dpi) : natural;
}

bool picturesGrow(int dpi) {
  return dpi > kDesignedDpi;
}

int scaleLength(int length, int dpi) {
  if (!scales(dpi)) {
    return length;
  }
  // Exact rational arithmetic: the quotient and remainder of length * dpi / 120 decide the
  // rounding, so no floating-point tie is ever misjudged.
  const long long numerator = static_cast<long long>(length) * dpi;
  // Rounding down keeps the remainder between 0 and 119 even for negative lengths, which the test
  // below relies on.
  const int quotient = floorDiv(numerator, kDesignedDpi);
  const long long twiceRemainder =
      2 * (numerator - static_cast<long long>(quotient) * kDesignedDpi);
  // Ties go to the even neighbour: length 5 gives 5.5 at 132 dpi and becomes 6, and 6.5 at 156 dpi
  // also becomes 6.
  if (twiceRemainder > kDesignedDpi || (twiceRemainder == kDesignedDpi && quotient % 2 != 0)) {
    return quotient + 1;
  }
  return quotient;
}

int scaleFontHeight(int height, int dpi) {
  if (!scales(dpi)) {
    return height;
  }
  const long long numerator = static_cast<long long>(height < 0 ? -height : height) * dpi;
  // Adding half before dividing rounds ties up: height 5 at 156 dpi is (1560 + 120) / 240 = 7.
  // Working on the magnitude makes -5 give -7, so the sign never changes the size.
  const int magnitude = floorDiv(2 * numerator + kDesignedDpi, 2 * kDesignedDpi);
  return height < 0 ? -magnitude : magnitude;
}

}  // namespace fp
