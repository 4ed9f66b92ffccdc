/*
 * Drives a real calendar window from the test's own thread: input goes out through SendInput, and
 * the same thread then runs the messages it causes. pump() is the loop underneath; pumpUntil()
 * repeats it until a condition holds, and settle(), waitUntilReady() and the input helpers build
 * on both. A hook counts what the thread takes from its queue, so a caller reads delivered()
 * before sending and waits for growth. A modal dialog runs its own loop, so a thread timer finds,
 * records and answers it from inside. Counts, pending answer, recorded events and quit flag are
 * globals that outlive a single test.
 */
#include "window_test_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <stdexcept>
#include <utility>

#include "door_rules.h"
#include "gdi_objects.h"
#include "message_dialog.h"
#include "picture_decoder.h"
#include "resource_ids.h"
#include "win32_text.h"

namespace fp::test {

namespace {

using Clock = std::chrono::steady_clock;

// One call for the whole batch: SendInput inserts its events in order, with no other input between
// them.
void send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT mouseInput(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}

INPUT keyInput(WORD key, bool up, bool extended = false) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  return input;
}

// The modifier's press and release enclose the key's: Shift+Tab appends four inputs, a plain key
// two.
void appendStroke(std::vector<INPUT>& inputs, const KeyStroke& stroke) {
  if (stroke.modifier != 0) {
    inputs.push_back(keyInput(stroke.modifier, false));
  }
  inputs.push_back(keyInput(stroke.virtualKey, false, stroke.extended));
  inputs.push_back(keyInput(stroke.virtualKey, true, stroke.extended));
  if (stroke.modifier != 0) {
    inputs.push_back(keyInput(stroke.modifier, true));
  }
}

std::vector<Announcement> g_announced;

void CALLBACK recordAnnouncement(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD,
                                 DWORD) {
  // Events about other parts, such as the caret or the pointer, are dropped. The window is not
  // compared, so client events of another window of the process are recorded too.
  if (object == OBJID_CLIENT) {
    g_announced.push_back({event, child});
  }
}

// The dialog being waited for, found by a thread timer inside the dialog's own message loop.
struct PendingAnswer {
  // Not owned: the record must live until the dialog is answered or the wait is cancelled. Null
  // means that nothing is awaited.
  RecordedDialog* seen = nullptr;
  Answer answer = Answer::Button;
  std::string button;
  UINT_PTR timer = 0;
};
PendingAnswer g_pending;

// Compares handles, not pictures: a shared system icon keeps its handle when it is loaded again,
// so a dialog showing a copy of its own reads as "other".
std::string iconName(HWND dialog) {
  const auto shown =
      reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, win32::kDialogIconId, STM_GETICON, 0, 0));
  const int size = GetSystemMetricsForDpi(SM_CXICON, GetDpiForWindow(dialog));
  const auto system = [size](const wchar_t* id) {
    return static_cast<HICON>(LoadImageW(nullptr, id, IMAGE_ICON, size, size, LR_SHARED));
  };
  if (shown != nullptr && shown == system(IDI_ERROR)) {
    return "error";
  }
  if (shown != nullptr && shown == system(IDI_INFORMATION)) {
    return "information";
  }
  return "other";
}

