#pragma once

// The calendar's client area as one model, beneath both windows. It is the CalendarView of the
// calendar controller: it keeps what the controller's routines set (colours, labels, panels) and
// lists it as a scene to paint. It takes the window's raw input (pointer, buttons, keys, clock
// ticks) and decides what it means: which element a press lands on, when two presses make a
// double-click on a label, when a press and release make a click on a panel, and when and where a
// door hint shows. It keeps the keyboard focus and answers the keys that move it, open a door or
// close a panel, and it is what screen readers are told of (accessible_model.h). The window
// paints, carries out what the surface asks of its SurfaceHost and shows the dialogs.
//
// Errors of the controller's handlers pass through unchanged: the window reports them at the end
// of the event that ran the handler, and the surface stays consistent for the next event.
//
// One class, its work in one file per job:
//   calendar_surface.cpp       the controller's view: state, repaints, layout and menu commands
//   surface_pointer.cpp        pointer and buttons, through press_pairing.h, and the hint
//   surface_keys.cpp           keys, the keyboard focus and its mark
//   surface_accessibility.cpp  what screen readers are told and what they may do
//   surface_time.cpp           the one tick it asks of its clock, and the local date

#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accessible_model.h"
#include "calendar_controller.h"
#include "calendar_view.h"
#include "hint_rules.h"
#include "key_press.h"
#include "keyboard_focus.h"
#include "menu_model.h"
#include "picture_decoder.h"
#include "press_pairing.h"
#include "surface_scene.h"
#include "tick_clock.h"
#include "window_layout.h"

namespace fp {

// What the surface asks of the window that shows it.
class SurfaceHost {
 public:
  virtual ~SurfaceHost() = default;
  // Part of the client area changed and is to be painted again.
  virtual void repaintArea(Rect area) = 0;
  // The door hint to show now, or none.
  virtual void showHint(const std::optional<ShownHint>& hint) = 0;
  // The check mark of "Hints anzeigen".
  virtual void showHintsChecked(bool checked) = 0;
  // A modal information box with one OK button, owned by the calendar window.
  virtual void showInformationBox(const std::string& caption, const std::string& text) = 0;
  // Closes the calendar window, which ends the program.
  virtual void closeCalendarWindow() = 0;
  // Hands the keys to the menu bar, its first title selected and no menu dropped (F10).
  virtual void selectMenuBar() = 0;
  // Something a screen reader tells its user of; `element` numbers it as accessible() does.
  virtual void accessibleChanged(int element, AccessibleChange change) = 0;
};

class CalendarSurface : public CalendarView {
 public:
  // `clock` is the window's: the surface reads the time from it and asks it for its ticks.
  CalendarSurface(SurfaceHost& host, DateSource today, TickClock& clock, Millis doubleClickTime);
  ~CalendarSurface() override;
  CalendarSurface(const CalendarSurface&) = delete;
  CalendarSurface& operator=(const CalendarSurface&) = delete;

  CalendarController& controller() { return m_controller; }
  const CalendarController& controller() const { return m_controller; }

  // The layout for the screen the window is on; the whole area is painted again.
  void setLayout(const WindowLayout& layout, int dpi);
  const WindowLayout& layout() const { return m_layout; }
  int dpi() const { return m_dpi; }

  const SurfaceState& state() const { return m_state; }
  std::vector<SceneElement> scene() const { return buildScene(m_layout, m_state); }
  // The picture the panel shows as it was loaded, and as the panel draws it: at the size
  // drawnPictureSize() gives for the layout's resolution.
  const DecodedPicture& picture() const { return m_picture; }
  const DecodedPicture& shownPicture() const {
    return m_grownPicture.isEmpty() ? m_picture : m_grownPicture;
  }
  const std::vector<std::string>& verseLines() const { return m_state.verseLines; }
  const std::optional<ShownHint>& hint() const { return m_hints.shown(); }

  // Raw input, in client coordinates; `screen` is the same point on the screen, where hints go.
  void pointerMoved(Point client, Point screen);
  void pointerLeft();
  void buttonPressed(MouseButton button, Point client);
  void buttonReleased(MouseButton button, Point client);
  // The window lost the mouse or the keyboard, maybe in the middle of a press (a dialog, another
  // program): a held key that repeats on its return was not pressed in the calendar.
  void pressCancelled();
  // The keys now come to the area, or no longer do (a menu, a dialog, another program).
  void keyboardChanged(bool hasKeyboard);
  bool hasKeyboard() const { return m_hasKeyboard; }
  // A key went down. Every key ends a hint; the keys the calendar answers (key_press.h) move the
  // focus, open the focused door or close a panel, and return true. A window hands on the others.
  bool keyPressed(const KeyPress& press);
  // The time the surface asked its clock for has come.
  void tick();
  // The local date may have jumped: the clock or the time zone was set, the computer woke, the
  // window became active again. The calendar reads it again and follows it (followLocalDate()).
  // Midnight itself needs no call: the surface asks for a tick then.
  void localDateMayHaveChanged();

  // An item of kCalendarMenu was chosen; and whether a checkable one shows its check mark.
  void menuChosen(MenuCommand command);
  bool menuChecked(MenuCommand command) const;

