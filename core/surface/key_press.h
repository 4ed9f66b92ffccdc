#pragma once

// A key as a window delivers it to the calendar: the key, the modifier keys held with it and
// whether the system made it by repeating a held key. One rule, here, says which of these the
// calendar answers, so that both windows answer the same keys.

#include "keyboard_focus.h"

namespace fp {

struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool meta = false;  // the Windows or Super key
};

struct KeyPress {
  // A plain press: the key alone, pressed anew.
  KeyPress(Key pressed, KeyModifiers modifiers = {}, bool repeated = false)  // NOLINT: implicit
      : key(pressed), held(modifiers), repeat(repeated) {}

  Key key;
  KeyModifiers held;
  bool repeat;  // made by the system while the key is held down
};

// The key the calendar answers for `press`, or Key::Other for one it leaves to the menu and the
// desktop; `inText` says the focus is on a text (the verse):
// - with Ctrl, Alt or Meta held, none: those belong to the menu, the window and the desktop; only
//   in a text Ctrl+Home and Ctrl+End go to its start and end, as Home and End do there;
// - Shift turns Tab into Shift+Tab and leaves the other keys as they are, but Shift+F10 asks for
//   a context menu, which the calendar has not;
// - a repeat of Enter or Space opens and closes nothing: a key held a little long would open a
//   door and close it again.
Key calendarKey(const KeyPress& press, bool inText = false);

}  // namespace fp
