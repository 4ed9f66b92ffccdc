// The window contract's driver for the Win32 window: real input through SendInput, the menu by the
// keyboard as a user works it, the painted client area read back, dialogs found and answered in
// their own loop, and screen readers' questions asked through IAccessible.

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "error_boundary.h"
#include "hint_tooltip.h"
#include "manual_clock.h"
#include "program.h"
#include "tf_advent.h"
#include "win32_text.h"
#include "window_contract/window_driver.h"
#include "window_test_support.h"

namespace fp::test {
namespace {

// Either bit alone is enough for reader() to report an element as not showing.
constexpr long kNotShowing = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;

// Leaves the coordinates at zero and sets no move flag, so a button or wheel event acts wherever
// the pointer already is; callers move the pointer first. The data matters only to the wheel, as
// the distance turned.
INPUT mouseInput(DWORD flags, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = data;
  return input;
}

// One SendInput call puts the whole list into the input stream in order, with no other input
// between its events.
void sendMouse(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The flags for press and release, in that order. Left leaves the switch for the last return,
// which also answers a value outside the enumeration.
std::pair<DWORD, DWORD> buttonFlags(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      break;
    case MouseButton::Right:
      return {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP};
    case MouseButton::Middle:
      return {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP};
  }
  return {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
}

// The third value marks an extended key. It tells the keypad's Enter from the main one, as both
// are VK_RETURN, and the arrow, Home, End and Page keys from their twins on the number pad.
KeyStroke strokeOf(TestKey key) {
  switch (key) {
    case TestKey::Tab:
      return {VK_TAB};
    case TestKey::ShiftTab:
      return {VK_TAB, VK_SHIFT};
    case TestKey::Return:
      return {VK_RETURN};
    case TestKey::KeypadEnter:
      return {VK_RETURN, 0, true};
    case TestKey::Space:
      return {VK_SPACE};
    case TestKey::Escape:
      return {VK_ESCAPE};
    case TestKey::Home:
      return {VK_HOME, 0, true};
    case TestKey::End:
      return {VK_END, 0, true};
    case TestKey::Left:
      return {VK_LEFT, 0, true};
    case TestKey::Right:
      return {VK_RIGHT, 0, true};
    case TestKey::Up:
      return {VK_UP, 0, true};
    case TestKey::Down:
      return {VK_DOWN, 0, true};
    case TestKey::PageUp:
      return {VK_PRIOR, 0, true};
    case TestKey::PageDown:
      return {VK_NEXT, 0, true};
    case TestKey::Shift:
      return {VK_SHIFT};
    case TestKey::LetterA:
      return {'A'};
    case TestKey::F10:
      return {VK_F10};
  }
  // Reached only by a key that has no case above, so a new TestKey fails loudly here and sends no
  // wrong stroke.
  throw std::logic_error("a key without its stroke");
}

// A negative lfHeight is the character height in pixels, so -16 is reported as 16. No font gives
// an empty ShownFont, and a weight of FW_BOLD or more counts as bold.
ShownFont shownFont(HFONT handle) {
  if (handle == nullptr) {
    return {};
  }
  LOGFONTW font{};
  GetObjectW(handle, sizeof(font), &font);
  return {static_cast<int>(-font.lfHeight), font.lfWeight >= FW_BOLD};
}

// Turns edges into a corner and a size: left 10, top 20, right 110, bottom 70 becomes 10, 20, 100
// by 50.
Rect rectOf(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Any role but the three named ones is reported as Area, the calendar's own client area included.
AccessibleRole roleOf(long role) {
  switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON:
      return AccessibleRole::Door;
    case ROLE_SYSTEM_TEXT:
      return AccessibleRole::Verse;
    case ROLE_SYSTEM_GRAPHIC:
      return AccessibleRole::Picture;
    default:
      return AccessibleRole::Area;
  }
}

// Finds the item by its place, not by its command id. The buffer holds 127 characters and the
// closing null, and a longer caption is cut there.
std::string menuString(HMENU menu, UINT position) {
  wchar_t buffer[128] = {};
  GetMenuStringW(menu, position, buffer, 128, MF_BYPOSITION);
  return narrow(buffer);
}

// Asks about the current thread, because the calendar's window is created on the test's own
// thread. A failed query counts as no menu.
bool inMenuMode() {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) != FALSE &&
         (info.flags & GUI_INMENUMODE) != 0;
}

// Drives a real TfAdvent window on the thread that runs the test. Input that is sent reaches the
// window only while this thread pumps messages, so the methods that send input pump or wait before
// they return. Where a message can be counted, the count is read before sending and the wait is
// for it to rise. start() has to come before whatever needs the window, since hwnd() throws
// without one.
class Win32ContractDriver : public WindowDriver {
 public:
  // The window goes first, while m_dialog still exists, and then an answer still waiting for a
  // dialog is called off.
  ~Win32ContractDriver() override {
    stop();
    cancelDialogAnswer();
  }

