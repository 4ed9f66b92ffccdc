/*
 * Checks how the layout's resolution is derived from plain facts about screens, with no window
 * system involved. layoutScreen picks a screen by index and layoutDpi turns that screen's logical
 * resolution and pixel ratio into device pixels per inch. The first table varies the numbers on a
 * single screen, the second varies the choice between screens.
 */
#include "screen_resolution.h"

#include <gtest/gtest.h>

#include <limits>

namespace fp {
namespace {

// Two screens side by side; the designed corner (245, 80) lies on the left one.
const Rect kLeft{0, 0, 1920, 1080};
const Rect kRight{1920, 0, 2560, 1440};

// The expected value is the product of the two factors, rounded: 96 x 1.25 gives 120, and 96.25 x
// 2 = 192.5 gives 193. A factor that is zero, negative or not finite falls back to kDesignedDpi.
TEST(ScreenResolutionTest, TheLayoutCountsInDevicePixels) {
  struct Case {
    const char* what;
    double logicalDpi;
    double pixelRatio;
    int dpi;
  };
  // NaN compares false with any number, so a check for values at or below zero would let it
  // through; it needs a row of its own.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double endless = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"X11 at 96 dpi, a Wayland output of scale 1", 96, 1, 96},
      {"X11 with a font resolution of 192", 192, 1, 192},
      {"a Windows monitor at 144 dpi", 144, 1, 144},
      {"a Wayland output of scale 2", 96, 2, 192},
      {"scale 2 with a font resolution of 120", 120, 2, 240},
      {"a fractional scale", 96, 1.25, 120},
      {"half a pixel per inch rounds up", 96.25, 2, 193},
      {"no resolution", 0, 1, kDesignedDpi},
      {"a negative resolution", -96, 1, kDesignedDpi},
      {"no pixel ratio", 96, 0, kDesignedDpi},
      {"a resolution that is not a number", nan, 1, kDesignedDpi},
      {"an endless resolution", endless, 1, kDesignedDpi},
      {"an endless pixel ratio", 96, endless, kDesignedDpi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResolutionFacts facts;
    // With a single screen in the list, the choice of screen cannot affect the result.
    facts.screens.push_back({kLeft, c.logicalDpi, c.pixelRatio});
    EXPECT_EQ(layoutDpi(facts), c.dpi);
  }
  EXPECT_EQ(layoutDpi(ResolutionFacts{}), kDesignedDpi) << "no screen";
}

TEST(ScreenResolutionTest,
     TheScreenIsTheWindowsOnceKnownElseTheDesignedCornersWhereThePlaceIsKept) {
  struct Case {
    const char* what;
    std::vector<Rect> screens;  // the first is the primary one
    // An index past the end of the list counts as no known screen: 3 with one screen present falls
    // back to index 0.
    std::optional<std::size_t> windowScreen;
    bool placeKept;
    std::optional<std::size_t> chosen;
  };
  // In the nearest-screen row the corner (245, 80) lies 220 above the first screen, but 55 left of
  // and 80 below the second, about 97 away, so index 1 wins.
  const Case cases[] = {
      {"the corner lies on the primary screen", {kLeft, kRight}, std::nullopt, true, 0},
      {"the corner lies on the second screen", {kRight, kLeft}, std::nullopt, true, 1},
      {"the corner lies on no screen: the nearest",
       {{0, 300, 800, 600}, {300, -500, 800, 500}},
       std::nullopt,
       true,
       1},
      {"equally near: the primary",
       {{0, 100, 200, 100}, {300, 100, 200, 100}},
       std::nullopt,
       true,
       0},
      {"a window shown on the second screen", {kLeft, kRight}, 1, true, 1},
      {"Wayland before the window is shown: the primary", {kRight, kLeft}, std::nullopt, false, 0},
      {"Wayland once the compositor has put it on a screen", {kRight, kLeft}, 1, false, 1},
      {"a screen that is gone again", {kLeft}, 3, false, 0},
      {"no screen at all", {}, std::nullopt, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResolutionFacts facts;
    // Each screen gets its own resolution, 96 for the first and 144 for the second, so that
    // layoutDpi's result reveals which screen it used.
    double dpi = 96;
    for (const Rect& geometry : c.screens) {
      facts.screens.push_back({geometry, dpi, 1});
      dpi += 48;
    }
    facts.windowScreen = c.windowScreen;
    facts.placeKept = c.placeKept;
    EXPECT_EQ(layoutScreen(facts), c.chosen);
    // The layout takes that screen's resolution.
    EXPECT_EQ(layoutDpi(facts), c.chosen ? 96 + 48 * static_cast<int>(*c.chosen) : kDesignedDpi);
  }
}

}  // namespace
}  // namespace fp