// Called by DispatchMessageW in whichever loop is running. While no dialog is visible it returns
// and the timer keeps ticking, so the search is repeated. The answers to the dialog's window are
// posted, not sent, so this callback has finished recording before the dialog acts on them and
// closes.
void CALLBACK lookForDialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = shownWindowOfClass(L"#32770");
  if (dialog == nullptr || g_pending.seen == nullptr) {
    return;
  }
  // Cancelling clears g_pending, so the request is copied first. Stopping the timer here makes one
  // request answer one dialog, even if another opens straight afterwards.
  const PendingAnswer pending = g_pending;
  cancelDialogAnswer();

  RecordedDialog& seen = *pending.seen;
  seen.seen = true;
  seen.caption = win32::windowText(dialog);
  seen.text = win32::windowText(GetDlgItem(dialog, win32::kDialogTextId));
  seen.icon = iconName(dialog);
  seen.owner = GetWindow(dialog, GW_OWNER);
  seen.ownerDisabled = seen.owner != nullptr && !IsWindowEnabled(seen.owner);
  HWND chosen = nullptr;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (std::wstring_view(className) != L"Button") {
      continue;
    }
    const std::string text = win32::windowText(child);
    seen.buttons.push_back(text);
    // The low four bits of a button's style hold its type; the mask drops the general window
    // styles stored beside it.
    if ((GetWindowLongW(child, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) {
      seen.defaultButton = text;
    }
    // Captions are compared with their ampersand, hence the default "&OK". The loop goes on after
    // a match so that the remaining buttons are recorded as well.
    if (text == pending.button) {
      chosen = child;
    }
  }

  // Keys go to the focused control, as the keyboard would send them. If the focus is outside the
  // dialog, the dialog itself gets them.
  HWND focus = GetFocus();
  if (focus == nullptr || !IsChild(dialog, focus)) {
    focus = dialog;
  }
  switch (pending.answer) {
    case Answer::Button:
      if (chosen != nullptr) {
        PostMessageW(chosen, BM_CLICK, 0, 0);
      } else {
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);  // so the test does not hang
      }
      break;
    case Answer::Return:
      PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0);
      break;
    case Answer::Space:
      PostMessageW(focus, WM_KEYDOWN, VK_SPACE, 0);
      // A push button clicks when Space is released, so the release is posted too. Its lParam
      // carries a repeat count of 1 with bits 30 and 31 set, as a key-up message does.
      PostMessageW(focus, WM_KEYUP, VK_SPACE, 0xC0000001);
      break;
    case Answer::Escape:
      PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
      break;
    case Answer::CloseBox:
      PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Answer::HeldReturn:
      // Held on the keyboard itself; the driver releases it later.
      onTheXKeyboard(dialog, "keydown Return");
      seen.heldDown = VK_RETURN;
      break;
    case Answer::HeldEscape:
      onTheXKeyboard(dialog, "keydown Escape");
      seen.heldDown = VK_ESCAPE;
      break;
  }
}

}  // namespace

// On success this object owns the reference and releases it in its destructor. On failure m_object
// stays null; childCount() then gives -1, but the other queries dereference it, so found() has to
// be checked first.
AccessibleCalendar::AccessibleCalendar(HWND window) {
  void* object = nullptr;
  if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                           __uuidof(IAccessible), &object))) {
    m_object = static_cast<IAccessible*>(object);
  }
}

AccessibleCalendar::~AccessibleCalendar() {
  if (m_object != nullptr) {
    m_object->Release();
  }
}

namespace {

// An accessible object is asked about a child by its number in a VT_I4; 0 (CHILDID_SELF) means the
// object itself.
VARIANT childVariant(long child) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = child;
  return variant;
}

// One of the object's texts of a child, as UTF-8; no text at all is "".
std::string textOf(IAccessible* object,
                   HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*), long child) {
  BSTR text = nullptr;
  // The four text getters have the same signature, so a member pointer picks the property and the
  // handling of the BSTR stays in one place.
  const HRESULT result = (object->*property)(childVariant(child), &text);
  std::string utf8;
  if (SUCCEEDED(result) && text != nullptr) {
    utf8 = narrow(text);
  }
  // The caller owns the returned string. SysFreeString accepts null, so this one call serves every
  // outcome.
  SysFreeString(text);
  return utf8;
}

}  // namespace

long AccessibleCalendar::childCount() const {
  long count = -1;
  if (m_object != nullptr) {
    m_object->get_accChildCount(&count);
  }
  return count;
}

std::string AccessibleCalendar::name(long child) const {
  return textOf(m_object, &IAccessible::get_accName, child);
}

std::string AccessibleCalendar::description(long child) const {
  return textOf(m_object, &IAccessible::get_accDescription, child);
}

std::string AccessibleCalendar::value(long child) const {
  return textOf(m_object, &IAccessible::get_accValue, child);
}

std::string AccessibleCalendar::defaultAction(long child) const {
  return textOf(m_object, &IAccessible::get_accDefaultAction, child);
}

long AccessibleCalendar::role(long child) const {
  VARIANT answer;
  VariantInit(&answer);
  m_object->get_accRole(childVariant(child), &answer);
  // VariantInit leaves VT_EMPTY, so a call that fills in nothing reads as -1, and so does a role
  // given as text.
  return answer.vt == VT_I4 ? answer.lVal : -1;
}

long AccessibleCalendar::state(long child) const {
  VARIANT answer;
  VariantInit(&answer);
  m_object->get_accState(childVariant(child), &answer);
  return answer.vt == VT_I4 ? answer.lVal : -1;
}

long AccessibleCalendar::focus() const {
  VARIANT answer;
  VariantInit(&answer);
  m_object->get_accFocus(&answer);
  return answer.vt == VT_I4 ? answer.lVal : -1;
}

HRESULT AccessibleCalendar::select(long child, long flags) const {
  // accSelect takes the flags before the child, the reverse of this method's order; navigate()
  // swaps its arguments likewise.
  return m_object->accSelect(flags, childVariant(child));
}

