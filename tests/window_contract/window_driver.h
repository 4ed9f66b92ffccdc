#pragma once

// What every calendar window promises its user, asked of a window through a small driver: start
// it, act on it with real input as the window system delivers it, and read back what it shows
// (its pixels, its hint, its menu, its dialogs, what screen readers find). The contract suite
// (window_contract_test.cpp) is written once against this interface; each window's test program
// links it with its own driver, which defines makeWindowDriver().
//
// Points and rectangles are in the calendar area's client coordinates unless they say "screen".

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "accessible_model.h"
#include "calendar_surface.h"
#include "door_rules.h"
#include "geometry.h"
#include "hint_rules.h"
#include "menu_model.h"

namespace fp::test {

// The client area as painted now, row by row. Colours in the calendar's own order, 0x00BBGGRR
// (the low byte is red), as kLime, kYellow and kVersePanelColour are written.
struct PaintedArea {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(Point p) const {
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) {
      throw std::out_of_range("no pixel at " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    return pixels[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(p.x)];
  }
  bool operator==(const PaintedArea&) const = default;
};

// A key as the user presses it on the keyboard, with the modifiers it names held around it.
enum class TestKey {
  Tab,
  ShiftTab,
  Return,
  KeypadEnter,
  Space,
  Escape,
  Home,
  End,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Shift,  // alone, as a user touching it
  LetterA,
  F10,  // opens the menu bar; the driver closes it again with Escape before it returns
};

// The modifier keys held down around a key.
struct HeldModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

// A font the window made for the calendar: its height in pixels (the em, without leading).
struct ShownFont {
  int pixelHeight = 0;
  bool bold = false;
};

// The buttons the window's frame offers, and whether its edges can be dragged.
struct FrameButtons {
  bool minimise = false;
  bool maximise = false;
  bool resizable = false;
};

// The hint as it shows, read from the window system's tooltip.
struct ShownTip {
  std::string text;
  Rect screenFrame;  // the tooltip window, frame included
};

// One menu of the menu bar as the window system shows it: its caption and its items' captions,
// with "✓" after a checked item's caption (as in "Hints anzeigen ✓").
struct ShownMenu {
  std::string caption;
  std::vector<std::string> items;
  bool operator==(const ShownMenu&) const = default;
};

// How the test answers the next dialog.
enum class DialogAnswer {
  Ok,        // its "&OK" button, clicked
  Abort,     // its "Abort" button, clicked
  Return,    // the Enter key
  Space,     // the space bar, which presses the focused button
  Escape,    // the Esc key
  CloseBox,  // the close box of its frame
  // The Enter key held down a little long, as people do: the box closes on the press, and the
  // key goes on repeating until it is released kKeyHeldMs later, once the box has gone.
  HeldReturn,
  HeldEscape,  // the Esc key, held as HeldReturn holds Enter
};

// How long HeldReturn, HeldEscape and holdKey() hold a key: past the systems' delay before a key
// repeats (about half a second), so that it repeats a few times.
constexpr int kKeyHeldMs = 1200;

// A modal dialog as it showed, recorded before it was answered. Captions and texts in UTF-8 as the
// window system gives them; buttons with their mnemonic markers ("&OK").
struct SeenDialog {
  enum class Icon { None, Information, Error };
  bool seen = false;
  std::string caption;
  std::string text;
  Icon icon = Icon::None;
  std::vector<std::string> buttons;
  std::string defaultButton;
  bool ownedByTheCalendar = false;  // modal to the calendar window, which takes no input meanwhile
};

// An element of the calendar (accessible_model.h numbering) as a screen reader reads it through
// the platform's accessibility interface.
struct ReaderView {
  AccessibleRole role = AccessibleRole::Area;
  std::string name;
  std::string description;
  std::string actionName;  // the default action's, "" where there is none
  std::string text;        // the verse's lines without the blank ones, parted by '\n'; else ""
  bool enabled = true;
  bool showing = true;  // neither invisible nor offscreen
  bool focusable = false;
  bool focused = false;
  Rect screenBounds;
};

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  // --- The window

  // The screen resolutions (dots per inch) this run can start a window at, the designed one first
  // where it is among them.
  virtual std::vector<int> resolutions() const = 0;
  // Builds and shows the calendar as the program starts it on `date`, in the current working
  // directory, at `dpi` (one of resolutions()), on a clock that stands until advance() moves it.
  virtual void start(CapturedDate date, int dpi) = 0;
  // Closes the window, where one is up.
  virtual void stop() = 0;
  // The window's model: where the core lays things out.
  virtual const CalendarSurface& surface() const = 0;

