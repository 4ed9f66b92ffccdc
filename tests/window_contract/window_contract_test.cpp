// What every calendar window promises its user, whichever window system it runs on: checked on the
// window's own pixels, tooltip, menu, dialogs and accessibility interface, with real input.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contract_fixture.h"
#include "dialog_texts.h"
#include "door_activation.h"
#include "door_hint_texts.h"
#include "error_policy.h"
#include "file_services.h"
#include "layout_expectations.h"
#include "panel_style.h"
#include "verse_wrap.h"

namespace fp::test {
namespace {

// A text with Windows' line breaks made single ones, so that a dialog's text reads the same from
// either window system.
std::string withNewlines(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

Rect insideBy(const Rect& outer, int inset) {
  return {outer.left + inset, outer.top + inset, outer.width - 2 * inset, outer.height - 2 * inset};
}

// The panel's inside, within its 2-pixel sunken edge.
Rect insideEdge(const Rect& panel) {
  return insideBy(panel, 2);
}

// The panel's blue, or its white text blended into it (smoothed edges leave red and green a little
// apart): blue high, red and green close. A door's number (black) or circle (lime, yellow, red)
// breaks that.
bool isVersePanelColour(std::uint32_t colour) {
  return blue(colour) >= 200 && std::abs(red(colour) - green(colour)) <= 64;
}

// The first pixel of `area` that fails `wanted`, or none.
template <typename Wanted>
std::optional<Point> firstOffender(const PaintedArea& painted, const Rect& area, Wanted wanted) {
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      if (!wanted(painted.at({x, y}))) {
        return Point{x, y};
      }
    }
  }
  return std::nullopt;
}

std::string where(const std::optional<Point>& at) {
  return at ? "at " + std::to_string(at->x) + "," + std::to_string(at->y) : "nowhere";
}

// The leftmost and rightmost columns inside `area` that hold white text.
std::pair<int, int> whiteColumns(const PaintedArea& painted, const Rect& area) {
  int leftmost = area.left + area.width;
  int rightmost = area.left - 1;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      if (red(painted.at({x, y})) > 160) {
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
      }
    }
  }
  return {leftmost, rightmost};
}

// Where the photograph shows: from its place in the layout, cut at that place's bounds. At
// 120 dpi and below at its own size; above, grown with the layout, so that it fills its place.
Rect photographExtent(const WindowLayout& layout, const DecodedPicture& photograph) {
  const Rect& place = layout.background;
  const Size drawn = drawnPictureSize({photograph.width, photograph.height}, layout.dpi);
  return {place.left, place.top, std::min(place.width, drawn.width),
          std::min(place.height, drawn.height)};
}

// How far a painted pixel of the photograph lies from the built-in one at its place: at its own
// size the same pixel; grown, the nearest of the pixels around the point it was grown from, since
// the larger photograph is drawn from its own sharper copy (a render of its own, its grain not
// the same), which photographTolerance() allows for.
int photographDistance(const WindowLayout& layout, const DecodedPicture& photograph, Point at,
                       std::uint32_t seen) {
  const Rect& place = layout.background;
  const double scale = picturesGrow(layout.dpi) ? layout.dpi / double(kDesignedDpi) : 1.0;
  const int x = static_cast<int>((at.x - place.left) / scale);
  const int y = static_cast<int>((at.y - place.top) / scale);
  const int reach = picturesGrow(layout.dpi) ? 2 : 0;
  int nearest = 256;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const int px = std::clamp(x + dx, 0, photograph.width - 1);
      const int py = std::clamp(y + dy, 0, photograph.height - 1);
      const std::uint32_t expected =
          fromPicturePixel(photograph.pixels[static_cast<std::size_t>(py * photograph.width + px)]);
      nearest = std::min(nearest, std::max({std::abs(red(seen) - red(expected)),
                                            std::abs(green(seen) - green(expected)),
                                            std::abs(blue(seen) - blue(expected))}));
    }
  }
  return nearest;
}

int photographTolerance(const WindowLayout& layout) {
  return picturesGrow(layout.dpi) ? 24 : 8;
}

// A point of a circle's fill below its label's number.
Point circleFoot(const Rect& circle) {
  return {circle.left + circle.width / 2, circle.top + circle.height - 1 - circle.height / 8};
}

// A working directory of one case's own, holding door 1's verse and door 3's picture as if both
// had been opened on their days.
struct OpenedEarlier {
  OpenedEarlier() {
    std::filesystem::create_directory(dir / "texte");
    std::filesystem::create_directory(dir / "bilder");
    writeBytes(dir / "texte/tag1.txt", "Vers\r\n");
    writeBytes(dir / "bilder/tag3.jpg", testPicture("baseline.jpg"));
  }
  TempDir dir;
  ScopedWorkingDirectory here{dir.path()};
};

Rect screenRect(WindowDriver& window, const Rect& client) {
  const Point topLeft = window.screenPoint({client.left, client.top});
  return {topLeft.x, topLeft.y, client.width, client.height};
}

// ---------------------------------------------------------------------------------------------
// Start-up and the window

TEST_F(WindowContract, StartupCreatesTheFoldersAndShowsThePhotographWithEveryDoor) {
  start({16, 12});
  EXPECT_TRUE(folderExists(path("texte")));
  EXPECT_TRUE(folderExists(path("bilder")));
  EXPECT_FALSE(window().reader(kVerseElement).showing);
  EXPECT_FALSE(window().reader(kPictureElement).showing);
  // The photograph shows near the four corners of what of it the area holds, where no circle lies.
  const PaintedArea painted = window().paint();
  const DecodedPicture photograph = window().builtInPhotograph();
  ASSERT_FALSE(photograph.isEmpty());
  const Rect shown = photographExtent(layout(), photograph);
  const int right = std::min(layout().clientSize.width, shown.left + shown.width);
  const int bottom = std::min(layout().clientSize.height, shown.top + shown.height);
  for (const Point free :
       {Point{5, 5}, Point{right - 8, 5}, Point{5, bottom - 8}, Point{right - 8, bottom - 8}}) {
    bool onACircle = false;
    for (const Rect& circle : layout().circles) {
      onACircle = onACircle || contains(circle, free);
    }
    if (onACircle) {
      continue;
    }
    EXPECT_LE(photographDistance(layout(), photograph, free, painted.at(free)),
              photographTolerance(layout()))
        << where(free);
  }
  // Every door's label and number, and every hint switched on.
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_TRUE(window().reader(door).showing) << door;
    EXPECT_LT(darkestOfNumber(door), 100) << door;
  }
  const std::vector<ShownMenu> menus = window().menuBar();
  ASSERT_EQ(menus.size(), 3U);
  EXPECT_EQ(menus[1].items, std::vector<std::string>{"Hints anzeigen ✓"});
  const FrameButtons buttons = window().frameButtons();
  EXPECT_TRUE(buttons.minimise);
  EXPECT_FALSE(buttons.maximise);
  EXPECT_TRUE(buttons.resizable);
}