  // The keyboard focus: a door (1..24), kVerseElement or kPictureElement. Before any key it lies
  // on today's door where that can be opened, else on door 1.
  int focusedElement() const;
  // The door an arrow key moves to from door `door`, among those that can take the focus; `door`
  // itself where none lies that way.
  int doorToward(int door, Direction direction) const;
  // Whether the focus mark shows: only once the keyboard has been used, so that a mouse user sees
  // no mark.
  bool focusCuesShown() const { return m_focusCues; }

  // Screen readers: the area (kAreaElement), the doors and the panels.
  AccessibleElement accessible(int element) const;
  // The topmost element under a point, as the scene stacks them; kAreaElement over neither.
  int accessibleElementAt(Point client) const;
  // The default action: a door opens as Enter on it does (a door that stays shut says why), a
  // shown panel closes as a click on it does.
  void accessibleAction(int element);
  // A screen reader moves the focus to an element that can take it.
  void accessibleFocus(int element);
  // The element a screen reader's "next" (or "previous") finds from `element`: the one the Tab key
  // would go to, without going round at the ends; 0 where there is none.
  int accessibleNeighbour(int element, bool forward) const;

  // CalendarView.
  void setCircleColour(int door, std::uint32_t colour) override;
  void setLabelState(int door, bool enabled, std::string_view hint) override;
  void setLabelShowsHint(int door, bool show) override;
  void setLabelVisible(int door, bool visible) override;
  void setHintsChecked(bool checked) override;
  void setBackgroundVisible(bool visible) override;
  void showVerse(const std::vector<std::string>& lines) override;
  void hideVerse() override;
  void showPicture(DecodedPicture picture) override;
  void hidePicture() override;
  void showInformation(const std::string& caption, const std::string& text) override;
  void closeWindow() override;
  void dateRead(bool changed) override;

 private:
  SurfaceState::Label& label(int door) { return m_state.labels[door]; }
  const SurfaceState::Label& label(int door) const { return m_state.labels[door]; }
  std::optional<SceneElement> elementAt(Point client) const;
  // Tells the host about the hint and asks the clock for the next tick (the hint's, or
  // midnight's), after anything that may change them.
  void publishHint();
  // The hint rules learn which label lies under the pointer now: after a move, and after a panel,
  // a label or the layout changed beneath a resting pointer.
  void followPointer();

  // A door's label shows, at least in part beside the verse panel: it can take the focus.
  bool doorReachable(int door) const;
  std::vector<int> tabOrder() const;
  DoorStanding standingOf(int door) const;
  void moveFocus(int element);
  // Where the focus goes once the panel it was on, shown from door `door`, has gone: to the panel
  // still shown, else back to that door.
  int focusAfterPanel(int door) const;
  // Where the calendar stands, said as it comes up and kept as the area's description.
  std::string summary() const;
  // The verse's lines without the blank rows that centre it.
  std::vector<std::string> verseTextLines() const;
  // The reader's caret to the start of this line of verseTextLines(), kept within them.
  void moveVerseCaret(int line);
  // The announcement goes.
  void forgetRefusal();
  // A screen reader is to say `text` at once; it goes with the focus on `element` and with the
  // next key.
  void announce(int element, std::string text);
  // What a key other than Key::Other does; whether the calendar answered it.
  bool answerKey(Key key);
  // The focus mark's place in the scene follows the focus and the cues.
  void placeFocusMark();
  // Enter, Space or a screen reader's action on a door.
  void activateDoor(int door);
  void closePanel(int element);
  // The doors the verse panel covers change whether they show when it comes or goes.
  void announceDoorsBeneathVerse();
  // The shown picture drawn larger where the layout's resolution asks for it.
  void growPicture();

  SurfaceHost& m_host;
  TickClock& m_clock;
  PressPairing m_pairing;
  CalendarController m_controller;
  HintRules m_hints;
  std::optional<ShownHint> m_publishedHint;
  // When, on m_clock, the date read last stops being today's: the one tick of a resting calendar.
  std::optional<Millis> m_dayEnds;
  // The door the focus starts on, as last told to screen readers, while no key has moved it.
  int m_startingFocus = 0;

  WindowLayout m_layout = designedLayout();
  int m_dpi = kDesignedDpi;
  SurfaceState m_state;
  DecodedPicture m_picture;
  DecodedPicture m_grownPicture;  // empty where the picture is drawn at its own size

  // Where the pointer rests in the area, until it leaves.
  struct PointerAt {
    Point client;
    Point screen;
  };
  std::optional<PointerAt> m_pointer;

  // The keyboard focus; 0 until a key or an activation first moves it.
  int m_focus = 0;
  // The elements that had the focus when each panel was shown: the focus returns there.
  int m_verseDoor = 0;
  int m_pictureDoor = 0;
  bool m_focusCues = false;
  bool m_hasKeyboard = false;
  // The keys whose press the calendar saw go down since it last lost the keyboard, by Key.
  std::bitset<static_cast<std::size_t>(Key::Other) + 1> m_keysSeenDown;
  // What the announcement says (why the door that last refused to open stayed shut, or another
  // announce()), until the next key or until the focus leaves the element it went with.
  int m_refusedDoor = 0;
  std::string m_refusal;
  // The line of the shown verse a screen reader's caret is on; the panel never scrolls for it.
  int m_verseCaretLine = 0;
  // Counts the refusals, so that a key knows whether it refused.
  unsigned m_refusals = 0;
};

}  // namespace fp