  virtual Point frameTopLeft() const = 0;  // screen
  virtual Size clientSize() const = 0;
  virtual Point screenPoint(Point client) const = 0;
  // The part of the screen the window is on that windows may use.
  virtual Rect availableScreen() const = 0;
  virtual FrameButtons frameButtons() const = 0;
  virtual void moveFrameTo(Point screen) = 0;
  virtual void resizeFrame(Size size) = 0;
  // As a user asks for it (the title bar's double-click or button), whether or not the window
  // system then maximises a window without a maximise button.
  virtual void maximise() = 0;
  virtual void minimiseAndRestore() = 0;

  virtual ShownFont doorFont() const = 0;
  // The verse font, once a verse has shown.
  virtual ShownFont verseFont() const = 0;
  virtual PaintedArea paint() const = 0;
  // The photograph built into the program, as the window decodes it.
  virtual DecodedPicture builtInPhotograph() const = 0;
  // The window's own plain colour, where neither photograph nor panel is painted.
  virtual std::uint32_t windowColour() const = 0;

  // --- Input, as the window system delivers it

  virtual void moveTo(Point at) = 0;
  virtual void click(Point at, MouseButton button = MouseButton::Left) = 0;
  // Two clicks in quick succession, as the system pairs them into a double-click when both land
  // close together: the second press arrives as a double-click.
  virtual void clickTwice(Point first, Point second) = 0;
  void doubleClick(Point at) { clickTwice(at, at); }
  // Pressed at `from`, moved to `to` with the button held, released there.
  virtual void drag(Point from, Point to) = 0;
  // The wheel turned by `notches` (negative towards the user) with the pointer at `at`.
  virtual void wheel(Point at, int notches) = 0;
  // The pointer moved off the window altogether.
  virtual void leaveWindow() = 0;
  virtual void pressKey(TestKey key, HeldModifiers held) = 0;
  void pressKey(TestKey key) { pressKey(key, HeldModifiers{}); }
  // Held down for kKeyHeldMs of real time, the system repeating it as it does, then released.
  virtual void holdKey(TestKey key) = 0;
  // Moves the window's clock on, running what falls due, and then the window's pending events.
  virtual void advance(Millis by) = 0;

  // --- What shows

  // The door hint's tooltip, while it is up.
  virtual std::optional<ShownTip> tip() const = 0;
  virtual std::vector<ShownMenu> menuBar() const = 0;
  // Chooses a menu command as a user does, through the window's own menu.
  virtual void choose(MenuCommand command) = 0;
  // Whether the program has ended of itself ("Verlassen"): its event loop told to end and its
  // window gone.
  virtual bool programEnded() = 0;

  // The next modal dialog is answered so; call before the action that brings it up.
  virtual void answerNextDialog(DialogAnswer answer) = 0;
  // The dialog answered since, waiting a little for it where the window shows it later.
  virtual SeenDialog seenDialog() = 0;
  // The caption of the program's error reports: its file's name without folder and extension.
  virtual std::string programTitle() const = 0;

  // Runs the program as its entry point does, with its built-in photograph gone (which cannot be
  // undone in this process); returns the program's exit code.
  virtual int runWithoutBuiltInPhotograph() = 0;

  // --- Screen readers

  virtual std::string readerAreaName() = 0;
  virtual int readerChildCount() = 0;
  virtual ReaderView reader(int element) = 0;
  // The element with the focus, or -1 while the calendar does not have the keyboard focus.
  virtual int readerFocus() = 0;
  // The element under a screen point, kAreaElement over the area's background, -1 off it.
  virtual int readerElementAt(Point screen) = 0;
  virtual void readerDefaultAction(int element) = 0;
  virtual void readerTakeFocus(int element) = 0;
};

// Where a command sits in the menu bar: the menu's place and the item's place in it, from 0.
inline std::pair<std::size_t, std::size_t> menuPlace(MenuCommand command) {
  for (std::size_t menu = 0; menu < kCalendarMenu.size(); ++menu) {
    const std::span<const MenuItem> items = kCalendarMenu[menu].items;
    for (std::size_t item = 0; item < items.size(); ++item) {
      if (items[item].command == command) {
        return {menu, item};
      }
    }
  }
  throw std::logic_error("a command the menu does not hold");
}

// The driver of the window this test program was built for.
std::unique_ptr<WindowDriver> makeWindowDriver();

}  // namespace fp::test
