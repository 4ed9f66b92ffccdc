#include "tf_advent.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "calendar_accessible.h"
#include "key_translation.h"
#include "message_dialog.h"
#include "monitor_facts.h"
#include "panel_style.h"
#include "resource_ids.h"
#include "surface_painter.h"
#include "system_clock.h"
#include "verse_wrap.h"
#include "win32_text.h"

namespace fp::win32 {

namespace {

constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = 0;

std::span<const std::uint8_t> resourceBytes(HINSTANCE module, int id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (found == nullptr) {
    return {};
  }
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    return {};
  }
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found)};
}

int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool fontInstalled(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The verse face: the designed one where it is installed, else the stand-ins in their order. The
// first, Comic Neue, is built in and added for this process only when first needed; it is under the
// SIL Open Font License 1.1, which allows bundling and embedding the font in software as long as it
// is not sold on its own and keeps its name and licence (its name table carries both).
const std::wstring& verseFace(HINSTANCE resources) {
  static const std::wstring face = [resources] {
    const std::wstring designed = widen(kVerseFontFamily);
    if (fontInstalled(designed.c_str())) {
      return designed;
    }
    const std::span<const std::uint8_t> bytes = resourceBytes(resources, FP_RES_VERSE_FONT);
    DWORD added = 0;
    if (!bytes.empty() &&
        AddFontMemResourceEx(const_cast<std::uint8_t*>(bytes.data()),
                             static_cast<DWORD>(bytes.size()), nullptr, &added) != nullptr) {
      return widen(kVerseFontStandIns.front());
    }
    for (const std::string_view standIn : kVerseFontStandIns) {
      std::wstring wide = widen(standIn);
      if (fontInstalled(wide.c_str())) {
        return wide;
      }
    }
    return designed;  // the system's nearest match
  }();
  return face;
}

Point clientPointOf(LPARAM lParam) {
  return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

}  // namespace

TfAdvent::TfAdvent(HINSTANCE resources, DateSource today, std::function<void()> destroyed,
                   TickClock* clock)
    : m_resources(resources),
      m_systemClock(clock == nullptr ? std::make_unique<SystemClock>() : nullptr),
      m_clock(clock != nullptr ? *clock : *m_systemClock),
      m_surface(*this, std::move(today), m_clock, Millis(GetDoubleClickTime())),
      m_destroyed(std::move(destroyed)),
      m_photograph(decodeBuiltInBackground(resourceBytes(resources, FP_RES_BACKGROUND)),
                   [resources] {
                     return decodeBuiltInBackground(resourceBytes(resources, FP_RES_BACKGROUND_2X));
                   }) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  static const bool registered = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // No CS_DBLCLKS: the surface pairs the presses itself, per label.
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kMainWindowClass;
    if (RegisterClassExW(&windowClass) == 0) {
      throw std::runtime_error(systemErrorText(GetLastError()));
    }
    return true;
  }();
  (void)registered;

  const WindowLayout& designed = m_surface.layout();
  const std::wstring caption = widen(designed.caption);
  CreateWindowExW(kWindowExStyle, kMainWindowClass, caption.c_str(), kWindowStyle,
                  designed.position.x, designed.position.y, designed.clientSize.width,
                  designed.clientSize.height, nullptr, nullptr, instance, this);
  if (m_hwnd == nullptr) {
    throw std::runtime_error(systemErrorText(GetLastError()));
  }
  m_hintTip.setOwner(m_hwnd);
  createMenu();
  m_surface.controller().FormCreate();
  applyLayout(layoutDpi(monitorFacts(m_hwnd)), nullptr);
  setErrorReporter(m_hwnd);
}

TfAdvent::~TfAdvent() {
  m_clock.requestTick(std::nullopt, {});
  if (m_hwnd != nullptr) {
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    setErrorReporter(nullptr);
    DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
  }
  if (m_accessible != nullptr) {
    m_accessible->disconnect();
    m_accessible->Release();
  }
}

void TfAdvent::show(int showCommand) {
  ShowWindow(m_hwnd, showCommand);
  UpdateWindow(m_hwnd);
}

std::optional<MenuCommand> menuCommandOf(int id) {
  for (const Menu& menu : kCalendarMenu) {
    for (const MenuItem& item : menu.items) {
      if (menuCommandId(item.command) == id) {
        return item.command;
      }
    }
  }
  return std::nullopt;
}

