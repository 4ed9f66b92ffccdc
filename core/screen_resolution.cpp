/*
 * Picks one screen from the gathered facts and turns its figures into the layout's resolution.
 * layoutDpi relies on layoutScreen for the choice and falls back to the designed value when there
 * is no screen or its figures are unusable.
 */
#include "screen_resolution.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fp {

namespace {

// Squared distance from `point` to the nearest pixel of `rect`; 0 inside it.
long long squaredDistance(Point point, const Rect& rect) {
  const auto axis = [](int value, int start, int length) -> long long {
    // A screen at 0 with length 1920 ends at pixel 1919, so 1920 is at distance 1. A length of
    // zero or less counts as one pixel.
    const int last = start + std::max(length, 1) - 1;
    if (value < start) {
      return static_cast<long long>(start) - value;
    }
    return value > last ? static_cast<long long>(value) - last : 0;
  };
  const long long dx = axis(point.x, rect.left, rect.width);
  const long long dy = axis(point.y, rect.top, rect.height);
  return dx * dx + dy * dy;
}

std::size_t nearestScreen(const std::vector<ScreenFacts>& screens, Point point) {
  std::size_t nearest = 0;
  long long best = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const long long distance = squaredDistance(point, screens[i].geometry);
    // Strictly less, so on a tie the earlier screen wins, the primary one first.
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

}  // namespace

std::optional<std::size_t> layoutScreen(const ResolutionFacts& facts) {
  if (facts.screens.empty()) {
    return std::nullopt;
  }
  // An index beyond the list is treated as if the window's screen were unknown.
  if (facts.windowScreen && *facts.windowScreen < facts.screens.size()) {
    return facts.windowScreen;
  }
  if (facts.placeKept) {
    return nearestScreen(facts.screens, designedLayout().position);
  }
  return 0;
}

int layoutDpi(const ResolutionFacts& facts) {
  const std::optional<std::size_t> screen = layoutScreen(facts);
  if (!screen) {
    return kDesignedDpi;
  }
  const ScreenFacts& chosen = facts.screens[*screen];
  const double dpi = chosen.logicalDpi * chosen.pixelRatio;
  // A screen that reports nothing sensible leaves the layout as drawn.
  if (!std::isfinite(dpi) || dpi < 1 || dpi > 10000 || chosen.pixelRatio <= 0) {
    return kDesignedDpi;
  }
  // 96 logical dpi at ratio 1.5 gives 144. The range check above keeps the rounded value within
  // int.
  return static_cast<int>(std::lround(dpi));
}

}  // namespace fp
