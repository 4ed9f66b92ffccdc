// The surface with the real controller behind it: raw presses, releases, pointer moves and clock
// ticks in, doors opened and panels closed out. No window and no sleeping.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar_surface.h"
#include "door_hint_texts.h"
#include "fake_local_clock.h"
#include "recording_host.h"
#include "temp_dir.h"

namespace fp::test {
namespace {

constexpr Millis kDoubleClickTime{500};

class CalendarSurfaceTest : public ::testing::Test {
 protected:
  CalendarSurface& start(CapturedDate date) {
    m_surface.emplace(
        m_host, [date] { return date; }, m_clock, kDoubleClickTime);
    m_surface->controller().FormCreate();
    m_surface->keyboardChanged(true);
    return *m_surface;
  }
  // Started on the wall clock `m_wall`, set to `now`; pass() moves it on with the window's clock.
  CalendarSurface& startAt(FakeLocalClock::Time now) {
    m_wall.set(now);
    m_surface.emplace(
        m_host, [this] { return m_wall.read(); }, m_clock, kDoubleClickTime);
    m_surface->controller().FormCreate();
    m_surface->keyboardChanged(true);
    return *m_surface;
  }
  void pass(Millis time) {
    m_clock.time += time;
    m_wall.advance(time);
  }
  Point label(int door) const { return centreOf(designedLayout().labels[door]); }
  void press(Point at, MouseButton button = MouseButton::Left) {
    m_surface->buttonPressed(button, at);
    m_surface->buttonReleased(button, at);
  }
  void doubleClick(Point at) {
    press(at);
    m_clock.time += Millis(100);
    press(at);
  }
  // Door 3's picture as a door would have written it: opening door 3 shows it on any day.
  void placePictureOfDay3() const {
    std::filesystem::create_directories(m_dir.path() / "bilder");
    std::filesystem::copy_file(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/baseline.jpg",
                               m_dir / "bilder/tag3.jpg");
  }
  bool exists(const std::string& relative) const {
    return std::filesystem::exists(m_dir.path() / relative);
  }
  void place(const std::string& relative) const {
    std::filesystem::create_directories((m_dir.path() / relative).parent_path());
    writeBytes(m_dir / relative, "Ein Vers\r\n");
  }

