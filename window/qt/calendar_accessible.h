#pragma once

// The calendar area as a screen reader sees it through Qt's accessibility interfaces: a plain
// translation of the surface's accessible model (accessible_model.h). The area's children are
// the model's elements in its numbering, element N at child index N - 1: the 24 doors, the verse
// panel (with Qt's text interface, so that AT-SPI's Text works) and the picture panel. Everything
// is read from the model when asked, and the model's changes become Qt's accessibility events.

#include <QAccessible>

#include <memory>
#include <vector>

#include "accessible_model.h"

namespace fp {

class CalendarArea;

inline int accessibleChildIndex(int element) {
  return element - 1;
}

// Lets Qt build the area's interface; safe to call more than once.
void installCalendarAccessibility();

// The events that tell of `change` to `element`, in the order they are to be sent. A focus change
// is told only while the area has the keyboard focus: elsewhere it would pull a screen reader
// away from the menu or a dialog the user is in.
std::vector<std::unique_ptr<QAccessibleEvent>> accessibleEvents(CalendarArea& area, int element,
                                                                AccessibleChange change);

// Sends accessibleEvents() where a screen reader listens; nothing else happens when none does.
void announceAccessibleChange(CalendarArea& area, int element, AccessibleChange change);

// Once the area has taken the keyboard focus, tells a listening screen reader which element has
// it. Sent after Qt's own focus event for the area, which would otherwise have the last word.
void announceFocusEntry(CalendarArea& area);

}  // namespace fp
