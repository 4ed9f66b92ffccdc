#pragma once

// Places and sizes in whole pixels, as the window's layout and the surface model count them.

namespace fp {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The middle of a rectangle, rounded towards its top-left corner.
inline Point centreOf(Rect rect) {
  return {rect.left + rect.width / 2, rect.top + rect.height / 2};
}

}  // namespace fp