// Above 120 dpi the photograph grows with the controls and fills its place: no plain strips at
// the right and the foot, and every door on the same spot of the photograph as designed.
TEST_F(WindowContract, ThePhotographFillsItsPlaceAtEveryResolution) {
  const DecodedPicture photograph = window().builtInPhotograph();
  for (const int dpi : window().resolutions()) {
    SCOPED_TRACE(dpi);
    start({16, 12}, dpi);
    const PaintedArea painted = window().paint();
    const Rect shown = photographExtent(layout(), photograph);
    if (picturesGrow(dpi)) {
      EXPECT_EQ(shown, layout().background);
    }
    const int right = std::min(layout().clientSize.width, shown.left + shown.width) - 3;
    const int bottom = std::min(layout().clientSize.height, shown.top + shown.height) - 3;
    for (int row = 0; row <= 6; ++row) {
      for (int column = 0; column <= 8; ++column) {
        const Point at{shown.left + 2 + (right - shown.left - 2) * column / 8,
                       shown.top + 2 + (bottom - shown.top - 2) * row / 6};
        const bool onADoor =
            std::any_of(layout().circles.begin(), layout().circles.end(),
                        [at](const Rect& c) {
                          return contains({c.left - 3, c.top - 3, c.width + 6, c.height + 6}, at);
                        }) ||
            std::any_of(layout().labels.begin(), layout().labels.end(),
                        [at](const Rect& l) { return contains(l, at); });
        if (!onADoor) {
          EXPECT_LE(photographDistance(layout(), photograph, at, painted.at(at)),
                    photographTolerance(layout()))
              << where(at);
        }
      }
    }
    window().stop();
  }
}

TEST_F(WindowContract, LayoutFollowsTheScreensResolution) {
  for (const int dpi : window().resolutions()) {
    SCOPED_TRACE(dpi);
    const ExpectedLayout* expected = expectedLayoutAt(dpi);
    ASSERT_NE(expected, nullptr);
    start({16, 12}, dpi);
    doubleClickDoor(16);  // today's verse, for the verse font and panel
    ASSERT_TRUE(window().reader(kVerseElement).showing);
    EXPECT_EQ(window().frameTopLeft(), (Point{245, 80}));
    EXPECT_EQ(window().clientSize(), expected->client);
    EXPECT_EQ(layout().labels[1], expected->label1);
    EXPECT_EQ(layout().circles[1], expected->circle1);
    EXPECT_EQ(layout().versePanel, expected->verse);
    EXPECT_EQ(layout().picturePanel, expected->picture);
    EXPECT_EQ(window().doorFont().pixelHeight, expected->doorFont);
    EXPECT_TRUE(window().doorFont().bold);
    EXPECT_EQ(window().verseFont().pixelHeight, expected->verseFont);
    EXPECT_TRUE(window().verseFont().bold);

    // Painted where the layout says: the foot of circle 4 (missed, red), below its number, has
    // its colour, and just outside the circle's box the photograph shows; the verse panel has its
    // edge at the corner and blue inside.
    const PaintedArea painted = window().paint();
    const Rect& circle4 = layout().circles[4];
    EXPECT_EQ(painted.at(circleFoot(circle4)), kRed);
    EXPECT_NE(painted.at({circle4.left - 2, circle4.top + circle4.height + 1}), kRed);
    const Rect& verse = expected->verse;
    EXPECT_EQ(painted.at({verse.left + 3, verse.top + 3}), kVersePanelColour);
    EXPECT_EQ(painted.at({verse.left + verse.width - 4, verse.top + verse.height - 4}),
              kVersePanelColour);
    EXPECT_NE(painted.at({verse.left + 1, verse.top + 1}), kVersePanelColour);
    // A screen reader finds door 1 at the same place.
    EXPECT_EQ(window().reader(1).screenBounds, screenRect(window(), expected->label1));
    window().stop();
  }
}

// The frame offers no maximise button; where the window system maximises the window all the same
// (a Wayland compositor's or Qt's own title bar), that is a resize too.
TEST_F(WindowContract, ResizingOrMaximisingMovesNothingOnTheCalendar) {
  struct Case {
    const char* name;
    void (*change)(WindowDriver&);
    bool mayBeRefused;  // by a window system that keeps to the frame's buttons
  };
  const Case cases[] = {
      {"shrunk",
       [](WindowDriver& w) {
         w.resizeFrame({600, 400});
       },
       false},
      {"grown",
       [](WindowDriver& w) {
         w.resizeFrame({1500, 1100});
       },
       false},
      {"maximised", [](WindowDriver& w) { w.maximise(); }, true},
  };
  for (const int dpi : window().resolutions()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(dpi);
      start({16, 12}, dpi);
      const Size before = window().clientSize();
      const Rect circle8 = layout().circles[8];  // near the top left, inside the smallest window
      c.change(window());
      EXPECT_TRUE(window().clientSize() != before || c.mayBeRefused);
      EXPECT_EQ(layout().circles[8], circle8);
      const PaintedArea painted = window().paint();
      EXPECT_EQ(painted.at(circleFoot(circle8)), kRed);
      // Where the photograph's place ends, the window's plain colour begins.
      const Rect shown = photographExtent(layout(), window().builtInPhotograph());
      for (const Point beyond :
           {Point{shown.left + shown.width, 5}, Point{5, shown.top + shown.height}}) {
        if (beyond.x < painted.width && beyond.y < painted.height) {
          EXPECT_EQ(painted.at(beyond), window().windowColour()) << where(beyond);
        }
      }
      window().stop();
    }
  }
}

TEST_F(WindowContract, LabelsAreTransparentWithBlackOrGreyedNumbers) {
  start({16, 12});  // door 1 missed, door 16 due today
  // Left of the number, the label shows its circle's yellow beneath it.
  const Rect& label16 = layout().labels[16];
  EXPECT_EQ(
      window().paint().at({label16.left + label16.width / 10, label16.top + label16.height / 2}),
      kYellow);
  // Black digits on the yellow circle; greyed ones leave the red circle the darkest part.
  EXPECT_LT(darkestOfNumber(16), 40);
  EXPECT_GT(darkestOfNumber(1), 60);
}

// ---------------------------------------------------------------------------------------------
// Opening doors

TEST_F(WindowContract, ADoubleClickOpensADoorOnlyWhenBothPressesWereOnItsLabel) {
  // 20 December: door 20 would write its verse. Its label lies under both panels.
  struct Case {
    const char* firstPress;
    int openFirst;  // a door whose panel the first press lands on, or 0
    int besideByX;  // where the first press lands, across from the label's centre
    bool opens;
  };
  const Case cases[] = {
      {"on the picture panel", 3, 0, false},
      {"on the verse panel", 1, 0, false},
      {"on the photograph beside the label", 0, -40, false},
      {"on the same label", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstPress);
    const OpenedEarlier folder;
    start({20, 12});
    if (c.openFirst != 0) {
      doubleClickDoor(c.openFirst);
      ASSERT_TRUE(window().reader(kVerseElement).showing ||
                  window().reader(kPictureElement).showing);
      pause();
    }
    const Point centre = labelCentre(20);
    window().clickTwice({centre.x + c.besideByX, centre.y}, centre);
    // A panel closed on the first click, uncovering the label.
    EXPECT_FALSE(window().reader(kPictureElement).showing);
    EXPECT_EQ(fileExists(folder.dir / "texte/tag20.txt"), c.opens);
    EXPECT_EQ(circleColour(20), c.opens ? kLime : kYellow);
    EXPECT_EQ(window().reader(kVerseElement).showing, c.opens);
    window().stop();
  }
}

