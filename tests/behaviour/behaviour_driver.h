#pragma once

// What the behaviour table asks of a layer: start the calendar, act as a user would, and tell
// what the user would see. Two drivers: one over the surface alone (recording_driver_test.cpp), and
// one over a real window (tests/window_contract/window_behaviour_driver.cpp), which runs on the Qt
// window and on the Win32 window through each one's window-contract driver. The table and its
// checks are one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "door_rules.h"
#include "keyboard_focus.h"

namespace fp::test {

enum class UserAction {
  DoubleClickDoor,    // on the door's label
  ClickVersePanel,    // in the middle of the panel
  ClickPicturePanel,  // on the frame's upper edge, where neither a label nor the verse lies
  SwitchHints,        // "Einstellungen" → "Hints anzeigen"
  ShowHelp,           // "Hilfe" → "Hilfe"
  ShowAbout,          // "Hilfe" → "Über"
  Leave,              // "Datei" → "Verlassen"
  PressKey,           // a key pressed and released with the calendar window active
  RestOnDoor,         // the pointer moved onto the door's label and left to rest until its hint
};

// A dialog the action brought up, as the user read it; line breaks as "\n".
struct ShownDialog {
  enum class Kind { Information, ErrorReport };
  Kind kind = Kind::Information;
  std::string caption;  // empty where the layer shows no dialog of its own (the recording view)
  std::string text;
  bool operator==(const ShownDialog&) const = default;
};

class BehaviourDriver {
 public:
  virtual ~BehaviourDriver() = default;

  // Starts the calendar on `date` in the current working directory.
  virtual void start(CapturedDate date) = 0;
  // Acts on `door` or with `key`; `dialogExpected` says whether the action brings up a dialog,
  // which the driver then reads and closes with its default button.
  virtual std::optional<ShownDialog> act(UserAction action, int door, Key key,
                                         bool dialogExpected) = 0;
  virtual void stop() = 0;

  // One letter per door, door 1 first: L lime, Y yellow, R red, lower case for a disabled label,
  // '?' where the hint does not belong to the colour.
  virtual std::string doorStates() = 0;
  virtual std::vector<bool> labelsVisible() = 0;  // index door - 1
  virtual std::vector<bool> hintSwitches() = 0;   // index door - 1
  virtual bool hintsChecked() = 0;                // the check mark of "Hints anzeigen"
  virtual bool backgroundShown() = 0;
  // The verse panel's lines, or nothing while it is hidden.
  virtual std::optional<std::vector<std::string>> verse() = 0;
  // The size of the picture the picture panel shows, or nothing while it is hidden.
  virtual std::optional<std::pair<int, int>> pictureSize() = 0;
  virtual bool closed() = 0;
  // The door whose hint shows, or 0.
  virtual int hintShown() = 0;
  // What screen readers are told, read through the platform's accessibility interface: the
  // element with the keyboard focus (a door, 25 the verse panel, 26 the picture panel) and an
  // element's name and description.
  virtual int focusedElement() = 0;
  virtual std::string accessibleName(int element) = 0;
  virtual std::string accessibleDescription(int element) = 0;
  // Whether an error is reported in a dialog (the windows) or only raised (the recording view).
  virtual bool reportsErrorsInADialog() const = 0;
  // The running test program's file name without folder and extension, as the driver finds it
  // from the system (not from the window); where errors are not reported in a dialog, empty.
  virtual std::string programFileTitle() const = 0;
};

// The table's rows, each run as a test of its own: a layer instantiates its test over
// ::testing::Range(0, behaviourRowCount()) named by behaviourRowName, so that every row shows as
// one line of the test output and runs alone with --gtest_filter.
int behaviourRowCount();
std::string behaviourRowName(const ::testing::TestParamInfo<int>& row);
// Runs one row on a driver, from a fresh working directory to the files left afterwards.
void runBehaviourRow(BehaviourDriver& driver, int row);

}  // namespace fp::test
