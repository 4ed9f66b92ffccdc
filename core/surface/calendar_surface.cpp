#include "calendar_surface.h"

#include <cstdlib>
#include <utility>

namespace fp {

CalendarSurface::CalendarSurface(SurfaceHost& host, DateSource today, SurfaceClock clock,
                                 Millis doubleClickTime)
    : m_host(host),
      m_clock(std::move(clock)),
      m_doubleClickTime(doubleClickTime),
      m_controller(*this, std::move(today)),
      m_hints([this](int door) {
        const SurfaceState::Label& shown = label(door);
        return shown.visible && shown.showsHint ? shown.hint : std::string();
      }) {}

void CalendarSurface::setLayout(const WindowLayout& layout, int dpi) {
  m_layout = layout;
  m_dpi = dpi;
  m_host.repaint({0, 0, layout.clientSize.width, layout.clientSize.height});
}

std::optional<SceneElement> CalendarSurface::elementAt(Point client) const {
  return fp::elementAt(scene(), client);
}

void CalendarSurface::pointerMoved(Point client, Point screen) {
  const std::optional<SceneElement> under = elementAt(client);
  // Disabled labels take no input, yet show their hints.
  const int door = under && under->kind == ElementKind::Label ? under->door : 0;
  m_hints.pointerAt(door, screen, m_clock());
  publishHint();
}

void CalendarSurface::pointerLeft() {
  m_hints.pointerLeft();
  publishHint();
}

void CalendarSurface::keyTyped() {
  m_hints.pressed();
  publishHint();
}

void CalendarSurface::tick() {
  m_hints.tick(m_clock());
  publishHint();
}

void CalendarSurface::buttonPressed(MouseButton button, Point client) {
  m_hints.pressed();
  publishHint();
  m_pressedPanel.reset();
  if (button != MouseButton::Left) {
    // Another button between two left presses parts them.
    m_firstPress.reset();
    return;
  }
  const std::optional<SceneElement> under = elementAt(client);
  const Press press{under ? under->kind : ElementKind::Background, under ? under->door : 0, client,
                    m_clock()};
  if (press.kind == ElementKind::VersePanel || press.kind == ElementKind::PicturePanel) {
    m_pressedPanel = press.kind;
  }
  if (completesDoubleClick(press)) {
    // A third press starts afresh.
    m_firstPress.reset();
    m_controller.stDoorDblClick(press.door);
    return;
  }
  m_firstPress = press;
}

bool CalendarSurface::completesDoubleClick(const Press& press) const {
  // Only an enabled label takes a double-click, and only when both presses landed on it.
  if (!m_firstPress || press.kind != ElementKind::Label || m_firstPress->kind != press.kind ||
      m_firstPress->door != press.door || !label(press.door).enabled) {
    return false;
  }
  return press.when - m_firstPress->when <= m_doubleClickTime &&
         std::abs(press.at.x - m_firstPress->at.x) <= kDoubleClickDistance &&
         std::abs(press.at.y - m_firstPress->at.y) <= kDoubleClickDistance;
}

void CalendarSurface::buttonReleased(MouseButton button, Point client) {
  if (button != MouseButton::Left || !m_pressedPanel) {
    return;
  }
  const ElementKind pressed = *m_pressedPanel;
  m_pressedPanel.reset();
  const std::optional<SceneElement> under = elementAt(client);
  // A click is a press and a release on the same panel, where nothing above it covers it.
  if (!under || under->kind != pressed) {
    return;
  }
  if (pressed == ElementKind::VersePanel) {
    m_controller.edMessClick();
  } else {
    m_controller.imPictureClick();
  }
}

void CalendarSurface::pressCancelled() {
  m_pressedPanel.reset();
}

void CalendarSurface::publishHint() {
  const std::optional<ShownHint>& shown = m_hints.shown();
  if (shown != m_publishedHint) {
    m_publishedHint = shown;
    m_host.showHint(shown);
  }
  const std::optional<Millis> deadline = m_hints.nextDeadline();
  if (deadline) {
    const Millis delay = *deadline - m_clock();
    m_host.tickAfter(delay > Millis(0) ? delay : Millis(0));
  } else {
    m_host.tickAfter(std::nullopt);
  }
}

AccessibleDoor CalendarSurface::accessibleDoor(int door) const {
  const SurfaceState::Label& shown = label(door);
  return {std::to_string(door), shown.hint, shown.enabled, shown.visible,
          m_layout.labels[static_cast<std::size_t>(door - 1)]};
}

void CalendarSurface::openDoor(int door) {
  if (door < 1 || door > kDoorCount || !label(door).visible || !label(door).enabled) {
    return;
  }
  m_controller.stDoorDblClick(door);
}

void CalendarSurface::closePanel(ElementKind panel) {
  if (panel == ElementKind::VersePanel && m_state.verseVisible) {
    m_controller.edMessClick();
  } else if (panel == ElementKind::PicturePanel && m_state.pictureVisible) {
    m_controller.imPictureClick();
  }
}

void CalendarSurface::setCircleColour(int door, std::uint32_t colour) {
  m_state.circleColours[static_cast<std::size_t>(door)] = colour;
  m_host.repaint(m_layout.circles[static_cast<std::size_t>(door - 1)]);
}

void CalendarSurface::setLabelState(int door, bool enabled, std::string_view hint) {
  label(door).enabled = enabled;
  label(door).hint = std::string(hint);
  m_hints.labelsChanged();
  publishHint();
  m_host.repaint(m_layout.labels[static_cast<std::size_t>(door - 1)]);
  m_host.accessibleChanged(ElementKind::Label, door);
}

void CalendarSurface::setLabelShowsHint(int door, bool show) {
  label(door).showsHint = show;
  m_hints.labelsChanged();
  publishHint();
}

void CalendarSurface::setLabelVisible(int door, bool visible) {
  label(door).visible = visible;
  m_hints.labelsChanged();
  publishHint();
  m_host.repaint(m_layout.labels[static_cast<std::size_t>(door - 1)]);
  m_host.accessibleChanged(ElementKind::Label, door);
}

void CalendarSurface::setHintsChecked(bool checked) {
  m_host.setHintsChecked(checked);
}

void CalendarSurface::setBackgroundVisible(bool visible) {
  m_state.backgroundVisible = visible;
  m_host.repaint(m_layout.background);
}

void CalendarSurface::showVerse(const std::vector<std::string>& lines) {
  m_state.verseLines = lines;
  m_state.verseVisible = true;
  m_host.repaint(m_layout.versePanel);
  m_host.accessibleChanged(ElementKind::VersePanel, 0);
}

void CalendarSurface::hideVerse() {
  m_state.verseLines.clear();
  m_state.verseVisible = false;
  m_host.repaint(m_layout.versePanel);
  m_host.accessibleChanged(ElementKind::VersePanel, 0);
}

void CalendarSurface::showPicture(DecodedPicture picture) {
  m_picture = std::move(picture);
  m_state.pictureSize = {m_picture.width, m_picture.height};
  m_state.pictureVisible = true;
  m_host.repaint(m_layout.picturePanel);
  m_host.accessibleChanged(ElementKind::PicturePanel, 0);
}

void CalendarSurface::hidePicture() {
  m_picture = DecodedPicture{};
  m_state.pictureSize = {};
  m_state.pictureVisible = false;
  m_host.repaint(m_layout.picturePanel);
  m_host.accessibleChanged(ElementKind::PicturePanel, 0);
}

void CalendarSurface::showInformation(const std::string& caption, const std::string& text) {
  m_host.showInformation(caption, text);
}

void CalendarSurface::closeWindow() {
  m_host.closeWindow();
}

}  // namespace fp
