#include "key_translation.h"

namespace fp::win32 {

Key keyOf(WPARAM virtualKey, bool systemKey, bool shift) {
  if (virtualKey == VK_F10) {
    return shift ? Key::Other : Key::Menu;
  }
  if (systemKey) {
    return Key::Other;
  }
  switch (virtualKey) {
    case VK_TAB:
      return shift ? Key::BackTab : Key::Tab;
    case VK_LEFT:
      return Key::Left;
    case VK_RIGHT:
      return Key::Right;
    case VK_UP:
      return Key::Up;
    case VK_DOWN:
      return Key::Down;
    case VK_HOME:
      return Key::Home;
    case VK_END:
      return Key::End;
    case VK_RETURN:  // the keypad's Enter too, which differs only by its extended-key flag
      return Key::Enter;
    case VK_SPACE:
      return Key::Space;
    case VK_ESCAPE:
      return Key::Escape;
    default:
      return Key::Other;
  }
}

}  // namespace fp::win32
