/*
 * Starts a window through its driver and reads what a user would see from the painted pixels. The
 * fixture's methods take a fresh paint and, for circles and numbers, pass it with the layout to
 * free functions. Those also accept a paint the caller holds, so leaveFrameUnread() can first mask
 * a frame that paintedNumberShows() then skips. The layout comes from the driver's surface.
 */
#include "contract_fixture.h"

#include <algorithm>
#include <filesystem>

namespace fp::test {

namespace {

// Where a door's digits are painted: the middle of its label's upper part, clear of the circle's
// black outline.
Rect numberBox(const Rect& label) {
  // For a label 40 by 40 with top 50 and centre x 120, the box covers columns 110 to 130 and rows
  // 52 to 79. The extra column keeps it even around the centre.
  const Point centre = centreOf(label);
  return {centre.x - label.width / 4, label.top + 2, label.width / 2 + 1, label.height * 3 / 4 - 2};
}

}  // namespace

void WindowContract::start(CapturedDate date, int dpi) {
  m_window->start(date, dpi != 0 ? dpi : m_window->resolutions().front());
}

Point WindowContract::labelCentre(int door) const {
  return centreOf(layout().labels[door]);
}

void WindowContract::pause() {
  m_window->advance(Millis(2000));
}

std::uint32_t WindowContract::circleColour(int door) const {
  return paintedCircleFill(m_window->paint(), layout(), door);
}

int WindowContract::darkestOfNumber(int door) const {
  // One paint serves the whole box. The search starts at 255, the lightest grey.
  const PaintedArea painted = m_window->paint();
  const Rect box = numberBox(layout().labels[door]);
  int darkest = 255;
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) {
      darkest = std::min(darkest, grey(painted.at({x, y})));
    }
  }
  return darkest;
}

bool WindowContract::numberShows(int door) const {
  // Fill and digits come from the same paint, so a change between two paints cannot pass for a
  // number.
  const PaintedArea painted = m_window->paint();
  return paintedNumberShows(painted, layout(), door, paintedCircleFill(painted, layout(), door));
}

void WindowContract::place(const std::string& relative, const std::string& bytes) const {
  std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
  writeBytes(path(relative), bytes);
}

std::string testPicture(const std::string& name) {
  return readBytes(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/" + name);
}

void leaveFrameUnread(PaintedArea& painted, const Rect& frame, int thickness) {
  // The bounds are clamped to the picture, so a frame may lie partly outside it.
  for (int y = std::max(0, frame.top); y < std::min(painted.height, frame.top + frame.height);
       ++y) {
    for (int x = std::max(0, frame.left); x < std::min(painted.width, frame.left + frame.width);
         ++x) {
      const bool onFrame = x < frame.left + thickness ||
                           x >= frame.left + frame.width - thickness || y < frame.top + thickness ||
                           y >= frame.top + frame.height - thickness;
      if (onFrame) {
        painted.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(painted.width) +
                       static_cast<std::size_t>(x)] = kUnreadPixel;
      }
    }
  }
}

// Both rows of a band are inclusive: white in rows 12 to 14 and in row 20 gives (12, 14) and (20,
// 20).
std::vector<std::pair<int, int>> whiteBands(const PaintedArea& painted, const Rect& area) {
  std::vector<std::pair<int, int>> bands;
  bool inBand = false;
  for (int y = area.top; y < area.top + area.height; ++y) {
    bool white = false;
    for (int x = area.left; x < area.left + area.width && !white; ++x) {
      // Red alone decides, so any colour with strong red counts as white. An unread pixel has red
      // 0 and does not.
      white = red(painted.at({x, y})) > 160;
    }
    if (white && !inBand) {
      bands.emplace_back(y, y);
    }
    if (white) {
      bands.back().second = y;
    }
    inBand = white;
  }
  return bands;
}

std::uint32_t paintedCircleFill(const PaintedArea& painted, const WindowLayout& layout, int door) {
  const Rect& circle = layout.circles[door];
  return painted.at({circle.left + circle.width / 2, circle.top + 3});
}

bool paintedNumberShows(const PaintedArea& painted, const WindowLayout& layout, int door,
                        std::uint32_t fill) {
  const Rect box = numberBox(layout.labels[door]);
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) {
      const std::uint32_t pixel = painted.at({x, y});
      // A single pixel that differs from the fill is enough, so the fill must match the circle's
      // painted colour exactly.
      if (pixel != fill && pixel != kUnreadPixel) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace fp::test
