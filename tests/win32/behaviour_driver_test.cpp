// The behaviour table on the Win32 window under wine: real mouse input through SendInput, the
// menu's commands, the dialogs answered as a user would, and what shows read back from what a
// screen reader is told.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "behaviour_driver.h"
#include "door_hint_texts.h"
#include "win32_text.h"
#include "window_driver.h"

namespace fp::test {
namespace {

class Win32Driver : public BehaviourDriver {
 public:
  void start(CapturedDate date) override {
    m_window =
        std::make_unique<win32::TfAdvent>(GetModuleHandleW(nullptr), [date] { return date; });
    m_window->show(SW_SHOWNORMAL);
    SetForegroundWindow(m_window->hwnd());
    pump(150);
    // Nothing from the last row pairs with the first press of this one.
    pump(GetDoubleClickTime() + 50);
  }

  std::optional<ShownDialog> act(UserAction action, int door, bool dialogExpected) override {
    SeenDialog seen;
    if (dialogExpected) {
      answerNextDialog(seen, Answer::Return);
    }
    const WindowLayout& layout = m_window->surface().layout();
    switch (action) {
      case UserAction::DoubleClickDoor: {
        const Rect& label = layout.labels[static_cast<std::size_t>(door - 1)];
        doubleClickAt(screenPoint({label.left + label.width / 2, label.top + label.height / 2}));
        break;
      }
      case UserAction::ClickVersePanel: {
        const Rect& panel = layout.versePanel;
        clickAt(screenPoint({panel.left + panel.width / 2, panel.top + panel.height / 2}));
        break;
      }
      case UserAction::ClickPicturePanel: {
        const Rect& frame = layout.picturePanel;
        clickAt(screenPoint({frame.left + frame.width / 2, frame.top + 5}));
        break;
      }
      case UserAction::SwitchHints:
        command(win32::kSettingsHintsCommand);
        break;
      case UserAction::ShowHelp:
        command(win32::kHelpHelpCommand);
        break;
      case UserAction::ShowAbout:
        command(win32::kHelpAboutCommand);
        break;
      case UserAction::Leave:
        command(win32::kFileExitCommand);
        break;
    }
    if (dialogExpected) {
      pumpUntil([&seen] { return seen.seen; });
      pump(50);
    }
    // Presses of the next action must not pair with these.
    pump(GetDoubleClickTime() + 50);
    if (!seen.seen) {
      cancelDialogAnswer();
      return std::nullopt;
    }
    const auto kind =
        seen.icon == "error" ? ShownDialog::Kind::ErrorReport : ShownDialog::Kind::Information;
    return ShownDialog{kind, seen.caption, seen.text};
  }

  void stop() override {
    m_window.reset();
    pump(20);
  }

  std::string doorStates() override {
    // The circles' fills from the surface (the verse panel may cover some of them), the labels'
    // states and hints as a screen reader is told them.
    const SurfaceState& state = m_window->surface().state();
    AccessibleCalendar reader(m_window->hwnd());
    std::string states;
    for (int door = 1; door <= kDoorCount; ++door) {
      const std::uint32_t fill = state.circleColours[static_cast<std::size_t>(door)];
      char letter = fill == kLime ? 'L' : fill == kYellow ? 'Y' : fill == kRed ? 'R' : '!';
      if (letter != '!' && reader.description(door) != hintOfColour(letter)) {
        letter = '?';
      }
      const bool disabled = (reader.state(door) & STATE_SYSTEM_UNAVAILABLE) != 0;
      states += disabled ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    return states;
  }

  std::vector<bool> labelsVisible() override {
    AccessibleCalendar reader(m_window->hwnd());
    std::vector<bool> visible;
    for (int door = 1; door <= kDoorCount; ++door) {
      visible.push_back((reader.state(door) & STATE_SYSTEM_INVISIBLE) == 0);
    }
    return visible;
  }

  std::vector<bool> hintSwitches() override {
    std::vector<bool> switches;
    for (int door = 1; door <= kDoorCount; ++door) {
      switches.push_back(
          m_window->surface().state().labels[static_cast<std::size_t>(door)].showsHint);
    }
    return switches;
  }

  bool hintsChecked() override {
    const UINT state =
        GetMenuState(GetMenu(m_window->hwnd()), win32::kSettingsHintsCommand, MF_BYCOMMAND);
    return (state & MF_CHECKED) != 0;
  }
  bool backgroundShown() override { return m_window->surface().state().backgroundVisible; }

  std::optional<std::vector<std::string>> verse() override {
    AccessibleCalendar reader(m_window->hwnd());
    if ((reader.state(kVerseChild) & STATE_SYSTEM_INVISIBLE) != 0) {
      return std::nullopt;
    }
    std::vector<std::string> lines;
    const std::string value = reader.value(kVerseChild);
    if (!value.empty() || !m_window->surface().verseLines().empty()) {
      std::size_t start = 0;
      for (std::size_t end = value.find("\r\n"); end != std::string::npos;
           end = value.find("\r\n", start)) {
        lines.push_back(value.substr(start, end - start));
        start = end + 2;
      }
      lines.push_back(value.substr(start));
    }
    return lines;
  }

  std::optional<std::pair<int, int>> pictureSize() override {
    AccessibleCalendar reader(m_window->hwnd());
    if ((reader.state(kPictureChild) & STATE_SYSTEM_INVISIBLE) != 0) {
      return std::nullopt;
    }
    const DecodedPicture& picture = m_window->surface().picture();
    return std::pair{picture.width, picture.height};
  }

  bool closed() override { return m_window->hwnd() == nullptr; }
  bool reportsErrorsInADialog() const override { return true; }

 private:
  POINT screenPoint(POINT client) const {
    ClientToScreen(m_window->hwnd(), &client);
    return client;
  }
  void command(int id) const { SendMessageW(m_window->hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  std::unique_ptr<win32::TfAdvent> m_window;
};

TEST(BehaviourTable, Win32Window) {
  Win32Driver driver;
  runBehaviourTable(driver);
}

}  // namespace
}  // namespace fp::test
