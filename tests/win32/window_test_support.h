#pragma once

// What the Win32 window tests share: a calendar window in a fresh working directory with a date of
// the test's choosing, real mouse and keyboard input through SendInput, the painted surface read
// back pixel by pixel, and the modal dialogs found and answered while they run.

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "door_rules.h"
#include "manual_clock.h"
#include "temp_dir.h"
#include "tf_advent.h"
#include "window_layout.h"

namespace fp::test {

// Runs the thread's messages for `ms` milliseconds.
void pump(int ms);
// Whether a message loop was told to end (WM_QUIT) since the last call; pump() notes it.
bool takeQuitPosted();
// Every pixel of a client rectangle of `window`, row by row, as painted now.
std::vector<COLORREF> windowPixels(HWND window, const Rect& area);
// Runs messages until `done` holds or `timeoutMs` has passed; returns whether it holds.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// A visible window of this thread with the window class `className` ("#32770" a dialog, "#32768"
// a menu's popup), or nullptr.
HWND shownWindowOfClass(std::wstring_view className);

// How long a test waits for what it asked of the window at most. A condition ends the wait as soon
// as it holds; the bound only lets a loaded machine be slow without failing a test.
inline constexpr int kSlowMachineWait = 20000;
// How many `message`s the test thread has taken from its queue so far, whichever loop took them
// (the calendar's, a dialog's or the menu's): what a test counts before it sends input, and waits
// to see grow afterwards.
long delivered(UINT message);
// Runs messages until the thread has taken more `message`s than `before`; returns whether it has.
bool pumpUntilDelivered(UINT message, long before, int timeoutMs = kSlowMachineWait);
// Runs messages until nothing is queued for the thread and `window` has painted all it was asked
// to: what the last input brought about is on the window.
void settle(HWND window);
// Until `window` is shown, painted, in front and has the keyboard, as a new window gets it.
void waitUntilReady(HWND window);

// Real input, as the mouse and keyboard driver would deliver it.
void moveMouseTo(POINT screen);
void doubleClickAt(POINT screen);
// Each waits until the window has taken in the input's last press (which may bring up a dialog
// that takes the release) and nothing is left in the queue.
// A key pressed and released, with a modifier (VK_SHIFT, VK_MENU) held around it where given;
// `extended` marks the keys outside the main block (the arrows, the keypad's Enter).
struct KeyStroke {
  WORD virtualKey;
  WORD modifier = 0;
  bool extended = false;
};
void pressKey(WORD virtualKey);
void pressKey(KeyStroke stroke);
// Queues the strokes as one input, for a modal loop that runs while they are read.
void sendKeys(const std::vector<KeyStroke>& strokes);
// Keys pressed or released on the X server's keyboard (xdotool's words: "keydown Return") with
// `window` holding the X keyboard focus, which wine reads as Windows reads a keyboard: the one way
// here to hold a key down, repeating, across a change of the window that has the keyboard.
void onTheXKeyboard(HWND window, const std::string& xdotoolWords);

// What a modal dialog showed, recorded before it was answered.
struct RecordedDialog {
  bool seen = false;
  std::string caption;
  std::string text;
  std::string icon;  // "error", "information" or "other"
  std::vector<std::string> buttons;
  std::string defaultButton;
  HWND owner = nullptr;
  bool ownerDisabled = false;
  WORD heldDown = 0;  // a key pressed into the dialog and not yet released
};

enum class Answer { Button, Return, Space, Escape, CloseBox, HeldReturn, HeldEscape };

// Waits (inside whatever message loop runs next) for a dialog of this thread, records it and
// answers it: with the button captioned `button`, or with a key or the close box.
void answerNextDialog(RecordedDialog& seen, Answer answer, const std::string& button = "&OK");

// Stops waiting for a dialog that never came.
void cancelDialogAnswer();

// The calendar as a screen reader finds it: the client area's accessible object, asked through the
// system's own entry point. Child 1..24 are the doors, then the verse and the picture panel.
class AccessibleCalendar {
 public:
  explicit AccessibleCalendar(HWND window);
  AccessibleCalendar(const AccessibleCalendar&) = delete;
  AccessibleCalendar& operator=(const AccessibleCalendar&) = delete;
  ~AccessibleCalendar();

  bool found() const { return m_object != nullptr; }
  long childCount() const;
  std::string name(long child) const;
  std::string description(long child) const;
  std::string value(long child) const;
  std::string defaultAction(long child) const;
  long role(long child) const;
  long state(long child) const;
  // The focused child, or -1 while the calendar does not have the keyboard focus.
  long focus() const;
  HRESULT select(long child, long flags) const;
  // The child in `direction` from `child`, or -1 for none.
  long navigate(long child, long direction) const;
  RECT location(long child) const;  // screen coordinates
  // The child under a screen point, or CHILDID_SELF.
  long hitTest(POINT screen) const;
  HRESULT doDefaultAction(long child) const;

 private:
  IAccessible* m_object = nullptr;
};

inline constexpr long kVerseChild = kVerseElement;
inline constexpr long kPictureChild = kPictureElement;

// The events a screen reader is sent about the calendar's client area, caught while it lives.
struct Announcement {
  DWORD event;
  LONG child;
  bool operator==(const Announcement&) const = default;
};
class AnnouncementRecorder {
 public:
  // Catches the events from `first` to `last` raised by this process.
  AnnouncementRecorder(DWORD first, DWORD last);
  AnnouncementRecorder(const AnnouncementRecorder&) = delete;
  AnnouncementRecorder& operator=(const AnnouncementRecorder&) = delete;
  ~AnnouncementRecorder();

  bool hooked() const { return m_hook != nullptr; }
  const std::vector<Announcement>& announced() const;
  bool told(Announcement announcement) const;
  // The children of the events of kind `event`, in order.
  std::vector<LONG> children(DWORD event) const;
  void clear();

 private:
  HWINEVENTHOOK m_hook = nullptr;
};

class Win32WindowTest : public ::testing::Test {
 protected:
  Win32WindowTest();
  ~Win32WindowTest() override;

  // Builds and shows the calendar as it starts on `date`, on the test's clock.
  win32::TfAdvent& start(CapturedDate date);
  void stop();

  HWND window() const { return m_window->hwnd(); }
  const WindowLayout& layout() const { return m_layout; }

  // Screen point of a client point of the calendar window.
  POINT screenPoint(POINT client) const;
  RECT screenRect(const Rect& client) const;
  POINT labelCentre(int door) const;
  void doubleClick(int door) const;

  // The calendar's painted surface at a client point.
  COLORREF surfacePixel(POINT client) const;
  // The fill of a door's circle, read from its top, above the label.
  COLORREF circleColour(int door) const;

  void place(const std::string& relative, const std::string& bytes) const;
  std::string path(const std::string& relative) const { return m_dir / relative; }

  TempDir m_dir;
  ScopedWorkingDirectory m_workingDirectory{m_dir.path()};
  // Stands until a test moves it: a rest is a step of time, not a wait.
  ManualClock m_clock{[] { pump(0); }};
  std::unique_ptr<win32::TfAdvent> m_window;
  WindowLayout m_layout;
};

std::string fixtureBytes(const std::string& name);
// The photograph built into the test program, as the window decodes it.
const DecodedPicture& builtInBackground();

}  // namespace fp::test