TEST_F(WindowContract, APictureHidesThePhotographAndSixLabelsUntilClickedAnywhereOnIt) {
  place("bilder/tag3.jpg", testPicture("baseline.jpg"));
  for (const int dpi : window().resolutions()) {
    SCOPED_TRACE(dpi);
    start({5, 12}, dpi);
    doubleClickDoor(3);
    ASSERT_TRUE(window().reader(kPictureElement).showing);
    // The picture (16 x 12) in the middle of its frame, at its own size up to 120 dpi and grown
    // with the layout above, and the window's own colour around it, where the photograph was.
    const PaintedArea painted = window().paint();
    ASSERT_EQ(window().surface().picture().width, 16);
    const DecodedPicture& drawn = window().surface().shownPicture();
    const Size size{scaleLength(16, std::max(dpi, kDesignedDpi)),
                    scaleLength(12, std::max(dpi, kDesignedDpi))};
    ASSERT_EQ(drawn.width, size.width);
    ASSERT_EQ(drawn.height, size.height);
    const Rect& frame = layout().picturePanel;
    const Point origin{frame.left + (frame.width - size.width) / 2,
                       frame.top + (frame.height - size.height) / 2};
    for (const Point in :
         {Point{0, 0}, Point{size.width - 1, size.height - 1}, Point{size.width / 2, 6}}) {
      EXPECT_EQ(painted.at({origin.x + in.x, origin.y + in.y}),
                fromPicturePixel(drawn.pixels[static_cast<std::size_t>(in.y * size.width + in.x)]))
          << in.x << "," << in.y;
    }
    EXPECT_EQ(painted.at({origin.x - 1, origin.y - 1}), window().windowColour());
    EXPECT_EQ(painted.at({origin.x + size.width, origin.y + size.height}), window().windowColour());
    for (int door = 1; door <= kDoorCount; ++door) {
      SCOPED_TRACE(door);
      // The circle stays; its label and number go.
      EXPECT_EQ(window().reader(door).showing, !labelHiddenByPicture(door));
      EXPECT_EQ(numberShows(door), !labelHiddenByPicture(door));
    }
    // Near a corner of the frame, far from the small picture, closes it.
    window().click({frame.left + 10, frame.top + frame.height - 10});
    EXPECT_FALSE(window().reader(kPictureElement).showing);
    for (int door : kLabelsHiddenByPicture) {
      EXPECT_TRUE(window().reader(door).showing) << door;
      EXPECT_TRUE(numberShows(door)) << door;
    }
    window().stop();
  }
}

// ---------------------------------------------------------------------------------------------
// The verse panel