  TempDir m_dir;
  ScopedWorkingDirectory m_workingDirectory{m_dir.path()};
  RecordingHost m_host;
  RecordingClock m_clock;
  FakeLocalClock m_wall{FakeLocalClock::at(1, 12, 2026)};
  std::optional<CalendarSurface> m_surface;
};

TEST_F(CalendarSurfaceTest, TwoPressesOpenADoorOnlyWhenBothLandOnItsLabelInTimeAndPlace) {
  struct Press {
    int afterMs;
    Point offset;  // from the label's centre
    MouseButton button = MouseButton::Left;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
    bool opened;
  };
  const Case cases[] = {
      {"a double-click", {{0, {0, 0}}, {100, {0, 0}}}, true},
      {"at the double-click time", {{0, {0, 0}}, {500, {0, 0}}}, true},
      {"too slow", {{0, {0, 0}}, {501, {0, 0}}}, false},
      {"three pixels apart", {{0, {0, 0}}, {100, {3, -3}}}, true},
      {"four pixels apart", {{0, {0, 0}}, {100, {4, 0}}}, false},
      {"a right press between",
       {{0, {0, 0}}, {50, {0, 0}, MouseButton::Right}, {50, {0, 0}}},
       false},
      {"one press on the photograph, one on the label", {{0, {-80, 0}}, {100, {0, 0}}}, false},
      {"a slow pair, then a quick third press", {{0, {0, 0}}, {600, {0, 0}}, {100, {0, 0}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(m_dir.path() / "texte");
    CalendarSurface& surface = start({5, 12});
    for (const Press& p : c.presses) {
      m_clock.time += Millis(p.afterMs);
      const Point at{label(5).x + p.offset.x, label(5).y + p.offset.y};
      surface.buttonPressed(p.button, at);
      surface.buttonReleased(p.button, at);
    }
    EXPECT_EQ(exists("texte/tag5.txt"), c.opened);
    EXPECT_EQ(surface.state().verseVisible, c.opened);
    EXPECT_EQ(surface.state().circleColours[5], c.opened ? kLime : kYellow);
  }
}

TEST_F(CalendarSurfaceTest, APressThatClosesThePanelIsNoFirstHalfForTheLabelItUncovers) {
  place("texte/tag5.txt");
  CalendarSurface& surface = start({20, 12});
  doubleClick(label(5));
  ASSERT_TRUE(surface.state().verseVisible) << "door 5's verse lies over label 20";
  // A click on the panel where label 20 lies closes it; a quick press there is a single press.
  press(label(20));
  ASSERT_FALSE(surface.state().verseVisible);
  m_clock.time += Millis(100);
  press(label(20));
  EXPECT_FALSE(exists("texte/tag20.txt"));
  EXPECT_FALSE(surface.state().verseVisible);
  // Two more make a double-click on the uncovered label.
  m_clock.time += Millis(1000);
  doubleClick(label(20));
  EXPECT_TRUE(exists("texte/tag20.txt"));
  EXPECT_TRUE(surface.state().verseVisible);
}

TEST_F(CalendarSurfaceTest, APanelClosesOnAPressAndAReleaseBothOnIt) {
  const Rect verse = designedLayout().versePanel;
  const Point inside = centreOf(verse);
  const Point outside{verse.left - 5, verse.top - 5};
  struct Case {
    const char* name;
    Point pressAt;
    Point releaseAt;
    bool closes;
  };
  const Case cases[] = {
      {"press and release inside", inside, {verse.left + 1, verse.top + 1}, true},
      {"released outside", inside, outside, false},
      {"pressed outside", outside, inside, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarSurface& surface = start({3, 12});
    surface.showVerse({"Eine Zeile"});
    surface.buttonPressed(MouseButton::Left, c.pressAt);
    surface.buttonReleased(MouseButton::Left, c.releaseAt);
    EXPECT_EQ(surface.state().verseVisible, !c.closes);
  }
}

TEST_F(CalendarSurfaceTest, APictureClosesWhereNoLabelCoversItAndItsLabelsReturn) {
  placePictureOfDay3();
  CalendarSurface& surface = start({5, 12});
  doubleClick(label(3));
  ASSERT_TRUE(surface.state().pictureVisible);
  EXPECT_FALSE(surface.state().labels[20].visible);
  EXPECT_FALSE(surface.state().backgroundVisible);
  // Label 11 lies on the frame's lower right corner: a press there is the label's.
  const Rect label11 = designedLayout().labels[11];
  press({label11.left + 2, label11.top + 2});
  EXPECT_TRUE(surface.state().pictureVisible);
  // Where label 20 lay, the picture takes the click.
  press(label(20));
  EXPECT_FALSE(surface.state().pictureVisible);
  EXPECT_TRUE(surface.state().labels[20].visible);
  EXPECT_TRUE(surface.state().backgroundVisible);
}

// A screen reader's "next" and "previous" go as Tab goes: past the labels a picture hides, on to
// the picture, and not round at the ends.
TEST_F(CalendarSurfaceTest, AReadersNextAndPreviousFollowTheTabOrder) {
  placePictureOfDay3();
  CalendarSurface& surface = start({5, 12});
  doubleClick(label(3));
  ASSERT_TRUE(surface.state().pictureVisible);
  const struct {
    int from;
    bool forward;
    int expected;
  } cases[] = {
      {1, true, 3},                  // label 2 lies on the picture's frame, hidden
      {3, false, 1},                 //
      {2, true, 3},                  // from a hidden label, by its number
      {23, true, kPictureElement},   // 24 is hidden too
      {kPictureElement, true, 0},    // the last
      {1, false, 0},                 // the first
      {kPictureElement, false, 23},  //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << (c.forward ? " next" : " previous"));
    EXPECT_EQ(surface.accessibleNeighbour(c.from, c.forward), c.expected);
  }
}

TEST_F(CalendarSurfaceTest, HintsFollowThePointerOnTheClockAndOnlyOverVisibleLabels) {
  CalendarSurface& surface = start({10, 12});
  const Point on3 = label(3);
  const Point screen3{on3.x + 245, on3.y + 120};
  surface.pointerMoved(on3, screen3);
  EXPECT_EQ(m_clock.tickDelay, Millis(500));
  EXPECT_FALSE(m_host.hint);
  m_clock.time += Millis(500);
  surface.tick();
  ASSERT_TRUE(m_host.hint) << "a disabled label shows its hint too";
  EXPECT_EQ(m_host.hint->text, "Diese Tür kann leider nicht mehr geöffnet werden...");
  EXPECT_EQ(m_host.hint->position, hintPosition(screen3));
  EXPECT_EQ(m_clock.tickDelay, Millis(13100));
  surface.keyPressed(Key::Other);
  EXPECT_FALSE(m_host.hint);

  // Label 20 under the verse panel shows no hint: the pointer is on the panel.
  surface.showVerse({"Eine Zeile"});
  surface.pointerMoved(label(20), {0, 0});
  m_clock.time += Millis(600);
  surface.tick();
  EXPECT_FALSE(m_host.hint);

  // The menu switch.
  surface.controller().mSettingsHintsClick();
  EXPECT_FALSE(m_host.hintsChecked);
  surface.pointerMoved(label(12), {1, 1});
  m_clock.time += Millis(600);
  surface.tick();
  EXPECT_FALSE(m_host.hint);
}

TEST_F(CalendarSurfaceTest, ScreenReadersAreToldOfEveryChangeTheyCanSee) {
  placePictureOfDay3();
  CalendarSurface& surface = start({12, 12});
  using Change = AccessibleChange;
  using Changes = std::vector<std::pair<int, Change>>;
  m_host.announced.clear();
  surface.keyPressed(Key::Enter);  // today's door 12, which has the focus
  EXPECT_EQ(m_host.announced,
            (Changes{{12, Change::Name},  // opened now
                     {kVerseElement, Change::Shown},
                     // The labels the verse covers wholly stop showing; 6 and 20 show in part.
                     {18, Change::State},
                     {21, Change::State},
                     {24, Change::State},
                     {kVerseElement, Change::Text},
                     {kVerseElement, Change::Focus}}));
  surface.accessibleAction(kVerseElement);
  EXPECT_EQ(surface.focusedElement(), 12) << "back on the door that opened it";
  m_host.announced.clear();
  surface.accessibleAction(3);
  EXPECT_EQ(m_host.announced, (Changes{{3, Change::Focus},
                                       {kPictureElement, Change::Shown},
                                       {kPictureElement, Change::Name},
                                       {kPictureElement, Change::Focus},
                                       {2, Change::State},
                                       {6, Change::State},
                                       {18, Change::State},
                                       {20, Change::State},
                                       {21, Change::State},
                                       {24, Change::State}}));
  m_host.announced.clear();
  surface.keyPressed(Key::Escape);  // the picture, the only panel left
  EXPECT_EQ(m_host.announced.front(), (std::pair{kPictureElement, Change::Hidden}));
  EXPECT_NE(
      std::find(m_host.announced.begin(), m_host.announced.end(), std::pair{3, Change::Focus}),
      m_host.announced.end())
      << "back on the door that showed it";
  m_host.announced.clear();
  surface.accessibleAction(13);  // tomorrow's door says why it stays shut, as an announcement
  EXPECT_EQ(m_host.announced,
            (Changes{{13, Change::Focus}, {kAnnouncementElement, Change::Shown}}));
  EXPECT_EQ(surface.accessible(kAnnouncementElement).name,
            "Tür 13 lässt sich erst am 13. Dezember öffnen.");
  m_host.announced.clear();
  surface.accessibleAction(13);  // again: it goes in between, so that it is heard again
  EXPECT_EQ(m_host.announced, (Changes{{kAnnouncementElement, Change::Hidden},
                                       {kAnnouncementElement, Change::Shown}}));
  m_host.announced.clear();
  // It goes once the focus has left the door.
  surface.keyPressed(Key::Tab);
  EXPECT_EQ(m_host.announced,
            (Changes{{14, Change::Focus}, {kAnnouncementElement, Change::Hidden}}));
  EXPECT_FALSE(surface.accessible(kAnnouncementElement).showing);
}

TEST_F(CalendarSurfaceTest, ScreenReadersSeeTheAreaTheDoorsAndThePanels) {
  place("bilder/tag3.jpg");
  CalendarSurface& surface = start({12, 12});
  const WindowLayout layout = designedLayout();
  struct Case {
    int element;
    AccessibleRole role;
    const char* name;
    const char* description;
    bool enabled;
    bool showing;
    bool focused;
    Rect bounds;
  };
  const Case cases[] = {
      // The area and the door the focus starts on say where the calendar stands.
      {kAreaElement,
       AccessibleRole::Area,
       "Flockenpforte",
       "12. Dezember: heute Tür 12; 1 geöffnet, 10 verpasst, 12 kommen noch",
       true,
       true,
       false,
       {0, 0, layout.clientSize.width, layout.clientSize.height}},
      {3, AccessibleRole::Door, "Tür 3, geöffnet",
       "Klicken um zu schauen, was sich hinter dieser Tür befindet", true, true, false,
       layout.labels[3]},
      {4, AccessibleRole::Door, "Tür 4, verpasst",
       "Diese Tür kann leider nicht mehr geöffnet werden...", false, true, false, layout.labels[4]},
      {12, AccessibleRole::Door, "Tür 12, heute",
       "12. Dezember: heute Tür 12; 1 geöffnet, 10 verpasst, 12 kommen noch", true, true, true,
       layout.labels[12]},
      {13, AccessibleRole::Door, "Tür 13, kommt noch", "Klicken um diese Tür zu öffnen", true, true,
       false, layout.labels[13]},
      {kVerseElement, AccessibleRole::Verse, "Vers", "", true, false, false, layout.versePanel},
      {kPictureElement, AccessibleRole::Picture, "Bild", "", true, false, false,
       layout.picturePanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    const AccessibleElement element = surface.accessible(c.element);
    EXPECT_EQ(element.role, c.role);
    EXPECT_EQ(element.name, c.name);
    EXPECT_EQ(element.description, c.description);
    EXPECT_EQ(element.enabled, c.enabled);
    EXPECT_EQ(element.showing, c.showing);
    // Every door that shows takes the focus, a missed one too, so that its state can be heard.
    EXPECT_EQ(element.focusable, c.showing && c.element != kAreaElement);
    EXPECT_EQ(element.focused, c.focused);
    EXPECT_EQ(element.bounds, c.bounds);
  }

  // The verse as text, without the blank rows that centre it.
  surface.showVerse({" ", " ", "Erste Zeile", "Zweite Zeile"});
  EXPECT_EQ(surface.accessible(kVerseElement).text, "Erste Zeile\nZweite Zeile");
  EXPECT_EQ(surface.accessible(kVerseElement).description, "Zweite Zeile")
      << "read after the first line, which a reader says at the caret, as the panel takes the "
         "focus";
  EXPECT_TRUE(surface.accessible(kVerseElement).focused);
  EXPECT_FALSE(surface.accessible(21).showing) << "wholly beneath the verse";
  EXPECT_TRUE(surface.accessible(20).showing) << "a strip of its number shows above the verse";
  EXPECT_TRUE(surface.accessible(19).showing);
  EXPECT_EQ(surface.accessibleElementAt(label(20)), kVerseElement);
  EXPECT_EQ(surface.accessibleElementAt(label(19)), 19);
  EXPECT_EQ(surface.accessibleElementAt({1, 1}), kAreaElement);

  // A label hidden under a picture takes no action, as it takes no double-click.
  surface.accessibleAction(kVerseElement);
  surface.setLabelVisible(12, false);
  EXPECT_FALSE(surface.accessible(12).focusable);
  surface.accessibleAction(12);
  EXPECT_FALSE(exists("texte/tag12.txt"));
  EXPECT_EQ(surface.accessible(kAnnouncementElement).name, "Tür 12 ist gerade verdeckt.");
  surface.setLabelVisible(12, true);
  surface.accessibleAction(12);
  EXPECT_TRUE(exists("texte/tag12.txt"));
  EXPECT_TRUE(surface.state().verseVisible);
  EXPECT_EQ(surface.accessible(12).name, "Tür 12, heute, geöffnet");
}

// What changes beneath a resting pointer, with a new resolution or in a key's failed handler
// reaches the hint, the screen reader and the focus mark as a move or a key would.
TEST_F(CalendarSurfaceTest, ChangesWithoutAMoveOrWithAFailedHandlerLeaveNothingStale) {
  CalendarSurface& surface = start({5, 12});
  // A panel comes under a resting pointer: the hint of the label now beneath it never shows.
  surface.pointerMoved(label(20), {300, 300});
  surface.accessibleAction(5);
  ASSERT_TRUE(surface.state().verseVisible);
  m_clock.time += Millis(600);
  surface.tick();
  EXPECT_FALSE(m_host.hint) << "door 20's hint over the verse";
  // And once the panel goes, the label there rests under the pointer again.
  surface.keyPressed(Key::Escape);
  m_clock.time += Millis(600);
  surface.tick();
  ASSERT_TRUE(m_host.hint);
  EXPECT_EQ(m_host.hint->door, 20);

  // A layout that moves the verse panel over other doors (another resolution can): the doors
  // that come into or out of sight are told, and a focused door now beneath it hands the focus on.
  surface.keyPressed(Key::Enter);
  surface.keyPressed(Key::Tab);
  ASSERT_EQ(surface.focusedElement(), 1);
  WindowLayout moved = designedLayout();
  const Point door1 = centreOf(moved.labels[1]);
  moved.versePanel.left = door1.x - moved.versePanel.width / 2;
  moved.versePanel.top = door1.y - moved.versePanel.height / 2;
  m_host.announced.clear();
  surface.setLayout(moved, kDesignedDpi);
  for (int door = 1; door <= kDoorCount; ++door) {
    const auto beneath = [door](const WindowLayout& layout) {
      return covers(layout.versePanel, layout.labels[door]);
    };
    const bool told = std::find(m_host.announced.begin(), m_host.announced.end(),
                                std::pair{door, AccessibleChange::State}) != m_host.announced.end();
    EXPECT_EQ(told, beneath(moved) != beneath(designedLayout())) << door;
  }
  EXPECT_TRUE(covers(moved.versePanel, moved.labels[1]));
  EXPECT_EQ(surface.focusedElement(), kVerseElement);

  // A key whose handler fails still leaves the mark on the focus.
  CalendarSurface& failing = start({10, 12});
  EXPECT_ANY_THROW(doubleClick(label(10)));  // res/10.dat is missing: no picture is made
  EXPECT_FALSE(failing.focusCuesShown());
  EXPECT_ANY_THROW(failing.keyPressed(Key::Enter));
  EXPECT_TRUE(failing.focusCuesShown());
  EXPECT_EQ(failing.state().focusMark,
            focusMarkAround(designedLayout().labels[10], ElementKind::Label));
}

// In the verse the keys move a screen reader's caret by line and the focus stays; nothing on the
// screen changes for it.
TEST_F(CalendarSurfaceTest, TheVerseCaretMovesByLineWhileTheVerseKeepsTheFocus) {
  using Changes = std::vector<std::pair<int, AccessibleChange>>;
  CalendarSurface& surface = start({5, 12});
  surface.keyPressed(Key::Enter);
  ASSERT_EQ(surface.focusedElement(), kVerseElement);
  const std::string text = surface.accessible(kVerseElement).text;
  const auto lineStart = [&text](int line) {
    std::size_t at = 0;
    for (int passed = 0; passed < line; ++passed) {
      at = text.find('\n', at) + 1;
    }
    return static_cast<int>(at);
  };
  const KeyModifiers ctrl{false, true, false, false};
  struct Step {
    KeyPress key;
    int line;   // the caret's line afterwards
    bool told;  // whether a caret change was announced
  };
  const Step steps[] = {
      {Key::Down, 1, true},          {Key::Down, 2, true},        {Key::Up, 1, true},
      {Key::End, 7, true},           {Key::Down, 7, false},       {Key::Home, 0, true},
      {Key::Up, 0, false},           {{Key::End, ctrl}, 7, true}, {{Key::Home, ctrl}, 0, true},
      {{Key::Down, ctrl}, 0, false},
  };
  for (const Step& step : steps) {
    m_host.announced.clear();
    m_host.repainted.clear();
    surface.keyPressed(step.key);
    SCOPED_TRACE(static_cast<int>(step.key.key) + (step.key.held.control ? 100 : 0));
    EXPECT_EQ(surface.focusedElement(), kVerseElement);
    EXPECT_EQ(surface.accessible(kVerseElement).caret, lineStart(step.line));
    const Changes told = step.told ? Changes{{kVerseElement, AccessibleChange::Caret}} : Changes{};
    EXPECT_EQ(m_host.announced, told);
    EXPECT_EQ(m_host.repainted, std::vector<Rect>{});
  }
  // A new opening starts at the first line.
  surface.keyPressed(Key::End);
  surface.keyPressed(Key::Escape);
  surface.keyPressed(Key::Enter);
  EXPECT_EQ(surface.accessible(kVerseElement).caret, 0);
}

TEST_F(CalendarSurfaceTest, TheFocusMarkShowsOnlyOnceTheKeyboardIsUsed) {
  CalendarSurface& surface = start({12, 12});
  const auto marks = [&surface] {
    std::vector<Rect> found;
    for (const SceneElement& element : surface.scene()) {
      if (element.kind == ElementKind::FocusMark) {
        found.push_back(element.bounds);
      }
    }
    return found;
  };
  // A mouse user's window: presses, a double-click, a panel, hints, and still no mark.
  doubleClick(label(12));
  press(centreOf(designedLayout().versePanel));
  surface.pointerMoved(label(13), label(13));
  EXPECT_EQ(marks(), std::vector<Rect>{});

  m_host.repainted.clear();
  surface.keyPressed(Key::Tab);
  const Rect label13 = designedLayout().labels[13];
  const Rect around13{label13.left + 2, label13.top + 2, label13.width - 4, label13.height - 4};
  EXPECT_EQ(marks(), std::vector<Rect>{around13});
  EXPECT_EQ(m_host.repainted, std::vector<Rect>{around13});
  // The mark takes no input: a press on it is a press on the label.
  EXPECT_EQ(surface.accessibleElementAt(label(13)), 13);

  // It stays for the run, and follows the focus into a panel.
  surface.keyPressed(Key::BackTab);
  surface.keyPressed(Key::Enter);
  const Rect panel = designedLayout().versePanel;
  EXPECT_EQ(
      marks(),
      (std::vector<Rect>{{panel.left + 4, panel.top + 4, panel.width - 8, panel.height - 8}}));
}

TEST_F(CalendarSurfaceTest, TheFocusStartsOnTodaysDoorWhereItOpensElseOnDoorOne) {
  place("texte/tag15.txt");
  struct Case {
    CapturedDate date;
    int focus;
  };
  const Case cases[] = {
      {{5, 12}, 5},   {{15, 12}, 15},  // opened today: it opens again
      {{24, 12}, 24}, {{25, 12}, 1},   // no door after the 24th
      {{31, 12}, 1},  {{5, 11}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.date.day << "." << c.date.month << ".");
    EXPECT_EQ(start(c.date).focusedElement(), c.focus);
  }
}

// Started at 23:59:48 on 5 December, or on 7 December for the clock set back; each case ends on
// 6 December.
TEST_F(CalendarSurfaceTest, TheDoorsFollowTheDateWhileTheCalendarRuns) {
  using Clock = FakeLocalClock;
  const Clock::Time beforeMidnight = Clock::at(5, 12, 2026, 23, 59, 48);
  const Clock::Time afterMidnight = Clock::at(6, 12, 2026, 0, 0, 5);
  const Millis day = std::chrono::hours(24);
  struct Case {
    const char* name;
    Clock::Time started;
    std::function<void(CalendarSurface&)> act;
    std::uint32_t circle5;
    std::uint32_t circle6;
    int focus;
    Millis nextTick;
  };
  const Case cases[] = {
      {"midnight's tick", beforeMidnight,
       [this](CalendarSurface& surface) {
         EXPECT_EQ(m_clock.tickDelay, Millis(12000)) << "the one tick of a resting calendar";
         pass(Millis(12000));
         surface.tick();
       },
       kRed, kYellow, 6, day},
      {"a tick that came early", beforeMidnight,
       [this](CalendarSurface& surface) {
         m_clock.time += Millis(12000);
         m_wall.advance(Millis(11900));
         surface.tick();
       },
       kYellow, kYellow, 5, Millis(100)},
      {"woken after midnight, the tick not yet due", beforeMidnight,
       [this](CalendarSurface& surface) {
         m_clock.time += Millis(1000);  // the window's clock stood while the computer slept
         m_wall.set(Clock::at(6, 12, 2026, 8, 0));
         surface.localDateMayHaveChanged();
       },
       kRed, kYellow, 6, std::chrono::hours(16)},
      {"the clock set back a day", Clock::at(7, 12, 2026, 10, 0),
       [this](CalendarSurface& surface) {
         m_wall.set(Clock::at(6, 12, 2026, 9, 0));
         surface.localDateMayHaveChanged();
       },
       kRed, kYellow, 6, std::chrono::hours(15)},
      {"a double-click after a missed tick", beforeMidnight,
       [this, afterMidnight](CalendarSurface&) {
         m_wall.set(afterMidnight);
         doubleClick(label(6));
       },
       kRed, kLime, kVerseElement, day - Millis(5000)},
      {"Enter after a missed tick", beforeMidnight,
       [afterMidnight, this](CalendarSurface& surface) {
         surface.keyPressed(Key::Tab);  // from today's door 5 to door 6
         m_wall.set(afterMidnight);
         surface.keyPressed(Key::Enter);
       },
       kRed, kLime, kVerseElement, day - Millis(5000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_host = RecordingHost();
    CalendarSurface& surface = startAt(c.started);
    c.act(surface);
    const SurfaceState& state = surface.state();
    EXPECT_EQ(state.circleColours[5], c.circle5);
    EXPECT_EQ(state.labels[5].enabled, c.circle5 != kRed);
    EXPECT_EQ(state.labels[5].hint, hintOfColour(c.circle5 == kRed ? 'R' : 'Y'));
    EXPECT_EQ(state.circleColours[6], c.circle6);
    EXPECT_TRUE(state.labels[6].enabled);
    EXPECT_EQ(exists("texte/tag6.txt"), c.circle6 == kLime);
    EXPECT_FALSE(exists("texte/tag5.txt"));
    EXPECT_EQ(surface.focusedElement(), c.focus);
    EXPECT_EQ(m_clock.tickDelay, c.nextTick);
    std::filesystem::remove_all(m_dir.path() / "texte");
  }
}

TEST_F(CalendarSurfaceTest, AtMidnightAShownPanelStaysAShowingHintGoesAndScreenReadersHear) {
  CalendarSurface& surface = startAt(FakeLocalClock::at(5, 12, 2026, 23, 59, 48));
  EXPECT_EQ(surface.focusedElement(), 5);
  doubleClick(label(5));
  ASSERT_TRUE(surface.state().verseVisible);
  const std::vector<std::string> verse = surface.verseLines();
  surface.pointerMoved(label(7), {700, 300});
  pass(Millis(kHintDelayMs));
  surface.tick();
  ASSERT_TRUE(m_host.hint);

  m_host.announced.clear();
  pass(Millis(12000));
  surface.tick();
  EXPECT_FALSE(m_host.hint);
  EXPECT_TRUE(surface.state().verseVisible);
  EXPECT_EQ(surface.verseLines(), verse);
  EXPECT_EQ(surface.focusedElement(), kVerseElement);
  // Door 5, opened yesterday, now says so in its hint too; door 4 stays missed.
  EXPECT_EQ(surface.state().labels[5].hint, kOpenedHint);
  EXPECT_EQ(surface.accessible(5).name, doorAccessibleName(5, DoorStanding::Opened));
  EXPECT_EQ(surface.accessible(6).name, doorAccessibleName(6, DoorStanding::Today));
  const auto told = [this](int door, AccessibleChange change) {
    return std::find(m_host.announced.begin(), m_host.announced.end(), std::pair{door, change}) !=
           m_host.announced.end();
  };
  EXPECT_TRUE(told(6, AccessibleChange::Name));
  EXPECT_TRUE(told(5, AccessibleChange::Description));
  EXPECT_FALSE(told(6, AccessibleChange::Focus)) << "the focus is on the verse";
  // The hint comes again after a full rest.
  surface.pointerMoved(label(8), {100, 100});
  pass(Millis(kHintDelayMs));
  surface.tick();
  ASSERT_TRUE(m_host.hint);
  EXPECT_EQ(m_host.hint->door, 8);
}

TEST_F(CalendarSurfaceTest, F10HandsTheKeysToTheMenuBarAndOtherKeysAreHandedOn) {
  CalendarSurface& surface = start({12, 12});
  EXPECT_TRUE(surface.keyPressed(Key::Menu));
  EXPECT_EQ(m_host.menuBarSelections, 1);
  EXPECT_FALSE(surface.keyPressed(Key::Other));
  EXPECT_FALSE(surface.keyPressed(Key::Escape)) << "no panel to close";
  EXPECT_TRUE(surface.keyPressed(Key::Tab));
}

// Today's door 12 has the focus; a row's presses go to the surface in turn.
TEST_F(CalendarSurfaceTest, HeldAndModifiedKeysActOnlyAsTheRuleSays) {
  const KeyModifiers ctrl{false, true, false, false};
  const KeyModifiers shift{true, false, false, false};
  const KeyModifiers meta{false, false, false, true};
  struct Case {
    const char* name;
    std::vector<KeyPress> presses;
    bool cancelledBefore;  // the window lost the keyboard before the presses (a dialog came)
    int focus;
    bool verseShows;
  };
  const Case cases[] = {
      // Odd numbers of repeats: repeats that acted would leave the verse closed.
      {"Enter held: opened once, not closed by its repeats",
       {{Key::Enter}, {Key::Enter, {}, true}, {Key::Enter, {}, true}, {Key::Enter, {}, true}},
       false,
       kVerseElement,
       true},
      {"Space held: opened once, not closed by its repeat",
       {{Key::Space}, {Key::Space, {}, true}},
       false,
       kVerseElement,
       true},
      {"Enter repeating from a dialog", {{Key::Enter, {}, true}}, true, 12, false},
      {"Tab repeating from a dialog", {{Key::Tab, {}, true}}, true, 12, false},
      {"Tab held: the focus goes on", {{Key::Tab}, {Key::Tab, {}, true}}, false, 14, false},
      {"Ctrl+Enter", {{Key::Enter, ctrl}}, false, 12, false},
      {"Meta+Tab", {{Key::Tab, meta}}, false, 12, false},
      {"Shift+Enter", {{Key::Enter, shift}}, false, kVerseElement, true},
      {"Tab with Shift", {{Key::Tab, shift}}, false, 11, false},
      {"Ctrl+End on a door", {{Key::End, ctrl}}, false, 12, false},
      {"Ctrl+End in the verse keeps it",
       {{Key::Enter}, {Key::End, ctrl}},
       false,
       kVerseElement,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarSurface& surface = start({12, 12});
    if (c.cancelledBefore) {
      surface.keyPressed(Key::Enter);  // seen once, long ago
      surface.keyPressed(Key::Escape);
      surface.pressCancelled();
    }
    for (const KeyPress& press : c.presses) {
      surface.keyPressed(press);
    }
    EXPECT_EQ(surface.focusedElement(), c.focus);
    EXPECT_EQ(surface.state().verseVisible, c.verseShows);
  }
  CalendarSurface& surface = start({12, 12});
  EXPECT_FALSE(surface.keyPressed(KeyPress(Key::Menu, shift))) << "Shift+F10 opens no menu";
  EXPECT_EQ(m_host.menuBarSelections, 0);
}

}  // namespace
}  // namespace fp::test
