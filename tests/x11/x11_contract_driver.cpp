// The window contract on the Qt window as it runs on an X server with a window manager: every
// press, key and pointer move goes in through XTest, the way a device's input does, so the server
// decides which window gets it, pairs nothing and repeats held keys; what shows is read back from
// the server (the screen's pixels, the hint's and the dialogs' windows with their places and
// stacking, the input focus the window manager hands out). Only what X does not know is asked of
// Qt: the menu's captions, the fonts made, and what screen readers find through Qt's
// accessibility interfaces.

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <utility>

#include "calendar_accessible.h"
#include "calendar_application.h"
#include "program.h"
#include "qt_convert.h"
#include "window_driver.h"
#include "window_test_support.h"
#include "x_server.h"

// Outside every namespace, as Qt's resource macros require.
static void dropBuiltInResources() {
  Q_CLEANUP_RESOURCE(flockenpforte);
}

namespace fp::test {
namespace {

// The key a user presses for `key`; Shift+Tab is Tab with Shift held.
XKeySym keySymbol(TestKey key) {
  switch (key) {
    case TestKey::Tab:
    case TestKey::ShiftTab:
      return XK_Tab;
    case TestKey::Return:
      return XK_Return;
    case TestKey::KeypadEnter:
      return XK_KP_Enter;
    case TestKey::Space:
      return XK_space;
    case TestKey::Escape:
      return XK_Escape;
    case TestKey::Home:
      return XK_Home;
    case TestKey::End:
      return XK_End;
    case TestKey::Left:
      return XK_Left;
    case TestKey::Right:
      return XK_Right;
    case TestKey::Up:
      return XK_Up;
    case TestKey::Down:
      return XK_Down;
    case TestKey::PageUp:
      return XK_Prior;
    case TestKey::PageDown:
      return XK_Next;
    case TestKey::Shift:
      return XK_Shift_L;
    case TestKey::LetterA:
      return XK_a;
    case TestKey::F10:
      return XK_F10;
  }
  ADD_FAILURE() << "no key for the test key";
  return XK_VoidSymbol;
}

// X's number for a mouse button.
unsigned int xButton(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return 1;
    case MouseButton::Middle:
      return 2;
    case MouseButton::Right:
      return 3;
  }
  return 1;
}

// Qt's colour 0xAARRGGBB in the calendar's order 0x00BBGGRR.
std::uint32_t calendarColour(QRgb rgb) {
  return static_cast<std::uint32_t>(qBlue(rgb)) << 16 |
         static_cast<std::uint32_t>(qGreen(rgb)) << 8 | static_cast<std::uint32_t>(qRed(rgb));
}

AccessibleRole calendarRole(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button:
      return AccessibleRole::Door;
    case QAccessible::EditableText:
      return AccessibleRole::Verse;
    case QAccessible::Graphic:
      return AccessibleRole::Picture;
    default:
      return AccessibleRole::Area;
  }
}

// What the event loop returns when a menu command left the program running.
constexpr int kStillRunning = 99;

// How long the driver waits for what it asked for, in milliseconds. A condition ends the wait as
// soon as it holds; the bound only lets a loaded machine be slow without failing a test.
constexpr int kSlowMachineWait = 30000;

std::string utf8(const QString& text) {
  return text.toStdString();
}

// The calendar's colour order 0x00BBGGRR for the X server's 0x00RRGGBB.
std::uint32_t fromServerPixel(std::uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

constexpr const char* kSettleMessage = "_FLOCKENPFORTE_TEST_SETTLE";

// Notes the marker messages the driver sends the calendar's window through the server. The server
// hands a client its events in order, so once Qt has taken the marker in, it has taken in all the
// input the server made for it before; the markers are the driver's own and go no further.
class SettleMarkers : public QAbstractNativeEventFilter {
 public:
  explicit SettleMarkers(xcb_atom_t marker) : m_marker(marker) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
      return false;
    }
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type != m_marker) {
      return false;
    }
    m_seen = static_cast<long>(client->data.data32[0]);
    return true;
  }
  long seen() const { return m_seen; }

 private:
  xcb_atom_t m_marker;
  long m_seen = 0;
};

// Counts the paints Qt asks for and carries out, so that the driver can wait for the window to
// stop painting rather than for a fixed time.
class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint ||
        event->type() == QEvent::UpdateLater) {
      ++m_count;
    }
    return false;
  }
  long count() const { return m_count; }

 private:
  long m_count = 0;
};

