#pragma once

// The door hints: one comctl32 tooltip with a tool per label, shown and hidden by the calendar's
// own timing rather than the tooltip's. A hint appears when the pointer has rested on a label
// (enabled or not) for kHintDelayMs, at hintPosition() of the pointer, and stays for
// hintDurationMs() of its text or until the pointer leaves the label, a button is pressed or a
// key typed. Moving onto another label while a hint may still be up (for as long as the longest
// hint stays, counted from when the last one appeared) shows that label's hint at once; a button
// or key ends that.

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "door_rules.h"

namespace fp::win32 {

class DoorHints {
 public:
  // `owner` is the calendar window; it receives the two timers and passes them to onTimer().
  explicit DoorHints(HWND owner);
  DoorHints(const DoorHints&) = delete;
  DoorHints& operator=(const DoorHints&) = delete;
  ~DoorHints();

  void setText(int door, std::string_view hint);
  void setShown(int door, bool show);
  const std::string& text(int door) const { return m_doors[index(door)].text; }
  bool shown(int door) const { return m_doors[index(door)].show; }

  // The pointer is at `screen` over door `door`'s label, or over no label (door 0). `source` is
  // the window that saw it, so that a late leave notice from another window changes nothing.
  void pointerAt(int door, POINT screen, HWND source);
  void pointerLeft(HWND source);
  // A button was pressed or a key typed: the hint goes, and the next one waits its full rest.
  void hide();

  // Returns whether the timer was one of the hints'.
  bool onTimer(UINT_PTR id);

  HWND tooltip() const { return m_tooltip; }
  int visibleDoor() const { return m_visibleDoor; }

  static constexpr UINT_PTR kRestTimer = 0x4801;
  static constexpr UINT_PTR kExpiryTimer = 0x4802;

 private:
  struct Door {
    std::string text;
    std::wstring wideText;
    bool show = true;
  };
  static std::size_t index(int door) { return static_cast<std::size_t>(door); }
  bool canShow(int door) const;
  bool awake() const;
  void showNow(int door, POINT screen);
  void hideTip();

  HWND m_owner;
  HWND m_tooltip = nullptr;
  std::array<Door, kDoorCount + 1> m_doors{};
  int m_pointerDoor = 0;
  HWND m_pointerSource = nullptr;
  POINT m_pointer{};
  bool m_hasPointer = false;
  int m_visibleDoor = 0;
  ULONGLONG m_awakeUntil = 0;  // GetTickCount64() time
};

}  // namespace fp::win32