void TfAdvent::createMenu() {
  m_menu = CreateMenu();
  for (const Menu& menu : kCalendarMenu) {
    HMENU popup = CreatePopupMenu();
    for (const MenuItem& item : menu.items) {
      UINT flags = MF_STRING;
      if (item.checkable && m_surface.menuChecked(item.command)) {
        flags |= MF_CHECKED;
      }
      AppendMenuW(popup, flags, static_cast<UINT_PTR>(menuCommandId(item.command)),
                  widen(item.caption).c_str());
    }
    AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), widen(menu.caption).c_str());
  }
  SetMenu(m_hwnd, m_menu);
}

void TfAdvent::applyLayout(int dpi, const RECT* suggested) {
  const WindowLayout layout = scaledLayout(dpi);
  m_photograph.follow(dpi);
  m_surface.setLayout(layout, dpi);
  m_doorFont =
      createFont(messageFontFace(static_cast<UINT>(dpi)).c_str(), layout.doorFontHeight, true);
  if (m_verseFont) {
    m_verseFont =
        createFont(verseFace(m_resources).c_str(), layout.verseFontHeight, kVerseFontBold);
  }
  setIcons();

  if (suggested != nullptr) {
    SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    RECT frame{0, 0, layout.clientSize.width, layout.clientSize.height};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, TRUE, kWindowExStyle, static_cast<UINT>(dpi));
    SetWindowPos(m_hwnd, nullptr, layout.position.x, layout.position.y, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps, or a frame the system draws differently, shows in the client size:
    // the window grows or shrinks by what is missing.
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int missingWidth = layout.clientSize.width - client.right;
    const int missingHeight = layout.clientSize.height - client.bottom;
    if (missingWidth != 0 || missingHeight != 0) {
      SetWindowPos(m_hwnd, nullptr, 0, 0, frame.right - frame.left + missingWidth,
                   frame.bottom - frame.top + missingHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
  }
  InvalidateRect(m_hwnd, nullptr, FALSE);
}

void TfAdvent::setIcons() {
  const auto load = [this](int metric) {
    const int size = GetSystemMetricsForDpi(metric, static_cast<UINT>(dpi()));
    // The icon group holds 16 to 256 pixels; Windows picks the best of them for this size.
    return static_cast<HICON>(
        LoadImageW(m_resources, MAKEINTRESOURCEW(FP_IDI_PROGRAM), IMAGE_ICON, size, size, 0));
  };
  HICON big = load(SM_CXICON);
  HICON small = load(SM_CXSMICON);
  SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  // The window keeps showing the old icons until the new ones are set: only then may they go.
  m_bigIcon.reset(big);
  m_smallIcon.reset(small);
}

HFONT TfAdvent::verseFontForPainting() {
  if (!m_verseFont) {
    m_verseFont = createFont(verseFace(m_resources).c_str(), m_surface.layout().verseFontHeight,
                             kVerseFontBold);
  }
  return m_verseFont.get();
}

void TfAdvent::placeReaderCaret() {
  std::optional<Rect> place;
  if (m_accessible != nullptr && GetFocus() == m_hwnd &&
      m_surface.focusedElement() == kVerseElement) {
    const AccessibleElement verse = m_surface.accessible(kVerseElement);
    const auto line =
        static_cast<int>(std::count(verse.text.begin(), verse.text.begin() + verse.caret, '\n'));
    const HDC dc = GetDC(m_hwnd);
    {
      const Selection font(dc, verseFontForPainting());
      place = verseCaretPlace(m_surface.verseLines(), line, m_surface.layout(), m_surface.dpi(),
                              [dc](std::string_view piece) {
                                const std::wstring wide = widen(piece);
                                SIZE size{};
                                GetTextExtentPoint32W(dc, wide.c_str(),
                                                      static_cast<int>(wide.size()), &size);
                                return static_cast<int>(size.cx);
                              });
    }
    ReleaseDC(m_hwnd, dc);
  }
  if (!place) {
    if (std::exchange(m_caretMade, false)) {
      DestroyCaret();
    }
    return;
  }
  if (!m_caretMade) {
    m_caretMade = CreateCaret(m_hwnd, nullptr, place->width, place->height) != FALSE;
  }
  SetCaretPos(place->left, place->top);
}

// The one paint routine, for WM_PAINT and WM_PRINTCLIENT alike.
void TfAdvent::paintContent(HDC dc) {
  RECT client;
  GetClientRect(m_hwnd, &client);
  const HFONT verseFont = m_surface.state().verseVisible ? verseFontForPainting() : nullptr;
  paintSurface(dc, {client.right, client.bottom}, m_surface,
               {m_photograph.picture(), m_doorFont.get(), verseFont});
}

void TfAdvent::onPaint() {
  PaintScope paint(m_hwnd);
  const RECT& area = paint.area();
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) {
    return;
  }
  // The first frame goes straight to the window, which shows nothing yet. Later ones are drawn
  // off screen, only as large as the area that changed, so that nothing flickers.
  if (!m_paintedOnce) {
    m_paintedOnce = true;
    paintContent(paint.dc());
    return;
  }
  MemoryDc buffer(paint.dc());
  Bitmap bitmap(CreateCompatibleBitmap(paint.dc(), width, height));
  const Selection target(buffer.get(), bitmap.get());
  SetViewportOrgEx(buffer.get(), -area.left, -area.top, nullptr);
  IntersectClipRect(buffer.get(), area.left, area.top, area.right, area.bottom);
  paintContent(buffer.get());
  BitBlt(paint.dc(), area.left, area.top, width, height, buffer.get(), area.left, area.top,
         SRCCOPY);
}

LRESULT TfAdvent::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      onPaint();
      return 0;
    case WM_PRINTCLIENT:
      paintContent(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_COMMAND:
      if (lParam == 0) {
        onCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      onButtonDown(MouseButton::Left, lParam);
      return 0;
    case WM_RBUTTONDOWN:
      onButtonDown(MouseButton::Right, lParam);
      return 0;
    case WM_MBUTTONDOWN:
      onButtonDown(MouseButton::Middle, lParam);
      return 0;
    case WM_LBUTTONUP:
      onButtonUp(MouseButton::Left, lParam);
      return 0;
    case WM_RBUTTONUP:
      onButtonUp(MouseButton::Right, lParam);
      return 0;
    case WM_MBUTTONUP:
      onButtonUp(MouseButton::Middle, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      m_surface.pressCancelled();
      return 0;
    case WM_MOUSEMOVE:
      onMouseMove(lParam);
      return 0;
    case WM_MOUSELEAVE:
      m_trackingLeave = false;
      m_surface.pointerLeft();
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      return 0;  // nothing scrolls
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (onKeyDown(wParam, lParam)) {
        return 0;
      }
      break;  // Alt+F4, Alt and the menu's letters still reach the system
    case WM_KEYUP:
    case WM_SYSKEYUP:
      m_heldBeforeFocus.reset(wParam & 0xFF);
      // The calendar decided about F10 as it went down: the system's own use of its release
      // would open the menu where the calendar opened none (Shift+F10, Ctrl+F10).
      if (wParam == VK_F10) {
        return 0;
      }
      break;
    case WM_SETFOCUS:
      // A key already down as the calendar gets the keyboard (it closed a dialog, say) repeats
      // into the calendar; the repeat flag of its first message here cannot be relied upon.
      for (std::size_t key = 0; key < m_heldBeforeFocus.size(); ++key) {
        m_heldBeforeFocus[key] = (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
      }
      m_surface.keyboardChanged(true);
      // The system tells of the window; a screen reader then wants the element inside it.
      notifyScreenReaders(EVENT_OBJECT_FOCUS, m_surface.focusedElement());
      placeReaderCaret();
      return 0;
    case WM_KILLFOCUS:
      m_surface.keyboardChanged(false);
      placeReaderCaret();
      break;
    // The clock or the time zone was set, or the computer woke: the date may have jumped.
    case WM_TIMECHANGE:
      m_surface.localDateMayHaveChanged();
      return 0;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMRESUMEAUTOMATIC) {
        m_surface.localDateMayHaveChanged();
      }
      return TRUE;
    case WM_GETOBJECT:
      return onGetObject(wParam, lParam);
    case WM_SHOWWINDOW:
      // The window may have been moved onto another monitor since it was made.
      if (wParam != FALSE && !m_shownOnce) {
        m_shownOnce = true;
        const int dpi = layoutDpi(monitorFacts(m_hwnd));
        if (dpi != m_surface.dpi()) {
          applyLayout(dpi, nullptr);
        }
      }
      break;
    case WM_DPICHANGED:
      applyLayout(layoutDpi(monitorFacts(m_hwnd, LOWORD(wParam))),
                  reinterpret_cast<const RECT*>(lParam));
      return 0;
    case kReportHeldErrorMessage:
      reportHeldError();
      return 0;
    case WM_DESTROY:
      m_clock.requestTick(std::nullopt, {});
      m_hintTip.show(std::nullopt);
      if (m_accessible != nullptr) {
        m_accessible->disconnect();
      }
      setErrorReporter(nullptr);
      if (m_destroyed) {
        m_destroyed();
      }
      return 0;
    default:
      break;
  }
  return defaultHandling(message, wParam, lParam);
}

void TfAdvent::onCommand(int command) {
  if (const std::optional<MenuCommand> chosen = menuCommandOf(command)) {
    m_surface.menuChosen(*chosen);
  }
}

void TfAdvent::onButtonDown(MouseButton button, LPARAM lParam) {
  // The release belongs to this window wherever it happens.
  SetCapture(m_hwnd);
  m_surface.buttonPressed(button, clientPointOf(lParam));
}

void TfAdvent::onButtonUp(MouseButton button, LPARAM lParam) {
  // The capture goes even when the click's handler fails.
  struct CaptureRelease {
    HWND window;
    ~CaptureRelease() {
      if (GetCapture() == window) {
        ReleaseCapture();
      }
    }
  } release{m_hwnd};
  m_surface.buttonReleased(button, clientPointOf(lParam));
}

bool TfAdvent::onKeyDown(WPARAM virtualKey, LPARAM keyData) {
  KeyPress press = keyPressOf(virtualKey, keyData);
  press.repeat = press.repeat || m_heldBeforeFocus.test(virtualKey & 0xFF);
  return m_surface.keyPressed(press);
}

void TfAdvent::onMouseMove(LPARAM lParam) {
  if (!m_trackingLeave) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
    m_trackingLeave = TrackMouseEvent(&track) != FALSE;
  }
  const Point client = clientPointOf(lParam);
  POINT screen{client.x, client.y};
  ClientToScreen(m_hwnd, &screen);
  m_surface.pointerMoved(client, {screen.x, screen.y});
}

LRESULT TfAdvent::onGetObject(WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(lParam) != OBJID_CLIENT) {
    return defaultHandling(WM_GETOBJECT, wParam, lParam);
  }
  if (m_accessible == nullptr) {
    m_accessible = new CalendarAccessible(m_hwnd, m_surface);
  }
  return m_accessible->answer(wParam);
}

