// The surface's pointer and buttons: double-clicks on doors, clicks on panels, and the hint that
// follows the pointer.

#include "calendar_surface.h"

namespace fp {

void CalendarSurface::pointerMoved(Point client, Point screen) {
  m_pointer = PointerAt{client, screen};
  followPointer();
}

void CalendarSurface::followPointer() {
  if (!m_pointer) {
    return;
  }
  const std::optional<SceneElement> under = elementAt(m_pointer->client);
  // Disabled labels take no input, yet show their hints.
  const int door = under && under->kind == ElementKind::Label ? under->door : 0;
  m_hints.pointerAt(door, m_pointer->screen, m_clock.now());
  publishHint();
}

void CalendarSurface::pointerLeft() {
  m_pointer.reset();
  m_hints.pointerLeft();
  publishHint();
}

void CalendarSurface::buttonPressed(MouseButton button, Point client) {
  m_hints.pressed();
  publishHint();
  const int door = m_pairing.pressed(button, elementAt(client), client, m_clock.now());
  if (door == 0) {
    return;
  }
  // Whether the label takes the double-click depends on the date of this press.
  m_controller.followLocalDate();
  if (!label(door).enabled) {
    return;
  }
  // The door takes the focus as a pressed button does, so a panel it shows returns it there.
  moveFocus(door);
  m_controller.stDoorDblClick(door);
}

void CalendarSurface::buttonReleased(MouseButton button, Point client) {
  const std::optional<ElementKind> clicked = m_pairing.released(button, elementAt(client));
  if (clicked) {
    closePanel(clicked == ElementKind::VersePanel ? kVerseElement : kPictureElement);
  }
}

void CalendarSurface::pressCancelled() {
  m_pairing.cancel();
  m_keysSeenDown.reset();
}

}  // namespace fp
