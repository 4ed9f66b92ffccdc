/*
 * Drives the calendar window from tests through its real widgets and reads the results back from
 * them. A test calls start first, because the lookups go through m_window, which is empty until
 * then. Widgets are found by object name on every call, so the answers follow the window's current
 * children. A message box has to be arranged for before the action that opens it, since a modal
 * box holds up the test's own code until it is closed.
 */
#include "window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "door_rules.h"

namespace fp::test {

// The timer fires inside the box's own event loop, every 10 ms until a box is visible. `seen` is
// held by reference and must outlive that wait.
void answerNextMessageBox(SeenMessageBox& seen, const QString& answer, Qt::Key key) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, &seen, answer, key] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      return;
    }
    // Stopping before the answer keeps this poll to one box, even if the answer opens another.
    // Deletion is deferred because the timer is still emitting the signal that runs this code.
    poll->stop();
    poll->deleteLater();
    seen.seen = true;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
      seen.buttons << button->text();
    }
    seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
    seen.modal = box->isModal();
    seen.owner = box->parentWidget();
    if (answer.isEmpty()) {
      QTest::keyClick(box, key);
      return;
    }
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == answer) {
        button->click();
        return;
      }
    }
    ADD_FAILURE() << "no button " << answer.toStdString();
    // Closes the box after a failed match, so the test can go on to report the failure instead of
    // hanging.
    box->reject();
  });
  poll->start();
}

WindowTest::WindowTest() = default;

WindowTest::~WindowTest() {
  m_window.reset();
  m_absentVersePanel.reset();
}

TfAdvent& WindowTest::start(CapturedDate date, int dpi) {
  // The date is captured by value, so the window's clock stays fixed. A second call destroys the
  // earlier window, leaving references to it dangling.
  m_window = std::make_unique<TfAdvent>([date] { return date; }, dpi);
  m_window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  return *m_window;
}

DoorLabel* WindowTest::label(int door) const {
  return m_window->findChild<DoorLabel*>(QStringLiteral("stDoor%1").arg(door));
}

DoorCircle* WindowTest::circle(int door) const {
  return m_window->findChild<DoorCircle*>(QStringLiteral("shDoor%1").arg(door));
}

// The result changes once the window creates its panel, so fetch it again after an action that may
// show a verse.
VersePanel* WindowTest::edMess() const {
  if (hasCreatedVersePanel()) {
    return m_window->findChild<VersePanel*>(QStringLiteral("edMess"));
  }
  if (!m_absentVersePanel) {
    m_absentVersePanel = std::make_unique<VersePanel>(nullptr);
  }
  return m_absentVersePanel.get();
}

bool WindowTest::hasCreatedVersePanel() const {
  return m_window->findChild<VersePanel*>(QStringLiteral("edMess")) != nullptr;
}

PictureView* WindowTest::imPicture() const {
  return m_window->findChild<PictureView*>(QStringLiteral("imPicture"));
}

PictureView* WindowTest::imBackground() const {
  return m_window->findChild<PictureView*>(QStringLiteral("imBackground"));
}

std::string WindowTest::doorStates() const {
  std::string states;
  for (int door = 1; door <= kDoorCount; ++door) {
    const std::uint32_t colour = circle(door)->fillColour();
    // A colour other than lime or yellow is checked against the Missed hint.
    const Presentation presentation = colour == kLime     ? Presentation::Opened
                                      : colour == kYellow ? Presentation::Waiting
                                                          : Presentation::Missed;
    char letter = colour == kLime ? 'L' : colour == kYellow ? 'Y' : colour == kRed ? 'R' : '?';
    if (!label(door)->isEnabled()) {
      // Shifts to lower case: 'Y' is 89, and 89 - 65 + 97 gives 121, 'y'.
      letter = static_cast<char>(letter - 'A' + 'a');
    }
    // Runs last, so a wrong hint replaces the letter whether or not the label is enabled.
    if (label(door)->hint().toStdString() != lookOf(presentation).hint) {
      letter = '?';
    }
    states += letter;
  }
  return states;
}

void WindowTest::doubleClick(int door) const {
  DoorLabel* target = label(door);
  const QPoint middle = target->rect().center();
  // What the window system sends for two quick clicks: a press and a release, then the second
  // press as a double-click and its release. The final release also clears QTest's own record of
  // a held button, which would otherwise suppress hints on later pointer moves.
  QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, middle);
  QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, middle);
  QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, middle);
  QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, middle);
}

void WindowTest::place(const std::string& relative, const std::string& bytes) const {
  writeBytes(m_dir / relative, bytes);
}

}  // namespace fp::test