void TfAdvent::repaintArea(Rect area) {
  if (m_hwnd != nullptr) {
    const RECT place = toRECT(area);
    InvalidateRect(m_hwnd, &place, FALSE);
  }
}

void TfAdvent::showHint(const std::optional<ShownHint>& hint) {
  m_hintTip.show(hint);
}

void TfAdvent::showHintsChecked(bool checked) {
  CheckMenuItem(m_menu, kSettingsHintsCommand,
                MF_BYCOMMAND | static_cast<UINT>(checked ? MF_CHECKED : MF_UNCHECKED));
}

void TfAdvent::showInformationBox(const std::string& caption, const std::string& text) {
  informationBox(m_hwnd, caption, text);
}

void TfAdvent::closeCalendarWindow() {
  DestroyWindow(m_hwnd);
}

void TfAdvent::selectMenuBar() {
  // Posted: the menu's own message loop runs once this key is done.
  PostMessageW(m_hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
}

void TfAdvent::notifyScreenReaders(DWORD event, int element) {
  if (m_accessible != nullptr && m_hwnd != nullptr) {
    NotifyWinEvent(event, m_hwnd, OBJID_CLIENT, element);
  }
}

void TfAdvent::accessibleChanged(int element, AccessibleChange change) {
  if (m_accessible == nullptr) {
    return;  // no screen reader has asked for the calendar
  }
  switch (change) {
    case AccessibleChange::Focus:
      // The focus inside the calendar is news only while the calendar has the keyboard.
      if (GetFocus() == m_hwnd) {
        notifyScreenReaders(EVENT_OBJECT_FOCUS, element);
      }
      placeReaderCaret();
      break;
    case AccessibleChange::State:
      notifyScreenReaders(EVENT_OBJECT_STATECHANGE, element);
      break;
    case AccessibleChange::Name:
      notifyScreenReaders(EVENT_OBJECT_NAMECHANGE, element);
      break;
    case AccessibleChange::Description:
      notifyScreenReaders(EVENT_OBJECT_DESCRIPTIONCHANGE, element);
      break;
    case AccessibleChange::Text:
      notifyScreenReaders(EVENT_OBJECT_VALUECHANGE, element);
      break;
    case AccessibleChange::Caret:
      // MSAA has no caret inside an element's value: the system caret moves, and the system
      // tells screen readers of it.
      placeReaderCaret();
      break;
    case AccessibleChange::Shown:
      notifyScreenReaders(EVENT_OBJECT_SHOW, element);
      // Screen readers speak an alert as it is raised.
      if (element == kAnnouncementElement) {
        notifyScreenReaders(EVENT_SYSTEM_ALERT, element);
      }
      break;
    case AccessibleChange::Hidden:
      notifyScreenReaders(EVENT_OBJECT_HIDE, element);
      placeReaderCaret();
      break;
  }
}

}  // namespace fp::win32
