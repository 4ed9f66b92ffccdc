#pragma once

// The calendar area as a screen reader sees it, through Qt's accessibility interfaces: the area
// with the 24 doors as children (name: the number; description: the hint; disabled and invisible
// as the model says; a press action that opens the door as a double-click does), then the verse
// panel with its text and the picture panel. Everything is read from the surface model when asked.

namespace fp {

// Child indexes below the area: the doors first, door N at N - 1, then the two panels.
inline constexpr int kVersePanelChild = 24;
inline constexpr int kPicturePanelChild = 25;

// Lets Qt build the area's interface; safe to call more than once.
void installCalendarAccessibility();

}  // namespace fp
