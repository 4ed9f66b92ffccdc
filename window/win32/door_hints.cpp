#include "door_hints.h"

#include <commctrl.h>

#include <stdexcept>

#include "win32_text.h"
#include "window_layout.h"

namespace fp::win32 {

namespace {

TTTOOLINFOW toolOf(HWND owner, int door) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = owner;
  tool.uId = static_cast<UINT_PTR>(door);
  return tool;
}

}  // namespace

DoorHints::DoorHints(HWND owner) : m_owner(owner) {
  m_tooltip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)),
                              nullptr);
  if (m_tooltip == nullptr) {
    throw std::runtime_error(systemErrorMessage(GetLastError()));
  }
  for (int door = 1; door <= kDoorCount; ++door) {
    // Tracking tools: the hints are placed and timed here, and a disabled label, which gets no
    // mouse input, has its hint all the same.
    TTTOOLINFOW tool = toolOf(m_owner, door);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

DoorHints::~DoorHints() {
  if (m_tooltip != nullptr) {
    DestroyWindow(m_tooltip);
  }
}

void DoorHints::setText(int door, std::string_view hint) {
  Door& entry = m_doors[index(door)];
  entry.text = std::string(hint);
  entry.wideText = widen(hint);
  TTTOOLINFOW tool = toolOf(m_owner, door);
  tool.lpszText = entry.wideText.data();
  SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  if (m_visibleDoor == door && !canShow(door)) {
    hideTip();
  }
}

void DoorHints::setShown(int door, bool show) {
  m_doors[index(door)].show = show;
  if (m_visibleDoor == door && !show) {
    hideTip();
  }
}

bool DoorHints::canShow(int door) const {
  return door != 0 && m_doors[index(door)].show && !m_doors[index(door)].text.empty();
}

bool DoorHints::awake() const {
  return GetTickCount64() < m_awakeUntil;
}

void DoorHints::pointerAt(int door, POINT screen, HWND source) {
  // Windows repeats the last position when windows appear or vanish under a resting pointer;
  // that is no movement and must not wake a hint that a click just put away.
  const bool moved =
      !m_hasPointer || screen.x != m_pointer.x || screen.y != m_pointer.y || door != m_pointerDoor;
  const int previousDoor = m_pointerDoor;
  m_pointer = screen;
  m_hasPointer = true;
  m_pointerDoor = door;
  m_pointerSource = source;
  if (!moved) {
    return;
  }
  if (m_visibleDoor != 0) {
    if (door == m_visibleDoor) {
      return;  // resting or moving on the same label keeps its hint up
    }
    hideTip();
  }
  if (door != 0 && door != previousDoor && canShow(door) && awake()) {
    showNow(door, screen);
    return;
  }
  if (door == 0) {
    KillTimer(m_owner, kRestTimer);
  } else {
    SetTimer(m_owner, kRestTimer, static_cast<UINT>(kHintDelayMs), nullptr);
  }
}

void DoorHints::pointerLeft(HWND source) {
  if (source != m_pointerSource) {
    return;
  }
  m_pointerDoor = 0;
  m_pointerSource = nullptr;
  KillTimer(m_owner, kRestTimer);
  hideTip();
}

void DoorHints::hide() {
  m_awakeUntil = 0;
  hideTip();
}

void DoorHints::hideTip() {
  KillTimer(m_owner, kRestTimer);
  KillTimer(m_owner, kExpiryTimer);
  if (m_visibleDoor != 0) {
    TTTOOLINFOW tool = toolOf(m_owner, m_visibleDoor);
    SendMessageW(m_tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    m_visibleDoor = 0;
  }
}

void DoorHints::showNow(int door, POINT screen) {
  hideTip();
  const Point at = hintPosition({screen.x, screen.y});
  SendMessageW(m_tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  TTTOOLINFOW tool = toolOf(m_owner, door);
  SendMessageW(m_tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  // Some tooltip versions put the text, not the frame, at the tracking point; the hint's outer
  // corner belongs there.
  RECT frame;
  GetWindowRect(m_tooltip, &frame);
  if (frame.left != at.x || frame.top != at.y) {
    SetWindowPos(m_tooltip, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_visibleDoor = door;
  m_awakeUntil = GetTickCount64() + static_cast<ULONGLONG>(longestDoorHintDurationMs());
  SetTimer(m_owner, kExpiryTimer, static_cast<UINT>(hintDurationMs(text(door))), nullptr);
}

bool DoorHints::onTimer(UINT_PTR id) {
  if (id == kRestTimer) {
    KillTimer(m_owner, kRestTimer);
    if (canShow(m_pointerDoor)) {
      showNow(m_pointerDoor, m_pointer);
    }
    return true;
  }
  if (id == kExpiryTimer) {
    hideTip();
    return true;
  }
  return false;
}

}  // namespace fp::win32
