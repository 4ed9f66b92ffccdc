// Pictures drawn at another size: no colour drifts, edges stay in place without halos, and fine
// detail averages out instead of turning into a coarser pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "picture_scaling.h"

namespace fp::test {
namespace {

DecodedPicture pictureOf(Size size, const std::function<std::uint32_t(int x, int y)>& pixel) {
  DecodedPicture picture;
  picture.width = size.width;
  picture.height = size.height;
  picture.pixels.resize(static_cast<std::size_t>(size.width) *
                        static_cast<std::size_t>(size.height));
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      picture.pixels[static_cast<std::size_t>(y * size.width + x)] = pixel(x, y);
    }
  }
  return picture;
}

std::uint32_t at(const DecodedPicture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
}

int greenOf(std::uint32_t pixel) {
  return static_cast<int>((pixel >> 8) & 0xFF);
}

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

TEST(PictureScaling, KeepsColoursEdgesAndFineDetailAtEverySize) {
  const Size source{200, 100};
  const struct {
    const char* name;
    Size size;
  } cases[] = {
      {"the same size", {200, 100}},          {"the 2x copy at 150 %", {120, 60}},
      {"the 2x copy at 200 %", {100, 50}},    {"a day picture at 150 %", {240, 120}},
      {"a day picture at 200 %", {320, 160}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A plain colour stays exactly that colour, up to the edges.
    const DecodedPicture plain =
        scaledPicture(pictureOf(source, [](int, int) { return 0xFF3A7FC1U; }), c.size);
    ASSERT_EQ(plain.width, c.size.width);
    ASSERT_EQ(plain.height, c.size.height);
    EXPECT_TRUE(std::all_of(plain.pixels.begin(), plain.pixels.end(),
                            [](std::uint32_t p) { return p == 0xFF3A7FC1U; }));

    // Black left of column 80, white from there: the edge moves with the size, and nothing
    // overshoots or rings beside it.
    const DecodedPicture edge = scaledPicture(
        pictureOf(source, [](int x, int) { return x < 80 ? kBlack : kWhite; }), c.size);
    const double edgeAt = 80.0 * c.size.width / source.width;
    for (int y : {0, c.size.height / 2, c.size.height - 1}) {
      int previous = 0;
      for (int x = 0; x < c.size.width; ++x) {
        const int value = greenOf(at(edge, x, y));
        EXPECT_GE(value, previous) << x << "," << y;
        previous = value;
        if (x + 0.5 < edgeAt - 1.5) {
          EXPECT_EQ(value, 0) << x;
        } else if (x + 0.5 > edgeAt + 1.5) {
          EXPECT_EQ(value, 255) << x;
        }
      }
    }
  }

  // A checkerboard of single pixels made smaller becomes an even grey, not a coarser pattern.
  const DecodedPicture fine = scaledPicture(
      pictureOf(source, [](int x, int y) { return (x + y) % 2 == 0 ? kBlack : kWhite; }),
      {120, 60});
  for (const std::uint32_t pixel : fine.pixels) {
    ASSERT_NEAR(greenOf(pixel), 128, 24);
  }
}

}  // namespace
}  // namespace fp::test
