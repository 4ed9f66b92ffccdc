#include "hint_tooltip.h"

#include <commctrl.h>

#include "win32_text.h"

namespace fp::win32 {

namespace {

TTTOOLINFOW toolOf(HWND owner) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = owner;
  tool.uId = kHintToolId;
  return tool;
}

// The common controls are loaded here rather than linked, so that they stay out of start-up.
bool registerTooltipClass() {
  HMODULE controls = LoadLibraryW(L"comctl32.dll");
  if (controls == nullptr) {
    return false;
  }
  using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  const auto init = reinterpret_cast<Init>(
      reinterpret_cast<void*>(GetProcAddress(controls, "InitCommonControlsEx")));
  const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
  return init != nullptr && init(&classes) != FALSE;
}

Rect workAreaAt(POINT screen) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

}  // namespace

HintTooltip::~HintTooltip() {
  if (m_tooltip != nullptr) {
    DestroyWindow(m_tooltip);
  }
}

bool HintTooltip::create() {
  static const bool registered = registerTooltipClass();
  if (!registered) {
    return false;
  }
  m_tooltip = CreateWindowExW(
      WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
      WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
      CW_USEDEFAULT, m_owner, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_owner, GWLP_HINSTANCE)), nullptr);
  if (m_tooltip == nullptr) {
    return false;
  }
  // A tracking tool: the hint is placed and timed by the calendar, not by the tooltip. It lies on
  // the label under the pointer, so the mouse goes through it to the calendar.
  TTTOOLINFOW tool = toolOf(m_owner);
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  return true;
}

void HintTooltip::show(const std::optional<ShownHint>& hint) {
  if (!hint) {
    if (m_tooltip != nullptr) {
      TTTOOLINFOW tool = toolOf(m_owner);
      SendMessageW(m_tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
    m_text.clear();
    return;
  }
  // A hint that cannot be shown is no reason to stop the calendar.
  if (m_tooltip == nullptr && !create()) {
    return;
  }
  m_text = hint->text;
  m_wideText = widen(hint->text);
  TTTOOLINFOW tool = toolOf(m_owner);
  tool.lpszText = m_wideText.data();
  SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));

  const POINT wanted{hint->position.x, hint->position.y};
  SendMessageW(m_tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(wanted.x, wanted.y));
  SendMessageW(m_tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  // The tooltip goes exactly where it is told, also past the screen's edge, and some versions
  // put the text rather than the frame there: the frame is placed here, inside the work area.
  RECT frame;
  GetWindowRect(m_tooltip, &frame);
  const Point placed = keepOnScreen(
      hint->position, {frame.right - frame.left, frame.bottom - frame.top}, workAreaAt(wanted));
  if (frame.left != placed.x || frame.top != placed.y) {
    SendMessageW(m_tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(placed.x, placed.y));
    SetWindowPos(m_tooltip, nullptr, placed.x, placed.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace fp::win32
