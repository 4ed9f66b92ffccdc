#include "picture_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
                      RefusedCase{"lossless.jpg", "JPEG error"},  // real, by make_lossless.py
                      RefusedCase{"hierarchical.jpg", "JPEG error"},
                      RefusedCase{"huge.jpg", "JPEG error"},  // 30000 x 30000
                      RefusedCase{"scans501.jpg", "JPEG error"},
                      // 200 scans over a 4000x4000 picture in 10 KB: too much work to finish.
                      RefusedCase{"scan_work.jpg", "JPEG error"}),
    [](const auto& info) { return testName(info.param.file); });

std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
  std::ifstream in(fixture(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string decodingOutcome(std::span<const std::uint8_t> bytes) {
  try {
    return "decoded, width " + std::to_string(decodeJpeg(bytes).width);
  } catch (const PictureError& error) {
    return error.what();
  }
}

// baseline.jpg with `before` inserted in front of its frame marker, which becomes `frameType`.
std::vector<std::uint8_t> baselineWithFrame(std::uint8_t frameType,
                                            const std::vector<std::uint8_t>& before = {}) {
  std::vector<std::uint8_t> bytes = fixtureBytes("baseline.jpg");
  const std::uint8_t frameMarker[] = {0xFF, 0xC0};
  const auto frame =
      std::search(bytes.begin(), bytes.end(), std::begin(frameMarker), std::end(frameMarker));
  EXPECT_NE(frame, bytes.end());
  frame[1] = frameType;
  bytes.insert(frame, before.begin(), before.end());
  return bytes;
}

std::vector<std::uint8_t> segment(std::uint8_t marker, std::vector<std::uint8_t> payload) {
  const std::size_t length = payload.size() + 2;
  payload.insert(payload.begin(), {0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)});
  return payload;
}

TEST(FrameTypeTest, OnlyHuffmanSequentialAndProgressiveFramesAreDecoded) {
  const struct {
    std::uint8_t marker;
    const char* outcome;
  } cases[] = {
      {0xC0, "decoded, width 16"},  // baseline
      {0xC1, "decoded, width 16"},  // extended sequential
      {0xC3, "JPEG error"},         // lossless
      {0xC5, "JPEG error"},         // differential sequential (hierarchical)
      {0xC6, "JPEG error"},         // differential progressive
      {0xC7, "JPEG error"},         // differential lossless
      {0xC9, "JPEG error"},         // arithmetic sequential
      {0xCA, "JPEG error"},         // arithmetic progressive
      {0xCB, "JPEG error"},         // arithmetic lossless
      {0xCD, "JPEG error"},         // arithmetic differential sequential
      {0xCE, "JPEG error"},         // arithmetic differential progressive
      {0xCF, "JPEG error"},         // arithmetic differential lossless
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.marker));
    const std::vector<std::uint8_t> bytes = baselineWithFrame(c.marker);
    EXPECT_EQ(hasDecodableFrame(bytes), c.marker <= 0xC1);
    EXPECT_EQ(decodingOutcome(bytes), c.outcome);
  }

  const struct {
    const char* file;
    bool decodable;
  } files[] = {
      {"progressive.jpg", true}, {"truncated.jpg", true},     {"lossless.jpg", false},
      {"arithmetic.jpg", false}, {"hierarchical.jpg", false}, {"signature_only.jpg", false},
  };
  for (const auto& f : files) {
    EXPECT_EQ(hasDecodableFrame(fixtureBytes(f.file)), f.decodable) << f.file;
  }
}

TEST(FrameTypeTest, HierarchicalMarkersBeforeTheFrameAreRefused) {
  const std::vector<std::uint8_t> dhp =
      segment(0xDE, {8, 0x00, 0x0C, 0x00, 0x10, 1, 1, 0x11, 0x00});  // 16x12, one component
  const std::vector<std::uint8_t> exp = segment(0xDF, {0x11});
  for (const auto& before : {dhp, exp}) {
    const std::vector<std::uint8_t> bytes = baselineWithFrame(0xC0, before);
    EXPECT_FALSE(hasDecodableFrame(bytes));
    EXPECT_EQ(decodingOutcome(bytes), "JPEG error");
  }
}

TEST(FrameTypeTest, NothingBeforeTheFrameHidesItsType) {
  std::vector<std::uint8_t> huffmanTable(17, 0);  // DC table 1 with one code of one bit
  huffmanTable[0] = 0x01;
  huffmanTable[1] = 1;
  huffmanTable.push_back(0xC0);
  std::vector<std::uint8_t> quantisationTable(65, 1);  // table 3, 64 steps of 1
  quantisationTable[0] = 0x03;

  const struct {
    const char* what;
    std::vector<std::uint8_t> before;
  } cases[] = {
      {"nothing", {}},
      // Segments whose contents look like a baseline frame marker.
      {"APP1", segment(0xE1, {0xFF, 0xC0, 0x00, 0x11})},
      {"COM", segment(0xFE, {0xFF, 0xC0})},
      {"empty APP15", segment(0xEF, {})},
      // The library reads on right after a length below two; so must the test.
      {"APP0 with length 0", {0xFF, 0xE0, 0x00, 0x00}},
      {"COM with length 1, then a marker", {0xFF, 0xFE, 0x00, 0x01, 0xFF, 0xD5}},
      {"DQT", segment(0xDB, quantisationTable)},
      {"DHT", segment(0xC4, huffmanTable)},
      {"DRI", segment(0xDD, {0x00, 0x00})},
      {"restart marker", {0xFF, 0xD3}},
      {"fill bytes", {0xFF, 0xFF, 0xFF}},
      // The library skips stray bytes between segments, a stuffed zero among them.
      {"stray bytes", {0x12, 0xC0, 0xFF, 0x00, 0xC0, 0x34}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> baseline = baselineWithFrame(0xC0, c.before);
    EXPECT_TRUE(hasDecodableFrame(baseline));
    EXPECT_EQ(decodingOutcome(baseline), "decoded, width 16");
    const std::vector<std::uint8_t> lossless = baselineWithFrame(0xC3, c.before);
    EXPECT_FALSE(hasDecodableFrame(lossless));
    EXPECT_EQ(decodingOutcome(lossless), "JPEG error");
  }
}

TEST(FrameTypeTest, DamagedSegmentsBeforeTheFrameAreRefused) {
  const std::vector<std::uint8_t> cases[] = {
      {0xFF, 0xD8},                    // no frame
      {0xFF, 0xD8, 0xFF, 0xE1, 0x00},  // length cut off
      {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x01, 0xFF, 0xC0, 0x00,
       0x11},  // a table shorter than its length
      {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x08, 0xFF, 0xC0, 0x00, 0x11},  // runs past the end
      {0xFF, 0xD8, 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11},              // a second SOI
      {0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xC0, 0x00, 0x11},              // the end first
      {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xC0, 0x00, 0x11},  // a scan first
      {0xFF, 0xD8, 0xFF, 0xF0, 0x00, 0x02, 0xFF, 0xC0, 0x00, 0x11},  // a reserved marker
  };
  for (const auto& bytes : cases) {
    EXPECT_FALSE(hasDecodableFrame(bytes)) << testing::PrintToString(bytes);
  }
}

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
