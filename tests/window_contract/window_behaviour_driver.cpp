// The behaviour table on a real window, through the same driver as the window contract: real
// input, dialogs answered as a user would, and what shows read back from the window's pixels, its
// tooltip, its menu and what a screen reader is told. The few answers only the surface holds (what
// lies wholly beneath a panel) say so where they are asked. One driver for every window, so the
// table's checks are the same on each.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "behaviour_driver.h"
#include "contract_fixture.h"
#include "door_hint_texts.h"
#include "layout_expectations.h"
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

  void start(CapturedDate date) override {
    forgetWhatWasSeen();
    m_window.start(date, m_window.resolutions().front());
  }

  std::optional<ShownDialog> act(UserAction action, int door, Key key,
                                 bool dialogExpected) override {
    forgetWhatWasSeen();
    if (dialogExpected) {
      m_window.answerNextDialog(DialogAnswer::Return);
    }
    switch (action) {
      case UserAction::DoubleClickDoor:
        m_pointer = labelCentre(door);
        m_window.doubleClick(m_pointer);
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
        moveTo(labelCentre(door));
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

  // The circles' fills as painted; the labels' hints as their tooltips show them, or as a screen
  // reader reads them where no tooltip can show; disabled as a screen reader is told.
  std::string doorStates() override {
    const std::array<std::optional<std::string>, kDoorCount>& tips = sweepTheLabels();
    const PaintedArea& painted = paintedNow();
    std::string states;
    for (int door = 1; door <= kDoorCount; ++door) {
      const std::size_t index = static_cast<std::size_t>(door - 1);
      const ReaderView read = m_window.reader(door);
      // A circle wholly beneath the panels shows no pixel of its fill: only the surface knows it.
      const std::uint32_t fill = paintedCircleColour(painted, door)
                                     .value_or(m_window.surface().state().circleColours[door]);
      char letter = fill == kLime ? 'L' : fill == kYellow ? 'Y' : fill == kRed ? 'R' : '!';
      std::string hint = tips[index].value_or(read.description);
      if (!tips[index] && isCalendarSummary(hint)) {
        // Until the first key, the door the focus starts on tells a screen reader where the whole
        // calendar stands instead of its hint; with no tooltip either, only the surface holds it.
        hint = m_window.surface().state().labels[door].hint;
      }
      if (letter != '!' && hint != hintOfColour(letter)) {
        letter = '?';
      }
      states += read.enabled ? letter : static_cast<char>(letter - 'A' + 'a');
    }
    return states;
  }

  // Whether each label's number shows on the screen. Beneath the verse panel nothing of a label
  // or its circle is painted, so whether it would show there (the picture hides six) only the
  // surface can say.
  std::vector<bool> labelsVisible() override {
    const PaintedArea& painted = paintedNow();
    const bool verseShows = verseShowsNow();
    std::vector<bool> visible;
    for (int door = 1; door <= kDoorCount; ++door) {
      const Rect& label = layout().labels[door];
      const std::optional<std::uint32_t> fill = paintedCircleColour(painted, door);
      if (!fill || (verseShows && intersects(label, layout().versePanel))) {
        visible.push_back(m_window.surface().state().labels[door].visible);
        continue;
      }
      visible.push_back(paintedNumberShows(painted, layout(), door, *fill));
    }
    return visible;
  }

  // Whether each label shows its hint, found by resting on it. A label the pointer cannot reach
  // (hidden, or beneath the verse panel) shows no tooltip whatever its switch: the surface tells.
  std::vector<bool> hintSwitches() override {
    const std::array<std::optional<std::string>, kDoorCount>& tips = sweepTheLabels();
    std::vector<bool> switches;
    for (int door = 1; door <= kDoorCount; ++door) {
      if (!m_reachable[static_cast<std::size_t>(door - 1)]) {
        switches.push_back(m_window.surface().state().labels[door].showsHint);
        continue;
      }
      switches.push_back(tips[static_cast<std::size_t>(door - 1)].has_value());
    }
    return switches;
  }

  bool hintsChecked() override {
    const std::vector<ShownMenu> menus = m_window.menuBar();
    return menus.size() > 1 && !menus[1].items.empty() && menus[1].items[0].ends_with(" ✓");
  }

  // Whether the photograph shows: a corner of the area, clear of every circle and panel, is not
  // the window's own colour.
  bool backgroundShown() override { return paintedNow().at({3, 3}) != m_window.windowColour(); }

  // The rows of the panel as painted, each row that shows text holding the next line a screen
  // reader reads (which leaves the blank lines out), the others blank (" ").
  std::optional<std::vector<std::string>> verse() override {
    const ReaderView panel = m_window.reader(kVerseElement);
    if (!panel.showing) {
      return std::nullopt;
    }
    const ExpectedLayout* expected = expectedLayoutAt(layout().dpi);
    if (expected == nullptr) {
      ADD_FAILURE() << "no expected layout at " << layout().dpi << " dpi";
      return std::nullopt;
    }
    const Rect& text = expected->verseText;
    const std::vector<std::pair<int, int>> bands = whiteBands(paintedNow(), text);
    if (bands.empty()) {
      // Blank rows paint nothing: how many there are only the surface knows.
      return m_window.surface().verseLines();
    }
    std::vector<std::string> readLines;
    std::size_t from = 0;
    for (std::size_t end = panel.text.find('\n'); end != std::string::npos;
         from = end + 1, end = panel.text.find('\n', from)) {
      readLines.push_back(panel.text.substr(from, end - from));
    }
    readLines.push_back(panel.text.substr(from));
    std::vector<std::string> rows;
    std::size_t next = 0;
    for (const auto& [top, bottom] : bands) {
      const auto row = static_cast<std::size_t>((top - text.top) / expected->verseRowPitch);
      rows.resize(row, " ");
      rows.push_back(next < readLines.size() ? readLines[next++] : "(text no reader reads)");
    }
    if (next < readLines.size()) {
      rows.push_back("(" + std::to_string(readLines.size() - next) + " lines not painted)");
    }
    return rows;
  }

  // The picture as painted: the run of pixels not of the window's own colour through the middle of
  // its frame, across and down. At the designed resolution a picture shows at its own size.
  std::optional<std::pair<int, int>> pictureSize() override {
    if (!pictureShowsNow()) {
      return std::nullopt;
    }
    const Point middle = centreOf(layout().picturePanel);
    if (verseShowsNow() && contains(layout().versePanel, middle)) {
      // The verse panel lies over the picture: only the surface knows what it hides.
      const DecodedPicture& picture = m_window.surface().picture();
      return std::pair{picture.width, picture.height};
    }
    const PaintedArea& painted = paintedNow();
    const std::uint32_t plain = m_window.windowColour();
    const auto run = [&painted, plain, middle](int dx, int dy) {
      int length = 0;
      while (painted.at({middle.x + (length + 1) * dx, middle.y + (length + 1) * dy}) != plain) {
        ++length;
      }
      return length;
    };
    if (painted.at(middle) == plain) {
      return std::pair{0, 0};
    }
    return std::pair{run(-1, 0) + 1 + run(1, 0), run(0, -1) + 1 + run(0, 1)};
  }

  bool closed() override { return m_window.programEnded(); }

  // Which door's hint shows: the label a screen reader finds under the pointer, while the tooltip
  // is up.
  int hintShown() override {
    if (!m_window.tip()) {
      return 0;
    }
    return m_window.readerElementAt(m_window.screenPoint(m_pointer));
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

  void moveTo(Point at) {
    m_pointer = at;
    m_window.moveTo(at);
  }

  // The pointer on the photograph long enough that the next label's hint waits its full rest.
  void leaveTheLabels() {
    moveTo({5, layout().clientSize.height - 5});
    m_window.advance(Millis(kHintGraceMs + 1));
  }

  // Rests on every label the pointer can reach (a screen reader hears of the others as not
  // showing) and notes its tooltip's text; once after each action.
  const std::array<std::optional<std::string>, kDoorCount>& sweepTheLabels() {
    if (m_swept) {
      return m_tips;
    }
    m_tips = {};
    leaveTheLabels();
    for (int door = 1; door <= kDoorCount; ++door) {
      const auto index = static_cast<std::size_t>(door - 1);
      m_reachable[index] = m_window.reader(door).showing;
      if (!m_reachable[index]) {
        continue;
      }
      moveTo(uncoveredPointOf(door));
      m_window.advance(Millis(kHintDelayMs));
      if (const std::optional<ShownTip> tip = m_window.tip()) {
        m_tips[index] = tip->text;
      }
    }
    leaveTheLabels();
    m_swept = true;
    return m_tips;
  }

  // What the window shows after an action, read once: the readings that follow change nothing.
  void forgetWhatWasSeen() {
    m_swept = false;
    m_painted.reset();
    m_verseShows.reset();
    m_pictureShows.reset();
  }
  // The window's pixels, once the pointer has left the labels and no tooltip covers them.
  const PaintedArea& paintedNow() {
    sweepTheLabels();
    if (!m_painted) {
      m_painted = m_window.paint();
      leaveFocusMarkUnread(*m_painted);
    }
    return *m_painted;
  }
  // The focus mark lies over what it marks: a dark and a light frame, two pixels inside a label and
  // four inside a panel (the contract checks its look). What lies beneath it is not read.
  void leaveFocusMarkUnread(PaintedArea& painted) {
    const int focus = m_window.readerFocus();
    const std::optional<Rect> frame =
        isDoorElement(focus)       ? std::optional(insideBy(layout().labels[focus], 2))
        : focus == kVerseElement   ? std::optional(insideBy(layout().versePanel, 4))
        : focus == kPictureElement ? std::optional(insideBy(layout().picturePanel, 4))
                                   : std::nullopt;
    if (frame) {
      leaveFrameUnread(painted, *frame, 2 * std::max(2, 2 * layout().dpi / kDesignedDpi));
    }
  }
  static Rect insideBy(const Rect& outer, int inset) {
    return {outer.left + inset, outer.top + inset, outer.width - 2 * inset,
            outer.height - 2 * inset};
  }

  bool verseShowsNow() {
    if (!m_verseShows) {
      m_verseShows = m_window.reader(kVerseElement).showing;
    }
    return *m_verseShows;
  }
  bool pictureShowsNow() {
    if (!m_pictureShows) {
      m_pictureShows = m_window.reader(kPictureElement).showing;
    }
    return *m_pictureShows;
  }

  // A point of the door's label that the verse panel leaves uncovered: its middle, or the middle
  // of the strip of it that shows above or below the panel.
  Point uncoveredPointOf(int door) {
    const Rect& label = layout().labels[door];
    const Rect& panel = layout().versePanel;
    const Point middle = centreOf(label);
    if (!verseShowsNow() || !contains(panel, middle)) {
      return middle;
    }
    if (label.top < panel.top) {
      return {middle.x, (label.top + panel.top) / 2};
    }
    return {middle.x, (panel.top + panel.height + label.top + label.height) / 2};
  }

  // What a screen reader hears first about the door the focus starts on: "5. Dezember: ...".
  static bool isCalendarSummary(const std::string& description) {
    return description.find(": heute") != std::string::npos;
  }

  // The fill of a door's circle where a piece of it shows beside the label's number and the
  // panels, sampled just inside its outline; none where all of it is covered.
  std::optional<std::uint32_t> paintedCircleColour(const PaintedArea& painted, int door) {
    const bool verseShows = verseShowsNow();
    const bool pictureShows = pictureShowsNow();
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
      if ((verseShows && intersects(pixel, layout().versePanel)) ||
          (pictureShows && intersects(pixel, layout().picturePanel)) ||
          intersects(pixel, {label.left, label.top, label.width, label.height / 2 + 2})) {
        continue;
      }
      return painted.at(at);
    }
    return std::nullopt;
  }

  WindowDriver& m_window;
  Point m_pointer{-1, -1};  // where the driver last put the pointer, in the area's coordinates
  bool m_swept = false;     // since the last action
  std::optional<PaintedArea> m_painted;
  std::optional<bool> m_verseShows;
  std::optional<bool> m_pictureShows;
  std::array<std::optional<std::string>, kDoorCount> m_tips;
  std::array<bool, kDoorCount> m_reachable{};
};

class BehaviourTable : public ::testing::TestWithParam<int> {};

TEST_P(BehaviourTable, Window) {
  const std::unique_ptr<WindowDriver> window = makeWindowDriver();
  WindowBehaviourDriver driver(*window);
  runBehaviourRow(driver, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Row, BehaviourTable, ::testing::Range(0, behaviourRowCount()),
                         behaviourRowName);

}  // namespace
}  // namespace fp::test