  std::vector<int> resolutions() const override {
    // The prefix's resolution: each test run has its own.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return {dpi};
  }

  // Replaces a calendar that is still up, so a test may start several in turn. The resolution
  // can't be chosen here: a dpi other than the screen's own is refused with an exception before a
  // window is made.
  void start(CapturedDate date, int dpi) override {
    stop();
    if (dpi != resolutions().front()) {
      throw std::invalid_argument("this run's screen is at " +
                                  std::to_string(resolutions().front()) + " dpi, not " +
                                  std::to_string(dpi));
    }
    // The pointer away from the window, so that no hint comes up unasked.
    moveMouseTo({2, 2});
    // The window is handed a plain pointer to this clock, so the clock is made before it, and
    // stop() drops it only after the window.
    m_clock = std::make_unique<ManualClock>([] { pump(0); });
    m_window = std::make_unique<win32::TfAdvent>(
        GetModuleHandleW(nullptr), [date] { return date; }, [] { PostQuitMessage(0); },
        m_clock.get());
    m_window->show(SW_SHOWNORMAL);
    // Keys sent through SendInput go to the foreground window, so the calendar has to be that one
    // before a test types.
    SetForegroundWindow(hwnd());
    waitUntilReady(hwnd());
    // Takes away a quit left in the queue by an earlier calendar, which programEnded() would
    // otherwise count against this one.
    takeQuitPosted();
    m_quitPosted = false;
  }

  // Does nothing harmful when no calendar is up. The short pump lets messages left over from the
  // destroyed window run out before the clock goes.
  void stop() override {
    if (m_window) {
      m_window.reset();
      pump(20);
    }
    m_clock.reset();
  }

  const CalendarSurface& surface() const override { return m_window->surface(); }

  Point frameTopLeft() const override {
    RECT frame;
    GetWindowRect(hwnd(), &frame);
    return {frame.left, frame.top};
  }

  // A client rectangle starts at 0, 0, so its right and bottom edges are the width and height.
  Size clientSize() const override {
    RECT client;
    GetClientRect(hwnd(), &client);
    return {client.right, client.bottom};
  }

  Point screenPoint(Point client) const override {
    POINT point{client.x, client.y};
    ClientToScreen(hwnd(), &point);
    return {point.x, point.y};
  }

  // The work area leaves out the taskbar. The nearest monitor is used, so there is an answer even
  // when the window lies off the screen.
  Rect availableScreen() const override {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
    return rectOf(monitor.rcWork);
  }

