// The surface with the real controller behind it: raw presses, releases, pointer moves and clock
// ticks in, doors opened and panels closed out. No window and no sleeping.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calendar_surface.h"
#include "temp_dir.h"

namespace fp::test {
namespace {

constexpr Millis kDoubleClickTime{500};

class RecordingHost : public SurfaceHost {
 public:
  void repaint(Rect area) override { repainted.push_back(area); }
  void showHint(const std::optional<ShownHint>& shown) override { hint = shown; }
  void tickAfter(std::optional<Millis> delay) override { tickDelay = delay; }
  void setHintsChecked(bool checked) override { hintsChecked = checked; }
  void showInformation(const std::string& caption, const std::string&) override {
    informationCaptions.push_back(caption);
  }
  void closeWindow() override { closed = true; }
  void accessibleChanged(ElementKind element, int door) override {
    announced.push_back({element, door});
  }

  std::vector<Rect> repainted;
  std::optional<ShownHint> hint;
  std::optional<Millis> tickDelay;
  bool hintsChecked = true;
  std::vector<std::string> informationCaptions;
  bool closed = false;
  std::vector<std::pair<ElementKind, int>> announced;
};

Point centreOf(Rect rect) {
  return {rect.left + rect.width / 2, rect.top + rect.height / 2};
}

class CalendarSurfaceTest : public ::testing::Test {
 protected:
  CalendarSurface& start(CapturedDate date) {
    m_surface.emplace(
        m_host, [date] { return date; }, [this] { return m_now; }, kDoubleClickTime);
    m_surface->controller().FormCreate();
    return *m_surface;
  }
  Point label(int door) const {
    return centreOf(designedLayout().labels[static_cast<std::size_t>(door - 1)]);
  }
  void press(Point at, MouseButton button = MouseButton::Left) {
    m_surface->buttonPressed(button, at);
    m_surface->buttonReleased(button, at);
  }
  void doubleClick(Point at) {
    press(at);
    m_now += Millis(100);
    press(at);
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
  Millis m_now{100000};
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
      m_now += Millis(p.afterMs);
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
  m_now += Millis(100);
  press(label(20));
  EXPECT_FALSE(exists("texte/tag20.txt"));
  EXPECT_FALSE(surface.state().verseVisible);
  // Two more make a double-click on the uncovered label.
  m_now += Millis(1000);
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
  std::filesystem::create_directories(m_dir.path() / "bilder");
  std::filesystem::copy_file(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/baseline.jpg",
                             m_dir / "bilder/tag3.jpg");
  CalendarSurface& surface = start({5, 12});
  doubleClick(label(3));
  ASSERT_TRUE(surface.state().pictureVisible);
  EXPECT_FALSE(surface.state().labels[20].visible);
  EXPECT_FALSE(surface.state().backgroundVisible);
  // Label 11 lies on the frame's lower right corner: a press there is the label's.
  const Rect label11 = designedLayout().labels[10];
  press({label11.left + 2, label11.top + 2});
  EXPECT_TRUE(surface.state().pictureVisible);
  // Where label 20 lay, the picture takes the click.
  press(label(20));
  EXPECT_FALSE(surface.state().pictureVisible);
  EXPECT_TRUE(surface.state().labels[20].visible);
  EXPECT_TRUE(surface.state().backgroundVisible);
}

TEST_F(CalendarSurfaceTest, HintsFollowThePointerOnTheClockAndOnlyOverVisibleLabels) {
  CalendarSurface& surface = start({10, 12});
  const Point on3 = label(3);
  const Point screen3{on3.x + 245, on3.y + 120};
  surface.pointerMoved(on3, screen3);
  EXPECT_EQ(m_host.tickDelay, Millis(500));
  EXPECT_FALSE(m_host.hint);
  m_now += Millis(500);
  surface.tick();
  ASSERT_TRUE(m_host.hint) << "a disabled label shows its hint too";
  EXPECT_EQ(m_host.hint->text, "Diese Tür kann leider nicht mehr geöffnet werden...");
  EXPECT_EQ(m_host.hint->position, hintPosition(screen3));
  EXPECT_EQ(m_host.tickDelay, Millis(13100));
  surface.keyTyped();
  EXPECT_FALSE(m_host.hint);

  // Label 20 under the verse panel shows no hint: the pointer is on the panel.
  surface.showVerse({"Eine Zeile"});
  surface.pointerMoved(label(20), {0, 0});
  m_now += Millis(600);
  surface.tick();
  EXPECT_FALSE(m_host.hint);

  // The menu switch.
  surface.controller().mSettingsHintsClick();
  EXPECT_FALSE(m_host.hintsChecked);
  surface.pointerMoved(label(12), {1, 1});
  m_now += Millis(600);
  surface.tick();
  EXPECT_FALSE(m_host.hint);
}

TEST_F(CalendarSurfaceTest, ScreenReadersAreToldOfEveryChangeTheyCanSee) {
  std::filesystem::create_directories(m_dir.path() / "bilder");
  std::filesystem::copy_file(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/baseline.jpg",
                             m_dir / "bilder/tag3.jpg");
  CalendarSurface& surface = start({12, 12});
  EXPECT_EQ(m_host.announced.size(), 24U) << "every label's state at start-up";
  using Changes = std::vector<std::pair<ElementKind, int>>;
  m_host.announced.clear();
  surface.openDoor(12);  // its verse shows; the label stays as it was
  EXPECT_EQ(m_host.announced, (Changes{{ElementKind::VersePanel, 0}}));
  m_host.announced.clear();
  surface.openDoor(3);
  EXPECT_EQ(m_host.announced, (Changes{{ElementKind::PicturePanel, 0},
                                       {ElementKind::Label, 2},
                                       {ElementKind::Label, 6},
                                       {ElementKind::Label, 18},
                                       {ElementKind::Label, 20},
                                       {ElementKind::Label, 21},
                                       {ElementKind::Label, 24}}));
  m_host.announced.clear();
  surface.closePanel(ElementKind::VersePanel);
  EXPECT_EQ(m_host.announced, (Changes{{ElementKind::VersePanel, 0}}));
}

TEST_F(CalendarSurfaceTest, ScreenReadersSeeEachDoorAndOpenItAsADoubleClickWould) {
  place("bilder/tag3.jpg");
  CalendarSurface& surface = start({12, 12});
  struct Case {
    int door;
    const char* description;
    bool enabled;
  };
  const Case cases[] = {
      {3, "Klicken um zu schauen, was sich hinter dieser Tür befindet", true},
      {4, "Diese Tür kann leider nicht mehr geöffnet werden...", false},
      {13, "Klicken um diese Tür zu öffnen", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    const AccessibleDoor door = surface.accessibleDoor(c.door);
    EXPECT_EQ(door.name, std::to_string(c.door));
    EXPECT_EQ(door.description, c.description);
    EXPECT_EQ(door.enabled, c.enabled);
    EXPECT_TRUE(door.visible);
    EXPECT_EQ(door.bounds, designedLayout().labels[static_cast<std::size_t>(c.door - 1)]);
  }
  surface.openDoor(13);  // tomorrow's door: nothing happens
  EXPECT_FALSE(exists("texte/tag13.txt"));
  surface.setLabelVisible(12, false);  // as under a picture: no double-click reaches it
  surface.openDoor(12);
  EXPECT_FALSE(exists("texte/tag12.txt"));
  EXPECT_FALSE(surface.accessibleDoor(12).visible);
  surface.setLabelVisible(12, true);
  surface.openDoor(12);
  EXPECT_TRUE(exists("texte/tag12.txt"));
  EXPECT_TRUE(surface.state().verseVisible);
  EXPECT_EQ(surface.state().circleColours[12], kLime);
}

}  // namespace
}  // namespace fp::test
