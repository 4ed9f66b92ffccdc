#include "picture_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "temp_dir.h"

namespace fp {
namespace {

// Most fixtures are 16x12 pictures, left half red, right half blue; make_fixtures.sh says how each
// was made.
std::string fixture(const std::string& name) {
  return std::string(FP_TEST_FIXTURES_DIR) + "/pictures/" + name;
}

struct Rgb {
  int r;
  int g;
  int b;
};

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
// Luma of pure red and pure blue.
constexpr Rgb kRedAsGrey{76, 76, 76};
constexpr Rgb kBlueAsGrey{29, 29, 29};

// JPEG is lossy; a channel off by more than this is a wrong colour, not rounding.
constexpr int kTolerance = 10;

Rgb colourOf(std::uint32_t pixel) {
  return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
}

::testing::AssertionResult hasColourAt(const DecodedPicture& picture, int x, int y, Rgb expected) {
  const Rgb actual = colourOf(picture.pixels[std::size_t(y) * picture.width + x]);
  if (std::abs(actual.r - expected.r) <= kTolerance &&
      std::abs(actual.g - expected.g) <= kTolerance &&
      std::abs(actual.b - expected.b) <= kTolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << x << "," << y << ") is " << actual.r << "," << actual.g << "," << actual.b
         << ", expected about " << expected.r << "," << expected.g << "," << expected.b;
}

std::string testName(const std::string& fileName) {
  std::string name;
  for (const char c : fileName) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

struct ReadableCase {
  const char* file;
  int width;
  int height;
  // Colours in the middle of the left and right halves, where the picture has reliable ones.
  std::optional<Rgb> left;
  std::optional<Rgb> right;
};

void PrintTo(const ReadableCase& c, std::ostream* out) {
  *out << c.file;
}

class ReadablePictureTest : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ReadablePictureTest, DecodesToSizeAndColours) {
  const ReadableCase& c = GetParam();
  const DecodedPicture picture = loadPicture(fixture(c.file));
  EXPECT_EQ(picture.width, c.width);
  EXPECT_EQ(picture.height, c.height);
  ASSERT_EQ(picture.pixels.size(), std::size_t(c.width) * c.height);
  // The window shows the pixels as they are: anything but an opaque top byte would be see-through.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    ASSERT_EQ(picture.pixels[i] >> 24, 0xFFu) << "pixel " << i;
  }
  if (c.left) {
    EXPECT_TRUE(hasColourAt(picture, 2, 5, *c.left));
  }
  if (c.right) {
    EXPECT_TRUE(hasColourAt(picture, 13, 5, *c.right));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ReadablePictureTest,
    ::testing::Values(
        ReadableCase{"baseline.jpg", 16, 12, kRed, kBlue},
        ReadableCase{"progressive.jpg", 16, 12, kRed, kBlue},
        ReadableCase{"extended.jpg", 16, 12, kRed, kBlue},
        // Three components without JFIF marker, stored as R, G, B rather than YCbCr.
        ReadableCase{"rgb.jpg", 16, 12, kRed, kBlue},
        ReadableCase{"greyscale.jpg", 16, 12, kRedAsGrey, kBlueAsGrey},
        // The same colours stored inverted (Adobe) and as they are (no Adobe marker).
        ReadableCase{"cmyk_adobe.jpg", 16, 12, kRed, kBlue},
        ReadableCase{"cmyk_plain.jpg", 16, 12, kRed, kBlue},
        ReadableCase{"ycck_adobe.jpg", 16, 12, kRed, kBlue},
        ReadableCase{"scans500.jpg", 16, 12, kRedAsGrey, kBlueAsGrey},
        // Damage the decoder only warns about: the picture keeps its size, the content is made up.
        ReadableCase{"truncated.jpg", 16, 12, std::nullopt, std::nullopt},
        ReadableCase{"damaged_scan.jpg", 16, 12, std::nullopt, std::nullopt},
        ReadableCase{"empty.jpg", 0, 0, std::nullopt, std::nullopt}),
    [](const auto& info) { return testName(info.param.file); });

TEST(GreyscalePictureTest, HasEqualChannelsEverywhere) {
  const DecodedPicture picture = loadPicture(fixture("greyscale.jpg"));
  ASSERT_FALSE(picture.isEmpty());
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const Rgb colour = colourOf(picture.pixels[i]);
    ASSERT_EQ(colour.r, colour.g) << "pixel " << i;
    ASSERT_EQ(colour.r, colour.b) << "pixel " << i;
  }
}

struct RefusedCase {
  const char* file;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.file;
}

class RefusedPictureTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPictureTest, ThrowsTheUsersMessage) {
  const RefusedCase& c = GetParam();
  try {
    loadPicture(fixture(c.file));
    FAIL() << "no error for " << c.file;
  } catch (const PictureError& error) {
    EXPECT_STREQ(error.what(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RefusedPictureTest,
    ::testing::Values(RefusedCase{"not_jpeg.jpg", "Wrong image format"},  // PNG bytes
                      RefusedCase{"one_byte.jpg", "Wrong image format"},
                      RefusedCase{"signature_only.jpg", "JPEG error"},
                      RefusedCase{"arithmetic.jpg", "JPEG error"},
                      RefusedCase{"precision12.jpg", "JPEG error"},
                      RefusedCase{"lossless.jpg", "JPEG error"},
                      RefusedCase{"hierarchical.jpg", "JPEG error"},
                      RefusedCase{"huge.jpg", "JPEG error"},  // 30000 x 30000
                      RefusedCase{"scans501.jpg", "JPEG error"},
                      // 200 scans over a 4000x4000 picture in 10 KB: too much work to finish.
                      RefusedCase{"scan_work.jpg", "JPEG error"}),
    [](const auto& info) { return testName(info.param.file); });

// The extension picks the decoder, whatever the file holds; it is checked before the file is
// opened, so a missing file with an unknown extension gives the extension message.
struct NameCase {
  const char* name;  // relative to a fresh directory holding a copy of baseline.jpg under it
  bool readable;
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.name;
}

class PictureNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PictureNameTest, ExtensionSelectsTheDecoder) {
  const NameCase& c = GetParam();
  const test::TempDir dir;
  const std::string path = dir / c.name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::copy_file(fixture("baseline.jpg"), path);

  if (c.readable) {
    EXPECT_EQ(loadPicture(path).width, 16);
  } else {
    try {
      loadPicture(path);
      FAIL() << "no error for " << c.name;
    } catch (const PictureError& error) {
      EXPECT_STREQ(error.what(), "Unknown picture extension");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Names, PictureNameTest,
                         ::testing::Values(NameCase{"TAG3.JPG", true}, NameCase{"tag3.jpeg", true},
                                           NameCase{"tag3.Jpe", true}, NameCase{"tag3.JFIF", true},
                                           NameCase{".jpg", true}, NameCase{"tag3.png", false},
                                           NameCase{"tag3", false}, NameCase{"tag3.", false},
                                           NameCase{"tag3.jpg.bak", false},
                                           // The dot belongs to the folder, not to the file.
                                           NameCase{"bilder.jpg/tag3", false}),
                         [](const auto& info) { return testName(info.param.name); });

TEST(PictureOpenTest, UnknownExtensionIsCheckedBeforeOpening) {
  const test::TempDir dir;
  try {
    loadPicture(dir / "missing.gif");
    FAIL() << "no error";
  } catch (const PictureError& error) {
    EXPECT_STREQ(error.what(), "Unknown picture extension");
  }
}

#ifndef _WIN32
TEST(PictureOpenTest, FilesThatCannotBeReadNameFileAndReason) {
  const test::TempDir dir;
  const std::string missing = dir / "tag7.jpg";
  const std::string folder = dir / "tag8.jpg";
  std::filesystem::create_directory(folder);

  const struct {
    std::string path;
    int error;
  } cases[] = {{missing, ENOENT}, {folder, EISDIR}};
  for (const auto& c : cases) {
    try {
      loadPicture(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const PictureError& error) {
      EXPECT_EQ(error.what(), "Unable to open file \"" + c.path + "\": " + std::strerror(c.error));
    }
  }
}
#endif

}  // namespace
}  // namespace fp
