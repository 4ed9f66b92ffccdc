#pragma once

// The calendar's layout at the resolutions the tests run at, worked out by hand from the design at
// 120 dpi: lengths rounded to the nearest pixel (ties to even), font heights half away from zero.
// The core's layout tests and both windows' tests compare against this one table.

#include <array>

#include "geometry.h"

namespace fp::test {

struct ExpectedLayout {
  int dpi;
  Size client;
  Rect label1;
  Rect circle1;
  Rect verse;
  Rect picture;
  int doorFont;
  int verseFont;
  // Where the verse's rows lie: the panel less its text inset, one row every pitch.
  Rect verseText;
  int verseRowPitch;
};

inline constexpr std::array<ExpectedLayout, 4> kExpectedLayouts{{
    {96,
     {802, 516},
     {506, 454, 48, 40},
     {506, 448, 48, 48},
     {216, 168, 370, 200},
     {209, 131, 384, 274},
     26,
     14,
     {221, 173, 360, 190},  // inset 4.8, pitch 15.2
     15},
    {120,
     {1002, 645},
     {632, 567, 60, 50},
     {632, 560, 60, 60},
     {270, 210, 462, 250},
     {261, 164, 480, 343},
     33,
     17,
     {276, 216, 450, 238},
     19},
    // 554.4 wide, fonts 39.6 and 20.4, inset 7.2, pitch 22.8.
    {144,
     {1202, 774},
     {758, 680, 72, 60},
     {758, 672, 72, 72},
     {324, 252, 554, 300},
     {313, 197, 576, 412},
     40,
     20,
     {331, 259, 540, 286},
     23},
    // 1603.2 by 1032, 739.2 wide, the picture 417.6 by 262.4 at 768 by 548.8, fonts 52.8 and
    // 27.2, inset 9.6, pitch 30.4: a 200 % desktop.
    {192,
     {1603, 1032},
     {1011, 907, 96, 80},
     {1011, 896, 96, 96},
     {432, 336, 739, 400},
     {418, 262, 768, 549},
     53,
     27,
     {442, 346, 720, 381},
     30},
}};

// The row for `dpi`, or nullptr where the table has none.
inline const ExpectedLayout* expectedLayoutAt(int dpi) {
  for (const ExpectedLayout& layout : kExpectedLayouts) {
    if (layout.dpi == dpi) {
      return &layout;
    }
  }
  return nullptr;
}

}  // namespace fp::test
