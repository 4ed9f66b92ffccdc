// The behaviour table on the Win32 window under wine: real mouse and keyboard input through
// SendInput, the menu's commands, the dialogs answered as a user would, and what a screen reader is
// told read back through the window's IAccessible.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "behaviour_driver.h"
#include "door_hint_texts.h"
#include "surface_scene.h"
#include "win32_text.h"
#include "window_test_support.h"

namespace fp::test {
namespace {

class Win32Driver : public BehaviourDriver {
 public:
  void start(CapturedDate date) override {
    // The pointer away from the window, so that no hint comes up unasked.
    moveMouseTo({5, 5});
    takeQuitPosted();
    m_ended = false;
    m_window = std::make_unique<win32::TfAdvent>(
        GetModuleHandleW(nullptr), [date] { return date; }, [] { PostQuitMessage(0); }, &m_clock);
    m_window->show(SW_SHOWNORMAL);
    SetForegroundWindow(m_window->hwnd());
    pump(150);
    // Nothing from the last row pairs with the first press of this one.
    afterPresses();
  }

  std::optional<ShownDialog> act(UserAction action, int door, Key key,
                                 bool dialogExpected) override {
    RecordedDialog seen;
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
      case UserAction::PressKey:
        if (key == Key::Menu) {
          // The menu bar reads keys in its own loop, which Escape ends: both go in at once.
          sendKeys({strokeOf(key), {VK_ESCAPE}});
          pump(100);
        } else {
          pressKey(strokeOf(key));
        }
        break;
      case UserAction::RestOnDoor: {
        const Rect& label = layout.labels[static_cast<std::size_t>(door - 1)];
        moveMouseTo(screenPoint({label.left + label.width / 2, label.top + label.height / 2}));
        m_clock.advance(Millis(kHintDelayMs));
        break;
      }
    }
    if (dialogExpected) {
      pumpUntil([&seen] { return seen.seen; });
      pump(50);
    }
    // Presses of the next action must not pair with these.
    if (action != UserAction::PressKey) {
      afterPresses();
    }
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
    // The circles' fills as painted where some of a circle shows (from the surface where the
    // panels cover it all), and the labels' hints (a refusal tells a screen reader why instead,
    // for a while); whether a label is enabled as a screen reader is told.
    const SurfaceState& state = m_window->surface().state();
    AccessibleCalendar reader(m_window->hwnd());
    std::string states;
    for (int door = 1; door <= kDoorCount; ++door) {
      const std::uint32_t fill =
          paintedCircleColour(door).value_or(state.circleColours[static_cast<std::size_t>(door)]);
      char letter = fill == kLime ? 'L' : fill == kYellow ? 'Y' : fill == kRed ? 'R' : '!';
      const std::string& hint = state.labels[static_cast<std::size_t>(door)].hint;
      if (letter != '!' && hint != hintOfColour(letter)) {
        letter = '?';
      }
      const bool disabled = (reader.state(door) & STATE_SYSTEM_UNAVAILABLE) != 0;
      states += disabled ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    return states;
  }

  std::vector<bool> labelsVisible() override {
    // As painted: a screen reader is told of the labels beneath the verse as not showing too.
    std::vector<bool> visible;
    for (int door = 1; door <= kDoorCount; ++door) {
      visible.push_back(m_window->surface().state().labels[static_cast<std::size_t>(door)].visible);
    }
    return visible;
  }

  std::vector<bool> hintSwitches() override {
    // By resting on each label the pointer can reach; a label hidden or beneath the verse panel
    // as the surface has it.
    const SurfaceState& state = m_window->surface().state();
    const WindowLayout& layout = m_window->surface().layout();
    std::vector<bool> switches;
    // After a press, a hint comes only once the pointer has moved off its label.
    moveMouseTo(screenPoint({5, layout.clientSize.height - 5}));
    m_clock.advance(Millis(kHintGraceMs + 1));
    for (int door = 1; door <= kDoorCount; ++door) {
      const Rect& label = layout.labels[static_cast<std::size_t>(door - 1)];
      if (!state.labels[static_cast<std::size_t>(door)].visible ||
          (state.verseVisible && intersects(label, layout.versePanel))) {
        switches.push_back(state.labels[static_cast<std::size_t>(door)].showsHint);
        continue;
      }
      moveMouseTo(screenPoint({label.left + label.width / 2, label.top + label.height / 2}));
      m_clock.advance(Millis(kHintDelayMs));
      switches.push_back(hintShown() == door);
    }
    moveMouseTo({5, 5});
    m_clock.advance(Millis(kHintGraceMs + 1));
    return switches;
  }

  bool hintsChecked() override {
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STATE;
    if (GetMenuItemInfoW(GetMenu(m_window->hwnd()), win32::kSettingsHintsCommand, FALSE, &item) ==
        FALSE) {
      throw std::runtime_error("no menu item \"Hints anzeigen\"");
    }
    return (item.fState & MFS_CHECKED) != 0;
  }
  bool backgroundShown() override { return m_window->surface().state().backgroundVisible; }

