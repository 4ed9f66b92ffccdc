// The behaviour table on the Qt window, offscreen: real mouse events on the calendar area, the
// menu's actions, the message boxes answered as a user would, and what shows read back from what
// a screen reader is told.

#include <QAccessible>
#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "behaviour_driver.h"
#include "calendar_accessible.h"
#include "door_hint_texts.h"
#include "qt_convert.h"
#include "window_test_support.h"

namespace fp::test {
namespace {

class QtDriver : public BehaviourDriver {
 public:
  void start(CapturedDate date) override {
    m_window = std::make_unique<TfAdvent>([date] { return date; }, kDesignedDpi);
    m_window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  }

  std::optional<ShownDialog> act(UserAction action, int door, bool dialogExpected) override {
    SeenMessageBox box;
    if (dialogExpected) {
      answerNextMessageBox(box, {}, Qt::Key_Return);
    }
    const WindowLayout& layout = m_window->surface().layout();
    switch (action) {
      case UserAction::DoubleClickDoor: {
        const QPoint at = toQRect(layout.labels[static_cast<std::size_t>(door - 1)]).center();
        QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, at);
        break;
      }
      case UserAction::ClickVersePanel:
        QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier,
                          toQRect(layout.versePanel).center());
        break;
      case UserAction::ClickPicturePanel: {
        const QRect frame = toQRect(layout.picturePanel);
        QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(frame.center().x(), frame.top() + 5));
        break;
      }
      case UserAction::SwitchHints:
        menuItem("mSettingsHints")->trigger();
        break;
      case UserAction::ShowHelp:
        menuItem("mHelpHelp")->trigger();
        break;
      case UserAction::ShowAbout:
        menuItem("mHelpAbout")->trigger();
        break;
      case UserAction::Leave:
        menuItem("mFileExit")->trigger();
        break;
    }
    if (!box.seen) {
      return std::nullopt;
    }
    const auto kind = box.icon == QMessageBox::Critical ? ShownDialog::Kind::ErrorReport
                                                        : ShownDialog::Kind::Information;
    return ShownDialog{kind, box.caption.toStdString(), box.text.toStdString()};
  }

  void stop() override { m_window.reset(); }

  std::string doorStates() override {
    // The circles' fills from the surface (the verse panel may cover some of them), the labels'
    // states and hints as a screen reader is told them.
    const SurfaceState& state = m_window->surface().state();
    std::string states;
    for (int door = 1; door <= kDoorCount; ++door) {
      const std::uint32_t fill = state.circleColours[static_cast<std::size_t>(door)];
      QAccessibleInterface* reader = doorFor(door);
      char letter = fill == kLime ? 'L' : fill == kYellow ? 'Y' : fill == kRed ? 'R' : '!';
      const std::string hint = reader->text(QAccessible::Description).toStdString();
      if (letter != '!' && hint != hintOfColour(letter)) {
        letter = '?';
      }
      states += reader->state().disabled ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    return states;
  }

  std::vector<bool> labelsVisible() override {
    std::vector<bool> visible;
    for (int door = 1; door <= kDoorCount; ++door) {
      visible.push_back(!doorFor(door)->state().invisible);
    }
    return visible;
  }

  std::vector<bool> hintSwitches() override {
    std::vector<bool> switches;
    for (const SurfaceState::Label& label : m_window->surface().state().labels) {
      switches.push_back(label.showsHint);
    }
    switches.erase(switches.begin());  // index 0 belongs to no door
    return switches;
  }

  bool hintsChecked() override { return menuItem("mSettingsHints")->isChecked(); }
  bool backgroundShown() override { return m_window->surface().state().backgroundVisible; }

  std::optional<std::vector<std::string>> verse() override {
    QAccessibleInterface* panel = calendar()->child(kVersePanelChild);
    if (panel->state().invisible) {
      return std::nullopt;
    }
    std::vector<std::string> lines;
    const QString value = panel->text(QAccessible::Value);
    if (!value.isEmpty() || !m_window->surface().verseLines().empty()) {
      for (const QString& line : value.split(QLatin1Char('\n'))) {
        lines.push_back(line.toStdString());
      }
    }
    return lines;
  }

  std::optional<std::pair<int, int>> pictureSize() override {
    if (calendar()->child(kPicturePanelChild)->state().invisible) {
      return std::nullopt;
    }
    const DecodedPicture& picture = m_window->surface().picture();
    return std::pair{picture.width, picture.height};
  }

  bool closed() override { return !m_window->isVisible(); }
  bool reportsErrorsInADialog() const override { return true; }

 private:
  CalendarArea* area() const { return m_window->calendarArea(); }
  QAccessibleInterface* calendar() const { return QAccessible::queryAccessibleInterface(area()); }
  QAccessibleInterface* doorFor(int door) const { return calendar()->child(door - 1); }
  QAction* menuItem(const char* name) const {
    return m_window->findChild<QAction*>(QString::fromLatin1(name));
  }

  std::unique_ptr<TfAdvent> m_window;
};

TEST(BehaviourTable, QtWindow) {
  QtDriver driver;
  runBehaviourTable(driver);
}

}  // namespace
}  // namespace fp::test