long AccessibleCalendar::navigate(long child, long direction) const {
  VARIANT answer;
  VariantInit(&answer);
  m_object->accNavigate(direction, childVariant(child), &answer);
  return answer.vt == VT_I4 ? answer.lVal : -1;
}

AnnouncementRecorder::AnnouncementRecorder(DWORD first, DWORD last) {
  // The list is shared by all recorders, and making or destroying one empties it, so two must not
  // overlap.
  g_announced.clear();
  // An out-of-context hook is served through this thread's message loop: events reach the list
  // while messages are run, so a test has to pump before it reads them.
  m_hook = SetWinEventHook(first, last, nullptr, recordAnnouncement, GetCurrentProcessId(), 0,
                           WINEVENT_OUTOFCONTEXT);
}

AnnouncementRecorder::~AnnouncementRecorder() {
  if (m_hook != nullptr) {
    UnhookWinEvent(m_hook);
  }
  g_announced.clear();
}

const std::vector<Announcement>& AnnouncementRecorder::announced() const {
  return g_announced;
}

bool AnnouncementRecorder::told(Announcement announcement) const {
  return std::find(g_announced.begin(), g_announced.end(), announcement) != g_announced.end();
}

std::vector<LONG> AnnouncementRecorder::children(DWORD event) const {
  std::vector<LONG> children;
  for (const Announcement& announcement : g_announced) {
    if (announcement.event == event) {
      children.push_back(announcement.child);
    }
  }
  return children;
}

void AnnouncementRecorder::clear() {
  g_announced.clear();
}

RECT AccessibleCalendar::location(long child) const {
  long left = 0;
  long top = 0;
  long width = 0;
  long height = 0;
  m_object->accLocation(&left, &top, &width, &height, childVariant(child));
  // accLocation gives a size, while a RECT holds edges: left 10 and width 30 make right 40, the
  // first column outside.
  return {left, top, left + width, top + height};
}

long AccessibleCalendar::hitTest(POINT screen) const {
  VARIANT answer;
  VariantInit(&answer);
  m_object->accHitTest(screen.x, screen.y, &answer);
  return answer.vt == VT_I4 ? answer.lVal : -1;
}

HRESULT AccessibleCalendar::doDefaultAction(long child) const {
  return m_object->accDoDefaultAction(childVariant(child));
}

namespace {

// Stays set until takeQuitPosted() reads and clears it.
bool g_quitPosted = false;

// The messages the test thread has taken from its queue, by message, counted by a hook that sees
// every loop's takings.
std::map<UINT, long> g_delivered;
HHOOK g_deliveryHook = nullptr;

LRESULT CALLBACK countDelivery(int code, WPARAM removed, LPARAM message) {
  // The hook also runs when a message is merely peeked at and left in the queue. Counting removals
  // alone keeps such a message from being counted twice.
  if (code == HC_ACTION && removed == PM_REMOVE) {
    ++g_delivered[reinterpret_cast<const MSG*>(message)->message];
  }
  return CallNextHookEx(g_deliveryHook, code, removed, message);
}

// The presses of keys, with Alt held or not.
long keyPresses() {
  return delivered(WM_KEYDOWN) + delivered(WM_SYSKEYDOWN);
}

}  // namespace

// The hook is set by the first call, for the calling thread, and counts from then on. A caller
// therefore has to ask before it sends input, and compare counts rather than rely on one number. A
// message not yet seen counts 0.
long delivered(UINT message) {
  if (g_deliveryHook == nullptr) {
    g_deliveryHook = SetWindowsHookExW(WH_GETMESSAGE, countDelivery, nullptr, GetCurrentThreadId());
    if (g_deliveryHook == nullptr) {
      throw std::runtime_error("cannot watch the thread's messages");
    }
  }
  return g_delivered[message];
}

bool pumpUntilDelivered(UINT message, long before, int timeoutMs) {
  return pumpUntil([message, before] { return delivered(message) > before; }, timeoutMs);
}

void settle(HWND window) {
  pumpUntil(
      [window] {
        constexpr UINT kPending = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE;
        // The high word tells what is in the queue now; the low word would tell what was added
        // since the last look. Timers are left out of the mask, so a repeating one cannot hold up
        // the wait.
        return HIWORD(GetQueueStatus(kPending)) == 0 &&
               (window == nullptr || IsWindow(window) == FALSE ||
                GetUpdateRect(window, nullptr, FALSE) == FALSE);
      },
      kSlowMachineWait);
  // Takes what the mask leaves out, such as a timer that is due.
  pump(0);
}