  std::optional<std::vector<std::string>> verse() override {
    // Shown as a screen reader is told; the lines as painted, blank centring rows included (the
    // panel's value holds the verse's text alone).
    AccessibleCalendar reader(m_window->hwnd());
    if ((reader.state(kVerseChild) & STATE_SYSTEM_INVISIBLE) != 0) {
      return std::nullopt;
    }
    return m_window->surface().verseLines();
  }

  std::optional<std::pair<int, int>> pictureSize() override {
    AccessibleCalendar reader(m_window->hwnd());
    if ((reader.state(kPictureChild) & STATE_SYSTEM_INVISIBLE) != 0) {
      return std::nullopt;
    }
    const DecodedPicture& picture = m_window->surface().picture();
    return std::pair{picture.width, picture.height};
  }

  // The program's message loop was told to end, and the window is gone.
  bool closed() override {
    m_ended = m_ended || takeQuitPosted();
    return m_ended && m_window->hwnd() == nullptr;
  }

  int hintShown() override {
    // The tooltip on the screen; the door it belongs to from the surface.
    HWND tip = m_window->hintWindow();
    if (tip == nullptr || !IsWindowVisible(tip)) {
      return 0;
    }
    const std::optional<ShownHint>& hint = m_window->surface().hint();
    return hint ? hint->door : -1;
  }
  int focusedElement() override { return AccessibleCalendar(m_window->hwnd()).focus(); }
  std::string accessibleName(int element) override {
    return AccessibleCalendar(m_window->hwnd()).name(element);
  }
  std::string accessibleDescription(int element) override {
    return AccessibleCalendar(m_window->hwnd()).description(element);
  }
  bool reportsErrorsInADialog() const override { return true; }
  std::string programFileTitle() const override {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length == 0) {
        throw std::runtime_error("GetModuleFileNameW failed");
      }
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      path.resize(path.size() * 2);
    }
    return narrow(std::filesystem::path(path).stem().wstring());
  }

 private:
  POINT screenPoint(POINT client) const {
    ClientToScreen(m_window->hwnd(), &client);
    return client;
  }
  void command(int id) const { SendMessageW(m_window->hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  static KeyStroke strokeOf(Key key) {
    switch (key) {
      case Key::Tab:
        return {VK_TAB};
      case Key::BackTab:
        return {VK_TAB, VK_SHIFT};
      case Key::Left:
        return {VK_LEFT, 0, true};
      case Key::Right:
        return {VK_RIGHT, 0, true};
      case Key::Up:
        return {VK_UP, 0, true};
      case Key::Down:
        return {VK_DOWN, 0, true};
      case Key::Home:
        return {VK_HOME, 0, true};
      case Key::End:
        return {VK_END, 0, true};
      case Key::Enter:
        return {VK_RETURN};
      case Key::Space:
        return {VK_SPACE};
      case Key::Escape:
        return {VK_ESCAPE};
      case Key::Menu:
        return {VK_F10};
      case Key::Other:
        break;
    }
    return {'X'};
  }

  // Presses of the next action must not pair with those before.
  void afterPresses() {
    m_clock.advance(Millis(GetDoubleClickTime() + 50));
    pump(20);
  }

  // The fill of the door's circle where a piece of it shows beside the label's number and the
  // panels: sampled just inside its outline.
  std::optional<std::uint32_t> paintedCircleColour(int door) {
    const SurfaceState& state = m_window->surface().state();
    const WindowLayout& layout = m_window->surface().layout();
    const Rect& circle = layout.circles[static_cast<std::size_t>(door - 1)];
    const Rect& label = layout.labels[static_cast<std::size_t>(door - 1)];
    const int middleX = circle.left + circle.width / 2;
    const int middleY = circle.top + circle.height / 2;
    const int inset = 3;
    const Point samples[] = {{middleX, circle.top + inset},
                             {middleX, circle.top + circle.height - 1 - inset},
                             {circle.left + inset, middleY},
                             {circle.left + circle.width - 1 - inset, middleY}};
    for (const Point& at : samples) {
      const Rect pixel{at.x, at.y, 1, 1};
      if ((state.verseVisible && intersects(pixel, layout.versePanel)) ||
          (!state.backgroundVisible && intersects(pixel, layout.picturePanel)) ||
          intersects(pixel, {label.left, label.top, label.width, label.height / 2 + 2})) {
        continue;
      }
      const COLORREF colour = windowPixels(m_window->hwnd(), pixel).front();
      return static_cast<std::uint32_t>(colour);  // COLORREF is blue-green-red, as the core's
    }
    return std::nullopt;
  }

  ManualClock m_clock{[] { pump(0); }};
  std::unique_ptr<win32::TfAdvent> m_window;
  bool m_ended = false;
};

TEST(BehaviourTable, Win32Window) {
  Win32Driver driver;
  runBehaviourTable(driver);
}

}  // namespace
}  // namespace fp::test
