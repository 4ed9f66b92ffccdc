// The behaviour table on the Qt window, offscreen: real mouse and key events on the calendar
// window, the menu's actions, the message boxes answered as a user would, and what shows read back
// from what a screen reader is told.

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <optional>

#include "behaviour_driver.h"
#include "calendar_accessible.h"
#include "door_hint_texts.h"
#include "qt_convert.h"
#include "window_test_support.h"

namespace fp::test {
namespace {

// The key as the window system reports it: Shift+Tab arrives as Backtab with Shift held.
std::pair<Qt::Key, Qt::KeyboardModifiers> qtKey(Key key) {
  switch (key) {
    case Key::Tab:
      return {Qt::Key_Tab, Qt::NoModifier};
    case Key::BackTab:
      return {Qt::Key_Backtab, Qt::ShiftModifier};
    case Key::Left:
      return {Qt::Key_Left, Qt::NoModifier};
    case Key::Right:
      return {Qt::Key_Right, Qt::NoModifier};
    case Key::Up:
      return {Qt::Key_Up, Qt::NoModifier};
    case Key::Down:
      return {Qt::Key_Down, Qt::NoModifier};
    case Key::Home:
      return {Qt::Key_Home, Qt::NoModifier};
    case Key::End:
      return {Qt::Key_End, Qt::NoModifier};
    case Key::Enter:
      return {Qt::Key_Return, Qt::NoModifier};
    case Key::Space:
      return {Qt::Key_Space, Qt::NoModifier};
    case Key::Escape:
      return {Qt::Key_Escape, Qt::NoModifier};
    case Key::Menu:
      return {Qt::Key_F10, Qt::NoModifier};
    case Key::Other:
      break;
  }
  return {Qt::Key_A, Qt::NoModifier};
}

class QtDriver : public BehaviourDriver {
 public:
  void start(CapturedDate date) override {
    m_window = std::make_unique<TfAdvent>([date] { return date; }, kDesignedDpi);
    m_window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  }

  std::optional<ShownDialog> act(UserAction action, int door, Key key,
                                 bool dialogExpected) override {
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
      case UserAction::PressKey: {
        // Through the window, as the window system delivers keys: to whatever has the focus.
        const auto [code, modifiers] = qtKey(key);
        QTest::keyClick(m_window->windowHandle(), code, modifiers);
        break;
      }
      case UserAction::RestOnDoor: {
        const QPoint at = toQRect(layout.labels[static_cast<std::size_t>(door - 1)]).center();
        QTest::mouseMove(area(), at + QPoint(1, 0));
        QTest::mouseMove(area(), at);
        EXPECT_TRUE(QTest::qWaitFor([this] { return tipShown(); }, 3000));
        break;
      }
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
    // The circles' fills and the labels' hints from the surface (the verse panel may cover some
    // circles; a door that stayed shut tells a screen reader why instead of its hint), the labels'
    // states as a screen reader is told them.
    const SurfaceState& state = m_window->surface().state();
    std::string states;
    for (int door = 1; door <= kDoorCount; ++door) {
      const std::uint32_t fill = state.circleColours[static_cast<std::size_t>(door)];
      QAccessibleInterface* reader = doorFor(door);
      char letter = fill == kLime ? 'L' : fill == kYellow ? 'Y' : fill == kRed ? 'R' : '!';
      const std::string& hint = state.labels[static_cast<std::size_t>(door)].hint;
      if (letter != '!' && hint != hintOfColour(letter)) {
        letter = '?';
      }
      states += reader->state().disabled ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    return states;
  }

  // The labels a picture hides; a screen reader hears of the doors beneath the verse panel as not
  // showing too, which the table does not ask about.
  std::vector<bool> labelsVisible() override {
    std::vector<bool> visible;
    for (int door = 1; door <= kDoorCount; ++door) {
      visible.push_back(m_window->surface().state().labels[static_cast<std::size_t>(door)].visible);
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

  // The panel's rows as the surface holds them, blank ones included: the text a screen reader
  // reads leaves those out.
  std::optional<std::vector<std::string>> verse() override {
    if (elementFor(kVerseElement)->state().invisible) {
      return std::nullopt;
    }
    return m_window->surface().verseLines();
  }

  std::optional<std::pair<int, int>> pictureSize() override {
    if (elementFor(kPictureElement)->state().invisible) {
      return std::nullopt;
    }
    const DecodedPicture& picture = m_window->surface().picture();
    return std::pair{picture.width, picture.height};
  }

  bool closed() override { return !m_window->isVisible(); }

  // Which door's hint the tip shows is the surface's to say; whether it shows is the window's.
  int hintShown() override {
    const std::optional<ShownHint>& hint = m_window->surface().hint();
    return tipShown() && hint ? hint->door : 0;
  }
  int focusedElement() override { return calendar()->indexOfChild(calendar()->focusChild()) + 1; }
  std::string accessibleName(int element) override {
    return elementFor(element)->text(QAccessible::Name).toStdString();
  }
  std::string accessibleDescription(int element) override {
    return elementFor(element)->text(QAccessible::Description).toStdString();
  }
  bool reportsErrorsInADialog() const override { return true; }
  std::string programFileTitle() const override {
    return std::filesystem::read_symlink("/proc/self/exe").stem().string();
  }

 private:
  CalendarArea* area() const { return m_window->calendarArea(); }
  QAccessibleInterface* calendar() const { return QAccessible::queryAccessibleInterface(area()); }
  QAccessibleInterface* elementFor(int element) const {
    return calendar()->child(accessibleChildIndex(element));
  }
  QAccessibleInterface* doorFor(int door) const { return elementFor(door); }
  bool tipShown() const {
    return m_window->hintTip() != nullptr && m_window->hintTip()->isVisible();
  }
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
