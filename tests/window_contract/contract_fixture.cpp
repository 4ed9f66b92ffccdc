#include "contract_fixture.h"

#include <algorithm>
#include <filesystem>

namespace fp::test {

void WindowContract::start(CapturedDate date, int dpi) {
  m_window->start(date, dpi != 0 ? dpi : m_window->resolutions().front());
}

Point WindowContract::labelCentre(int door) const {
  return centreOf(layout().labels[static_cast<std::size_t>(door - 1)]);
}

void WindowContract::pause() {
  m_window->advance(Millis(2000));
}

std::uint32_t WindowContract::circleColour(int door) const {
  const Rect& circle = layout().circles[static_cast<std::size_t>(door - 1)];
  return m_window->paint().at({circle.left + circle.width / 2, circle.top + 3});
}

int WindowContract::darkestOfNumber(int door) const {
  const PaintedArea painted = m_window->paint();
  const Rect& label = layout().labels[static_cast<std::size_t>(door - 1)];
  const Point centre = centreOf(label);
  int darkest = 255;
  for (int y = label.top + 2; y < label.top + label.height * 3 / 4; ++y) {
    for (int x = centre.x - label.width / 4; x <= centre.x + label.width / 4; ++x) {
      darkest = std::min(darkest, grey(painted.at({x, y})));
    }
  }
  return darkest;
}

void WindowContract::place(const std::string& relative, const std::string& bytes) const {
  std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
  writeBytes(path(relative), bytes);
}

std::string testPicture(const std::string& name) {
  return readBytes(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/" + name);
}

}  // namespace fp::test