void waitUntilReady(HWND window) {
  // All four conditions must hold at the same moment. A timeout is recorded as a test failure, and
  // the test still runs on.
  EXPECT_TRUE(pumpUntil(
      [window] {
        return IsWindowVisible(window) != FALSE && GetForegroundWindow() == window &&
               GetFocus() == window && GetUpdateRect(window, nullptr, FALSE) == FALSE;
      },
      kSlowMachineWait))
      << "the calendar window came up without the keyboard or unpainted";
  settle(window);
}

bool takeQuitPosted() {
  return std::exchange(g_quitPosted, false);
}

// The queue is emptied before the time is checked, so pump(0) still handles everything that is
// waiting.
void pump(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // Noted instead of obeyed: the loop runs its full time, and a test can ask afterwards
        // whether the quit came.
        g_quitPosted = true;
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) {
      return;
    }
    // Sleeps until new input arrives or the time is up. The queue has just been emptied, so
    // nothing older is waiting unnoticed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
  }
}

HWND shownWindowOfClass(std::wstring_view className) {
  struct Search {
    std::wstring_view className;
    HWND found = nullptr;
  } search{className};
  // The enumeration finishes before this function returns, so the callback may write to the local
  // search through its LPARAM. Returning FALSE ends it at the first match.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM searched) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(searched);
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        if (std::wstring_view(name) == wanted.className && IsWindowVisible(hwnd)) {
          wanted.found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The condition is tested before the clock: if it holds already, no message is run, and after the
// last pump it gets one more test even when the time has passed.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (Clock::now() >= end) {
      return false;
    }
    pump(10);
  }
  return true;
}

void moveMouseTo(POINT screen) {
  // Absolute input is given in 1/65536 of the primary screen; rounded up, it lands on the pixel.
  const LONG width = GetSystemMetrics(SM_CXSCREEN);
  const LONG height = GetSystemMetrics(SM_CYSCREEN);
  INPUT move = mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
  // On a screen 1920 wide, x = 100 gives 3414, which maps back to 100.02 and so to pixel 100.
  // Rounded down it would be 3413, which maps to 99.99 and so to pixel 99.
  move.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
  move.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
  send({move});
  pumpUntil(
      [screen] {
        POINT now;
        GetCursorPos(&now);
        return now.x == screen.x && now.y == screen.y;
      },
      1000);
  // The move is queued with the pointer's new place: what is queued now is enough.
  pump(0);
}

