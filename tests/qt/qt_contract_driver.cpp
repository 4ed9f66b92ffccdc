// The window contract on the Qt window, offscreen: mouse and key events as the window system
// hands them to the window, the menu bar opened and chosen from with the keyboard, the message
// boxes answered through their buttons, keys or frame, and what shows read back from the pixels,
// the tooltip, the menu bar and Qt's accessibility interfaces.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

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

// Outside every namespace, as Qt's resource macros require.
static void dropBuiltInResources() {
  Q_CLEANUP_RESOURCE(flockenpforte);
}

namespace fp::test {
namespace {

std::pair<Qt::Key, Qt::KeyboardModifiers> qtKey(TestKey key) {
  switch (key) {
    case TestKey::Tab:
      return {Qt::Key_Tab, Qt::NoModifier};
    case TestKey::ShiftTab:  // as the window system reports it: Backtab with Shift held
      return {Qt::Key_Backtab, Qt::ShiftModifier};
    case TestKey::Return:
      return {Qt::Key_Return, Qt::NoModifier};
    case TestKey::KeypadEnter:
      return {Qt::Key_Enter, Qt::KeypadModifier};
    case TestKey::Space:
      return {Qt::Key_Space, Qt::NoModifier};
    case TestKey::Escape:
      return {Qt::Key_Escape, Qt::NoModifier};
    case TestKey::Home:
      return {Qt::Key_Home, Qt::NoModifier};
    case TestKey::End:
      return {Qt::Key_End, Qt::NoModifier};
    case TestKey::Left:
      return {Qt::Key_Left, Qt::NoModifier};
    case TestKey::Right:
      return {Qt::Key_Right, Qt::NoModifier};
    case TestKey::Up:
      return {Qt::Key_Up, Qt::NoModifier};
    case TestKey::Down:
      return {Qt::Key_Down, Qt::NoModifier};
    case TestKey::PageUp:
      return {Qt::Key_PageUp, Qt::NoModifier};
    case TestKey::PageDown:
      return {Qt::Key_PageDown, Qt::NoModifier};
    case TestKey::Shift:
      return {Qt::Key_Shift, Qt::NoModifier};
    case TestKey::LetterA:
      return {Qt::Key_A, Qt::NoModifier};
    case TestKey::F10:
      return {Qt::Key_F10, Qt::NoModifier};
  }
  ADD_FAILURE() << "no Qt key for the test key";
  return {Qt::Key_unknown, Qt::NoModifier};
}

Qt::MouseButton qtButton(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return Qt::LeftButton;
    case MouseButton::Right:
      return Qt::RightButton;
    case MouseButton::Middle:
      return Qt::MiddleButton;
  }
  return Qt::NoButton;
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

std::string utf8(const QString& text) {
  return text.toStdString();
}

// Chooses `command` from the window's menu bar with the keyboard, as a user does: F10 opens the
// first menu, Right moves along the menu bar, Down along the menu, Enter chooses. Not
// QAction::trigger(), which would set a check mark the window forgot.
void chooseFromMenu(TfAdvent& window, MenuCommand command) {
  const auto [menu, item] = menuPlace(command);
  QTest::keyClick(window.windowHandle(), Qt::Key_F10);
  const auto open = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return open() != nullptr; }, 2000));
  for (std::size_t step = 0; step < menu; ++step) {
    QMenu* before = open();
    QTest::keyClick(before, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return open() != nullptr && open() != before; }, 2000));
  }
  for (std::size_t step = 0; step < item; ++step) {
    QTest::keyClick(open(), Qt::Key_Down);
  }
  ASSERT_NE(open()->activeAction(), nullptr);
  ASSERT_EQ(open()->activeAction(), window.menuAction(command));
  QTest::keyClick(open(), Qt::Key_Return);
}

class QtContractDriver : public WindowDriver {
 public:
  ~QtContractDriver() override { cancelDialogAnswer(); }

  std::vector<int> resolutions() const override { return {kDesignedDpi, 96, 144}; }

  void start(CapturedDate date, int dpi) override {
    stop();
    auto clock = std::make_unique<ManualClock>([] { QCoreApplication::processEvents(); });
    m_clock = clock.get();
    m_window = std::make_unique<TfAdvent>([date] { return date; }, dpi, std::move(clock));
    m_ended = false;
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  }

  void stop() override {
    m_window.reset();
    m_clock = nullptr;
  }

  const CalendarSurface& surface() const override { return window().surface(); }

