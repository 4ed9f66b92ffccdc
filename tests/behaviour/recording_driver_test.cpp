// The behaviour table on the calendar surface with a host that only records: every decision of
// the calendar, presses, keys and clock included, with no window at all.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>

#include "behaviour_driver.h"
#include "calendar_surface.h"
#include "door_hint_texts.h"
#include "surface/recording_host.h"

namespace fp::test {
namespace {

// Feeds the shared behaviour table by calling a CalendarSurface directly and reading its state
// back. start() builds the recording host and then the surface on top of it, so it has to run
// before any other call that uses them. act() turns one user action into presses, keys, menu
// choices or clock steps, and reports a dialog either from what the host recorded or from an
// exception. Time moves only when act() moves it, and the remaining methods answer the table's
// questions from the surface or the host.
constexpr Millis kDoubleClickTime{500};

class RecordingDriver : public BehaviourDriver {
 public:
  void start(CapturedDate date) override {
    m_host = std::make_unique<RecordingHost>();
    m_surface = std::make_unique<CalendarSurface>(
        *m_host, [date] { return date; }, m_clock, kDoubleClickTime);
    m_surface->controller().FormCreate();
    m_surface->keyboardChanged(true);
  }

  std::optional<ShownDialog> act(UserAction action, int door, Key key, bool) override {
    // Cleared first because the end of this method takes any recorded information as the result of
    // this action; an old one would be reported twice.
    m_host->information.reset();
    const WindowLayout& layout = m_surface->layout();
    try {
      switch (action) {
        case UserAction::DoubleClickDoor: {
          // Doors count from 1 but the layout's labels from 0, so door 24 is labels[23]; the
          // arrays in SurfaceState are indexed by the door number itself.
          const Point at = centreOf(layout.labels[static_cast<std::size_t>(door - 1)]);
          click(at);
          // 100 ms is within the 500 ms given to the surface as double-click time, so the two
          // clicks count as a pair.
          m_clock.time += Millis(100);
          click(at);
          break;
        }
        case UserAction::ClickVersePanel:
          click(centreOf(layout.versePanel));
          break;
        case UserAction::ClickPicturePanel:
          click({centreOf(layout.picturePanel).x, layout.picturePanel.top + 5});
          break;
        case UserAction::SwitchHints:
          m_surface->menuChosen(MenuCommand::SettingsHints);
          break;
        case UserAction::ShowHelp:
          m_surface->menuChosen(MenuCommand::HelpHelp);
          break;
        case UserAction::ShowAbout:
          m_surface->menuChosen(MenuCommand::HelpAbout);
          break;
        case UserAction::Leave:
          m_surface->menuChosen(MenuCommand::FileExit);
          break;
        case UserAction::PressKey:
          m_surface->keyPressed(key);
          break;
        case UserAction::RestOnDoor: {
          const Point at = centreOf(layout.labels[static_cast<std::size_t>(door - 1)]);
          m_surface->pointerMoved(at, at);
          // Each pass jumps by exactly the delay the clock holds and then ticks. The loop ends
          // when a hint is up or no tick is pending, so a door that shows no hint does not hang
          // it.
          while (m_clock.tickDelay && !m_surface->hint()) {
            m_clock.time += *m_clock.tickDelay;
            m_surface->tick();
          }
          break;
        }
      }
    } catch (const std::exception& error) {
      // With no dialog to read, the exception's text becomes the report and the caption stays
      // empty.
      return ShownDialog{ShownDialog::Kind::ErrorReport, "", error.what()};
    }
    // A second click would otherwise pair with the last one.
    m_clock.time += Millis(1000);
    if (!m_host->information) {
      return std::nullopt;
    }
    const auto& [caption, text] = *m_host->information;
    return ShownDialog{ShownDialog::Kind::Information, caption, text};
  }

  void stop() override {
    // The surface was built on *m_host, so it goes first.
    m_surface.reset();
    m_host.reset();
  }

  std::string doorStates() override {
    const SurfaceState& state = m_surface->state();
    std::string states;
    for (int door = 1; door <= kDoorCount; ++door) {
      const std::uint32_t fill = state.circleColours[static_cast<std::size_t>(door)];
      const SurfaceState::Label& label = state.labels[static_cast<std::size_t>(door)];
      char letter = fill == kLime ? 'L' : fill == kYellow ? 'Y' : fill == kRed ? 'R' : '!';
      // A hint that disagrees with the circle's colour replaces the letter, so one string checks
      // both.
      if (letter != '!' && label.hint != hintOfColour(letter)) {
        letter = '?';
      }
      // A disabled label gives the lower-case letter: 'L' becomes 'l'. The marks shift too, '?' to
      // '_' and '!' to 'A', neither of them a colour's letter.
      states += label.enabled ? letter : static_cast<char>(letter - 'A' + 'a');
    }
    return states;
  }
  std::vector<bool> labelsVisible() override {
    std::vector<bool> visible;
    for (int door = 1; door <= kDoorCount; ++door) {
      visible.push_back(m_surface->state().labels[static_cast<std::size_t>(door)].visible);
    }
    return visible;
  }
  std::vector<bool> hintSwitches() override {
    std::vector<bool> switches;
    for (int door = 1; door <= kDoorCount; ++door) {
      // Read straight from the state, so asking neither moves the pointer nor the clock.
      switches.push_back(m_surface->state().labels[static_cast<std::size_t>(door)].showsHint);
    }
    return switches;
  }
  bool hintsChecked() override {
    // The mark the window was asked to show, and the one a newly built menu would show.
    EXPECT_EQ(m_surface->menuChecked(MenuCommand::SettingsHints), m_host->hintsChecked);
    return m_host->hintsChecked;
  }
  bool backgroundShown() override { return m_surface->state().backgroundVisible; }
  std::optional<std::vector<std::string>> verse() override {
    if (!m_surface->state().verseVisible) {
      return std::nullopt;
    }
    return m_surface->verseLines();
  }
  std::optional<std::pair<int, int>> pictureSize() override {
    if (!m_surface->state().pictureVisible) {
      return std::nullopt;
    }
    return std::pair{m_surface->picture().width, m_surface->picture().height};
  }
  bool closed() override { return m_host->closed; }
  // 0 stands for no hint, which is free because doors start at 1.
  int hintShown() override { return m_surface->hint() ? m_surface->hint()->door : 0; }
  int focusedElement() override { return m_surface->focusedElement(); }
  std::string accessibleName(int element) override { return m_surface->accessible(element).name; }
  std::string accessibleDescription(int element) override {
    return m_surface->accessible(element).description;
  }
  bool reportsErrorsInADialog() const override { return false; }
  std::string programFileTitle() const override { return ""; }

 private:
  void click(Point at) {
    m_surface->buttonPressed(MouseButton::Left, at);
    m_surface->buttonReleased(MouseButton::Left, at);
  }

  // Declared before the surface that uses it, so it is destroyed later; start() does not renew it,
  // and time runs on across restarts.
  RecordingClock m_clock;
  std::unique_ptr<RecordingHost> m_host;
  std::unique_ptr<CalendarSurface> m_surface;
};

TEST(BehaviourTable, RecordingSurface) {
  RecordingDriver driver;
  runBehaviourTable(driver);
}

}  // namespace
}  // namespace fp::test
