#pragma once

// Where the keyboard focus goes among the doors and panels. Tab and Shift+Tab follow the tab
// order (the doors by number, then the shown panels); the arrow keys follow the photograph,
// moving to the nearest door that lies in the arrow's direction.

#include <array>
#include <vector>

#include "door_rules.h"
#include "window_layout.h"

namespace fp {

// The keys the calendar itself answers; a window maps its platform's key codes onto these.
enum class Key {
  Tab,
  BackTab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Enter,
  Space,
  Escape,
  Menu,
  Other
};

enum class Direction { Left, Right, Up, Down };

// The element after (or before) `current` in `tabOrder`, going round at the ends. An element
// missing from the list starts from the list's first (or last) entry.
int stepInTabOrder(const std::vector<int>& tabOrder, int current, bool forward);

// The door an arrow moves to from door `from`, among those `reachable` marks (index = door):
// of the doors whose label centre lies in the arrow's direction, within 60 degrees either side
// of it, the one nearest by distance along the arrow plus twice the distance across. `from` where
// there is none.
int doorInDirection(int from, Direction direction, const PerDoor<Rect>& labels,
                    const PerDoor<bool>& reachable);

}  // namespace fp
