// The client area as data: what lies above what, and which element a point lands on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "surface_scene.h"
#include "window_layout.h"

namespace fp::test {
namespace {

Rect labelRect(int door) {
  return designedLayout().labels[door];
}

Rect circleRect(int door) {
  return designedLayout().circles[door];
}

// A scene as one line: B background, C circle, P picture, L label, V verse, in drawing order.
std::string drawingOrder(const std::vector<SceneElement>& scene) {
  std::string order;
  for (const SceneElement& element : scene) {
    // The kind's numeric value picks the letter, so the letters must stand in the order of the
    // enumerators; a kind added or moved in ElementKind has to be matched here.
    order += "BCPLV"[static_cast<int>(element.kind)];
  }
  return order;
}

// The state of a day with a picture: the photograph is off, and the picture has the size of the
// designed frame, so at that resolution it covers the frame with nothing cut or left over. Hiding
// six labels leaves 18 of the 24, the count the stacking test expects.
SurfaceState withPicture() {
  SurfaceState state;
  state.backgroundVisible = false;
  state.pictureVisible = true;
  state.pictureSize = {480, 343};
  for (int door : {2, 6, 18, 20, 21, 24}) {
    state.labels[door].visible = false;
  }
  return state;
}

// Takes its state by value, so it can put the verse over any other state, as in
// withVerse(withPicture()), and leave the caller's own unchanged.
SurfaceState withVerse(SurfaceState state = {}) {
  state.verseVisible = true;
  state.verseLines = {"Eine Zeile"};
  return state;
}

// Later elements are drawn over earlier ones, so the position of a letter in the expected string
// is its height in the stack. Hidden elements are missing from the scene altogether: with a
// picture there is no B, and six L fewer.
TEST(SurfaceScene, StacksEveryElementInCreationOrder) {
  const std::string circles(24, 'C');
  struct Case {
    const char* name;
    SurfaceState state;
    std::string expected;
  };
  const Case cases[] = {
      {"at start", {}, "B" + circles + std::string(24, 'L')},
      {"a picture above the circles, six labels gone", withPicture(),
       circles + "P" + std::string(18, 'L')},
      {"the verse above all, also above a picture", withVerse(withPicture()),
       circles + "P" + std::string(18, 'L') + "V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drawingOrder(buildScene(designedLayout(), c.state)), c.expected);
  }
}

// Where labels overlap, this order decides which one is on top. It is not the order of the door
// numbers: label 2 comes before label 1.
TEST(SurfaceScene, LabelsLieInTheirCreationOrderLabel2First) {
  const std::vector<SceneElement> scene = buildScene(designedLayout(), {});
  std::vector<int> doors;
  for (const SceneElement& element : scene) {
    if (element.kind == ElementKind::Label) {
      doors.push_back(element.door);
    }
  }
  ASSERT_EQ(doors.size(), 24U);
  EXPECT_EQ(doors.front(), 2);
  EXPECT_EQ(doors[1], 1);
  EXPECT_EQ(doors.back(), 24);
}

// Points are taken from the layout's own rectangles, so each row names a relation between elements
// and not a fixed pixel. Door 0 stands for an element that belongs to no door; no kind at all
// means that the point hits nothing.
TEST(SurfaceScene, APointHitsTheTopmostVisibleElement) {
  SurfaceState disabled3;
  disabled3.labels[3].enabled = false;
  // A rectangle contains its left and top edges but not left + width or top + height. So the
  // frame's top-left pixel hits the picture, while the point at left + width is already outside
  // it.
  const Rect frame = designedLayout().picturePanel;
  struct Case {
    const char* name;
    SurfaceState state;
    Point point;
    std::optional<ElementKind> kind;
    int door;
  };
  const Case cases[] = {
      {"a label over its circle", {}, centreOf(labelRect(7)), ElementKind::Label, 7},
      {"a circle's top, above its label",
       {},
       {circleRect(7).left + 30, circleRect(7).top + 3},
       ElementKind::Circle,
       7},
      {"the photograph", {}, {5, 600}, ElementKind::Background, 0},
      {"the window's plain edge outside the photograph", {}, {0, 0}, std::nullopt, 0},
      {"a disabled label still lies there", disabled3, centreOf(labelRect(3)), ElementKind::Label,
       3},
      {"the verse panel over label 20", withVerse(), centreOf(labelRect(20)),
       ElementKind::VersePanel, 0},
      {"the verse panel over the top edge of circle 2",
       withVerse(),
       {circleRect(2).left + 30, circleRect(2).top + 1},
       ElementKind::VersePanel,
       0},
      {"label 20 once the verse is gone", {}, centreOf(labelRect(20)), ElementKind::Label, 20},
      {"the picture where label 20 was", withPicture(), centreOf(labelRect(20)),
       ElementKind::PicturePanel, 0},
      {"label 11 stays above the picture's edge",
       withPicture(),
       {labelRect(11).left + 2, frame.top + frame.height - 2},
       ElementKind::Label,
       11},
      {"the picture's top-left pixel",
       withPicture(),
       {frame.left, frame.top},
       ElementKind::PicturePanel,
       0},
      {"just outside the picture's right edge",
       withPicture(),
       {frame.left + frame.width, frame.top + 10},
       std::nullopt,
       0},
      {"the verse above the picture", withVerse(withPicture()), centreOf(frame),
       ElementKind::VersePanel, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<SceneElement> hit =
        elementAt(buildScene(designedLayout(), c.state), c.point);
    // Must stop the case on a mismatch: the comparison below reads *c.kind whenever there is a
    // hit.
    ASSERT_EQ(hit.has_value(), c.kind.has_value());
    if (hit) {
      EXPECT_EQ(hit->kind, *c.kind);
      EXPECT_EQ(hit->door, c.door);
    }
  }
}

TEST(SurfaceScene, APictureIsCentredAtItsNaturalSize) {
  const Rect frame{261, 164, 480, 343};
  struct Case {
    Size size;
    Point origin;
  };
  // The origin is the frame's plus half the difference in size: for 100 x 43 it is 261 + (480 -
  // 100) / 2 = 451 and 164 + (343 - 43) / 2 = 314. For a larger picture the difference is negative
  // and moves the origin out of the frame: 261 - 260 = 1 and 164 - 162 = 2.
  const Case cases[] = {
      {{480, 343}, {261, 164}},  // fills the frame
      {{100, 43}, {451, 314}},   // smaller: centred, the rest uncovered
      {{1000, 667}, {1, 2}},     // larger: cut evenly on every side
      {{0, 0}, {501, 335}},      // an empty picture shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size.width << "x" << c.size.height);
    EXPECT_EQ(pictureOriginIn(frame, c.size), c.origin);
  }
}

// At the designed resolution and below a picture keeps its own pixels, cut at its scaled place;
// above, it grows as the controls do, and the photograph fills its place exactly.
TEST(SurfaceScene, PicturesGrowWithTheLayoutOnlyAboveTheDesignedResolution) {
  struct Case {
    int dpi;
    Rect photograph;  // where the whole photograph is drawn
    Rect picture;     // a 480 x 343 day picture
    Rect small;       // a 16 x 12 one
  };
  // Above 120 dpi sizes grow by dpi / 120 and are rounded to the nearest pixel: at 144 dpi, 343 *
  // 1.2 = 411.6 gives 412, and at 192 dpi, 16 * 1.6 = 25.6 gives 26. At 96 dpi the sizes stay as
  // they are and only the place moves; both pictures are centred on the same point there, x = 161
  // + 240 = 393 + 8 = 401.
  const Case cases[] = {
      {96, {1, 1, 1000, 667}, {161, 97, 480, 343}, {393, 262, 16, 12}},
      {120, {1, 1, 1000, 667}, {261, 164, 480, 343}, {493, 329, 16, 12}},
      {144, {1, 1, 1200, 800}, {313, 197, 576, 412}, {591, 396, 19, 14}},
      {192, {2, 2, 1600, 1067}, {418, 262, 768, 549}, {789, 527, 26, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    const WindowLayout layout = scaledLayout(c.dpi);
    SurfaceState state;
    // Needs the fresh state, in which the background is visible and therefore first in the scene;
    // withPicture() below turns it off.
    const std::vector<SceneElement> withPhotograph = buildScene(layout, state);
    // The element carries two rectangles: picture is where the whole image is drawn, bounds the
    // area it may show in. At 96 dpi the image is larger than its bounds and is cut by them.
    EXPECT_EQ(withPhotograph.front().picture, c.photograph);
    EXPECT_EQ(withPhotograph.front().bounds, layout.background);
    if (c.dpi > kDesignedDpi) {
      EXPECT_EQ(c.photograph, layout.background) << "fills its place";
    }
    state = withPicture();
    // Changes the shared state's picture size and builds a new scene on each call. The search
    // result is used without a check for the end, which holds because withPicture() has made the
    // panel visible.
    const auto panelOf = [&](Size size) {
      state.pictureSize = size;
      const std::vector<SceneElement> scene = buildScene(layout, state);
      return std::find_if(scene.begin(), scene.end(),
                          [](const SceneElement& e) { return e.kind == ElementKind::PicturePanel; })
          ->picture;
    };
    EXPECT_EQ(panelOf({480, 343}), c.picture);
    EXPECT_EQ(panelOf({16, 12}), c.small);
  }
}

// The focus mark's frames: two pixels each up to 120 dpi, growing with the layout above; the dark
// one along the mark's edge, the light one just inside, together covering the edge once.
TEST(SurfaceScene, TheFocusMarkIsADarkFrameWithALightOneInsideThatGrowWithTheResolution) {
  struct Case {
    int dpi;
    int band;
  };
  // The band is two pixels times dpi / 120, rounded, and not less than two: 144 dpi gives 2.4 and
  // so 2, 192 dpi gives 3.2 and so 3.
  for (const Case c : {Case{96, 2}, Case{120, 2}, Case{144, 2}, Case{192, 3}, Case{240, 4}}) {
    SCOPED_TRACE(c.dpi);
    SurfaceState state;
    // Large enough for the widest bands: at 240 dpi the two frames take 8 pixels on each side,
    // which leaves 24 x 14 in the middle that neither may cover.
    const Rect mark{100, 50, 40, 30};
    state.focusMark = mark;
    const std::vector<SceneElement> scene = buildScene(scaledLayout(c.dpi), state);
    // The mark has to come last in the scene, or another element would be drawn over it.
    ASSERT_EQ(scene.back().kind, ElementKind::FocusMark);
    ASSERT_EQ(scene.back().band, c.band);
    const FocusMarkStrips strips = focusMarkStrips(scene.back());
    for (int y = mark.top; y < mark.top + mark.height; ++y) {
      for (int x = mark.left; x < mark.left + mark.width; ++x) {
        // Counts strips instead of asking whether there is one, so that strips overlapping at a
        // corner fail just as a gap does.
        const auto covering = [x, y](const std::array<Rect, 4>& frame) {
          return std::count_if(frame.begin(), frame.end(), [x, y](const Rect& strip) {
            return contains(strip, {x, y});
          });
        };
        // Distance to the nearest edge, 0 on the outermost pixels. With a band of 3, distances 0
        // to 2 are dark, 3 to 5 light, and from 6 on uncovered.
        const int fromEdge = std::min({x - mark.left, y - mark.top, mark.left + mark.width - 1 - x,
                                       mark.top + mark.height - 1 - y});
        EXPECT_EQ(covering(strips.dark), fromEdge < c.band ? 1 : 0) << x << "," << y;
        EXPECT_EQ(covering(strips.light), fromEdge >= c.band && fromEdge < 2 * c.band ? 1 : 0)
            << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace fp::test
