/*
 * Reduces a press to the key the calendar acts on; the text exception is tested first, since the
 * modifier check after it would refuse Ctrl+Home and Ctrl+End.
 */
#include "key_press.h"

namespace fp {

Key calendarKey(const KeyPress& press, bool inText) {
  const bool toTextEnd = inText && (press.key == Key::Home || press.key == Key::End) &&
                         press.held.control && !press.held.alt && !press.held.meta;
  if (toTextEnd) {
    return press.key;
  }
  if (press.held.control || press.held.alt || press.held.meta) {
    return Key::Other;
  }
  // Of the modifiers only Shift can still be held here.
  switch (press.key) {
    case Key::Tab:
      return press.held.shift ? Key::BackTab : Key::Tab;
    case Key::Menu:
      return press.held.shift ? Key::Other : Key::Menu;
    case Key::Enter:
    case Key::Space:
      return press.repeat ? Key::Other : press.key;
    default:
      return press.key;
  }
}

}  // namespace fp