TEST_F(WindowContract, NothingBeneathTheVersePanelShowsThroughIt) {
  struct Case {
    const char* name;
    std::vector<int> doors;  // double-clicked in this order
    bool clickPictureAway;
    bool minimiseAndRestore;
  };
  const Case cases[] = {
      {"door 20 opened on its day, under the panel", {20}, false, false},
      {"a picture clicked away while a verse shows", {3, 1}, true, false},
      {"minimised and restored", {1}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenedEarlier folder;
    start({20, 12});
    for (int door : c.doors) {
      doubleClickDoor(door);
      pause();
    }
    if (c.clickPictureAway) {
      // Inside the picture's frame, above the verse panel.
      const Rect& frame = layout().picturePanel;
      window().click({frame.left + 8, frame.top + 8});
      ASSERT_FALSE(window().reader(kPictureElement).showing);
    }
    if (c.minimiseAndRestore) {
      window().minimiseAndRestore();
    }
    ASSERT_TRUE(window().reader(kVerseElement).showing);
    const std::optional<Point> offender =
        firstOffender(window().paint(), insideEdge(layout().versePanel), isVersePanelColour);
    EXPECT_FALSE(offender) << where(offender);
    window().stop();
  }
}

TEST_F(WindowContract, VerseTextIsCentredAndAWordWiderThanThePanelWrapsInsideIt) {
  std::string word;
  for (int letter = 0; letter < 90; ++letter) {
    word += static_cast<char>('a' + letter % 26);
  }
  place("texte/tag1.txt", "IIIIIIII\r\n");
  place("texte/tag2.txt", word + "\r\n");
  for (const int dpi : window().resolutions()) {
    SCOPED_TRACE(dpi);
    const ExpectedLayout* expected = expectedLayoutAt(dpi);
    ASSERT_NE(expected, nullptr);
    start({2, 12}, dpi);
    const Rect inside = insideEdge(layout().versePanel);
    const Rect& text = expected->verseText;

    // One short line: as far from the left edge as from the right.
    doubleClickDoor(1);
    ASSERT_TRUE(window().reader(kVerseElement).showing);
    const auto [left, right] = whiteColumns(window().paint(), inside);
    ASSERT_LE(left, right);
    EXPECT_LE(std::abs((left - inside.left) - (inside.left + inside.width - 1 - right)), 2);
    window().click(centreOf(layout().versePanel));
    pause();

    // The long word: broken onto further rows, the margins beside the text plain blue.
    doubleClickDoor(2);
    ASSERT_TRUE(window().reader(kVerseElement).showing);
    const PaintedArea painted = window().paint();
    EXPECT_GE(whiteBands(painted, inside).size(), 2U);
    const auto plainBlue = [](std::uint32_t colour) { return colour == kVersePanelColour; };
    for (const Rect margin :
         {Rect{inside.left, inside.top, text.left - inside.left, inside.height},
          Rect{text.left + text.width, inside.top,
               inside.left + inside.width - text.left - text.width, inside.height}}) {
      const std::optional<Point> offender = firstOffender(painted, margin, plainBlue);
      EXPECT_FALSE(offender) << where(offender);
    }
    window().stop();
  }
}

// The longest built-in verse fills the panel: its twelve lines on the rows the core lays out.
TEST_F(WindowContract, TheLongestVerseShowsAllTwelveLinesOnTheLaidOutRows) {
  for (const int dpi : window().resolutions()) {
    SCOPED_TRACE(dpi);
    const ExpectedLayout* expected = expectedLayoutAt(dpi);
    ASSERT_NE(expected, nullptr);
    start({6, 12}, dpi);
    doubleClickDoor(6);
    ASSERT_TRUE(window().reader(kVerseElement).showing);
    // Each line a band of white that starts on its row: one pitch below the last, from the top of
    // the room for text.
    const Rect& text = expected->verseText;
    const int pitch = expected->verseRowPitch;
    const std::vector<std::pair<int, int>> bands = whiteBands(window().paint(), text);
    ASSERT_EQ(bands.size(), 12U);
    for (int row = 0; row < 12; ++row) {
      SCOPED_TRACE(row);
      const int rowTop = text.top + row * pitch;
      EXPECT_GE(bands[static_cast<std::size_t>(row)].first, rowTop);
      EXPECT_LT(bands[static_cast<std::size_t>(row)].first, rowTop + pitch);
    }
    window().stop();
  }
}

TEST_F(WindowContract, TheVersePanelScrollsByNoMeans) {
  std::string verse;
  for (int line = 1; line <= 40; ++line) {
    verse += "Zeile " + std::to_string(line) + "\r\n";
  }
  place("texte/tag1.txt", verse);
  start({1, 12});
  doubleClickDoor(1);
  ASSERT_TRUE(window().reader(kVerseElement).showing);
  const Rect& panel = layout().versePanel;
  const Point middle = centreOf(panel);
  const auto panelPixels = [&] {
    const PaintedArea painted = window().paint();
    std::vector<std::uint32_t> pixels;
    for (int y = panel.top; y < panel.top + panel.height; ++y) {
      for (int x = panel.left; x < panel.left + panel.width; ++x) {
        pixels.push_back(painted.at({x, y}));
      }
    }
    return pixels;
  };
  const std::vector<std::uint32_t> before = panelPixels();
  window().wheel(middle, -3);
  EXPECT_EQ(panelPixels(), before) << "the wheel";

  // A first key shows the focus mark on the panel; the keys that scroll a text change nothing
  // more. (Space, Enter and Escape close the panel; Home and End go to a door.)
  window().pressKey(TestKey::Down);
  const std::vector<std::uint32_t> marked = panelPixels();
  for (const TestKey key : {TestKey::Down, TestKey::PageDown, TestKey::Up, TestKey::PageUp}) {
    window().pressKey(key);
  }
  EXPECT_EQ(panelPixels(), marked) << "keys";

  // A drag as if to select, released below the panel: no click, nothing moves.
  window().drag(middle, {middle.x, panel.top + panel.height + 30});
  ASSERT_TRUE(window().reader(kVerseElement).showing);
  EXPECT_EQ(panelPixels(), marked) << "a drag";
}

// ---------------------------------------------------------------------------------------------
// Errors

TEST_F(WindowContract, AnErrorIsReportedAndTheCalendarGoesOn) {
  place("bilder/tag3.jpg", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  place("bilder/tag4.jpg", testPicture("baseline.jpg"));
  start({5, 12});
  window().answerNextDialog(DialogAnswer::Ok);
  doubleClickDoor(3);
  const SeenDialog report = window().seenDialog();
  ASSERT_TRUE(report.seen);
  EXPECT_EQ(report.caption, window().programTitle());
  EXPECT_EQ(withNewlines(report.text), withNewlines(errorReportText("Wrong image format")));
  EXPECT_EQ(report.icon, SeenDialog::Icon::Error);
  EXPECT_EQ(report.buttons, (std::vector<std::string>{"&OK", "Abort"}));
  EXPECT_EQ(report.defaultButton, "&OK");
  EXPECT_TRUE(report.ownedByTheCalendar);
  EXPECT_FALSE(window().reader(kPictureElement).showing);

  // Esc, Enter and the close box answer like OK; afterwards every door works as before.
  for (const DialogAnswer answer :
       {DialogAnswer::Escape, DialogAnswer::Return, DialogAnswer::CloseBox}) {
    SCOPED_TRACE(static_cast<int>(answer));
    pause();
    window().answerNextDialog(answer);
    doubleClickDoor(3);
    EXPECT_TRUE(window().seenDialog().seen);
  }
  pause();
  doubleClickDoor(4);
  EXPECT_TRUE(window().reader(kPictureElement).showing);
  pause();
  doubleClickDoor(5);
  EXPECT_TRUE(window().reader(kVerseElement).showing);
}

TEST_F(WindowContract, AFailedOpeningLeavesTheCircleYellow) {
  start({5, 12});
  std::filesystem::remove(path("texte"));  // the verse cannot be written now
  window().answerNextDialog(DialogAnswer::Ok);
  doubleClickDoor(5);
  const SeenDialog report = window().seenDialog();
  ASSERT_TRUE(report.seen);
  EXPECT_EQ(withNewlines(report.text), withNewlines(errorReportText("Invalid filename")));
  EXPECT_EQ(circleColour(5), kYellow);
  EXPECT_FALSE(window().reader(kVerseElement).showing);
}

// Abort is a failure to whatever started the program, so its code is not 0.
TEST_F(WindowContract, AbortEndsTheProgramAtOnceWithItsOwnNonZeroExitCode) {
  EXPECT_EXIT(
      {
        start({5, 12});
        std::filesystem::remove(path("texte"));
        window().answerNextDialog(DialogAnswer::Abort);
        doubleClickDoor(5);
        window().seenDialog();
        std::exit(0);  // not reached
      },
      ::testing::ExitedWithCode(kAbortExitCode), "");
}

// OK lets the program end; Abort ends it at once, inside the report. Either way the exit code tells
// that there was no window.
TEST_F(WindowContract, WithoutItsBuiltInPhotographThereIsNoWindowAndExitCode217) {
  for (const DialogAnswer answer : {DialogAnswer::Ok, DialogAnswer::Abort}) {
    SCOPED_TRACE(static_cast<int>(answer));
    EXPECT_EXIT(
        {
          window().answerNextDialog(answer);
          const int exitCode = window().runWithoutBuiltInPhotograph();
          const SeenDialog report = window().seenDialog();
          const bool reported =
              report.seen && report.icon == SeenDialog::Icon::Error &&
              report.text.starts_with(windowCreationFailedMessage("TfAdvent", ""));
          std::exit(reported ? exitCode : 1);
        },
        ::testing::ExitedWithCode(kNoWindowExitCode), "");
  }
}

// ---------------------------------------------------------------------------------------------
// Hints

class WindowContractHints : public WindowContract {
 protected:
  std::string shownTip() const {
    const std::optional<ShownTip> tip = m_window->tip();
    return tip ? tip->text : std::string();
  }
  Point onThePhotograph() const { return {5, layout().clientSize.height * 600 / 645}; }
  // Moves the pointer onto `at` after a rest on the photograph that ends any earlier hint's grace,
  // and lets `ms` pass there.
  void restAt(Point at, int ms) {
    m_window->moveTo(onThePhotograph());
    m_window->advance(Millis(kHintGraceMs + 1));
    m_window->moveTo(at);
    m_window->advance(Millis(ms));
  }
};

TEST_F(WindowContractHints, AHintShowsAfterAFullRestBelowThePointerAlsoOnDisabledLabels) {
  start({10, 12});
  struct Case {
    const char* name;
    Point at;
    std::string hint;
  };
  const Rect& label12 = layout().labels[12];
  const Case cases[] = {
      {"tomorrow's door", labelCentre(12), kWaitingHint},
      {"a missed door", labelCentre(3), kMissedHint},
      {"the circle's rim below the label",
       {label12.left + label12.width / 2, label12.top + label12.height},
       ""},
      {"the photograph", {5, 5}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restAt(c.at, kHintDelayMs - 1);
    EXPECT_EQ(shownTip(), "") << "before the rest is over";
    window().advance(Millis(1));
    const std::optional<ShownTip> tip = window().tip();
    EXPECT_EQ(tip ? tip->text : "", c.hint);
    if (tip) {
      const Point wanted = hintPosition(window().screenPoint(c.at));
      EXPECT_EQ(tip->screenFrame.left, wanted.x);
      EXPECT_EQ(tip->screenFrame.top, wanted.y);
    }
  }
}

// The hint's place in numbers, at the designed resolution: with the client area's corner moved to
// (300, 200) on the screen, the pointer at (837, 390) in it rests on door 15's label
// {832, 383, 60, 50}, at (1137, 590) on the screen. The hint's corner lies on the 16-pixel grid
// below and left of the pointer, 25 pixels lower: (1136, 576 + 25).
TEST_F(WindowContractHints, AHintLiesOnTheSixteenPixelGridTwentyFivePixelsBelowThePointer) {
  const std::vector<int> offered = window().resolutions();
  if (std::find(offered.begin(), offered.end(), kDesignedDpi) == offered.end()) {
    GTEST_SKIP() << "the numbers are the designed resolution's";
  }
  start({10, 12}, kDesignedDpi);
  const Point frame = window().frameTopLeft();
  const Point origin = window().screenPoint({0, 0});
  window().moveFrameTo({300 - (origin.x - frame.x), 200 - (origin.y - frame.y)});
  ASSERT_EQ(window().screenPoint({0, 0}), (Point{300, 200}));
  restAt({837, 390}, kHintDelayMs);
  const std::optional<ShownTip> tip = window().tip();
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->text, kWaitingHint);
  EXPECT_EQ(tip->screenFrame.left, 1136);
  EXPECT_EQ(tip->screenFrame.top, 601);
}

TEST_F(WindowContractHints, AHintStaysForItsTimeThenGoes) {
  start({10, 12});
  restAt(labelCentre(12), kHintDelayMs);
  ASSERT_EQ(shownTip(), kWaitingHint);
  window().advance(Millis(hintDurationMs(kWaitingHint) - 1));
  EXPECT_EQ(shownTip(), kWaitingHint);
  window().advance(Millis(1));
  EXPECT_EQ(shownTip(), "");
}

TEST_F(WindowContractHints, APressAKeyOrLeavingPutsTheHintAway) {
  struct Case {
    const char* name;
    void (*act)(WindowDriver&, Point label);
  };
  const Case cases[] = {
      {"a right press", [](WindowDriver& w, Point label) { w.click(label, MouseButton::Right); }},
      {"a key", [](WindowDriver& w, Point) { w.pressKey(TestKey::LetterA); }},
      {"Shift alone", [](WindowDriver& w, Point) { w.pressKey(TestKey::Shift); }},
      {"leaving the window", [](WindowDriver& w, Point) { w.leaveWindow(); }},
      {"onto the photograph",
       [](WindowDriver& w, Point) {
         w.moveTo({5, 5});
       }},
  };
  start({10, 12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restAt(labelCentre(12), kHintDelayMs);
    ASSERT_EQ(shownTip(), kWaitingHint);
    c.act(window(), labelCentre(12));
    EXPECT_EQ(shownTip(), "");
    window().advance(Millis(kHintDelayMs + 200));
    EXPECT_EQ(shownTip(), "") << "and stays away while the pointer rests";
  }
}

// The hint shows below the pointer, inside the label: moving onto it is still resting on the
// label, so the hint stays where it is until the pointer leaves the label.
TEST_F(WindowContractHints, TheHintStaysWhileThePointerMovesOntoItOverItsLabel) {
  start({10, 12});
  const Rect& label = layout().labels[12];
  restAt({label.left + label.width / 2, label.top + 2}, kHintDelayMs);
  const std::optional<ShownTip> before = window().tip();
  ASSERT_TRUE(before);
  const Point origin = window().screenPoint({0, 0});
  const Point onTip{before->screenFrame.left + 3 - origin.x,
                    before->screenFrame.top + 3 - origin.y};
  ASSERT_TRUE(contains(label, onTip)) << "the hint lies at " << where(onTip);
  window().moveTo(onTip);
  window().advance(Millis(400));
  const std::optional<ShownTip> after = window().tip();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->screenFrame, before->screenFrame);
  window().moveTo({label.left - 8, label.top - 8});
  EXPECT_EQ(shownTip(), "");
}

// From a label whose hint is up, across the photograph to another label: its hint comes at once
// within the grace, and after its full rest otherwise.
TEST_F(WindowContractHints, StraightFromALabelWhoseHintIsUpTheNextHintComesAtOnce) {
  struct Case {
    const char* name;
    int onThePhotographMs;
    bool keyOnTheWay;
    bool atOnce;
  };
  const Case cases[] = {
      {"straight across", kHintGraceMs - 20, false, true},
      {"a rest on the photograph", kHintGraceMs + 1, false, false},
      {"a key on the way", 0, true, false},
  };
  start({10, 12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restAt(labelCentre(3), kHintDelayMs);
    ASSERT_EQ(shownTip(), kMissedHint);
    window().advance(Millis(2500));  // well past any tooltip's own idea of staying awake
    ASSERT_EQ(shownTip(), kMissedHint);
    window().moveTo(onThePhotograph());
    if (c.keyOnTheWay) {
      window().pressKey(TestKey::Shift);
    }
    window().advance(Millis(c.onThePhotographMs));
    window().moveTo(labelCentre(12));
    EXPECT_EQ(shownTip(), c.atOnce ? kWaitingHint : "");
    window().advance(Millis(kHintDelayMs));
    EXPECT_EQ(shownTip(), kWaitingHint);
  }
}

TEST_F(WindowContractHints, TheHintSwitchTurnsEveryHintOffAndOnKeepingTheDoorsAsTheyWere) {
  start({10, 12});
  const auto doors = [this] {
    std::vector<std::pair<std::uint32_t, std::string>> seen;
    for (int door = 1; door <= kDoorCount; ++door) {
      seen.emplace_back(circleColour(door), window().reader(door).name);
    }
    return seen;
  };
  const auto before = doors();
  window().choose(MenuCommand::SettingsHints);
  EXPECT_EQ(window().menuBar()[1].items, std::vector<std::string>{"Hints anzeigen"});
  EXPECT_EQ(doors(), before) << "the doors are as they were";
  for (const int door : {3, 12}) {
    SCOPED_TRACE(door);
    restAt(labelCentre(door), kHintDelayMs + 500);
    EXPECT_EQ(shownTip(), "");
    // A screen reader still reads what the hint would say.
    EXPECT_EQ(window().reader(door).description, door < 10 ? kMissedHint : kWaitingHint);
  }
  window().choose(MenuCommand::SettingsHints);
  EXPECT_EQ(window().menuBar()[1].items, std::vector<std::string>{"Hints anzeigen ✓"});
  restAt(labelCentre(3), kHintDelayMs);
  EXPECT_EQ(shownTip(), kMissedHint);
}

// The window placed so that label 16 lies near the screen's right edge: the hint that would cross
// it is moved back, wholly onto the screen, and only to the left.
TEST_F(WindowContractHints, AHintNearTheScreensEdgeStaysWhollyOnIt) {
  start({10, 12});
  const Rect screen = window().availableScreen();
  const Rect& label16 = layout().labels[16];
  const Point frame = window().frameTopLeft();
  const Point origin = window().screenPoint({0, 0});
  window().moveFrameTo(
      {screen.left + screen.width - 10 - (origin.x - frame.x) - (label16.left + label16.width),
       frame.y});
  restAt(labelCentre(16), kHintDelayMs);
  const std::optional<ShownTip> tip = window().tip();
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->text, kWaitingHint);
  const Point wanted = hintPosition(window().screenPoint(labelCentre(16)));
  EXPECT_GT(wanted.x + tip->screenFrame.width, screen.left + screen.width) << "would cross";
  EXPECT_LE(tip->screenFrame.left + tip->screenFrame.width, screen.left + screen.width);
  EXPECT_GE(tip->screenFrame.left, screen.left);
  EXPECT_EQ(tip->screenFrame.top, wanted.y);
}

// The hint lies over the lower part of the number the pointer rests on: a double-click there is a
// double-click on the number, wherever the window system keeps the hint.
TEST_F(WindowContractHints, ADoubleClickWhereTheHintLiesOpensTheDoor) {
  start({15, 12});
  const Rect& label = layout().labels[15];
  restAt({label.left + label.width / 2, label.top + 2}, kHintDelayMs);
  const std::optional<ShownTip> tip = window().tip();
  ASSERT_TRUE(tip);
  const Point origin = window().screenPoint({0, 0});
  const Point onTip{tip->screenFrame.left + 3 - origin.x, tip->screenFrame.top + 3 - origin.y};
  ASSERT_TRUE(contains(label, onTip)) << "the hint lies at " << where(onTip);
  window().doubleClick(onTip);
  EXPECT_TRUE(window().reader(kVerseElement).showing);
  EXPECT_TRUE(fileExists(path("texte/tag15.txt")));
}

// However the pointer leaves the label whose hint shows, the hint goes at once: also across the
// hint itself, where it runs past the window's edge, and out through the menu bar.
TEST_F(WindowContractHints, TheHintGoesAsSoonAsThePointerLeavesItsLabelWhicheverWay) {
  struct Case {
    const char* name;
    bool acrossTheHint;  // first onto the hint over the label, then along it
    Point (*outside)(const WindowLayout&, const ShownTip&, Point origin);
  };
  const Case cases[] = {
      {"along the hint and out of the window", true,
       [](const WindowLayout& layout, const ShownTip& tip, Point origin) {
         return Point{layout.clientSize.width + 4, tip.screenFrame.top + 3 - origin.y};
       }},
      {"up into the menu bar", false,
       [](const WindowLayout& layout, const ShownTip&, Point) {
         const Rect& label = layout.labels[22];
         return Point{label.left + label.width / 2, -4};
       }},
      {"straight off the window's edge", false,
       [](const WindowLayout& layout, const ShownTip&, Point) {
         const Rect& label = layout.labels[22];
         return Point{layout.clientSize.width + 4, label.top + 2};
       }},
  };
  start({10, 12});
  const Rect& label = layout().labels[22];  // door 22, whose hint runs past the window's edge
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restAt({label.left + label.width / 2, label.top + 2}, kHintDelayMs);
    const std::optional<ShownTip> tip = window().tip();
    ASSERT_TRUE(tip);
    const Point origin = window().screenPoint({0, 0});
    if (c.acrossTheHint) {
      window().moveTo({tip->screenFrame.left + 3 - origin.x, tip->screenFrame.top + 3 - origin.y});
      ASSERT_TRUE(window().tip()) << "still over the label";
    }
    window().moveTo(c.outside(layout(), *tip, origin));
    EXPECT_EQ(shownTip(), "");
    window().advance(Millis(kHintDelayMs + 200));
    EXPECT_EQ(shownTip(), "") << "and stays away";
  }
}

// ---------------------------------------------------------------------------------------------
// The keyboard and the focus mark

TEST_F(WindowContract, KeysMoveTheFocusOpenTodaysDoorAndCloseItsVerse) {
  struct Case {
    const char* name;
    std::vector<TestKey> keys;
    int focus;  // afterwards; today's door 12 has it at start
    bool opened;
    bool verseShowing;
  };
  const Case cases[] = {
      {"Tab", {TestKey::Tab}, 13, false, false},
      {"Tab and back", {TestKey::Tab, TestKey::Tab, TestKey::ShiftTab}, 13, false, false},
      {"Home and End", {TestKey::End, TestKey::Home}, 1, false, false},
      {"Enter", {TestKey::Return}, kVerseElement, true, true},
      {"the keypad's Enter", {TestKey::KeypadEnter}, kVerseElement, true, true},
      {"Space", {TestKey::Space}, kVerseElement, true, true},
      {"Enter, then Escape", {TestKey::Return, TestKey::Escape}, 12, true, false},
      {"Enter on tomorrow's door", {TestKey::Tab, TestKey::Return}, 13, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    start({12, 12});
    ASSERT_EQ(window().readerFocus(), 12);
    for (const TestKey key : c.keys) {
      window().pressKey(key);
    }
    EXPECT_EQ(window().readerFocus(), c.focus);
    EXPECT_TRUE(window().reader(c.focus).focused);
    EXPECT_EQ(window().reader(kVerseElement).showing, c.verseShowing);
    EXPECT_EQ(fileExists(dir / "texte/tag12.txt"), c.opened);
    window().stop();
  }
}

// A key held down repeats; only a press the calendar saw go down opens or closes anything, so a
// key held a little long opens today's door once, and a key that closed a dialog does nothing
// to the calendar when it goes on repeating there.
TEST_F(WindowContract, AHeldKeyOpensADoorOnlyOnThePressTheCalendarSaw) {
  enum class Before {
    Nothing,
    // Door 3's picture shows and today's door has the focus: repeats that each acted would close
    // the verse, then the picture, then open the picture again, and never bring the verse back,
    // however many came.
    Picture,
    // Today's verse was opened, closed with Escape and opened again: Escape is a key the calendar
    // saw go down, long before it is held in the dialog.
    VerseClosedWithEscape,
  };
  struct Case {
    const char* name;
    TestKey key;
    Before before;
    bool throughHelp;  // held to close the help box
    bool opened;
  };
  const Case cases[] = {
      {"Enter held on today's door", TestKey::Return, Before::Nothing, false, true},
      {"Space held on today's door", TestKey::Space, Before::Nothing, false, true},
      {"Enter held on today's door beside a picture", TestKey::Return, Before::Picture, false,
       true},
      {"Space held on today's door beside a picture", TestKey::Space, Before::Picture, false, true},
      {"Enter held to close the help box", TestKey::Return, Before::Nothing, true, false},
      {"Escape held to close the help box over the verse", TestKey::Escape,
       Before::VerseClosedWithEscape, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    if (c.before == Before::Picture) {
      std::filesystem::create_directory(dir / "bilder");
      writeBytes(dir / "bilder/tag3.jpg", testPicture("baseline.jpg"));
    }
    start({12, 12});
    if (c.before == Before::Picture) {
      window().readerDefaultAction(3);
      ASSERT_TRUE(window().reader(kPictureElement).showing);
      window().readerTakeFocus(12);
    } else if (c.before == Before::VerseClosedWithEscape) {
      window().pressKey(TestKey::Return);
      window().pressKey(TestKey::Escape);
      window().pressKey(TestKey::Return);
      ASSERT_TRUE(window().reader(kVerseElement).showing);
    }
    if (c.throughHelp) {
      window().answerNextDialog(c.key == TestKey::Escape ? DialogAnswer::HeldEscape
                                                         : DialogAnswer::HeldReturn);
      window().choose(MenuCommand::HelpHelp);
      ASSERT_TRUE(window().seenDialog().seen);
    } else {
      window().holdKey(c.key);
    }
    EXPECT_EQ(fileExists(dir / "texte/tag12.txt"), c.opened);
    EXPECT_EQ(window().reader(kVerseElement).showing, c.opened) << "and stays as it came";
    EXPECT_EQ(window().reader(kPictureElement).showing, c.before == Before::Picture);
    EXPECT_EQ(window().readerFocus(), c.opened ? kVerseElement : 12);
    window().stop();
  }
}

// Keys held with Ctrl or Alt belong to the menu, the window and the desktop; Shift turns Tab
// round and leaves Enter as it is; F10 opens the menu bar only alone.
TEST_F(WindowContract, KeysWithModifiersFollowOneRule) {
  struct Case {
    const char* name;
    TestKey key;
    HeldModifiers held;
    int focus;  // afterwards; today's door 12 has it at start
    bool opened;
  };
  const HeldModifiers ctrl{false, true, false};
  const HeldModifiers shift{true, false, false};
  const HeldModifiers alt{false, false, true};
  const Case cases[] = {
      {"Ctrl+Space", TestKey::Space, ctrl, 12, false},
      {"Ctrl+Enter", TestKey::Return, ctrl, 12, false},
      {"Ctrl+Tab", TestKey::Tab, ctrl, 12, false},
      {"Ctrl+Right", TestKey::Right, ctrl, 12, false},
      {"Ctrl+End", TestKey::End, ctrl, 12, false},
      {"Shift+Tab", TestKey::Tab, shift, 11, false},
      {"Shift+Enter", TestKey::Return, shift, kVerseElement, true},
      {"Shift+Home", TestKey::Home, shift, 1, false},
      {"Alt+Enter", TestKey::Return, alt, 12, false},
      {"Alt+Right", TestKey::Right, alt, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    start({12, 12});
    window().pressKey(c.key, c.held);
    EXPECT_EQ(window().readerFocus(), c.focus);
    EXPECT_EQ(fileExists(dir / "texte/tag12.txt"), c.opened);
    window().stop();
  }
  // Shift+F10 and Ctrl+F10 open no menu: the Enter after them reaches the calendar, where in an
  // open menu it would choose "Verlassen".
  for (const HeldModifiers held : {shift, ctrl}) {
    SCOPED_TRACE(held.shift ? "Shift+F10" : "Ctrl+F10");
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    start({12, 12});
    window().pressKey(TestKey::F10, held);
    window().pressKey(TestKey::Return);
    EXPECT_FALSE(window().programEnded());
    EXPECT_TRUE(fileExists(dir / "texte/tag12.txt"));
    window().stop();
  }
}

// On 20 December with verse 5 shown, a strip of door 20's number shows above the panel: the mouse
// opens it there, and so do the keys and a screen reader.
TEST_F(WindowContract, ADoorWhoseNumberShowsBesideTheVerseIsReachedByEveryone) {
  struct Case {
    const char* name;
    void (*open)(WindowDriver&, Point strip);
  };
  const Case cases[] = {
      {"a double-click on the strip", [](WindowDriver& w, Point strip) { w.doubleClick(strip); }},
      {"Tab round to it and Enter",
       [](WindowDriver& w, Point) {
         for (int step = 0; step < 30 && w.readerFocus() != 20; ++step) {
           w.pressKey(TestKey::Tab);
         }
         w.pressKey(TestKey::Return);
       }},
      {"a screen reader's action", [](WindowDriver& w, Point) { w.readerDefaultAction(20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    std::filesystem::create_directory(dir / "texte");
    writeBytes(dir / "texte/tag5.txt", "Vers\r\n");
    start({20, 12});
    doubleClickDoor(5);
    ASSERT_TRUE(window().reader(kVerseElement).showing);
    pause();
    const Rect& label = layout().labels[20];
    ASSERT_LT(label.top, layout().versePanel.top) << "the number shows above the panel";
    EXPECT_TRUE(window().reader(20).showing);
    EXPECT_TRUE(window().reader(20).focusable);
    EXPECT_FALSE(window().reader(21).showing) << "door 21 lies wholly beneath the panel";
    c.open(window(), {label.left + label.width / 2, label.top + 1});
    EXPECT_TRUE(fileExists(dir / "texte/tag20.txt"));
    window().stop();
  }
}

// How wide a run of one shade a low-vision user needs: two pixels at 120 dpi, more above.
int markRunNeeded(int dpi) {
  return std::max(2, 2 * dpi / kDesignedDpi);
}

bool isDark(std::uint32_t pixel) {
  return (pixel & 0xFF) < 64 && ((pixel >> 8) & 0xFF) < 64 && ((pixel >> 16) & 0xFF) < 64;
}

bool isLight(std::uint32_t pixel) {
  return (pixel & 0xFF) > 192 && ((pixel >> 8) & 0xFF) > 192 && ((pixel >> 16) & 0xFF) > 192;
}

// Whether, crossing each side of `mark` from its edge inwards, at its middle and a quarter along,
// one meets a dark run and a light run of at least `run` pixels each: the mark shows on any
// ground, whichever shade that ground has.
::testing::AssertionResult darkAndLightRuns(const PaintedArea& painted, const Rect& mark, int run) {
  struct Crossing {
    Point from;
    int dx;
    int dy;
  };
  const int right = mark.left + mark.width - 1;
  const int bottom = mark.top + mark.height - 1;
  std::vector<Crossing> crossings;
  for (const int along : {2, 4}) {
    crossings.push_back({{mark.left + mark.width / along, mark.top}, 0, 1});
    crossings.push_back({{mark.left + mark.width / along, bottom}, 0, -1});
    crossings.push_back({{mark.left, mark.top + mark.height / along}, 1, 0});
    crossings.push_back({{right, mark.top + mark.height / along}, -1, 0});
  }
  for (const Crossing& crossing : crossings) {
    int longestDark = 0;
    int longestLight = 0;
    int dark = 0;
    int light = 0;
    for (int step = 0; step < 4 * run; ++step) {
      const std::uint32_t pixel =
          painted.at({crossing.from.x + step * crossing.dx, crossing.from.y + step * crossing.dy});
      dark = isDark(pixel) ? dark + 1 : 0;
      light = isLight(pixel) ? light + 1 : 0;
      longestDark = std::max(longestDark, dark);
      longestLight = std::max(longestLight, light);
    }
    if (longestDark < run || longestLight < run) {
      return ::testing::AssertionFailure()
             << "crossing the mark inwards from " << crossing.from.x << "," << crossing.from.y
             << ": a dark run of " << longestDark << " and a light run of " << longestLight
             << " pixels, " << run << " needed";
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether `after` differs from `before` only on the mark's frames, and shows both shades there.
::testing::AssertionResult onlyAFocusMark(const PaintedArea& before, const PaintedArea& after,
                                          const Rect& mark, int dpi) {
  const int frames = 2 * focusMarkBand(dpi);
  const Rect inner{mark.left + frames, mark.top + frames, mark.width - 2 * frames,
                   mark.height - 2 * frames};
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const bool onMark = contains(mark, {x, y}) && !contains(inner, {x, y});
      if (!onMark && before.at({x, y}) != after.at({x, y})) {
        return ::testing::AssertionFailure() << "changed off the mark at " << x << "," << y;
      }
    }
  }
  return darkAndLightRuns(after, mark, markRunNeeded(dpi));
}

TEST_F(WindowContract, AMouseUserSeesNoFocusMarkUntilAKeyThenADarkAndLightOne) {
  start({16, 12});
  const PaintedArea untouched = window().paint();
  // Everything a mouse does that leaves the calendar as it was: a rest until a hint, a right
  // press, double-clicks on a missed and on tomorrow's door (which take the focus), a click on the
  // photograph, the pointer leaving.
  window().moveTo(labelCentre(20));
  window().advance(Millis(kHintDelayMs));
  ASSERT_TRUE(window().tip());
  window().click(labelCentre(20), MouseButton::Right);
  doubleClickDoor(3);
  pause();
  doubleClickDoor(17);
  pause();
  window().click({5, layout().clientSize.height * 600 / 645});
  window().leaveWindow();
  ASSERT_EQ(window().readerFocus(), 17);
  EXPECT_EQ(window().paint(), untouched) << "the mouse user's window changed";

  // One key: the mark appears around the number that has the focus, two pixels inside its label
  // (clear of the neighbouring circles), and follows it.
  window().pressKey(TestKey::Tab);
  EXPECT_TRUE(
      onlyAFocusMark(untouched, window().paint(), insideBy(layout().labels[18], 2), layout().dpi));
  window().pressKey(TestKey::ShiftTab);
  EXPECT_TRUE(
      onlyAFocusMark(untouched, window().paint(), insideBy(layout().labels[17], 2), layout().dpi));
}

TEST_F(WindowContract, TheFocusMarkShowsOnThePanelsToo) {
  place("bilder/tag3.jpg", testPicture("baseline.jpg"));
  struct Case {
    const char* name;
    std::vector<TestKey> keys;  // from today's door 16
    int focus;
    Rect (*panel)(const ExpectedLayout&);
  };
  const Case cases[] = {
      {"the verse panel",
       {TestKey::Return},
       kVerseElement,
       [](const ExpectedLayout& l) { return l.verse; }},
      {"the picture panel",
       {TestKey::Home, TestKey::Tab, TestKey::Tab, TestKey::Return},
       kPictureElement,
       [](const ExpectedLayout& l) { return l.picture; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start({16, 12});
    const ExpectedLayout* expected = expectedLayoutAt(layout().dpi);
    ASSERT_NE(expected, nullptr);
    for (const TestKey key : c.keys) {
      window().pressKey(key);
    }
    ASSERT_EQ(window().readerFocus(), c.focus);
    const PaintedArea marked = window().paint();
    // Four pixels inside the panel, clear of the verse panel's sunken edge.
    const Rect mark = insideBy(c.panel(*expected), 4);
    EXPECT_TRUE(darkAndLightRuns(marked, mark, markRunNeeded(layout().dpi)));
    window().stop();
  }
}

// ---------------------------------------------------------------------------------------------
// Screen readers

TEST_F(WindowContract, ScreenReadersFindTheDoorsAndPanelsAsTheyShow) {
  place("bilder/tag3.jpg", testPicture("baseline.jpg"));
  start({10, 12});
  EXPECT_EQ(window().readerAreaName(), "Flockenpforte");
  EXPECT_EQ(window().readerChildCount(), kAccessibleChildCount);
  struct Case {
    int element;
    AccessibleRole role;
    const char* name;
    std::string description;
    bool enabled;
    bool showing;
    bool focused;
    const char* actionName;
  };
  const Case cases[] = {
      {3, AccessibleRole::Door, "Tür 3, geöffnet", kOpenedHint, true, true, false, "Öffnen"},
      {4, AccessibleRole::Door, "Tür 4, verpasst", kMissedHint, false, true, false, "Öffnen"},
      // The door the focus starts on says first where the calendar stands.
      {10, AccessibleRole::Door, "Tür 10, heute",
       "10. Dezember: heute Tür 10; 1 geöffnet, 8 verpasst, 14 kommen noch", true, true, true,
       "Öffnen"},
      {11, AccessibleRole::Door, "Tür 11, kommt noch", kWaitingHint, true, true, false, "Öffnen"},
      {kVerseElement, AccessibleRole::Verse, "Vers", "", true, false, false, "Schließen"},
      {kPictureElement, AccessibleRole::Picture, "Bild", "", true, false, false, "Schließen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    const ReaderView element = window().reader(c.element);
    EXPECT_EQ(element.role, c.role);
    EXPECT_EQ(element.name, c.name);
    EXPECT_EQ(element.description, c.description);
    EXPECT_EQ(element.enabled, c.enabled);
    EXPECT_EQ(element.showing, c.showing);
    EXPECT_EQ(element.focusable, c.showing);
    EXPECT_EQ(element.focused, c.focused);
    EXPECT_EQ(element.actionName, c.actionName);
    if (c.showing) {
      EXPECT_EQ(element.screenBounds, screenRect(window(), layout().labels[c.element]));
      EXPECT_EQ(window().readerElementAt(centreOf(element.screenBounds)), c.element);
    }
  }
  EXPECT_EQ(window().readerFocus(), 10);
  EXPECT_EQ(window().readerElementAt(window().screenPoint({5, 5})), kAreaElement);

  // A picture shown takes the focus and hides six doors from the reader as from the eye.
  window().readerDefaultAction(3);
  ASSERT_TRUE(window().reader(kPictureElement).showing);
  EXPECT_TRUE(window().reader(kPictureElement).focused);
  EXPECT_EQ(window().readerFocus(), kPictureElement);
  for (int door : kLabelsHiddenByPicture) {
    EXPECT_FALSE(window().reader(door).showing) << door;
    EXPECT_FALSE(window().reader(door).focusable) << door;
  }
  EXPECT_EQ(window().readerElementAt(window().screenPoint(labelCentre(20))), kPictureElement);
  EXPECT_EQ(window().readerElementAt(window().screenPoint(labelCentre(11))), 11);
  // Its own action closes it as a click does, and the focus returns to the door.
  window().readerDefaultAction(kPictureElement);
  EXPECT_FALSE(window().reader(kPictureElement).showing);
  EXPECT_TRUE(window().reader(20).showing);
  EXPECT_EQ(window().readerFocus(), 3);

  // A reader moves the focus itself, and the keys go on from there.
  window().readerTakeFocus(15);
  EXPECT_EQ(window().readerFocus(), 15);
  EXPECT_FALSE(window().reader(3).focused);
  window().pressKey(TestKey::Tab);
  EXPECT_EQ(window().readerFocus(), 16);
}

TEST_F(WindowContract, TheReadersActionOpensADoorExactlyAsADoubleClick) {
  struct Case {
    const char* name;
    int door;
    bool hiddenByAPicture;
    bool opens;
    const char* announced;  // what the announcement says afterwards; nullptr leaves it unchecked
  };
  const Case cases[] = {
      {"today's door", 20, false, true, ""},
      {"today's door while a picture hides its label", 20, true, false,
       "Tür 20 ist gerade verdeckt."},
      {"tomorrow's door", 21, false, false, "Tür 21 lässt sich erst am 21. Dezember öffnen."},
      {"a missed door", 19, false, false, "Tür 19 wurde verpasst und bleibt für immer zu."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    std::filesystem::create_directory(dir / "bilder");
    writeBytes(dir / "bilder/tag3.jpg", testPicture("baseline.jpg"));
    start({20, 12});
    if (c.hiddenByAPicture) {
      window().readerDefaultAction(3);
      ASSERT_TRUE(window().reader(kPictureElement).showing);
    }
    window().readerDefaultAction(c.door);
    EXPECT_EQ(fileExists(dir / ("texte/tag" + std::to_string(c.door) + ".txt")), c.opens);
    EXPECT_EQ(window().reader(kVerseElement).showing, c.opens);
    if (!c.hiddenByAPicture) {
      EXPECT_EQ(circleColour(c.door) == kLime, c.opens);
    }
    if (c.announced != nullptr) {
      EXPECT_EQ(window().reader(kAnnouncementElement).name, c.announced);
    }
    window().stop();
  }
}

// ---------------------------------------------------------------------------------------------
// The menu and its dialogs

TEST_F(WindowContract, TheMenuHoldsTheFourCommands) {
  start({16, 12});
  EXPECT_EQ(window().menuBar(), (std::vector<ShownMenu>{{"Datei", {"Verlassen"}},
                                                        {"Einstellungen", {"Hints anzeigen ✓"}},
                                                        {"Hilfe", {"Hilfe", "Über"}}}));
}

TEST_F(WindowContract, HelpAndAboutAreModalInformationBoxes) {
  struct Case {
    const char* name;
    MenuCommand command;
    std::string caption;
    std::string text;
    DialogAnswer answer;
  };
  const Case cases[] = {
      {"help, answered with Enter", MenuCommand::HelpHelp, helpCaption(), helpText(),
       DialogAnswer::Return},
      {"about, answered with OK", MenuCommand::HelpAbout, aboutCaption(), aboutText(),
       DialogAnswer::Ok},
      {"about, answered with Space", MenuCommand::HelpAbout, aboutCaption(), aboutText(),
       DialogAnswer::Space},
      {"help, answered with Esc", MenuCommand::HelpHelp, helpCaption(), helpText(),
       DialogAnswer::Escape},
      {"about, closed", MenuCommand::HelpAbout, aboutCaption(), aboutText(),
       DialogAnswer::CloseBox},
  };
  start({16, 12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window().answerNextDialog(c.answer);
    window().choose(c.command);
    const SeenDialog box = window().seenDialog();
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(withNewlines(box.text), withNewlines(c.text));
    EXPECT_EQ(box.icon, SeenDialog::Icon::Information);
    EXPECT_EQ(box.buttons, std::vector<std::string>{"&OK"});
    EXPECT_EQ(box.defaultButton, "&OK");
    EXPECT_TRUE(box.ownedByTheCalendar);
  }
  // Answered, the calendar takes input again.
  window().pressKey(TestKey::Tab);
  EXPECT_EQ(window().readerFocus(), 17);
}

}  // namespace
}  // namespace fp::test
