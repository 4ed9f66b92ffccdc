#include "press_pairing.h"

#include <cstdlib>

namespace fp {

int PressPairing::pressed(MouseButton button, const std::optional<SceneElement>& under, Point at,
                          Millis when) {
  m_pressedPanel.reset();
  if (button != MouseButton::Left) {
    // Another button between two left presses parts them.
    m_firstPress.reset();
    return 0;
  }
  const Press press{under ? under->kind : ElementKind::Background, under ? under->door : 0, at,
                    when};
  if (press.kind == ElementKind::VersePanel || press.kind == ElementKind::PicturePanel) {
    m_pressedPanel = press.kind;
  }
  if (pairsWithFirstPress(press)) {
    // A third press starts afresh.
    m_firstPress.reset();
    return press.door;
  }
  m_firstPress = press;
  return 0;
}

bool PressPairing::pairsWithFirstPress(const Press& press) const {
  // Only a label takes a double-click, and only when both presses landed on it.
  if (!m_firstPress || press.kind != ElementKind::Label || m_firstPress->kind != press.kind ||
      m_firstPress->door != press.door) {
    return false;
  }
  return press.when - m_firstPress->when <= m_doubleClickTime &&
         std::abs(press.at.x - m_firstPress->at.x) <= kDoubleClickDistance &&
         std::abs(press.at.y - m_firstPress->at.y) <= kDoubleClickDistance;
}

std::optional<ElementKind> PressPairing::released(MouseButton button,
                                                  const std::optional<SceneElement>& under) {
  if (button != MouseButton::Left || !m_pressedPanel) {
    return std::nullopt;
  }
  const ElementKind pressed = *m_pressedPanel;
  m_pressedPanel.reset();
  // A click is a press and a release on the same panel, where nothing above it covers it.
  if (!under || under->kind != pressed) {
    return std::nullopt;
  }
  return pressed;
}

}  // namespace fp
