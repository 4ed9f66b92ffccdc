/*
 * Finds message boxes by polling from a timer, because a modal box keeps its caller in a nested
 * event loop where the test's own code no longer runs but timers still fire. A test therefore
 * starts the watch first and then does what opens the box. The fixture's helpers send QTest input
 * to the window and read the results back from the surface's state and layout. They use m_window
 * without a check, so start() must come before them.
 */
#include "window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cctype>
#include <utility>

#include "calendar_accessible.h"
#include "door_hint_texts.h"
#include "door_rules.h"
#include "qt_convert.h"

namespace fp::test {

// The watch belongs to the application object, so it outlives the calling test unless it fires or
// is deleted. It keeps a reference to `seen`, which must live at least as long.
QTimer* answerNextMessageBox(SeenMessageBox& seen, std::function<void(QMessageBox&)> answer) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, &seen, answer = std::move(answer)] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A box that is not yet on screen is left for the next tick, 10 ms later.
    if (box == nullptr || !box->isVisible()) {
      return;
    }
    // Stopped before the answer is given: answering may open a second box, whose event loop would
    // otherwise let this timer fire again. Deletion is deferred because the running lambda, with
    // `answer` inside it, is owned by the timer's connection.
    poll->stop();
    poll->deleteLater();
    seen.seen = true;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
      // The names are appended, so a record used for a second box still holds the first one's
      // buttons.
      seen.buttons << button->text();
    }
    seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
    seen.modal = box->isModal();
    seen.owner = box->parentWidget();
    answer(*box);
  });
  poll->start();
  return poll;
}

QTimer* answerNextMessageBox(SeenMessageBox& seen, const QString& answer, Qt::Key key) {
  return answerNextMessageBox(seen, [answer, key](QMessageBox& box) {
    if (answer.isEmpty()) {
      QTest::keyClick(&box, key);
      return;
    }
    for (QAbstractButton* button : box.buttons()) {
      if (button->text() == answer) {
        button->click();
        return;
      }
    }
    // A missing button fails the test but still closes the box; otherwise the caller would stay
    // blocked in it.
    ADD_FAILURE() << "no button " << answer.toStdString();
    box.reject();
  });
}

WindowTest::WindowTest() = default;

WindowTest::~WindowTest() {
  m_window.reset();
}

// On a second call the new window is built before the assignment destroys the old one, and
// references from the first call then dangle.
TfAdvent& WindowTest::start(CapturedDate date, int dpi) {
  // A clock that stands: no hint comes and goes by the wall clock's time.
  m_window =
      std::make_unique<TfAdvent>([date] { return date; }, dpi, std::make_unique<ManualClock>());
  m_window->show();
  // EXPECT rather than ASSERT, since a fatal assertion returns without a value and so cannot stand
  // in a function that returns a reference.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  return *m_window;
}

std::uint32_t WindowTest::circleColour(int door) const {
  return shown().circleColours[door];
}

QStringList WindowTest::verseLines() const {
  QStringList lines;
  for (const std::string& line : shown().verseLines) {
    lines << toQString(line);
  }
  return lines;
}

QPoint WindowTest::labelCentre(int door) const {
  return toQRect(layout().labels[door]).center();
}

QPoint WindowTest::verseCentre() const {
  return toQRect(layout().versePanel).center();
}

std::string WindowTest::doorStates() const {
  std::string states;
  for (int door = 1; door <= kDoorCount; ++door) {
    const std::uint32_t colour = circleColour(door);
    char letter = colour == kLime ? 'L' : colour == kYellow ? 'Y' : colour == kRed ? 'R' : '?';
    const SurfaceState::Label& label = shown().labels[door];
    if (label.hint != hintOfColour(letter)) {
      letter = '?';
    }
    if (!label.enabled) {
      // The cast matters because std::tolower is undefined for negative values other than EOF. '?'
      // has no lower case, so a mismatched hint on a disabled label still reads '?'.
      letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    states += letter;
  }
  return states;
}

void WindowTest::doubleClickAt(QPoint at) const {
  // The final release also clears QTest's own record of a held button, which would otherwise
  // mark later pointer moves as drags.
  QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, at);
}

void WindowTest::clickAt(QPoint at) const {
  QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, at);
}

void WindowTest::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
  QTest::keyClick(m_window->windowHandle(), key, modifiers);
}

QAccessibleInterface* WindowTest::calendarReader() const {
  return QAccessible::queryAccessibleInterface(area());
}

// Element numbers are not child positions; accessibleChildIndex translates between them.
QAccessibleInterface* WindowTest::reader(int element) const {
  return calendarReader()->child(accessibleChildIndex(element));
}

// One fixed pixel format lets images be compared whatever format the grab returns.
QImage WindowTest::grabArea() const {
  return area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void WindowTest::place(const std::string& relative, const std::string& bytes) const {
  writeBytes(m_dir / relative, bytes);
}

}  // namespace fp::test