void doubleClickAt(POINT screen) {
  moveMouseTo(screen);
  // Until the second press (which may bring up a dialog that takes the release), then the rest.
  const long presses = delivered(WM_LBUTTONDOWN);
  send({mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP),
        mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
  // The count must exceed presses + 1: with 5 counted before, the seventh WM_LBUTTONDOWN ends the
  // wait, the second of this pair. This relies on the second press arriving as WM_LBUTTONDOWN, as
  // it does for a window class without CS_DBLCLKS.
  EXPECT_TRUE(pumpUntilDelivered(WM_LBUTTONDOWN, presses + 1)) << "the second press never came";
  // Looked up again, since a dialog may lie under the point by now.
  settle(WindowFromPoint(screen));
}

void pressKey(WORD virtualKey) {
  pressKey(KeyStroke{virtualKey});
}

void pressKey(KeyStroke stroke) {
  // The key's press, and the modifier's where one is held around it (the press may bring up a
  // dialog that takes the release); then the rest of the input.
  const long wanted = keyPresses() + (stroke.modifier != 0 ? 2 : 1);
  sendKeys({stroke});
  EXPECT_TRUE(pumpUntil([wanted] { return keyPresses() >= wanted; }, kSlowMachineWait))
      << "the key's press never came";
  settle(GetFocus());
}

void sendKeys(const std::vector<KeyStroke>& strokes) {
  std::vector<INPUT> inputs;
  for (const KeyStroke& stroke : strokes) {
    appendStroke(inputs, stroke);
  }
  send(inputs);
}

void onTheXKeyboard(HWND window, const std::string& xdotoolWords) {
  const char* keyboard = std::getenv("FP_X_KEYBOARD");
  if (keyboard == nullptr) {
    ADD_FAILURE() << "no X keyboard: run the tests through run_window_tests.sh";
    return;
  }
  // Wine keeps the X window it shows a top-level window in as a property of it.
  const auto xWindow = reinterpret_cast<std::uintptr_t>(
      GetPropW(GetAncestor(window, GA_ROOT), L"__wine_x11_whole_window"));
  // The stream is a temporary, so the line is flushed and the file closed at the end of the
  // statement. A line reads like "windowfocus --sync 4194305 keydown Return". Nothing here waits
  // for the key to arrive.
  std::ofstream(keyboard, std::ios::binary)
      << "windowfocus --sync " << xWindow << ' ' << xdotoolWords << '\n';
}

void answerNextDialog(RecordedDialog& seen, Answer answer, const std::string& button) {
  // An earlier wait is ended first; otherwise its timer would run on with its id overwritten.
  cancelDialogAnswer();
  seen = RecordedDialog{};
  g_pending = {&seen, answer, button, SetTimer(nullptr, 0, 50, lookForDialog)};
}

void cancelDialogAnswer() {
  if (g_pending.timer != 0) {
    // A WM_TIMER already queued may still be dispatched after this. lookForDialog() then finds
    // seen null and returns.
    KillTimer(nullptr, g_pending.timer);
  }
  g_pending = {};
}

std::string fixtureBytes(const std::string& name) {
  return readBytes(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/" + name);
}

const DecodedPicture& builtInBackground() {
  // Decoded on the first call and kept for the whole run. The resource's bytes belong to the
  // module and need no freeing.
  static const DecodedPicture picture = [] {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(FP_RES_BACKGROUND), RT_RCDATA);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    return decodeJpeg(std::span(bytes, SizeofResource(module, found)));
  }();
  return picture;
}

Win32WindowTest::Win32WindowTest() = default;

Win32WindowTest::~Win32WindowTest() {
  stop();
  // A wait for a dialog that did not come would otherwise reach into the next test.
  cancelDialogAnswer();
}

win32::TfAdvent& Win32WindowTest::start(CapturedDate date) {
  // A test may start again: the old window is gone before the new one is built.
  stop();
  // The window keeps a pointer to the fixture's clock, so the clock has to outlive it.
  m_window = std::make_unique<win32::TfAdvent>(
      GetModuleHandleW(nullptr), [date] { return date; }, nullptr, &m_clock);
  m_window->show(SW_SHOWNORMAL);
  SetForegroundWindow(window());
  // The label and circle helpers read this layout, so they make sense after start() has run.
  m_layout = scaledLayout(m_window->dpi());
  waitUntilReady(window());
  return *m_window;
}

void Win32WindowTest::stop() {
  if (m_window) {
    m_window.reset();
    // Runs what the closed window left in the queue, so that it does not reach the next one.
    pump(20);
  }
}

POINT Win32WindowTest::screenPoint(POINT client) const {
  ClientToScreen(window(), &client);
  return client;
}

RECT Win32WindowTest::screenRect(const Rect& client) const {
  const POINT corner = screenPoint({client.left, client.top});
  // Converting the corner is enough, since client and screen pixels have the same size.
  return {corner.x, corner.y, corner.x + client.width, corner.y + client.height};
}

POINT Win32WindowTest::labelCentre(int door) const {
  const Rect& place = m_layout.labels[door];
  return screenPoint({place.left + place.width / 2, place.top + place.height / 2});
}

void Win32WindowTest::doubleClick(int door) const {
  doubleClickAt(labelCentre(door));
}

COLORREF Win32WindowTest::surfacePixel(POINT client) const {
  // Paints any invalid part at once, so the pixel read is not a stale one.
  UpdateWindow(window());
  HDC dc = GetDC(window());
  const COLORREF colour = GetPixel(dc, client.x, client.y);
  ReleaseDC(window(), dc);
  return colour;
}

std::vector<COLORREF> windowPixels(HWND window, const Rect& area) {
  UpdateWindow(window);
  // One copy of the area, read in memory: GetPixel on a window is slow under wine.
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  const BITMAPINFO info = win32::topDownBitmap(area.width, area.height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, area.width, area.height, dc, area.left, area.top, SRCCOPY);
  // GDI may batch its drawing; the copy has to be finished before the bits are read directly.
  GdiFlush();
  std::vector<COLORREF> pixels;
  pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  const auto* row = static_cast<const std::uint32_t*>(bits);
  for (int i = 0; i < area.width * area.height; ++i) {
    const std::uint32_t bgra = row[i];
    // The bitmap holds 0x00RRGGBB and a COLORREF 0x00BBGGRR: 0x00112233 becomes 0x00332211.
    pixels.push_back(RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
  }
  // The bitmap has to be out of the memory context before it is deleted. Deleting it frees the
  // bits, so the pixels are copied out by now.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  return pixels;
}

COLORREF Win32WindowTest::circleColour(int door) const {
  const Rect& circle = m_layout.circles[door];
  return surfacePixel({circle.left + circle.width / 2, circle.top + 3});
}

void Win32WindowTest::place(const std::string& relative, const std::string& bytes) const {
  writeBytes(m_dir / relative, bytes);
}

}  // namespace fp::test
