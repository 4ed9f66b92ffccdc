// The surface's keyboard: which element has the focus, the keys that move it, open the focused door
// or close a panel, and the focus mark.

#include "calendar_surface.h"

#include <algorithm>
#include <array>

namespace fp {

void CalendarSurface::keyboardChanged(bool hasKeyboard) {
  m_hasKeyboard = hasKeyboard;
  if (!hasKeyboard) {
    pressCancelled();
  }
}

bool CalendarSurface::keyPressed(const KeyPress& press) {
  m_hints.pressed();
  publishHint();
  // A key already held when the calendar got the keyboard (it closed a dialog, say) goes on
  // repeating into the calendar: that key was meant for something else.
  const auto seen = static_cast<std::size_t>(press.key);
  if (!press.repeat) {
    m_keysSeenDown.set(seen);
  } else if (!m_keysSeenDown.test(seen)) {
    return false;
  }
  const Key key = calendarKey(press, focusedElement() == kVerseElement);
  if (key == Key::Other) {
    return false;
  }
  // The mark shows from the first key the calendar answers on, where that key leaves the focus,
  // also when a handler the key ran failed half way.
  m_focusCues = true;
  struct MarkFollowsFocus {
    CalendarSurface& surface;
    ~MarkFollowsFocus() { surface.placeFocusMark(); }
  } markFollowsFocus{*this};
  const unsigned refusalsBefore = m_refusals;
  const bool answered = answerKey(key);
  // A reason is said once: the next key takes it back.
  if (m_refusals == refusalsBefore) {
    forgetRefusal();
  }
  return answered;
}

bool CalendarSurface::answerKey(Key key) {
  const int focus = focusedElement();
  switch (key) {
    case Key::Menu:
      m_host.selectMenuBar();
      return true;
    case Key::Tab:
    case Key::BackTab:
      moveFocus(stepInTabOrder(tabOrder(), focus, key == Key::Tab));
      return true;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down: {
      // The arrows move among the doors; in the verse Up and Down move the reader's caret by line;
      // elsewhere on a panel they do nothing.
      if (focus == kVerseElement && (key == Key::Up || key == Key::Down)) {
        moveVerseCaret(key == Key::Up ? m_verseCaretLine - 1 : m_verseCaretLine + 1);
      } else if (isDoorElement(focus)) {
        const Direction direction = key == Key::Left    ? Direction::Left
                                    : key == Key::Right ? Direction::Right
                                    : key == Key::Up    ? Direction::Up
                                                        : Direction::Down;
        const int toward = doorToward(focus, direction);
        if (toward == focus) {
          // Nothing moves, which a screen reader would not tell of.
          announce(focus, noDoorTowardText(direction));
        } else {
          moveFocus(toward);
        }
      }
      return true;
    }
    case Key::Home:
    case Key::End: {
      const bool home = key == Key::Home;
      // In the verse they take the caret to its first or last line; the focus stays.
      if (focus == kVerseElement) {
        moveVerseCaret(home ? 0 : static_cast<int>(verseTextLines().size()) - 1);
        return true;
      }
      for (int step = 0; step < kDoorCount; ++step) {
        const int door = home ? 1 + step : kDoorCount - step;
        if (doorReachable(door)) {
          moveFocus(door);
          break;
        }
      }
      return true;
    }
    case Key::Enter:
    case Key::Space:
      if (isDoorElement(focus)) {
        activateDoor(focus);
      } else {
        closePanel(focus);
      }
      return true;
    case Key::Escape: {
      // Closes what was opened last: the verse panel lies above the picture.
      const int panel = m_state.verseVisible     ? kVerseElement
                        : m_state.pictureVisible ? kPictureElement
                                                 : 0;
      if (panel == 0) {
        return false;
      }
      closePanel(panel);
      // Closed beside the focus, the panel goes without a focus event a screen reader would hear.
      if (focus != panel) {
        announce(focusedElement(), panelClosedText(panel));
      }
      return true;
    }
    case Key::Other:
      break;
  }
  return false;
}

std::vector<int> CalendarSurface::tabOrder() const {
  std::vector<int> order;
  for (int door = 1; door <= kDoorCount; ++door) {
    if (doorReachable(door)) {
      order.push_back(door);
    }
  }
  if (m_state.verseVisible) {
    order.push_back(kVerseElement);
  }
  if (m_state.pictureVisible) {
    order.push_back(kPictureElement);
  }
  return order;
}

int CalendarSurface::doorToward(int door, Direction direction) const {
  PerDoor<bool> reachable;
  for (int other = 1; other <= kDoorCount; ++other) {
    reachable[other] = doorReachable(other);
  }
  return doorInDirection(door, direction, m_layout.labels, reachable);
}

int CalendarSurface::focusedElement() const {
  if (m_focus != 0) {
    return m_focus;
  }
  // From the 25th on no door is today's, though the date is still in December.
  const int today = m_controller.capturedDay();
  const bool todayOpens =
      today >= 1 && today <= kDoorCount &&
      mayProduce(today, {m_controller.capturedDay(), m_controller.capturedMonth()}) &&
      label(today).enabled && doorReachable(today);
  return todayOpens ? today : 1;
}

void CalendarSurface::moveFocus(int element) {
  const int before = focusedElement();
  if (m_focus == element) {
    return;
  }
  m_focus = element;
  placeFocusMark();
  if (element != before) {
    m_host.accessibleChanged(element, AccessibleChange::Focus);
  }
  // The reason a door gave goes with the focus.
  if (m_refusedDoor != element) {
    forgetRefusal();
  }
}

int CalendarSurface::focusAfterPanel(int door) const {
  if (m_state.verseVisible) {
    return kVerseElement;
  }
  if (m_state.pictureVisible) {
    return kPictureElement;
  }
  if (isDoorElement(door) && doorReachable(door)) {
    return door;
  }
  return stepInTabOrder(tabOrder(), isDoorElement(door) ? door : 1, true);
}

void CalendarSurface::placeFocusMark() {
  std::optional<Rect> mark;
  if (m_focusCues) {
    const int focus = focusedElement();
    if (isDoorElement(focus)) {
      mark = focusMarkAround(m_layout.labels[focus], ElementKind::Label);
    } else if (focus == kVerseElement) {
      mark = focusMarkAround(m_layout.versePanel, ElementKind::VersePanel);
    } else {
      mark = focusMarkAround(m_layout.picturePanel, ElementKind::PicturePanel);
    }
  }
  if (mark == m_state.focusMark) {
    return;
  }
  if (m_state.focusMark) {
    m_host.repaintArea(*m_state.focusMark);
  }
  m_state.focusMark = mark;
  if (mark) {
    m_host.repaintArea(*mark);
  }
}

void CalendarSurface::activateDoor(int door) {
  // Whether the door opens depends on the date of this key.
  m_controller.followLocalDate();
  const bool reachable = doorReachable(door);
  // A door out of sight does not take the focus, though a reader may name it.
  if (reachable) {
    moveFocus(door);
  }
  const ActivationStep done = reachable && label(door).enabled ? m_controller.stDoorDblClick(door)
                                                               : ActivationStep::Nothing;
  if (done == ActivationStep::Nothing) {
    // Nothing changed on the screen; a screen reader says why.
    announce(door, refusalText(door, refusalOf(m_controller.presentation(door), reachable)));
  }
}

void CalendarSurface::closePanel(int element) {
  const int focus = focusedElement();
  int door = 0;
  if (element == kVerseElement && m_state.verseVisible) {
    door = m_verseDoor;
    m_controller.edMessClick();
  } else if (element == kPictureElement && m_state.pictureVisible) {
    door = m_pictureDoor;
    m_controller.imPictureClick();
  } else {
    return;
  }
  // Only now, with the labels the picture hid shown again, is the door that opened the panel
  // back in reach.
  if (focus == element) {
    moveFocus(focusAfterPanel(door));
  }
}

void CalendarSurface::moveVerseCaret(int line) {
  const int last = static_cast<int>(verseTextLines().size()) - 1;
  line = std::max(0, std::min(line, last));
  if (line != m_verseCaretLine) {
    m_verseCaretLine = line;
    m_host.accessibleChanged(kVerseElement, AccessibleChange::Caret);
  }
}

}  // namespace fp
