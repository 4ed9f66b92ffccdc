#pragma once

// The contract suite's fixture and its readings of painted pixels: a window driver in a fresh
// working directory, and what a user sees at a place of the layout.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "temp_dir.h"
#include "window_driver.h"

namespace fp::test {

// The colour channels of a calendar colour (0x00BBGGRR).
inline int red(std::uint32_t colour) {
  return static_cast<int>(colour & 0xFF);
}
inline int green(std::uint32_t colour) {
  return static_cast<int>((colour >> 8) & 0xFF);
}
inline int blue(std::uint32_t colour) {
  return static_cast<int>((colour >> 16) & 0xFF);
}
inline int grey(std::uint32_t colour) {
  return (red(colour) * 11 + green(colour) * 16 + blue(colour) * 5) / 32;
}
// A decoded picture's pixel (0xFFRRGGBB) in the calendar's order.
inline std::uint32_t fromPicturePixel(std::uint32_t argb) {
  return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

// The bytes of a test picture of tests/fixtures/pictures.
std::string testPicture(const std::string& name);

// A pixel left out of what a reading looks at: no colour the windows paint has its top byte set.
inline constexpr std::uint32_t kUnreadPixel = 0xFF000000;
// Marks as unread the frame of `thickness` pixels along the inside of `frame`.
void leaveFrameUnread(PaintedArea& painted, const Rect& frame, int thickness);

// The runs of rows inside `area` that hold white text, top to bottom, as first and last row.
std::vector<std::pair<int, int>> whiteBands(const PaintedArea& painted, const Rect& area);
// The fill of a door's circle as painted, read above its label.
std::uint32_t paintedCircleFill(const PaintedArea& painted, const WindowLayout& layout, int door);
// Whether anything but the circle's own `fill` shows where the door's number is painted.
bool paintedNumberShows(const PaintedArea& painted, const WindowLayout& layout, int door,
                        std::uint32_t fill);

class WindowContract : public ::testing::Test {
 protected:
  WindowContract() : m_window(makeWindowDriver()) {}
  ~WindowContract() override { m_window->stop(); }

  WindowDriver& window() { return *m_window; }
  // Starts on `date` at `dpi`, or at the first resolution the driver offers.
  void start(CapturedDate date, int dpi = 0);
  const WindowLayout& layout() const { return m_window->surface().layout(); }

  Point labelCentre(int door) const;
  void doubleClickDoor(int door) { m_window->doubleClick(labelCentre(door)); }
  // Lets the double-click time pass, so that the next press pairs with nothing before it.
  void pause();

  // The fill of a door's circle as painted, read above its label.
  std::uint32_t circleColour(int door) const;
  // The darkest pixel among the digits of a door's number, inside its circle.
  int darkestOfNumber(int door) const;
  // Whether anything but the circle's own fill shows where the door's number is painted.
  bool numberShows(int door) const;

  void place(const std::string& relative, const std::string& bytes) const;
  std::string path(const std::string& relative) const { return m_dir / relative; }

  TempDir m_dir;
  ScopedWorkingDirectory m_here{m_dir.path()};
  std::unique_ptr<WindowDriver> m_window;
};

}  // namespace fp::test
