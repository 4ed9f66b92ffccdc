// Inputs the fuzzers reported as slow: a few hundred bytes that declare tens of megapixels. Below
// the pixel limit each is a legitimate picture, so it decodes to its declared size from made-up
// data, and it must do so at about the pace of a real photograph: a decoder that crawls through
// such a file (scan after scan over the whole picture) fails here. The pace is the processor time
// per pixel, measured against the built-in photograph decoded in the same process, so a slow or
// busy machine slows both alike. Together they take seconds and half a gigabyte: this runs on its
// own, in the optimised build (make test-fuzz-findings), not with every test run.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "picture_decoder.h"

namespace fp {
namespace {

// The findings, with the fewest scans a decoder needs (a blank baseline picture), cost about 4
// times the photograph's time per pixel, the progressive ones about 11; a decoder that repeats its
// passes over the whole picture costs tens to hundreds of times as much.
constexpr double kSlowestPace = 40;

struct Decode {
  DecodedPicture picture;
  double seconds;  // processor time
  double perPixel() const {
    return seconds / (static_cast<double>(picture.width) * picture.height);
  }
};

Decode timedDecode(const std::string& file) {
  const std::clock_t start = std::clock();
  DecodedPicture picture = loadPicture(file);
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  return {std::move(picture), seconds};
}

// The best processor time per pixel of the built-in photograph (a baseline JPEG of 1000 x 667
// pixels) over a few decodes, the first of which also warms the caches.
double photographPerPixel() {
  double best = 1;
  for (int round = 0; round < 20; ++round) {
    best = std::min(
        best, timedDecode(std::string(FP_SOURCE_DIR) + "/resources/background.jpg").perPixel());
  }
  return best;
}

TEST(FuzzFindingTest, TinyFilesDeclaringLargePicturesDecodeToTheirSizeAtAPhotographsPace) {
  const struct {
    const char* file;
    int width;
    int height;
  } findings[] = {
      {"slow_progressive_16_megapixels.jpg", 65296, 252},
      {"slow_door_picture_16_megapixels.jpg", 247, 65284},
      {"slow_baseline_49_megapixels.jpg", 65272, 752},
      {"slow_progressive_50_megapixels.jpg", 4096, 12296},
      {"timeout_baseline_67_megapixels.jpg", 1037, 64527},
  };
  const double photograph = photographPerPixel();
  ASSERT_GT(photograph, 0) << "the clock is too coarse for the photograph";
  for (const auto& f : findings) {
    SCOPED_TRACE(f.file);
    const std::string path = std::string(FP_SOURCE_DIR) + "/tests/fuzz/findings/" + f.file;
    Decode decode = timedDecode(path);
    EXPECT_EQ(decode.picture.width, f.width);
    EXPECT_EQ(decode.picture.height, f.height);
    // One slow decode may be the machine's doing (another process took the memory bus); a second
    // one tells.
    if (decode.perPixel() > kSlowestPace * photograph) {
      const double first = decode.seconds;
      decode = timedDecode(path);
      decode.seconds = std::min(decode.seconds, first);
    }
    EXPECT_LE(decode.perPixel(), kSlowestPace * photograph)
        << decode.seconds << " s of processor time, " << decode.perPixel() * 1e9
        << " ns per pixel against the photograph's " << photograph * 1e9 << " ns";
  }
}

}  // namespace
}  // namespace fp
