#pragma once

// The calendar's client area as screen readers meet it, the same in both windows: one element
// for the area, its 24 doors and its two panels, each with the name, description, text, states
// and action a window hands on to its platform's accessibility interface. The window translates;
// it decides none of this.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "door_rules.h"
#include "keyboard_focus.h"
#include "window_layout.h"

namespace fp {

// Elements are numbered as Windows numbers the children of an object: 0 is the area itself,
// 1..24 the doors, then the verse panel, the picture panel and the announcement: an element that
// nothing draws, shown while it holds something a screen reader is to say at once (why a door
// stayed shut). Readers speak such an element as it appears, where a changed name or
// description of the focused door does not reach them everywhere.
inline constexpr int kAreaElement = 0;
inline constexpr int kVerseElement = kDoorCount + 1;
inline constexpr int kPictureElement = kDoorCount + 2;
inline constexpr int kAnnouncementElement = kDoorCount + 3;
inline constexpr int kAccessibleChildCount = kAnnouncementElement;

inline bool isDoorElement(int element) {
  return element >= 1 && element <= kDoorCount;
}

enum class AccessibleRole { Area, Door, Verse, Picture, Announcement };

struct AccessibleElement {
  AccessibleRole role = AccessibleRole::Area;
  std::string name;
  std::string description;
  // The verse panel's lines, joined by '\n'; empty elsewhere.
  std::string text;
  // Where a screen reader's caret lies in `text`, as a byte offset: the start of a line.
  int caret = 0;
  // The default action's name ("Öffnen", "Schließen"); empty where there is none.
  std::string_view actionName;
  bool enabled = true;
  // On the screen and not beneath a panel: a door under the shown verse panel is not.
  bool showing = true;
  bool focusable = false;
  bool focused = false;
  Rect bounds;  // client coordinates
};

// What changed about an element, for the window to tell screen readers.
enum class AccessibleChange {
  Focus,        // the element took the keyboard focus
  State,        // enabled or showing
  Name,         // a door's state words, the picture shown
  Description,  // a door's hint, or why it did not open
  Text,         // the verse panel's lines
  Caret,        // the caret in the verse panel's lines moved
  Shown,        // a panel appeared
  Hidden,       // a panel went
};

// The area's name is the window's caption (WindowLayout::caption); the verse panel's is this.
inline constexpr std::string_view kVersePanelAccessibleName = "Vers";
// The picture panel's name when its picture is not one the calendar ships.
inline constexpr std::string_view kPicturePanelAccessibleName = "Bild";
inline constexpr std::string_view kOpenDoorActionName = "Öffnen";
inline constexpr std::string_view kClosePanelActionName = "Schließen";

// Where a door stands by the door rules, on the captured date.
enum class DoorStanding { Today, Opened, OpenedToday, Missed, ToCome };

DoorStanding doorStanding(int door, Presentation presentation, CapturedDate date);

// "Tür 5, heute": the door's number and where it stands, in short words.
std::string doorAccessibleName(int door, DoorStanding standing);

// Why a door that was asked to open stayed shut.
enum class Refusal {
  NotYet,       // its day has not come
  Missed,       // its day has passed without it being opened
  ContentGone,  // opened, but the file of its own kind is not there (the other kind's opened it)
  Covered,      // a panel or the picture's frame lies over it
};

Refusal refusalOf(Presentation presentation, bool reachable);

// The reason, for a screen reader to say.
std::string refusalText(int door, Refusal refusal);

// What a screen reader says where a key changed nothing it would hear of otherwise: an arrow with
// no door in its direction ("Keine Tür weiter rechts."), and a panel closed while the focus stayed
// on a door ("Vers geschlossen.").
std::string noDoorTowardText(Direction direction);
std::string panelClosedText(int panel);

// Where the calendar stands as it comes up, for a screen reader to say first: "17. Dezember:
// heute Tür 17; 16 verpasst, 7 kommen noch".
std::string calendarSummary(CapturedDate date, const PerDoor<Presentation>& presentations);

// What a picture shows, for the pictures the calendar ships (recognised by their file's digest);
// kPicturePanelAccessibleName for any other.
std::string_view pictureAccessibleName(std::uint64_t sourceDigest);

}  // namespace fp
