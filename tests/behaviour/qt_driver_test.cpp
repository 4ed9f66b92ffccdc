// The behaviour table on the Qt window, offscreen: real mouse and key events on the calendar
// window and its menu, the message boxes answered as a user would, on a clock the driver moves
// on; what shows is read back from the pixels, the hints and what a screen reader is told.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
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

// Runs `act` inside the application's event loop, as the running program does: whether the loop
// ended because the last window closed and the application quit (not on the guard's time).
bool endsTheProgram(const std::function<void()>& act) {
  QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(5000);
  QTimer::singleShot(0, qApp, act);
  const int code = QCoreApplication::exec();
  return code == 0 && lastClosed.count() == 1;
}

class QtDriver : public BehaviourDriver {
 public:
  void start(CapturedDate date) override {
    auto clock = std::make_unique<ManualClock>([] { QCoreApplication::processEvents(); });
    m_clock = clock.get();
    m_window = std::make_unique<TfAdvent>([date] { return date; }, kDesignedDpi, std::move(clock));
    m_ended = false;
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
        choose(MenuCommand::SettingsHints);
        break;
      case UserAction::ShowHelp:
        choose(MenuCommand::HelpHelp);
        break;
      case UserAction::ShowAbout:
        choose(MenuCommand::HelpAbout);
        break;
      case UserAction::Leave:
        m_ended = endsTheProgram([this] { choose(MenuCommand::FileExit); });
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
        m_clock->advance(Millis(kHintDelayMs));
        EXPECT_TRUE(tipShown());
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
    // The circles' fills as painted, the labels' hints from the surface (a door that stayed shut
    // tells a screen reader why instead of its hint), the labels' states as a screen reader is
    // told them.
    const SurfaceState& state = m_window->surface().state();
    const QImage painted = area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::string states;
    for (int door = 1; door <= kDoorCount; ++door) {
      const std::uint32_t fill = paintedFill(painted, door);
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

  // Whether each label shows its hint, found by resting on it; a label that does not show (under
  // a panel) cannot be asked, and the surface tells. Afterwards the pointer rests where it did,
  // its hint up only if it was before.
  std::vector<bool> hintSwitches() override {
    const QPoint before = area()->mapFromGlobal(QCursor::pos());
    const bool hintBefore = hintShown() != 0;
    std::vector<bool> switches;
    for (int door = 1; door <= kDoorCount; ++door) {
      if (!m_window->surface().accessible(door).showing) {
        switches.push_back(
            m_window->surface().state().labels[static_cast<std::size_t>(door)].showsHint);
        continue;
      }
      QTest::keyClick(area(), Qt::Key_Shift);  // puts the last hint away
      const QPoint at = toQRect(layout().labels[static_cast<std::size_t>(door - 1)]).center();
      QTest::mouseMove(area(), at + QPoint(1, 0));
      QTest::mouseMove(area(), at);
      m_clock->advance(Millis(kHintDelayMs));
      switches.push_back(hintShown() == door);
    }
    QTest::keyClick(area(), Qt::Key_Shift);
    QTest::mouseMove(area(), before);
    if (hintBefore) {
      m_clock->advance(Millis(kHintDelayMs));
    }
    return switches;
  }

  bool hintsChecked() override {
    return m_window->menuAction(MenuCommand::SettingsHints)->isChecked();
  }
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

  bool closed() override { return m_ended && !m_window->isVisible(); }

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
  const WindowLayout& layout() const { return m_window->surface().layout(); }

  // The fill of a door's circle where it shows: the colour most of its pixels have, clear of the
  // shown panels. A circle wholly beneath a panel has none; the surface then tells.
  std::uint32_t paintedFill(const QImage& painted, int door) const {
    const SurfaceState& state = m_window->surface().state();
    const QRect circle = toQRect(layout().circles[static_cast<std::size_t>(door - 1)]);
    QRegion covered;
    if (state.verseVisible) {
      covered += toQRect(layout().versePanel);
    }
    if (state.pictureVisible) {
      covered += toQRect(layout().picturePanel);
    }
    std::map<std::uint32_t, int> counts;
    for (int y = circle.top(); y <= circle.bottom(); ++y) {
      for (int x = circle.left(); x <= circle.right(); ++x) {
        if (covered.contains(QPoint(x, y))) {
          continue;
        }
        for (const std::uint32_t colour : {kLime, kYellow, kRed}) {
          counts[colour] += painted.pixel(x, y) == toQColor(colour).rgb() ? 1 : 0;
        }
      }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto a, auto b) { return a.second < b.second; });
    if (most == counts.end() || most->second == 0) {
      return state.circleColours[static_cast<std::size_t>(door)];
    }
    return most->first;
  }

  void choose(MenuCommand command) { chooseFromMenu(*m_window, command); }

  std::unique_ptr<TfAdvent> m_window;
  ManualClock* m_clock = nullptr;  // the window's
  bool m_ended = false;            // the program ended: its window closed and the application quit
};

TEST(BehaviourTable, QtWindow) {
  QtDriver driver;
  runBehaviourTable(driver);
}

}  // namespace
}  // namespace fp::test