  Point frameTopLeft() const override { return devicePoint(window().frameGeometry().topLeft()); }
  Size clientSize() const override {
    const QSize size = area()->size() * area()->devicePixelRatioF();
    return {size.width(), size.height()};
  }
  Point screenPoint(Point client) const override {
    return devicePoint(area()->mapToGlobal(area()->qtPoint(client)));
  }
  Rect availableScreen() const override {
    const QRect work = window().screen()->availableGeometry();
    const Point topLeft = devicePoint(work.topLeft());
    const qreal ratio = area()->devicePixelRatioF();
    return {topLeft.x, topLeft.y, static_cast<int>(std::lround(work.width() * ratio)),
            static_cast<int>(std::lround(work.height() * ratio))};
  }
  FrameButtons frameButtons() const override {
    const Qt::WindowFlags flags = window().windowFlags();
    return {flags.testFlag(Qt::WindowMinimizeButtonHint),
            flags.testFlag(Qt::WindowMaximizeButtonHint),
            window().minimumSize() != window().maximumSize()};
  }
  void moveFrameTo(Point screen) override {
    window().move(area()->qtPoint(screen));
    QCoreApplication::processEvents();
  }
  void resizeFrame(Size size) override {
    // Qt sizes the window within its frame.
    const QSize frame = window().frameGeometry().size() - window().geometry().size();
    const QSize wanted = area()->qtSize(size) - frame;
    window().resize(wanted);
    EXPECT_TRUE(QTest::qWaitFor([this, wanted] { return window().size() == wanted; }, 1000));
  }
  void maximise() override {
    window().showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([this] { return window().isMaximized(); }, 1000));
    QCoreApplication::processEvents();
  }
  void minimiseAndRestore() override {
    window().showMinimized();
    QCoreApplication::processEvents();
    window().showNormal();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
  }

  ShownFont doorFont() const override {
    return {area()->doorFont().pixelSize(), area()->doorFont().bold()};
  }
  ShownFont verseFont() const override {
    return {area()->verseFont().pixelSize(), area()->verseFont().bold()};
  }
  PaintedArea paint() const override {
    const QImage image = area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    PaintedArea painted{image.width(), image.height(), {}};
    painted.pixels.resize(static_cast<std::size_t>(image.width()) *
                          static_cast<std::size_t>(image.height()));
    std::uint32_t* to = painted.pixels.data();
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      to = std::transform(row, row + image.width(), to, calendarColour);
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
  // The area draws its own mark, one pixel wide.
  int focusBorder() const override { return 1; }

  void moveTo(Point at) override {
    const QPoint to = area()->qtPoint(at);
    // The window system reports no move to where the pointer already is: a hand moves a little.
    if (area()->mapToGlobal(to) == QCursor::pos()) {
      QTest::mouseMove(area(), to + QPoint(1, 0));
    }
    QTest::mouseMove(area(), to);
    // X11 tells the calendar that the pointer left it when the pointer reaches the hint's own
    // window, which lies over the label; the offscreen platform tells nothing.
    const QLabel* tip = window().hintTip();
    if (tip != nullptr && tip->isVisible() && tip->frameGeometry().contains(QCursor::pos())) {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(area(), &leave);
    }
  }
  void click(Point at, MouseButton button) override {
    QTest::mouseClick(area(), qtButton(button), Qt::NoModifier, area()->qtPoint(at));
  }
  void clickTwice(Point first, Point second) override {
    const QPoint from = area()->qtPoint(first);
    const QPoint to = area()->qtPoint(second);
    QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, from);
    // The system pairs the presses where the second lands near the first. The final release
    // also clears QTest's own record of a held button, which would mark later moves as drags.
    const int distance = QApplication::styleHints()->mouseDoubleClickDistance();
    if ((to - from).manhattanLength() <= distance) {
      QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, to);
    } else {
      QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, to);
    }
    QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, to);
  }
  void drag(Point from, Point to) override {
    QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, area()->qtPoint(from));
    QTest::mouseMove(area(), area()->qtPoint(to));
    QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, area()->qtPoint(to));
  }
  void wheel(Point at, int notches) override {
    const QPointF local(area()->qtPoint(at));
    QWheelEvent turn(local, area()->mapToGlobal(local), QPoint(0, 0),
                     QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area(), &turn);
  }
  void leaveWindow() override {
    QCursor::setPos(window().frameGeometry().bottomRight() + QPoint(40, 40));
    QCoreApplication::processEvents();
    // Where the platform told no one, the area hears of it as X11 tells it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(area(), &leave);
  }
  void pressKey(TestKey key) override {
    const auto [code, modifiers] = qtKey(key);
    // To the window, which hands it to whatever has the keyboard focus.
    QTest::keyClick(window().windowHandle(), code, modifiers);
    if (key == TestKey::F10) {
      // The menu opened; Escape closes it, and a second one hands the keys back from the menu
      // bar to the calendar.
      EXPECT_TRUE(
          QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
      EXPECT_TRUE(
          QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
      QTest::keyClick(window().windowHandle(), Qt::Key_Escape);
    }
  }
  void advance(Millis by) override { m_clock->advance(by); }

  std::optional<ShownTip> tip() const override {
    const QLabel* tip = window().hintTip();
    if (tip == nullptr || !tip->isVisible()) {
      return std::nullopt;
    }
    const QRect frame = tip->frameGeometry();
    const Point topLeft = devicePoint(frame.topLeft());
    const QSize size = frame.size() * area()->devicePixelRatioF();
    return ShownTip{utf8(tip->text()), {topLeft.x, topLeft.y, size.width(), size.height()}};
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
      chooseFromMenu(window(), command);
      // Closing the last window asks the loop to end, a moment later.
      stillRunning.start(lastClosed.isEmpty() ? 0 : 2000);
    });
    const int code = QCoreApplication::exec();
    m_ended = code == 0 && lastClosed.count() == 1;
  }
  bool programEnded() override { return m_ended && !window().isVisible(); }

  void answerNextDialog(DialogAnswer answer) override {
    cancelDialogAnswer();
    m_seen = SeenMessageBox{};
    m_calendarBlocked = false;
    m_dialogWatch = answerNextMessageBox(m_seen, [this, answer](QMessageBox& box) {
      // The box takes the activation a moment after it shows, later on a busy machine.
      static_cast<void>(QTest::qWaitFor([&box] { return box.isActiveWindow(); }, 2000));
      m_calendarBlocked = m_window != nullptr && QApplication::activeModalWidget() == &box &&
                          !m_window->isActiveWindow();
      answerBox(box, answer);
    });
  }
  SeenDialog seenDialog() override {
    // Not every action brings one up.
    static_cast<void>(QTest::qWaitFor([this] { return m_seen.seen; }, 500));
    cancelDialogAnswer();
    if (m_seen.seen) {
      returnToTheCalendar();
    }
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
  Point devicePoint(QPoint qtScreen) const { return area()->surfacePoint(QPointF(qtScreen)); }
  QAccessibleInterface* calendar() const { return QAccessible::queryAccessibleInterface(area()); }
  QAccessibleInterface* elementFor(int element) const {
    return element == kAreaElement ? calendar() : calendar()->child(accessibleChildIndex(element));
  }
  // A reader's action, carried out once the reader's call has returned.
  void readerAction(int element, const QString& action) const {
    QAccessibleActionInterface* actions = elementFor(element)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(action)) << utf8(action);
    actions->doAction(action);
    QCoreApplication::sendPostedEvents();
  }

  static void answerBox(QMessageBox& box, DialogAnswer answer) {
    const auto clickButton = [&box](const QString& text) {
      for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) {
          button->click();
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
        QTest::keyClick(&box, Qt::Key_Return);
        break;
      case DialogAnswer::Space: {
        // To the button that has the focus, the default one as the box opens.
        QWidget* focused = box.focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &box, Qt::Key_Space);
        if (box.isVisible()) {
          ADD_FAILURE() << "Space pressed no button";
          box.reject();
        }
        break;
      }
      case DialogAnswer::Escape:
        QTest::keyClick(&box, Qt::Key_Escape);
        break;
      case DialogAnswer::CloseBox:
        // As the window system asks a window to close when its frame's close box is pressed.
        box.windowHandle()->close();
        break;
    }
  }

  // A desktop's window manager activates the calendar again once its dialog has gone; Qt's
  // offscreen platform leaves no window active.
  void returnToTheCalendar() {
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000));
    if (m_window != nullptr && m_window->isVisible() && QApplication::activeWindow() == nullptr) {
      m_window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
  }

  void cancelDialogAnswer() {
    delete m_dialogWatch.data();
    m_dialogWatch.clear();
  }

  std::unique_ptr<TfAdvent> m_window;
  ManualClock* m_clock = nullptr;  // the window's
  bool m_ended = false;            // a menu command ended the program
  SeenMessageBox m_seen;
  bool m_calendarBlocked = false;  // while the dialog showed, it and not the calendar was active
  QPointer<QTimer> m_dialogWatch;
};

}  // namespace

std::unique_ptr<WindowDriver> makeWindowDriver() {
  return std::make_unique<QtContractDriver>();
}

}  // namespace fp::test
