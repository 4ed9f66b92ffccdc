/*
 * Drives and observes the X server over one display connection, opened in the constructor and
 * shared by every method. Input methods queue a fake XTest event and then sync, so a query made
 * afterwards sees its effect in the server. Property readers all go through longItems, where an
 * absent property, a wrong type and a failed request alike come back as an empty list. Messages
 * for the window manager go to the root window, and roundTripThroughWindowManager watches
 * m_probe's property events to learn when the manager has caught up.
 */
#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace fp::test {

namespace {

template <typename T>
struct XFreeDeleter {
  void operator()(T* data) const {
    if (data != nullptr) {
      XFree(data);
    }
  }
};
// Xlib allocates what its queries return, and only XFree may release it; owning it this way covers
// the early returns too.
template <typename T>
using XOwned = std::unique_ptr<T, XFreeDeleter<T>>;

// One property of `window` as a list of 32-bit items (longs, as Xlib hands them out).
std::vector<long> longItems(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Reads from offset 0 and at most 1024 items; a longer property is cut there, the rest being
  // counted only in `after`.
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                         &count, &after, &data) != Success) {
    return {};
  }
  const XOwned<unsigned char> owned(data);
  // A missing property comes back as Success with type None and format 0, so the status alone
  // doesn't show that there is data.
  if ((type != AnyPropertyType && actualType != type) || format != 32 || data == nullptr) {
    return {};
  }
  // Each format 32 item fills a whole long, 8 bytes on 64-bit Linux, so `count` steps over longs
  // and not over 4-byte values.
  const auto* items = reinterpret_cast<const long*>(data);
  return std::vector<long>(items, items + count);
}

}  // namespace

XServer::XServer() : m_display(XOpenDisplay(nullptr)) {
  if (m_display == nullptr) {
    throw std::runtime_error("no X server at $DISPLAY");
  }
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
    // A constructor that throws gets no destructor call, so the connection has to be closed here.
    XCloseDisplay(m_display);
    throw std::runtime_error("the X server has no XTest");
  }
  m_root = DefaultRootWindow(m_display);
  // Never mapped, so it doesn't show on the screen; 1 by 1 because X refuses a window of zero
  // size. Without PropertyChangeMask the manager's answer would raise no event here.
  m_probe = XCreateSimpleWindow(m_display, m_root, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(m_display, m_probe, PropertyChangeMask);
}

XServer::~XServer() {
  XDestroyWindow(m_display, m_probe);
  XCloseDisplay(m_display);
}

void XServer::movePointer(Point screen) {
  XTestFakeMotionEvent(m_display, DefaultScreen(m_display), screen.x, screen.y, CurrentTime);
  sync();
}

void XServer::button(unsigned int number, bool down) {
  XTestFakeButtonEvent(m_display, number, down ? True : False, CurrentTime);
  sync();
}

void XServer::key(KeySym symbol, bool down) {
  // The key code names a key, not a character: XK_A and XK_a give the same one, so the caller
  // holds Shift down itself for a capital.
  const KeyCode code = XKeysymToKeycode(m_display, symbol);
  if (code == 0) {
    throw std::runtime_error("the keyboard has no key for " +
                             std::string(XKeysymToString(symbol) ? XKeysymToString(symbol) : "?"));
  }
  XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
  sync();
}

XServer::PointerPlace XServer::queryPointer() const {
  Window rootReturn = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int winX = 0;
  int winY = 0;
  unsigned int mask = 0;
  // `child` stays 0 where the pointer is over the bare root.
  XQueryPointer(m_display, m_root, &rootReturn, &child, &x, &y, &winX, &winY, &mask);
  return {{x, y}, child};
}

Point XServer::pointer() const {
  return queryPointer().at;
}

std::vector<Window> XServer::shownTopLevels() const {
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(m_display, m_root, &rootReturn, &parent, &children, &count)) {
    return {};
  }
  const XOwned<Window> owned(children);
  std::vector<Window> shown;
  for (unsigned int i = 0; i < count; ++i) {
    if (viewable(children[i])) {
      shown.push_back(children[i]);
    }
  }
  return shown;
}

Window XServer::topLevelUnderPointer() const {
  return queryPointer().topLevel;
}

Window XServer::topLevelOf(Window window) const {
  // Climbs parent by parent. For a client inside a frame on the root, the first round moves to the
  // frame and the second returns it. The root has parent 0 and so returns itself; a failed query
  // gives 0.
  for (;;) {
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, window, &rootReturn, &parent, &children, &count)) {
      return 0;
    }
    XFree(children);
    if (parent == m_root || parent == 0) {
      return window;
    }
    window = parent;
  }
}

std::vector<long> XServer::longListProperty(Window window, const char* name) const {
  return longItems(m_display, window, atom(name), AnyPropertyType);
}

