#pragma once

// Which presses and releases of the mouse buttons mean something on the calendar: two left presses
// on the same label, close in time and place, are a double-click on its door; a left press and
// release on the same panel are a click on it. It knows nothing of doors' states: an element under
// the pointer and a time are all it is told.

#include <optional>

#include "hint_rules.h"
#include "surface_scene.h"

namespace fp {

enum class MouseButton { Left, Right, Middle };

class PressPairing {
 public:
  // Two presses pair when they land on the same label within the system's double-click time and
  // within this many pixels of each other, across and down.
  static constexpr int kDoubleClickDistance = 3;

  explicit PressPairing(Millis doubleClickTime) : m_doubleClickTime(doubleClickTime) {}

  // A button went down over `under` (none over the plain background). The door the press made a
  // double-click on, or 0.
  int pressed(MouseButton button, const std::optional<SceneElement>& under, Point at, Millis when);
  // A button came up over `under`: the panel clicked, if the press went down on it too.
  std::optional<ElementKind> released(MouseButton button, const std::optional<SceneElement>& under);
  // The press in progress ended elsewhere (a dialog, another program took the mouse).
  void cancel() { m_pressedPanel.reset(); }

 private:
  struct Press {
    ElementKind kind;
    int door;
    Point at;
    Millis when;
  };
  bool pairsWithFirstPress(const Press& press) const;

  Millis m_doubleClickTime;
  // The last left press that may be the first half of a double-click.
  std::optional<Press> m_firstPress;
  // The panel a left press went down on, until the button comes up.
  std::optional<ElementKind> m_pressedPanel;
};

}  // namespace fp
