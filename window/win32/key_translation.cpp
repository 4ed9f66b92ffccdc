#include "key_translation.h"

namespace fp::win32 {

namespace {

bool down(int virtualKey) {
  return (GetKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

KeyPress keyPressOf(WPARAM virtualKey, LPARAM keyData) {
  // Bit 29 is Alt held, bit 30 the key down already before this message: a repeat.
  const KeyModifiers held{down(VK_SHIFT), down(VK_CONTROL), (keyData & (1L << 29)) != 0,
                          down(VK_LWIN) || down(VK_RWIN)};
  return KeyPress(keyOf(virtualKey), held, (keyData & (1L << 30)) != 0);
}

Key keyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_F10:
      return Key::Menu;
    case VK_TAB:
      return Key::Tab;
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
