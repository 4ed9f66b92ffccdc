// The surface as screen readers meet it: each element's name, role, state and text, the element at
// a point, a reader's actions, and what the announcement says.

#include "calendar_surface.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace fp {

AccessibleElement CalendarSurface::accessible(int element) const {
  AccessibleElement made;
  const int focus = focusedElement();
  // The calendar's focus is the keyboard's only while the window has the keyboard: with a menu or
  // another program in front, a screen reader must not hear of it.
  made.focused = element == focus && m_hasKeyboard;
  if (isDoorElement(element)) {
    const SurfaceState::Label& shown = label(element);
    made.role = AccessibleRole::Door;
    made.name = doorAccessibleName(element, standingOf(element));
    // Until the first key or activation the door the focus starts on opens with where the whole
    // calendar stands: that is what a screen reader says first.
    made.description = m_focus == 0 && element == focus ? summary() : shown.hint;
    made.actionName = kOpenDoorActionName;
    made.enabled = shown.enabled;
    made.showing = doorReachable(element);
    made.focusable = made.showing;
    made.bounds = m_layout.labels[element];
  } else if (element == kVerseElement) {
    made.role = AccessibleRole::Verse;
    made.name = std::string(kVersePanelAccessibleName);
    const std::vector<std::string> lines = verseTextLines();
    for (std::size_t line = 0; line < lines.size(); ++line) {
      if (line > 0) {
        made.text += '\n';
      }
      if (static_cast<int>(line) == m_verseCaretLine) {
        made.caret = static_cast<int>(made.text.size());
      }
      made.text += lines[line];
    }
    // Screen readers read a focused text's line at the caret, then its description: the lines
    // after the first, so that the whole verse is heard once as the panel takes the focus.
    const std::size_t firstLineEnd = made.text.find('\n');
    made.description =
        firstLineEnd == std::string::npos ? std::string() : made.text.substr(firstLineEnd + 1);
    made.actionName = kClosePanelActionName;
    made.showing = made.focusable = m_state.verseVisible;
    made.bounds = m_layout.versePanel;
  } else if (element == kPictureElement) {
    made.role = AccessibleRole::Picture;
    made.name = std::string(m_state.pictureVisible ? pictureAccessibleName(m_picture.sourceDigest)
                                                   : kPicturePanelAccessibleName);
    made.actionName = kClosePanelActionName;
    made.showing = made.focusable = m_state.pictureVisible;
    made.bounds = m_layout.picturePanel;
  } else if (element == kAnnouncementElement) {
    made.role = AccessibleRole::Announcement;
    made.name = m_refusal;
    made.showing = m_refusedDoor != 0;
    made.bounds = {};
  } else {
    made.role = AccessibleRole::Area;
    made.name = std::string(m_layout.caption);
    made.description = summary();
    made.bounds = {0, 0, m_layout.clientSize.width, m_layout.clientSize.height};
  }
  return made;
}

std::string CalendarSurface::summary() const {
  PerDoor<Presentation> presentations;
  for (int door = 1; door <= kDoorCount; ++door) {
    presentations[door] = m_controller.presentation(door);
  }
  return calendarSummary({m_controller.capturedDay(), m_controller.capturedMonth()}, presentations);
}

DoorStanding CalendarSurface::standingOf(int door) const {
  return doorStanding(door, m_controller.presentation(door),
                      {m_controller.capturedDay(), m_controller.capturedMonth()});
}

void CalendarSurface::announce(int element, std::string text) {
  // The same words again are heard again: the announcement goes in between.
  forgetRefusal();
  m_refusedDoor = element;
  m_refusal = std::move(text);
  ++m_refusals;
  m_host.accessibleChanged(kAnnouncementElement, AccessibleChange::Shown);
}

void CalendarSurface::forgetRefusal() {
  if (m_refusedDoor == 0) {
    return;
  }
  m_refusedDoor = 0;
  m_refusal.clear();
  m_host.accessibleChanged(kAnnouncementElement, AccessibleChange::Hidden);
}

int CalendarSurface::accessibleElementAt(Point client) const {
  const std::optional<SceneElement> under = elementAt(client);
  if (!under) {
    return kAreaElement;
  }
  switch (under->kind) {
    case ElementKind::Label:
      return under->door;
    case ElementKind::VersePanel:
      return kVerseElement;
    case ElementKind::PicturePanel:
      return kPictureElement;
    default:
      return kAreaElement;
  }
}

void CalendarSurface::accessibleAction(int element) {
  if (isDoorElement(element)) {
    activateDoor(element);
  } else {
    closePanel(element);
  }
}

void CalendarSurface::accessibleFocus(int element) {
  if (element >= 1 && element <= kAccessibleChildCount && accessible(element).focusable) {
    moveFocus(element);
  }
}

int CalendarSurface::accessibleNeighbour(int element, bool forward) const {
  const std::vector<int> order = tabOrder();
  // An element out of the order (a door beneath the verse) has its place by its number: doors
  // first, then the verse, then the picture, as the order is built.
  const auto after = std::find_if(order.begin(), order.end(), [element](int other) {
    return other == element || other > element;
  });
  if (forward) {
    const auto next = after != order.end() && *after == element ? after + 1 : after;
    return next != order.end() ? *next : 0;
  }
  return after != order.begin() ? *(after - 1) : 0;
}

}  // namespace fp