class X11ContractDriver : public WindowDriver {
 public:
  X11ContractDriver() : m_markers(static_cast<xcb_atom_t>(m_x.atom(kSettleMessage))) {
    QCoreApplication::instance()->installNativeEventFilter(&m_markers);
    QCoreApplication::instance()->installEventFilter(&m_paints);
  }
  ~X11ContractDriver() override {
    cancelDialogAnswer();
    releaseHeldKey();
    QCoreApplication::instance()->removeEventFilter(&m_paints);
    QCoreApplication::instance()->removeNativeEventFilter(&m_markers);
  }

  std::vector<int> resolutions() const override { return {kDesignedDpi, 96, 144, 192}; }

  void start(CapturedDate date, int dpi) override {
    stop();
    auto clock = std::make_unique<ManualClock>([this] { settle(); });
    m_clock = clock.get();
    m_window = std::make_unique<TfAdvent>([date] { return date; }, dpi, std::move(clock));
    m_ended = false;
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), kSlowMachineWait));
    // The window manager gives a new window the keyboard focus, as a desktop does.
    ASSERT_TRUE(QTest::qWaitFor([this] { return calendarHasTheKeyboard(); }, kSlowMachineWait))
        << "the window manager gave the calendar no focus";
    settle();
  }

  void stop() override {
    releaseHeldKey();
    m_window.reset();
    m_clock = nullptr;
  }

  const CalendarSurface& surface() const override { return window().surface(); }

  Point frameTopLeft() const override {
    const Rect frame = m_x.screenRect(m_x.topLevelOf(calendarXWindow()));
    return {frame.left, frame.top};
  }
  Size clientSize() const override {
    const QSize size = area()->size() * area()->devicePixelRatioF();
    return {size.width(), size.height()};
  }
  Point screenPoint(Point client) const override {
    // Where the server has the window, and where the area lies in it.
    const Rect shown = m_x.screenRect(calendarXWindow());
    const QPoint inWindow = area()->mapTo(&window(), area()->qtPoint(client));
    const Point offset = area()->surfacePoint(QPointF(inWindow));
    return {shown.left + offset.x, shown.top + offset.y};
  }
  Rect availableScreen() const override {
    const std::vector<long> work = m_x.cardinalListProperty(m_x.root(), "_NET_WORKAREA");
    if (work.size() >= 4) {
      return {static_cast<int>(work[0]), static_cast<int>(work[1]), static_cast<int>(work[2]),
              static_cast<int>(work[3])};
    }
    const Size screen = m_x.screenSize();
    return {0, 0, screen.width, screen.height};
  }
  FrameButtons frameButtons() const override {
    // A button shows on the frame where the window asks for it (its Motif decorations) and the
    // window manager lets the user do what it does.
    const std::vector<std::string> allowed =
        m_x.atomListProperty(calendarXWindow(), "_NET_WM_ALLOWED_ACTIONS");
    const auto allows = [&allowed](const char* action) {
      return std::find(allowed.begin(), allowed.end(), action) != allowed.end();
    };
    const std::vector<long> motif = m_x.longListProperty(calendarXWindow(), "_MOTIF_WM_HINTS");
    constexpr long kDecorationsGiven = 2;
    constexpr long kDecorateAll = 1;
    constexpr long kMinimiseButton = 0x20;
    constexpr long kMaximiseButton = 0x40;
    const auto decorated = [&motif](long button) {
      if (motif.size() < 3 || (motif[0] & kDecorationsGiven) == 0) {
        return true;
      }
      // "All" names the decorations left out.
      return (motif[2] & kDecorateAll) != 0 ? (motif[2] & button) == 0 : (motif[2] & button) != 0;
    };
    return {allows("_NET_WM_ACTION_MINIMIZE") && decorated(kMinimiseButton),
            allows("_NET_WM_ACTION_MAXIMIZE_HORZ") && allows("_NET_WM_ACTION_MAXIMIZE_VERT") &&
                decorated(kMaximiseButton),
            allows("_NET_WM_ACTION_RESIZE")};
  }
  void moveFrameTo(Point screen) override {
    // As a pager moves a window: the frame's top-left corner, north-west gravity.
    constexpr long kNorthWestGravity = 1;
    constexpr long kXAndY = (1 << 8) | (1 << 9);
    constexpr long kFromAPager = 2L << 12;
    m_x.askWindowManager(calendarXWindow(), "_NET_MOVERESIZE_WINDOW",
                         {kNorthWestGravity | kXAndY | kFromAPager, screen.x, screen.y, 0, 0});
    EXPECT_TRUE(QTest::qWaitFor(
        [this, screen] {
          const Point at = frameTopLeft();
          return at.x == screen.x && at.y == screen.y;
        },
        2000));
    settle();
  }
  void resizeFrame(Size size) override {
    // The window manager sizes the window inside its frame.
    const Rect frame = m_x.screenRect(m_x.topLevelOf(calendarXWindow()));
    const Rect inside = m_x.screenRect(calendarXWindow());
    const long width = size.width - (frame.width - inside.width);
    const long height = size.height - (frame.height - inside.height);
    constexpr long kWidthAndHeight = (1 << 10) | (1 << 11);
    constexpr long kFromAPager = 2L << 12;
    m_x.askWindowManager(calendarXWindow(), "_NET_MOVERESIZE_WINDOW",
                         {kWidthAndHeight | kFromAPager, 0, 0, width, height});
    EXPECT_TRUE(QTest::qWaitFor(
        [this, width, height] {
          const Rect now = m_x.screenRect(calendarXWindow());
          return now.width == width && now.height == height &&
                 window().size() == QSize(static_cast<int>(width), static_cast<int>(height));
        },
        2000));
    settle();
  }
  void maximise() override {
    constexpr long kAdd = 1;
    constexpr long kFromAPager = 2;
    m_x.askWindowManager(
        calendarXWindow(), "_NET_WM_STATE",
        {kAdd, static_cast<long>(m_x.atom("_NET_WM_STATE_MAXIMIZED_VERT")),
         static_cast<long>(m_x.atom("_NET_WM_STATE_MAXIMIZED_HORZ")), kFromAPager});
    // A window manager that refuses says nothing: give it the time it takes to agree.
    static_cast<void>(QTest::qWaitFor([this] { return window().isMaximized(); }, 1000));
    settle();
  }
  void minimiseAndRestore() override {
    constexpr long kIconic = 3;
    m_x.askWindowManager(calendarXWindow(), "WM_CHANGE_STATE", {kIconic});
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return !m_x.viewable(calendarXWindow()); }, kSlowMachineWait));
    constexpr long kFromAPager = 2;
    m_x.askWindowManager(calendarXWindow(), "_NET_ACTIVE_WINDOW", {kFromAPager, 0L, 0});
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return m_x.viewable(calendarXWindow()); }, kSlowMachineWait));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    settle();
    // The window manager may draw the window growing back out of its icon: until the screen
    // stops changing.
    PaintedArea before = paint();
    EXPECT_TRUE(QTest::qWaitFor(
        [this, &before] {
          QTest::qWait(50);
          PaintedArea now = paint();
          return std::exchange(before, std::move(now)) == before;
        },
        3000));
  }

  ShownFont doorFont() const override {
    return {area()->doorFont().pixelSize(), area()->doorFont().bold()};
  }
  ShownFont verseFont() const override {
    return {area()->verseFont().pixelSize(), area()->verseFont().bold()};
  }
  PaintedArea paint() const override {
    const Size size = clientSize();
    const Point origin = screenPoint({0, 0});
    const Size screen = m_x.screenSize();
    // What lies off the screen shows nothing.
    const int left = std::max(origin.x, 0);
    const int top = std::max(origin.y, 0);
    const int right = std::min(origin.x + size.width, screen.width);
    const int bottom = std::min(origin.y + size.height, screen.height);
    PaintedArea painted{size.width, size.height, {}};
    painted.pixels.assign(
        static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
    if (right <= left || bottom <= top) {
      return painted;
    }
    const std::vector<std::uint32_t> read = m_x.pixels({left, top, right - left, bottom - top});
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        painted
            .pixels[static_cast<std::size_t>(y - origin.y) * static_cast<std::size_t>(size.width) +
                    static_cast<std::size_t>(x - origin.x)] =
            fromServerPixel(
                read[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(right - left) +
                     static_cast<std::size_t>(x - left)]);
      }
    }
    return painted;
  }
  DecodedPicture builtInPhotograph() const override {
    QFile file(QStringLiteral(":/background.jpg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    return decodeBuiltInBackground(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size())));
  }
  std::uint32_t windowColour() const override {
    return calendarColour(area()->palette().color(QPalette::Window).rgb());
  }

  void moveTo(Point at) override {
    const Point to = screenPoint(at);
    // The server reports no move to where the pointer already is: a hand moves a little.
    const Point now = m_x.pointer();
    if (now.x == to.x && now.y == to.y) {
      m_x.movePointer({to.x + 1, to.y});
    }
    m_x.movePointer(to);
    settle();
  }
  void click(Point at, MouseButton button) override {
    moveTo(at);
    m_x.button(xButton(button), true);
    m_x.button(xButton(button), false);
    settle();
  }
  void clickTwice(Point first, Point second) override {
    moveTo(first);
    m_x.button(1, true);
    m_x.button(1, false);
    settle();
    moveTo(second);
    m_x.button(1, true);
    m_x.button(1, false);
    settle();
  }
  void drag(Point from, Point to) override {
    moveTo(from);
    m_x.button(1, true);
    settle();
    m_x.movePointer(screenPoint(to));
    settle();
    m_x.button(1, false);
    settle();
  }
  void wheel(Point at, int notches) override {
    moveTo(at);
    // Buttons 4 and 5 are the wheel turned away from and towards the user.
    const unsigned int turn = notches > 0 ? 4 : 5;
    for (int notch = 0; notch < std::abs(notches); ++notch) {
      m_x.button(turn, true);
      m_x.button(turn, false);
    }
    settle();
  }
  void leaveWindow() override {
    const Rect frame = m_x.screenRect(m_x.topLevelOf(calendarXWindow()));
    m_x.movePointer({frame.left + frame.width + 40, frame.top + frame.height + 40});
    settle();
  }
  void pressKey(TestKey key, HeldModifiers held) override {
    const std::vector<XKeySym> modifiers = modifierSymbols(key, held);
    for (const XKeySym modifier : modifiers) {
      m_x.key(modifier, true);
    }
    m_x.key(keySymbol(key), true);
    m_x.key(keySymbol(key), false);
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
      m_x.key(*modifier, false);
    }
    settle();
    if (key == TestKey::F10 && modifiers.empty()) {
      // The menu bar took the keys with its first title selected and no menu dropped; Escape
      // hands them back to the calendar.
      EXPECT_TRUE(QTest::qWaitFor(
          [this] { return QApplication::focusWidget() == window().menuBar(); }, kSlowMachineWait));
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      tap(XK_Escape);
    }
  }
  void holdKey(TestKey key) override {
    m_x.key(keySymbol(key), true);
    // The server repeats the key on its own clock while it is held.
    QTest::qWait(kKeyHeldMs);
    m_x.key(keySymbol(key), false);
    settle();
  }
  void advance(Millis by) override { m_clock->advance(by); }

  std::optional<ShownTip> tip() const override {
    const QLabel* tip = window().hintTip();
    if (tip == nullptr) {
      return std::nullopt;
    }
    // The hint as the server shows it: a tooltip window of this program's, mapped, above the
    // calendar; its text is the label's.
    const std::vector<XWindow> shown = m_x.shownTopLevels();
    const auto calendar = std::find(shown.begin(), shown.end(), m_x.topLevelOf(calendarXWindow()));
    const auto hint = std::find_if(shown.begin(), shown.end(), [this](XWindow candidate) {
      const std::vector<std::string> types = m_x.atomListProperty(candidate, "_NET_WM_WINDOW_TYPE");
      const std::vector<long> pid = m_x.cardinalListProperty(candidate, "_NET_WM_PID");
      return std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_TOOLTIP") != types.end() &&
             pid.size() == 1 && pid.front() == QCoreApplication::applicationPid();
    });
    if (hint == shown.end()) {
      return std::nullopt;
    }
    EXPECT_TRUE(calendar != shown.end() && hint > calendar) << "the hint lies beneath the calendar";
    return ShownTip{utf8(tip->text()), m_x.screenRect(*hint)};
  }
  std::vector<ShownMenu> menuBar() const override {
    std::vector<ShownMenu> menus;
    for (const QAction* menuAction : window().menuBar()->actions()) {
      ShownMenu menu{utf8(menuAction->text()), {}};
      for (const QAction* item : menuAction->menu()->actions()) {
        menu.items.push_back(utf8(item->text()) + (item->isChecked() ? " ✓" : ""));
      }
      menus.push_back(std::move(menu));
    }
    return menus;
  }
  // Inside the application's event loop, as the running program chooses: only there does Qt end
  // the program when the last window closes.
  void choose(MenuCommand command) override {
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    QObject::connect(&stillRunning, &QTimer::timeout,
                     [] { QCoreApplication::exit(kStillRunning); });
    QTimer::singleShot(0, qApp, [this, command, &lastClosed, &stillRunning] {
      chooseFromMenu(command);
      // Closing the last window asks the loop to end, a moment later.
      stillRunning.start(lastClosed.isEmpty() ? 0 : 2000);
    });
    const int code = QCoreApplication::exec();
    m_ended = code == 0 && lastClosed.count() == 1;
    if (!m_ended) {
      settle();
    }
  }
  bool programEnded() override { return m_ended && !window().isVisible(); }

  void answerNextDialog(DialogAnswer answer) override {
    cancelDialogAnswer();
    m_seen = SeenMessageBox{};
    m_calendarBlocked = false;
    m_dialogWatch = answerNextMessageBox(m_seen, [this, answer](QMessageBox& box) {
      // The window manager hands the box the keyboard a moment after it shows, later on a busy
      // machine.
      const auto boxWindow = static_cast<XWindow>(box.winId());
      static_cast<void>(QTest::qWaitFor([this, boxWindow] { return m_x.inputFocus() == boxWindow; },
                                        kSlowMachineWait));
      const std::vector<std::string> states = m_x.atomListProperty(boxWindow, "_NET_WM_STATE");
      m_calendarBlocked =
          m_window != nullptr && m_x.inputFocus() == boxWindow &&
          m_x.windowProperty(boxWindow, "WM_TRANSIENT_FOR") == calendarXWindow() &&
          std::find(states.begin(), states.end(), "_NET_WM_STATE_MODAL") != states.end();
      answerBox(box, boxWindow, answer);
    });
  }
  SeenDialog seenDialog() override {
    // Not every action brings one up.
    static_cast<void>(QTest::qWaitFor([this] { return m_seen.seen; }, 500));
    cancelDialogAnswer();
    if (m_seen.seen) {
      returnToTheCalendar();
    }
    releaseHeldKey();
    SeenDialog dialog;
    dialog.seen = m_seen.seen;
    dialog.caption = utf8(m_seen.caption);
    dialog.text = utf8(m_seen.text);
    dialog.icon = m_seen.icon == QMessageBox::Information ? SeenDialog::Icon::Information
                  : m_seen.icon == QMessageBox::Critical  ? SeenDialog::Icon::Error
                                                          : SeenDialog::Icon::None;
    for (const QString& button : m_seen.buttons) {
      dialog.buttons.push_back(utf8(button));
    }
    dialog.defaultButton = utf8(m_seen.defaultButton);
    dialog.ownedByTheCalendar =
        m_seen.modal && m_window != nullptr && m_seen.owner == m_window.get() && m_calendarBlocked;
    return dialog;
  }
  std::string programTitle() const override {
    return std::filesystem::read_symlink("/proc/self/exe").stem().string();
  }

  int runWithoutBuiltInPhotograph() override {
    stop();
    // The photograph is part of the window's layout; without it the window cannot be built.
    dropBuiltInResources();
    // Should a window come up after all, its event loop ends and the exit code tells.
    QTimer::singleShot(5000, qApp, &QCoreApplication::quit);
    auto& application = *static_cast<CalendarApplication*>(qApp);
    return runCalendar(application, [] { return CapturedDate{16, 12}; });
  }

  std::string readerAreaName() override { return utf8(calendar()->text(QAccessible::Name)); }
  int readerChildCount() override { return calendar()->childCount(); }
  ReaderView reader(int element) override {
    QAccessibleInterface* found = elementFor(element);
    ReaderView view;
    view.role = element == kAreaElement ? AccessibleRole::Area : calendarRole(found->role());
    view.name = utf8(found->text(QAccessible::Name));
    view.description = utf8(found->text(QAccessible::Description));
    if (QAccessibleActionInterface* actions = found->actionInterface();
        actions != nullptr &&
        actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
      view.actionName =
          utf8(actions->localizedActionName(QAccessibleActionInterface::pressAction()));
    }
    if (QAccessibleTextInterface* text = found->textInterface()) {
      view.text = utf8(text->text(0, text->characterCount()));
    }
    const QAccessible::State state = found->state();
    view.enabled = !state.disabled;
    view.showing = !state.invisible && !state.offscreen;
    view.focusable = state.focusable;
    view.focused = state.focused;
    const QRect bounds = found->rect();
    const Point topLeft = devicePoint(bounds.topLeft());
    const QSize size = bounds.size() * area()->devicePixelRatioF();
    view.screenBounds = {topLeft.x, topLeft.y, size.width(), size.height()};
    return view;
  }
  int readerFocus() override {
    if (!area()->hasFocus()) {
      return -1;
    }
    return calendar()->indexOfChild(calendar()->focusChild()) + 1;
  }
  int readerElementAt(Point screen) override {
    const QPoint at = area()->qtPoint(screen);
    if (QAccessibleInterface* found = calendar()->childAt(at.x(), at.y())) {
      return calendar()->indexOfChild(found) + 1;
    }
    return calendar()->rect().contains(at) ? kAreaElement : -1;
  }
  void readerDefaultAction(int element) override {
    readerAction(element, QAccessibleActionInterface::pressAction());
  }
  void readerTakeFocus(int element) override {
    readerAction(element, QAccessibleActionInterface::setFocusAction());
  }

 private:
  TfAdvent& window() const {
    EXPECT_NE(m_window, nullptr) << "no window is up";
    return *m_window;
  }
  CalendarArea* area() const { return window().calendarArea(); }
  XWindow calendarXWindow() const { return static_cast<XWindow>(window().windowHandle()->winId()); }
  Point devicePoint(QPoint qtScreen) const { return area()->surfacePoint(QPointF(qtScreen)); }
  QAccessibleInterface* calendar() const { return QAccessible::queryAccessibleInterface(area()); }
  QAccessibleInterface* elementFor(int element) const {
    return element == kAreaElement ? calendar() : calendar()->child(accessibleChildIndex(element));
  }
  // A reader's action, carried out once the reader's call has returned.
  void readerAction(int element, const QString& action) {
    QAccessibleActionInterface* actions = elementFor(element)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(action)) << utf8(action);
    actions->doAction(action);
    settle();
  }

  bool calendarHasTheKeyboard() const {
    return m_window != nullptr && m_x.inputFocus() == calendarXWindow();
  }

  static std::vector<XKeySym> modifierSymbols(TestKey key, HeldModifiers held) {
    std::vector<XKeySym> symbols;
    if (held.control) {
      symbols.push_back(XK_Control_L);
    }
    if (held.alt) {
      symbols.push_back(XK_Alt_L);
    }
    if (held.shift || key == TestKey::ShiftTab) {
      symbols.push_back(XK_Shift_L);
    }
    return symbols;
  }

  void tap(XKeySym symbol) {
    m_x.key(symbol, true);
    m_x.key(symbol, false);
    settle();
  }

  // Everything the server made for the calendar so far has been handled, and what that painted
  // has reached the screen. Twice: what the calendar asked for meanwhile (a hint's window mapped, a
  // dialog shown) passes the window manager and comes back to the calendar as events again.
  void settle() {
    if (m_window == nullptr) {
      QCoreApplication::processEvents();
      return;
    }
    for (int round = 0; round < 2; ++round) {
      m_x.roundTripThroughWindowManager();
      const long marker = ++m_lastMarker;
      m_x.sendClientMessage(calendarXWindow(), kSettleMessage, marker);
      EXPECT_TRUE(
          QTest::qWaitFor([this, marker] { return m_markers.seen() >= marker; }, kSlowMachineWait))
          << "the calendar took in no events";
      // Until two rounds in a row ask for no paint.
      for (int quiet = 0; quiet < 2;) {
        const long before = m_paints.count();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        quiet = m_paints.count() == before ? quiet + 1 : 0;
      }
      // A round trip on Qt's own connection: what it sent is with the server once it returns.
      if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
      }
    }
  }

  // Chooses `command` from the window's menu bar with the keyboard, as a user does: F10 selects
  // the first title, Right moves along the menu bar, Down drops the menu and moves along it, Enter
  // chooses.
  void chooseFromMenu(MenuCommand command) {
    const auto [menu, item] = menuPlace(command);
    QMenuBar* bar = window().menuBar();
    tap(XK_F10);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::focusWidget() == bar; }, kSlowMachineWait));
    for (std::size_t step = 0; step < menu; ++step) {
      tap(XK_Right);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bar->activeAction() == bar->actions().at(static_cast<qsizetype>(menu)); },
        kSlowMachineWait));
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "F10 dropped a menu";
    const auto open = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    tap(XK_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return open() != nullptr; }, kSlowMachineWait));
    for (std::size_t step = 0; step < item; ++step) {
      tap(XK_Down);
    }
    ASSERT_NE(open()->activeAction(), nullptr);
    ASSERT_EQ(open()->activeAction(), window().menuAction(command));
    // What the command does (a dialog answered, the window closed) is done when this returns.
    tap(XK_Return);
  }

  void answerBox(QMessageBox& box, XWindow boxWindow, DialogAnswer answer) {
    const auto clickButton = [this, &box, boxWindow](const QString& text) {
      for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) {
          const Rect shown = m_x.screenRect(boxWindow);
          const QPoint middle = button->mapTo(&box, button->rect().center());
          m_x.movePointer({shown.left + middle.x(), shown.top + middle.y()});
          m_x.button(1, true);
          m_x.button(1, false);
          return;
        }
      }
      ADD_FAILURE() << "no button " << utf8(text);
      box.reject();
    };
    switch (answer) {
      case DialogAnswer::Ok:
        clickButton(QStringLiteral("&OK"));
        break;
      case DialogAnswer::Abort:
        clickButton(QStringLiteral("Abort"));
        break;
      case DialogAnswer::Return:
        m_x.key(XK_Return, true);
        m_x.key(XK_Return, false);
        break;
      case DialogAnswer::Space:
        m_x.key(XK_space, true);
        m_x.key(XK_space, false);
        break;
      case DialogAnswer::Escape:
        m_x.key(XK_Escape, true);
        m_x.key(XK_Escape, false);
        break;
      case DialogAnswer::CloseBox: {
        // As the frame's close box asks: through the window manager.
        constexpr long kFromAPager = 2;
        m_x.askWindowManager(boxWindow, "_NET_CLOSE_WINDOW", {0L, kFromAPager});
        break;
      }
      case DialogAnswer::HeldReturn:
      case DialogAnswer::HeldEscape:
        m_heldKey = answer == DialogAnswer::HeldReturn ? XK_Return : XK_Escape;
        m_x.key(m_heldKey, true);
        m_heldSince.start();
        break;
    }
  }

  // Once the dialog has gone, the window manager hands the keyboard back to the calendar.
  void returnToTheCalendar() {
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; },
                                kSlowMachineWait));
    if (m_window != nullptr && m_window->isVisible()) {
      EXPECT_TRUE(QTest::qWaitFor([this] { return calendarHasTheKeyboard(); }, kSlowMachineWait))
          << "the window manager gave the keyboard back to no one";
    }
    settle();
  }

  // A key held through a dialog comes up once it has been held for its time.
  void releaseHeldKey() {
    if (m_heldKey == 0) {
      return;
    }
    const qint64 left = kKeyHeldMs - m_heldSince.elapsed();
    if (left > 0) {
      QTest::qWait(static_cast<int>(left));
    }
    m_x.key(m_heldKey, false);
    m_heldKey = 0;
    settle();
  }

  void cancelDialogAnswer() {
    delete m_dialogWatch.data();
    m_dialogWatch.clear();
  }

  XServer m_x;
  SettleMarkers m_markers;
  PaintWatch m_paints;
  long m_lastMarker = 0;
  std::unique_ptr<TfAdvent> m_window;
  ManualClock* m_clock = nullptr;  // the window's
  bool m_ended = false;            // a menu command ended the program
  SeenMessageBox m_seen;
  bool m_calendarBlocked = false;  // while the dialog showed, it had the keyboard, not the calendar
  QPointer<QTimer> m_dialogWatch;
  XKeySym m_heldKey = 0;
  QElapsedTimer m_heldSince;
};

}  // namespace

std::unique_ptr<WindowDriver> makeWindowDriver() {
  return std::make_unique<X11ContractDriver>();
}

}  // namespace fp::test