Rect XServer::screenRect(Window window) const {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(m_display, window, &attributes)) {
    return {};
  }
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes' own x and y are relative to the parent, so the window's corner is translated
  // to the root instead: a borderless client at (4, 24) in a borderless frame at (100, 50) gives
  // (104, 74).
  XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

bool XServer::viewable(Window window) const {
  XWindowAttributes attributes{};
  // IsViewable also asks that every ancestor be mapped; a mapped window inside an unmapped frame
  // doesn't count.
  return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
}

Window XServer::inputFocus() const {
  Window focus = 0;
  int revert = 0;
  // X may also report None (0) or PointerRoot (1) here, neither of which is a real window.
  XGetInputFocus(m_display, &focus, &revert);
  return focus;
}

std::optional<Window> XServer::windowProperty(Window window, const char* name) const {
  const std::vector<long> items = longItems(m_display, window, atom(name), XA_WINDOW);
  // Empty means absent or not of type WINDOW; a property that holds 0 still returns a value, the
  // window 0.
  if (items.empty()) {
    return std::nullopt;
  }
  return static_cast<Window>(items.front());
}

std::vector<std::string> XServer::atomListProperty(Window window, const char* name) const {
  std::vector<std::string> names;
  for (const long item : longItems(m_display, window, atom(name), XA_ATOM)) {
    const XOwned<char> text(XGetAtomName(m_display, static_cast<Atom>(item)));
    // An atom without a name becomes an empty string, so that the names keep the positions of the
    // property's items.
    names.emplace_back(text ? text.get() : "");
  }
  return names;
}

std::vector<long> XServer::cardinalListProperty(Window window, const char* name) const {
  return longItems(m_display, window, atom(name), XA_CARDINAL);
}

std::vector<std::uint32_t> XServer::pixels(Rect area) const {
  XImage* image =
      XGetImage(m_display, m_root, area.left, area.top, static_cast<unsigned int>(area.width),
                static_cast<unsigned int>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    throw std::runtime_error("the X server gave no image of the screen");
  }
  std::vector<std::uint32_t> read;
  read.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      // The mask keeps the low 24 bits: 0xFF336699 is stored as 0x336699. In an area 3 wide, pixel
      // (2, 1) lands at index 1 * 3 + 2 = 5.
      read.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    }
  }
  XDestroyImage(image);
  return read;
}

Size XServer::screenSize() const {
  return {DisplayWidth(m_display, DefaultScreen(m_display)),
          DisplayHeight(m_display, DefaultScreen(m_display))};
}

void XServer::askWindowManager(Window window, const char* type, std::vector<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(type);
  event.xclient.format = 32;
  // A format 32 client message has room for five longs; further items are dropped.
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) {
    event.xclient.data.l[i] = data[i];
  }
  // Window managers select these substructure masks on the root, so the event goes there while its
  // window field names the window meant.
  XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  sync();
}

void XServer::sendClientMessage(Window window, const char* type, long value) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(type);
  event.xclient.format = 32;
  event.xclient.data.l[0] = value;
  // With an empty mask X delivers the event to the client that created the window, whatever events
  // it selected.
  XSendEvent(m_display, window, False, NoEventMask, &event);
  sync();
}

unsigned long XServer::atom(const char* name) const {
  return XInternAtom(m_display, name, False);
}

void XServer::roundTripThroughWindowManager() {
  // A window manager answers this request, meant for windows about to be mapped, by setting the
  // window's _NET_FRAME_EXTENTS; it deals with its events in order, so the answer comes after
  // everything before it.
  const Atom extents = atom("_NET_FRAME_EXTENTS");
  // With the old value gone and earlier events drained, a new value seen below can only come after
  // this point.
  XDeleteProperty(m_display, m_probe, extents);
  XEvent event{};
  while (XCheckWindowEvent(m_display, m_probe, PropertyChangeMask, &event)) {
  }
  event = XEvent{};
  event.xclient.type = ClientMessage;
  event.xclient.window = m_probe;
  event.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
  event.xclient.format = 32;
  XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    // This check doesn't block, and it flushes the request out when no matching event is queued;
    // hence the short sleep and the five-second limit.
    while (XCheckWindowEvent(m_display, m_probe, PropertyChangeMask, &event)) {
      // The deletion above reports the same atom too, but as PropertyDelete, so the state has to
      // be tested as well.
      if (event.xproperty.atom == extents && event.xproperty.state == PropertyNewValue) {
        return;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  throw std::runtime_error("the window manager did not answer");
}

void XServer::sync() const {
  // False keeps events that are already queued, so property events for the probe survive a sync.
  XSync(m_display, False);
}

}  // namespace fp::test
