// The behaviour table on a real window, through the same driver as the window contract: real
// input, dialogs answered as a user would, and what shows read back from the window's pixels, its
// tooltip, its menu and what a screen reader is told. One driver for every window, so the table's
// checks are the same on each.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "behaviour_driver.h"
#include "contract_fixture.h"
#include "door_hint_texts.h"
#include "surface_scene.h"

namespace fp::test {
namespace {

TestKey testKey(Key key) {
  switch (key) {
    case Key::Tab:
      return TestKey::Tab;
    case Key::BackTab:
      return TestKey::ShiftTab;
    case Key::Left:
      return TestKey::Left;
    case Key::Right:
      return TestKey::Right;
    case Key::Up:
      return TestKey::Up;
    case Key::Down:
      return TestKey::Down;
    case Key::Home:
      return TestKey::Home;
    case Key::End:
      return TestKey::End;
    case Key::Enter:
      return TestKey::Return;
    case Key::Space:
      return TestKey::Space;
    case Key::Escape:
      return TestKey::Escape;
    case Key::Menu:
      return TestKey::F10;
    case Key::Other:
      break;
  }
  return TestKey::LetterA;
}

class WindowBehaviourDriver : public BehaviourDriver {
 public:
  explicit WindowBehaviourDriver(WindowDriver& window) : m_window(window) {}

  void start(CapturedDate date) override { m_window.start(date, m_window.resolutions().front()); }

  std::optional<ShownDialog> act(UserAction action, int door, Key key,
                                 bool dialogExpected) override {
    if (dialogExpected) {
      m_window.answerNextDialog(DialogAnswer::Return);
    }
    switch (action) {
      case UserAction::DoubleClickDoor:
        m_window.doubleClick(labelCentre(door));
        break;
      case UserAction::ClickVersePanel:
        m_window.click(centreOf(layout().versePanel));
        break;
      case UserAction::ClickPicturePanel: {
        const Rect& frame = layout().picturePanel;
        m_window.click({frame.left + frame.width / 2, frame.top + 5});
        break;
      }
      case UserAction::SwitchHints:
        m_window.choose(MenuCommand::SettingsHints);
        break;
      case UserAction::ShowHelp:
        m_window.choose(MenuCommand::HelpHelp);
        break;
      case UserAction::ShowAbout:
        m_window.choose(MenuCommand::HelpAbout);
        break;
      case UserAction::Leave:
        m_window.choose(MenuCommand::FileExit);
        break;
      case UserAction::PressKey:
        m_window.pressKey(testKey(key));
        break;
      case UserAction::RestOnDoor:
        m_window.moveTo(labelCentre(door));
        m_window.advance(Millis(kHintDelayMs));
        break;
    }
    // Presses of the next action pair with none of these; a key leaves a pending hint alone.
    if (action != UserAction::PressKey && action != UserAction::RestOnDoor &&
        action != UserAction::Leave) {
      m_window.advance(Millis(2000));
    }
    if (!dialogExpected) {
      return std::nullopt;
    }
    const SeenDialog seen = m_window.seenDialog();
    if (!seen.seen) {
      return std::nullopt;
    }
    const auto kind = seen.icon == SeenDialog::Icon::Error ? ShownDialog::Kind::ErrorReport
                                                           : ShownDialog::Kind::Information;
    return ShownDialog{kind, seen.caption, seen.text};
  }

  void stop() override { m_window.stop(); }

  // The circles' fills as painted, the labels' hints as the surface holds them (a door that stayed
  // shut tells a screen reader why instead of its hint), disabled as a screen reader is told.
  std::string doorStates() override {
    const PaintedArea painted = m_window.paint();
    const SurfaceState& state = m_window.surface().state();
    std::string states;
    for (int door = 1; door <= kDoorCount; ++door) {
      const std::uint32_t fill =
          paintedCircleColour(painted, door).value_or(state.circleColours[door]);
      char letter = fill == kLime ? 'L' : fill == kYellow ? 'Y' : fill == kRed ? 'R' : '!';
      const std::string& hint = state.labels[door].hint;
      if (letter != '!' && hint != hintOfColour(letter)) {
        letter = '?';
      }
      states += m_window.reader(door).enabled ? letter : static_cast<char>(letter - 'A' + 'a');
    }
    return states;
  }

  // The labels a picture hides. A screen reader hears of the doors beneath the verse panel as not
  // showing too, which the table does not ask about: the surface tells.
  std::vector<bool> labelsVisible() override {
    std::vector<bool> visible;
    for (int door = 1; door <= kDoorCount; ++door) {
      visible.push_back(m_window.surface().state().labels[door].visible);
    }
    return visible;
  }

