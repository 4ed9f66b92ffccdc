#pragma once

// The test's own connection to the X server the calendar runs on, used as a user's devices and
// eyes are: the pointer and the keyboard through the XTest extension (the same path a real device
// takes inside the server), and what the server shows read back from it: windows, their places,
// stacking and properties, the input focus and the pixels on the screen.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry.h"

struct _XDisplay;

namespace fp::test {

// X's window and key symbol numbers, without Xlib's header and its macros.
using XWindow = unsigned long;
using XKeySym = unsigned long;

class XServer {
 public:
  // Connects to $DISPLAY; throws where there is no server or no XTest.
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Input. Each call reaches the server before it returns.
  void movePointer(Point screen);
  // Buttons as X numbers them: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
  void button(unsigned int number, bool down);
  void key(XKeySym symbol, bool down);
  Point pointer() const;

  // What shows.
  XWindow root() const { return m_root; }
  // The root's children that are mapped, lowest first: the windows of the screen as they stack.
  std::vector<XWindow> shownTopLevels() const;
  // The root's child the pointer is over, honouring input shapes: the window a press goes to.
  XWindow topLevelUnderPointer() const;
  // The root's child that holds `window` (its frame, where a window manager reparented it).
  XWindow topLevelOf(XWindow window) const;
  Rect screenRect(XWindow window) const;
  bool viewable(XWindow window) const;
  XWindow inputFocus() const;
  std::optional<XWindow> windowProperty(XWindow window, const char* name) const;
  std::vector<std::string> atomListProperty(XWindow window, const char* name) const;
  std::vector<long> cardinalListProperty(XWindow window, const char* name) const;
  // A property of 32-bit items whatever its type, as _MOTIF_WM_HINTS is.
  std::vector<long> longListProperty(XWindow window, const char* name) const;
  // The screen's pixels in `area`, as 0x00RRGGBB, row by row.
  std::vector<std::uint32_t> pixels(Rect area) const;
  Size screenSize() const;

  // A client message to the window manager about `window`, as a pager or a task bar sends it.
  void askWindowManager(XWindow window, const char* type, std::vector<long> data);
  // A client message straight to `window`, from no one but this connection.
  void sendClientMessage(XWindow window, const char* type, long value);

  unsigned long atom(const char* name) const;  // an X atom
  void sync() const;
  // Returns once the window manager has dealt with everything the server sent it so far: a press
  // on a window it has a grab on (to raise and focus it on a click) reaches the window only when
  // the manager lets it through. Throws where no manager answers.
  void roundTripThroughWindowManager();

 private:
  struct PointerPlace {
    Point at;          // on the screen
    XWindow topLevel;  // the root's child it is over
  };
  PointerPlace queryPointer() const;

  _XDisplay* m_display = nullptr;
  XWindow m_root = 0;
  XWindow m_probe = 0;  // a window of this connection's that the manager is asked about
};

}  // namespace fp::test
