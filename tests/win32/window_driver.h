#pragma once

// What the Win32 window tests share: a calendar window in a fresh working directory with a date of
// the test's choosing, real mouse input through SendInput, the painted surface read back pixel by
// pixel, and the modal dialogs found and answered while they run.

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door_rules.h"
#include "temp_dir.h"
#include "tf_advent.h"
#include "window_layout.h"

namespace fp::test {

// Runs the thread's messages for `ms` milliseconds.
void pump(int ms);
// Runs messages until `done` holds or `timeoutMs` has passed; returns whether it holds.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// Real input, as the mouse and keyboard driver would deliver it.
void moveMouseTo(POINT screen);
void clickAt(POINT screen);
void doubleClickAt(POINT screen);
void pressKey(WORD virtualKey);

// What a modal dialog showed, recorded before it was answered.
struct SeenDialog {
  bool seen = false;
  std::string caption;
  std::string text;
  std::string icon;  // "error", "information" or "other"
  std::vector<std::string> buttons;
  std::string defaultButton;
  HWND owner = nullptr;
  bool ownerDisabled = false;
};

enum class Answer { Button, Return, Space, Escape, CloseBox };

// Waits (inside whatever message loop runs next) for a dialog of this thread, records it and
// answers it: with the button captioned `button`, or with a key or the close box.
void answerNextDialog(SeenDialog& seen, Answer answer, const std::string& button = "&OK");

// Stops waiting for a dialog that never came.
void cancelDialogAnswer();

class Win32WindowTest : public ::testing::Test {
 protected:
  Win32WindowTest();
  ~Win32WindowTest() override;

  // Builds and shows the calendar as it starts on `date`.
  win32::TfAdvent& start(CapturedDate date);
  void stop();

  HWND window() const { return m_window->hwnd(); }
  HWND label(int door) const { return m_window->label(door); }
  const WindowLayout& layout() const { return m_layout; }

  // Screen point of a client point of the calendar window.
  POINT screenPoint(POINT client) const;
  POINT labelCentre(int door) const;
  void doubleClick(int door) const;

  // The calendar's painted surface at a client point outside every child window.
  COLORREF surfacePixel(POINT client) const;
  // The fill of a door's circle, read from its top, above the label.
  COLORREF circleColour(int door) const;
  // Whether the picture panel shows `picture` (read at the panel's centre).
  bool showsPicture(const DecodedPicture& picture) const;
  bool showsBackground() const;

  std::string hintText(int door) const;
  bool versePanelVisible() const;
  std::string versePanelText() const;

  // One letter per door, door 1 first: L lime, Y yellow, R red; lower case for a disabled label,
  // '?' where the hint does not belong to the colour.
  std::string doorStates() const;

  void place(const std::string& relative, const std::string& bytes) const;
  std::string path(const std::string& relative) const { return m_dir / relative; }

  TempDir m_dir;
  ScopedWorkingDirectory m_workingDirectory{m_dir.path()};
  std::unique_ptr<win32::TfAdvent> m_window;
  WindowLayout m_layout;
};

std::string fixtureBytes(const std::string& name);
DecodedPicture fixturePicture(const std::string& name);
// The photograph built into the test program, as the window decodes it.
const DecodedPicture& builtInBackground();

}  // namespace fp::test