  // Read from the window's style bits; a thick frame is the one a user can drag to resize.
  FrameButtons frameButtons() const override {
    const LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
    return {(style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0,
            (style & WS_THICKFRAME) != 0};
  }

  void moveFrameTo(Point screen) override {
    SetWindowPos(hwnd(), nullptr, screen.x, screen.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    settle(hwnd());
  }

  // The size is that of the whole frame, caption and borders included, not of the client area that
  // clientSize() reports. The position passed is ignored because of SWP_NOMOVE.
  void resizeFrame(Size size) override {
    SetWindowPos(hwnd(), nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    settle(hwnd());
  }

  void maximise() override {
    // As a user asks for it: a double-click on the caption.
    const POINT caption = captionPoint();
    moveMouseTo(caption);
    // Both clicks go in as one input, so they fall within the system's double-click time however
    // slow the machine is.
    sendMouse({mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP),
               mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
    pump(200);
  }

  void minimiseAndRestore() override {
    ShowWindow(hwnd(), SW_MINIMIZE);
    // Each change of state is waited for and settled before the next, so that the restore never
    // meets a window still on its way to being minimised.
    EXPECT_TRUE(pumpUntil([this] { return IsIconic(hwnd()) != FALSE; }, kSlowMachineWait));
    settle(hwnd());
    ShowWindow(hwnd(), SW_RESTORE);
    EXPECT_TRUE(pumpUntil([this] { return IsIconic(hwnd()) == FALSE; }, kSlowMachineWait));
    settle(hwnd());
  }

  ShownFont doorFont() const override { return shownFont(m_window->doorFont()); }
  ShownFont verseFont() const override { return shownFont(m_window->verseFont()); }

  PaintedArea paint() const override {
    const Size size = clientSize();
    // COLORREF is the calendar's own order already.
    const std::vector<COLORREF> pixels = windowPixels(hwnd(), {0, 0, size.width, size.height});
    // Each COLORREF, 0x00BBGGRR, is widened to the contract's integer unchanged, so red stays in
    // the lowest byte.
    return {size.width, size.height, std::vector<std::uint32_t>(pixels.begin(), pixels.end())};
  }

  DecodedPicture builtInPhotograph() const override { return builtInBackground(); }

  std::uint32_t windowColour() const override { return GetSysColor(COLOR_BTNFACE); }

  // The right and bottom edges are outside: in a client area 400 wide, x = 399 is on it and x =
  // 400 is off. movePointer() needs to know, as only a pointer that goes off can cause a leave
  // message.
  void moveTo(Point at) override {
    const Size client = clientSize();
    const bool inside = at.x >= 0 && at.y >= 0 && at.x < client.width && at.y < client.height;
    movePointer(toScreen(at), inside);
  }

  void click(Point at, MouseButton button) override {
    moveMouseTo(toScreen(at));
    const auto [down, up] = buttonFlags(button);
    // The press, which may bring up a dialog that takes the release; then the rest of the input.
    const UINT press = pressOf(button);
    // Counted before the input is sent, so that the wait is for this press and not satisfied by an
    // earlier one.
    const long before = delivered(press);
    sendMouse({mouseInput(down), mouseInput(up)});
    EXPECT_TRUE(pumpUntilDelivered(press, before)) << "the click's press never came";
    settle(hwnd());
  }

  // The second click is sent only after the window has handled the first and settled. Whether the
  // system joins them into a double-click depends on their distance and the time between them.
  void clickTwice(Point first, Point second) override {
    click(first, MouseButton::Left);
    click(second, MouseButton::Left);
  }

  // Press, move and release are sent apart and each button message is awaited, so the window has
  // handled the press at the first point before the pointer moves to the second.
  void drag(Point from, Point to) override {
    moveMouseTo(toScreen(from));
    const long presses = delivered(WM_LBUTTONDOWN);
    sendMouse({mouseInput(MOUSEEVENTF_LEFTDOWN)});
    EXPECT_TRUE(pumpUntilDelivered(WM_LBUTTONDOWN, presses));
    moveMouseTo(toScreen(to));
    const long releases = delivered(WM_LBUTTONUP);
    sendMouse({mouseInput(MOUSEEVENTF_LEFTUP)});
    EXPECT_TRUE(pumpUntilDelivered(WM_LBUTTONUP, releases));
    settle(hwnd());
  }

  void wheel(Point at, int notches) override {
    moveMouseTo(toScreen(at));
    const long turns = delivered(WM_MOUSEWHEEL);
    // One notch is WHEEL_DELTA, 120, so -2 notches are sent as -240. The cast to DWORD keeps the
    // bits, and the system reads them as a signed distance.
    sendMouse({mouseInput(MOUSEEVENTF_WHEEL, static_cast<DWORD>(notches * WHEEL_DELTA))});
    EXPECT_TRUE(pumpUntilDelivered(WM_MOUSEWHEEL, turns));
    settle(hwnd());
  }

  void leaveWindow() override {
    RECT frame;
    GetWindowRect(hwnd(), &frame);
    // Ten pixels beyond the frame, left and above where there is room, otherwise right and below.
    // A left edge at 100 gives x = 90; a frame from 5 to 405 gives x = 415.
    const POINT away{frame.left > 20 ? frame.left - 10 : frame.right + 10,
                     frame.top > 20 ? frame.top - 10 : frame.bottom + 10};
    movePointer(away, false);
  }

  void pressKey(TestKey key, HeldModifiers held) override {
    // A stroke carries a single modifier, so a held one replaces what strokeOf() chose. Control
    // goes before Alt, and Alt before Shift.
    KeyStroke stroke = strokeOf(key);
    if (held.control) {
      stroke.modifier = VK_CONTROL;
    } else if (held.alt) {
      stroke.modifier = VK_MENU;
    } else if (held.shift) {
      stroke.modifier = VK_SHIFT;
    }
    if (key == TestKey::F10 && stroke.modifier == 0) {
      // The menu bar reads keys in its own loop: Escape, sent with it, leaves it again.
      sendKeys({stroke, {VK_ESCAPE}});
      pump(100);
      pumpUntil([] { return !inMenuMode(); });
      return;
    }
    // The qualifier is needed: inside the class, pressKey alone means this member.
    test::pressKey(stroke);
  }

  void holdKey(TestKey key) override {
    const std::string name = key == TestKey::Space ? "space" : "Return";
    // ASSERT_TRUE returns from the method when it fails, so a key other than Space or Return sends
    // nothing. The X keyboard is used because a key held there repeats, while SendInput adds no
    // repeats of its own.
    ASSERT_TRUE(key == TestKey::Space || key == TestKey::Return) << "a key the tests hold";
    SetForegroundWindow(hwnd());
    onTheXKeyboard(hwnd(), "keydown " + name);
    pump(kKeyHeldMs);
    onTheXKeyboard(hwnd(), "keyup " + name);
    pump(100);
  }

  // Time passes for the calendar's clock only when a test asks for it here, so timed behaviour
  // doesn't depend on the machine's speed.
  void advance(Millis by) override { m_clock->advance(by); }

  std::optional<ShownTip> tip() const override {
    HWND tip = m_window->hintWindow();
    if (tip == nullptr || IsWindowVisible(tip) == FALSE) {
      return std::nullopt;
    }
    wchar_t buffer[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The window and the tool id together name the tool whose text is wanted; the tooltip control
    // copies it into the buffer that lpszText points to.
    tool.hwnd = hwnd();
    tool.uId = win32::kHintToolId;
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    RECT frame;
    GetWindowRect(tip, &frame);
    return ShownTip{narrow(buffer), rectOf(frame)};
  }

  std::vector<ShownMenu> menuBar() const override {
    std::vector<ShownMenu> menus;
    HMENU bar = GetMenu(hwnd());
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      ShownMenu menu{menuString(bar, static_cast<UINT>(i)), {}};
      HMENU popup = GetSubMenu(bar, i);
      // An entry of the bar without a popup gives a null handle, for which the count is -1, so its
      // list of items stays empty.
      for (int j = 0; j < GetMenuItemCount(popup); ++j) {
        std::string caption = menuString(popup, static_cast<UINT>(j));
        if ((GetMenuState(popup, static_cast<UINT>(j), MF_BYPOSITION) & MF_CHECKED) != 0) {
          caption += " ✓";
        }
        menu.items.push_back(caption);
      }
      menus.push_back(menu);
    }
    return menus;
  }

  void choose(MenuCommand command) override {
    // By the keyboard, as the menu's own loop reads it: F10 to the menu bar, right to the menu,
    // down into it and to the item, Enter. The keys go in as one input.
    const auto [menu, item] = menuPlace(command);
    // Both places count from zero. For menu 1, item 2 the keys are F10, Right once, Down three
    // times, Enter: the first Down opens the menu on its first item, hence item + 1.
    std::vector<KeyStroke> keys{{VK_F10}};
    keys.insert(keys.end(), menu, KeyStroke{VK_RIGHT, 0, true});
    keys.insert(keys.end(), item + 1, KeyStroke{VK_DOWN, 0, true});
    keys.push_back({VK_RETURN});
    SetForegroundWindow(hwnd());
    sendKeys(keys);
    pump(100);
    // The keys are read by the menu's own loop, so the method doesn't return while the menu still
    // has the keyboard. The last pump gives the chosen command time to run.
    pumpUntil([] { return !inMenuMode(); });
    pump(50);
  }

  // A quit can be taken from the queue only once, so it is remembered in m_quitPosted. It is
  // looked for before and after the pump, as handling messages may itself post it. The program
  // counts as ended only when its window is gone as well.
  bool programEnded() override {
    m_quitPosted = m_quitPosted || takeQuitPosted();
    pump(20);
    m_quitPosted = m_quitPosted || takeQuitPosted();
    return m_quitPosted && (!m_window || m_window->hwnd() == nullptr);
  }

  // Call this before the input that brings up the dialog. A modal dialog runs its own message
  // loop, so the test gets control back only after the dialog has been answered. What was seen is
  // kept in m_dialog for seenDialog().
  void answerNextDialog(DialogAnswer answer) override {
    switch (answer) {
      case DialogAnswer::Ok:
        test::answerNextDialog(m_dialog, Answer::Button, "&OK");
        break;
      case DialogAnswer::Abort:
        test::answerNextDialog(m_dialog, Answer::Button, "Abort");
        break;
      case DialogAnswer::Return:
        test::answerNextDialog(m_dialog, Answer::Return);
        break;
      case DialogAnswer::Space:
        test::answerNextDialog(m_dialog, Answer::Space);
        break;
      case DialogAnswer::Escape:
        test::answerNextDialog(m_dialog, Answer::Escape);
        break;
      case DialogAnswer::CloseBox:
        test::answerNextDialog(m_dialog, Answer::CloseBox);
        break;
      case DialogAnswer::HeldReturn:
        test::answerNextDialog(m_dialog, Answer::HeldReturn);
        break;
      case DialogAnswer::HeldEscape:
        test::answerNextDialog(m_dialog, Answer::HeldEscape);
        break;
    }
  }

  SeenDialog seenDialog() override {
    // The wait ends without a dialog too; then seen stays false, and callers should check it
    // before the other fields.
    pumpUntil([this] { return m_dialog.seen; });
    SeenDialog seen;
    seen.seen = m_dialog.seen;
    seen.caption = m_dialog.caption;
    seen.text = m_dialog.text;
    seen.icon = m_dialog.icon == "error"         ? SeenDialog::Icon::Error
                : m_dialog.icon == "information" ? SeenDialog::Icon::Information
                                                 : SeenDialog::Icon::None;
    seen.buttons = m_dialog.buttons;
    seen.defaultButton = m_dialog.defaultButton;
    // The dialog must name the calendar as its owner and have disabled it while up. m_window is
    // tested first because hwnd() throws when there is none.
    seen.ownedByTheCalendar =
        m_window && m_dialog.owner != nullptr && m_dialog.owner == hwnd() && m_dialog.ownerDisabled;
    if (m_dialog.seen) {
      // Answered: the calendar takes input again.
      pumpUntil([this] { return !m_window || hwnd() == nullptr || IsWindowEnabled(hwnd()); });
    }
    if (m_dialog.heldDown != 0) {
      // The key that closed the dialog is still down, and the keyboard repeats it into the
      // calendar until it comes up.
      pump(kKeyHeldMs);
      onTheXKeyboard(hwnd(), m_dialog.heldDown == VK_ESCAPE ? "keyup Escape" : "keyup Return");
      pump(100);
    }
    return seen;
  }

  std::string programTitle() const override { return win32::programTitle(); }

  int runWithoutBuiltInPhotograph() override {
    // A module without the calendar's resources stands for an executable that lost them.
    return win32::runCalendar(
        GetModuleHandleW(L"kernel32.dll"),
        [] {
          return CapturedDate{16, 12};
        },
        SW_SHOWNORMAL);
  }

  // CHILDID_SELF is 0, the calendar's area itself; its children are numbered from 1, and the
  // element passed to the other reader methods follows the same numbering.
  std::string readerAreaName() override { return accessible().name(CHILDID_SELF); }

  int readerChildCount() override { return static_cast<int>(accessible().childCount()); }

  ReaderView reader(int element) override {
    const AccessibleCalendar calendar = accessible();
    const long state = calendar.state(element);
    ReaderView view;
    view.role = roleOf(calendar.role(element));
    view.name = calendar.name(element);
    view.description = calendar.description(element);
    view.actionName = calendar.defaultAction(element);
    // A text's value, its lines parted as Windows parts them.
    for (const char c : calendar.value(element)) {
      // Windows ends a line with a carriage return and a line feed. Dropping the first leaves
      // "one\r\ntwo" as "one\ntwo".
      if (c != '\r') {
        view.text += c;
      }
    }
    view.enabled = (state & STATE_SYSTEM_UNAVAILABLE) == 0;
    view.showing = (state & kNotShowing) == 0;
    view.focusable = (state & STATE_SYSTEM_FOCUSABLE) != 0;
    view.focused = (state & STATE_SYSTEM_FOCUSED) != 0;
    view.screenBounds = rectOf(calendar.location(element));
    return view;
  }

  int readerFocus() override { return static_cast<int>(accessible().focus()); }

  // The point is in screen coordinates, so a test with a client point passes it through
  // screenPoint() first.
  int readerElementAt(Point screen) override {
    return static_cast<int>(accessible().hitTest({screen.x, screen.y}));
  }

  void readerDefaultAction(int element) override {
    // The pump afterwards lets the window handle messages that the action has posted, so the test
    // sees its effect.
    accessible().doDefaultAction(element);
    pump(20);
  }

  void readerTakeFocus(int element) override {
    accessible().select(element, SELFLAG_TAKEFOCUS);
    pump(20);
  }

 private:
  // Throws when no calendar object exists, but may still return null once the window has been
  // destroyed while the object lives. Callers that can meet either state test for it themselves.
  HWND hwnd() const {
    if (!m_window) {
      throw std::logic_error("no calendar window is up");
    }
    return m_window->hwnd();
  }

  POINT toScreen(Point client) const {
    const Point screen = screenPoint(client);
    return {screen.x, screen.y};
  }

  // Made anew for each question, so that none outlives the window it asks about when start()
  // replaces it.
  AccessibleCalendar accessible() const { return AccessibleCalendar(hwnd()); }

  static UINT pressOf(MouseButton button) {
    switch (button) {
      case MouseButton::Left:
        break;
      case MouseButton::Right:
        return WM_RBUTTONDOWN;
      case MouseButton::Middle:
        return WM_MBUTTONDOWN;
    }
    return WM_LBUTTONDOWN;
  }

  // The pointer to a screen point, on the client area or off it. Off it, where the window was
  // watching for the pointer to leave, the system tells it so on a timer of its own: until then.
  void movePointer(POINT screen, bool ontoTheClientArea) {
    // TME_QUERY only reports the tracking now in force and starts none. It has to be asked before
    // the pointer moves, because a delivered WM_MOUSELEAVE ends the tracking.
    TRACKMOUSEEVENT watching{sizeof(watching), TME_QUERY, nullptr, 0};
    const bool leaveAwaited = !ontoTheClientArea && TrackMouseEvent(&watching) != FALSE &&
                              (watching.dwFlags & TME_LEAVE) != 0 && watching.hwndTrack == hwnd();
    const long leaves = delivered(WM_MOUSELEAVE);
    moveMouseTo(screen);
    if (leaveAwaited) {
      EXPECT_TRUE(pumpUntilDelivered(WM_MOUSELEAVE, leaves)) << "the window never saw it leave";
    }
    settle(hwnd());
  }

  // A point on the caption bar, found as the system tells the parts of the frame apart.
  POINT captionPoint() const {
    RECT frame;
    GetWindowRect(hwnd(), &frame);
    const int x = (frame.left + frame.right) / 2;
    // Takes screen coordinates, as WM_NCHITTEST does. The middle column keeps clear of the icon
    // and the buttons at the caption's ends.
    const auto onCaption = [this, x](int y) {
      return SendMessageW(hwnd(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCAPTION;
    };
    int top = frame.top;
    while (top < frame.bottom && !onCaption(top)) {
      ++top;
    }
    // Goes on from the first caption row to the first row past it. With caption rows 104 to 125,
    // top is 104 and bottom 126, so the point returned is at 115.
    int bottom = top;
    while (bottom < frame.bottom && onCaption(bottom)) {
      ++bottom;
    }
    // Equal only when the first scan ran to the bottom of the frame without meeting a caption row.
    if (bottom == top) {
      throw std::runtime_error("the window shows no caption");
    }
    return {x, (top + bottom) / 2};
  }

  std::unique_ptr<ManualClock> m_clock;
  // Declared after the clock it points to, so that it is also destroyed before it.
  std::unique_ptr<win32::TfAdvent> m_window;
  // Filled in while a dialog is being answered, and read afterwards by seenDialog().
  RecordedDialog m_dialog;
  bool m_quitPosted = false;
};

}  // namespace

// The caller owns the driver. No window exists until its start() is called.
std::unique_ptr<WindowDriver> makeWindowDriver() {
  return std::make_unique<Win32ContractDriver>();
}

}  // namespace fp::test
