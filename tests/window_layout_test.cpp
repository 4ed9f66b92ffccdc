/*
 * Checks the calendar's layout as plain numbers, without opening a window. The designed layout at
 * 120 dpi is pinned first, and the layouts scaled from it are then tested in two ways: by
 * relations that must hold at 96, 120 and 144 dpi, and against a table of expected values. The
 * last two tests pin the rounding on its own, because lengths and font heights treat exact halves
 * differently.
 */
#include "window_layout.h"

#include <gtest/gtest.h>

#include "layout_expectations.h"

namespace fp {
namespace {

// Edges may touch: a rectangle ending exactly at the area's width or height still counts as
// inside, because left + width is the first column past it.
bool inside(const Rect& inner, const Size& area) {
  return inner.left >= 0 && inner.top >= 0 && inner.left + inner.width <= area.width &&
         inner.top + inner.height <= area.height;
}

TEST(WindowLayoutTest, TheWindowIsAsDrawn) {
  const WindowLayout layout = designedLayout();
  EXPECT_EQ(layout.caption, "Flockenpforte");
  EXPECT_EQ(layout.position, (Point{245, 80}));
  EXPECT_EQ(layout.clientSize, (Size{1002, 645}));
  // The photograph one pixel in, taller than the client area, so its lowest rows are cut off.
  EXPECT_EQ(layout.background, (Rect{1, 1, 1000, 667}));
  EXPECT_EQ(layout.windowFontHeight, 18);
  EXPECT_EQ(layout.doorFontHeight, 33);
  EXPECT_EQ(layout.verseFontHeight, 17);
}

// What must hold of the layout at every resolution, whatever the table's numbers.
TEST(WindowLayoutTest, EveryDoorAndPanelLiesWhereItBelongsAtEveryResolution) {
  // Positions and sizes are rounded separately, so a fit that holds at 120 dpi could be lost by a
  // pixel at another resolution.
  for (int dpi : {96, 120, 144}) {
    SCOPED_TRACE(::testing::Message() << dpi << " dpi");
    const WindowLayout layout = scaledLayout(dpi);
    const int circle = scaleLength(60, dpi);
    // Doors count from 1 and index the arrays directly, so the entry at 0 is never looked at here.
    for (int door = 1; door <= kDoorCount; ++door) {
      SCOPED_TRACE(::testing::Message() << "door " << door);
      const Rect& shape = layout.circles[door];
      const Rect& label = layout.labels[door];
      EXPECT_TRUE(inside(shape, layout.clientSize));
      EXPECT_TRUE(inside(label, layout.clientSize));
      EXPECT_EQ(shape.width, circle);
      EXPECT_EQ(shape.height, circle);
      // The label stands in its circle's column, a little below its top, and ends below it.
      EXPECT_EQ(label.left, shape.left);
      EXPECT_EQ(label.width, shape.width);
      EXPECT_GT(label.top, shape.top);
      // For door 1 at 120 dpi the label starts at 567 and its circle at 560, a drop of 7 against a
      // limit of 10.
      EXPECT_LT(label.top - shape.top, scaleLength(10, dpi));
    }
    EXPECT_TRUE(inside(layout.versePanel, layout.clientSize));
    EXPECT_TRUE(inside(layout.picturePanel, layout.clientSize));
    // The verse panel lies within the picture's frame, both about the window's middle.
    const Rect& verse = layout.versePanel;
    const Rect& frame = layout.picturePanel;
    EXPECT_GT(verse.left, frame.left);
    EXPECT_GT(verse.top, frame.top);
    EXPECT_LT(verse.left + verse.width, frame.left + frame.width);
    EXPECT_LT(verse.top + verse.height, frame.top + frame.height);
  }
  EXPECT_EQ(designedLayout().picturePanel.width, 480);
  EXPECT_EQ(designedLayout().picturePanel.height, 343);
  EXPECT_EQ(designedLayout().versePanel.width, 462);
  EXPECT_EQ(designedLayout().versePanel.height, 250);
}

TEST(WindowLayoutTest, ScalingFollowsTheTableWorkedOutByHand) {
  for (const test::ExpectedLayout& expected : test::kExpectedLayouts) {
    SCOPED_TRACE(::testing::Message() << expected.dpi << " dpi");
    const WindowLayout layout = scaledLayout(expected.dpi);
    EXPECT_EQ(layout.position, (Point{245, 80})) << "never scaled";
    EXPECT_EQ(layout.clientSize, expected.client);
    EXPECT_EQ(layout.labels[1], expected.label1);
    EXPECT_EQ(layout.circles[1], expected.circle1);
    EXPECT_EQ(layout.versePanel, expected.verse);
    EXPECT_EQ(layout.picturePanel, expected.picture);
    EXPECT_EQ(layout.doorFontHeight, expected.doorFont);
    EXPECT_EQ(layout.verseFontHeight, expected.verseFont);
  }
  const WindowLayout small = scaledLayout(96);
  EXPECT_EQ(small.background, (Rect{1, 1, 800, 534}));  // 0.8 and 533.6
  // 18 * 96 / 120 = 14.4, which rounds down to 14.
  EXPECT_EQ(small.windowFontHeight, 14);
}

TEST(WindowLayoutTest, DesignedOrUnusableDpiLeavesTheLayoutAlone) {
  // 120 dpi scales by exactly 1; zero and negative values must give the designed numbers too, not
  // an empty or mirrored layout.
  for (int dpi : {120, 0, -96}) {
    const WindowLayout layout = scaledLayout(dpi);
    EXPECT_EQ(layout.labels[1], (Rect{632, 567, 60, 50})) << dpi;
    EXPECT_EQ(layout.doorFontHeight, 33) << dpi;
  }
}

// The factor is dpi / 120. At 60 dpi, 5 becomes 2.5 and goes down to the even 2, while 7 becomes
// 3.5 and goes up to the even 4.
TEST(WindowLayoutTest, LengthsRoundToNearestWithTiesToEven) {
  struct Case {
    int length;
    int dpi;
    int expected;
  };
  // At 60 dpi every odd length lands on a half; at 96 dpi 5 * 0.8 = 4 exactly.
  const Case cases[] = {
      {1, 60, 0},  {3, 60, 2},  {5, 60, 2},     {7, 60, 4},     {-3, 60, -2},
      {-1, 60, 0}, {5, 96, 4},  {632, 96, 506}, {567, 96, 454}, {1, 96, 1},
      {1, 180, 2}, {3, 180, 4}, {5, 180, 8},    {0, 96, 0},     {1002, 240, 2004},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaleLength(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi;
  }
}

// Unlike a length, a height of 5 at 60 dpi gives 3, not 2, and -5 gives -3. A dpi of 0 returns the
// height unchanged.
TEST(WindowLayoutTest, FontHeightsRoundHalfAwayFromZero) {
  struct Case {
    int height;
    int dpi;
    int expected;
  };
  const Case cases[] = {
      {1, 60, 1},   {3, 60, 2},   {5, 60, 3},   {-3, 60, -2},  {-5, 60, -3},
      {33, 96, 26}, {18, 96, 14}, {17, 96, 14}, {17, 120, 17}, {17, 0, 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaleFontHeight(c.height, c.dpi), c.expected) << c.height << " at " << c.dpi;
  }
}

}  // namespace
}  // namespace fp