  // Whether each label shows its hint, found by resting on it; a label the pointer cannot reach
  // (hidden, or beneath the verse panel) as the surface has it.
  std::vector<bool> hintSwitches() override {
    const SurfaceState& state = m_window.surface().state();
    std::vector<bool> switches;
    leaveTheLabels();
    for (int door = 1; door <= kDoorCount; ++door) {
      const Rect& label = layout().labels[door];
      if (!state.labels[door].visible ||
          (state.verseVisible && intersects(label, layout().versePanel))) {
        switches.push_back(state.labels[door].showsHint);
        continue;
      }
      m_window.moveTo(labelCentre(door));
      m_window.advance(Millis(kHintDelayMs));
      switches.push_back(hintShown() == door);
    }
    leaveTheLabels();
    return switches;
  }

  bool hintsChecked() override {
    const std::vector<ShownMenu> menus = m_window.menuBar();
    return menus.size() > 1 && !menus[1].items.empty() && menus[1].items[0].ends_with(" ✓");
  }

  // Whether the photograph shows: a corner of the area, clear of every circle and panel, is not
  // the window's own colour.
  bool backgroundShown() override { return m_window.paint().at({3, 3}) != m_window.windowColour(); }

  // Shown as a screen reader is told; the lines as the surface lays them out, blank centring rows
  // included (a screen reader reads the verse's text alone).
  std::optional<std::vector<std::string>> verse() override {
    if (!m_window.reader(kVerseElement).showing) {
      return std::nullopt;
    }
    return m_window.surface().verseLines();
  }

  std::optional<std::pair<int, int>> pictureSize() override {
    if (!m_window.reader(kPictureElement).showing) {
      return std::nullopt;
    }
    const DecodedPicture& picture = m_window.surface().picture();
    return std::pair{picture.width, picture.height};
  }

  bool closed() override { return m_window.programEnded(); }

  // Whether a tip shows is the window's to say; which door's hint it is, the surface's.
  int hintShown() override {
    if (!m_window.tip()) {
      return 0;
    }
    const std::optional<ShownHint>& hint = m_window.surface().hint();
    return hint ? hint->door : -1;
  }
  int focusedElement() override { return m_window.readerFocus(); }
  std::string accessibleName(int element) override { return m_window.reader(element).name; }
  std::string accessibleDescription(int element) override {
    return m_window.reader(element).description;
  }
  bool reportsErrorsInADialog() const override { return true; }
  std::string programFileTitle() const override { return m_window.programTitle(); }

 private:
  const WindowLayout& layout() const { return m_window.surface().layout(); }
  Point labelCentre(int door) const { return centreOf(layout().labels[door]); }

  // The pointer on the photograph long enough that the next label's hint waits its full rest.
  void leaveTheLabels() {
    m_window.moveTo({5, layout().clientSize.height - 5});
    m_window.advance(Millis(kHintGraceMs + 1));
  }

  // The fill of a door's circle where a piece of it shows beside the label's number and the
  // panels, sampled just inside its outline; none where all of it is covered.
  std::optional<std::uint32_t> paintedCircleColour(const PaintedArea& painted, int door) const {
    const SurfaceState& state = m_window.surface().state();
    const Rect& circle = layout().circles[door];
    const Rect& label = layout().labels[door];
    const Point middle = centreOf(circle);
    const int inset = 3;
    const Point samples[] = {{middle.x, circle.top + inset},
                             {middle.x, circle.top + circle.height - 1 - inset},
                             {circle.left + inset, middle.y},
                             {circle.left + circle.width - 1 - inset, middle.y}};
    for (const Point& at : samples) {
      const Rect pixel{at.x, at.y, 1, 1};
      if ((state.verseVisible && intersects(pixel, layout().versePanel)) ||
          (!state.backgroundVisible && intersects(pixel, layout().picturePanel)) ||
          intersects(pixel, {label.left, label.top, label.width, label.height / 2 + 2})) {
        continue;
      }
      return painted.at(at);
    }
    return std::nullopt;
  }

  WindowDriver& m_window;
};

TEST(BehaviourTable, Window) {
  const std::unique_ptr<WindowDriver> window = makeWindowDriver();
  WindowBehaviourDriver driver(*window);
  runBehaviourTable(driver);
}

}  // namespace
}  // namespace fp::test
