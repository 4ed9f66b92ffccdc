/*
 * Checks how a day's picture is put together: header text for the day is turned into bytes and
 * written in front of the body found under res/, giving a JPEG that the decoder can load. The file
 * tests work in a fresh temporary directory, put a body there, call CreateDayPicture and compare
 * the result byte for byte, or check the failure code and what is left in the picture folder. The
 * remaining tests cover the digit arithmetic of HexToByte, the built-in header table and the
 * parser for its text form.
 */
#include "picture_assembly.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "day_headers.h"
#include "door_rules.h"
#include "fault_test_skip.h"
#include "io_error.h"
#include "io_failure.h"
#include "picture_decoder.h"
#include "temp_dir.h"

namespace fp {
namespace {

using test::failureCode;
using test::TempDir;
namespace fs = std::filesystem;

// Pins the arithmetic for odd input too: '0' to '9' count from 48, the other characters used here
// from 55, and first * 16 + last is cut to its low eight bits. For "ff", 799 - 3 * 256 = 31, which
// is 0x1F; for " 0", -368 + 2 * 256 = 144, which is 0x90.
TEST(HexToByte, TakesFirstAndLastCharacterAsDigits) {
  using namespace std::string_view_literals;
  // The two zero characters need the sv suffix: built from a plain literal, the view would end at
  // the first zero and be empty, which is the throwing case below.
  const std::pair<std::string_view, int> cases[] = {
      {"00", 0x00},       {"FF", 0xFF}, {"A0", 0xA0},
      {"0A", 0x0A},       {"7F", 0x7F}, {"ff", 0x1F},  // (102 - 55) * 16 + (102 - 55) = 799
      {"G0", 0x00},                                    // 16 * 16 = 256
      {"9Z", 0xB3},                                    // 9 * 16 + 35
      {"7", 0x77},                                     // one character is both digits
      {"A", 0xAA},                                     //
      {"1x2", 0x12},                                   // the middle is ignored
      {"\xC3\xA4", 0x2D},                              // UTF-8 "ä": 140 * 16 + 109 = 2349
      {"\xFF\xFF", 0x48},                              // 200 * 16 + 200 = 3400
      {" 0", 0x90},                                    // -23 * 16 = -368
      {"\0\0"sv, 0x59},                                // -55 * 16 - 55 = -935
  };
  for (const auto& [pair, value] : cases) {
    EXPECT_EQ(HexToByte(pair), value) << "\"" << pair << "\"";
  }
  EXPECT_THROW(HexToByte(""), std::invalid_argument);
}

// Every byte, written as the header table writes it, comes back as itself.
TEST(HexToByte, EveryUpperCasePairGivesTheByteItWrites) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (int byte = 0; byte < 256; ++byte) {
    const std::string pair{kDigits[static_cast<std::size_t>(byte / 16)],
                           kDigits[static_cast<std::size_t>(byte % 16)]};
    EXPECT_EQ(HexToByte(pair), byte) << pair;
  }
}

// The header bytes of a day, read from its text independently of the code under test.
std::string headerBytesOf(int day) {
  // The table is indexed from 0 and days count from 1, hence day - 1 here and throughout.
  const std::string& text = DayHeaders()[day - 1];
  std::string bytes;
  // Each step of three passes two digits and a blank. In a text of 47 characters the last pair
  // starts at 45, so 16 bytes come out; an empty text gives no bytes.
  for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
    bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

// The first picture day the built-in header data has an entry for, 0 while there is none.
int dayWithHeader() {
  for (int day = 1; day <= kDoorCount; ++day) {
    if (!DayHeaders()[day - 1].empty()) {
      return day;
    }
  }
  return 0;
}

// A working directory with res/ and bilder/, as the calendar finds it.
class PictureAssembly : public ::testing::Test {
 protected:
  PictureAssembly() {
    fs::create_directory(m_dir.path() / "res");
    fs::create_directory(m_dir.path() / "bilder");
  }

  // CreateDayPicture is given only the picture path and the day, so it finds this body through the
  // working directory set below.
  std::string bodyPath(int day) const { return m_dir / ("res/" + std::to_string(day) + ".dat"); }
  std::string picturePath(int day) const {
    return m_dir / ("bilder/tag" + std::to_string(day) + ".jpg");
  }
  // Counts every entry, so a stray partial or temporary file shows up as well as the picture
  // itself. The folder must exist, or the iterator throws.
  std::size_t pictureFolderEntries() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(m_dir.path() / "bilder"), {}));
  }

  TempDir m_dir;
  // Must be declared after m_dir, whose path it takes; being destroyed in reverse order, it also
  // goes before the directory does.
  test::ScopedWorkingDirectory m_workingDirectory{m_dir.path()};
};

constexpr const char* kNoHeaders = "resources/day_headers.txt holds no picture header";

TEST_F(PictureAssembly, ThePictureIsTheHeaderFollowedByTheWholeBody) {
  const int day = dayWithHeader();
  ASSERT_NE(day, 0) << kNoHeaders;
  // Longer than one copy chunk, with every byte value.
  std::string body;
  // As 7 is odd, each run of 256 bytes holds every value once, and i / 256 shifts each run by one:
  // i = 0 gives 0, i = 256 gives 1. Neighbouring runs therefore differ, and a chunk copied out of
  // place is more likely to show.
  for (int i = 0; i < 200'000; ++i) {
    body += static_cast<char>((i * 7 + i / 256) & 0xFF);
  }
  test::writeBytes(bodyPath(day), body);

  CreateDayPicture(picturePath(day), day);

  const std::string header = headerBytesOf(day);
  // Checks the helper's own result first, so that a short header cannot pass unnoticed in the
  // comparison below.
  ASSERT_EQ(header.size(), 16u);
  EXPECT_EQ(test::readBytes(picturePath(day)), header + body);
  EXPECT_EQ(pictureFolderEntries(), 1u);
}

TEST_F(PictureAssembly, AnEmptyBodyGivesTheHeaderAlone) {
  const int day = dayWithHeader();
  ASSERT_NE(day, 0) << kNoHeaders;
  test::writeBytes(bodyPath(day), "");
  CreateDayPicture(picturePath(day), day);
  EXPECT_EQ(test::readBytes(picturePath(day)), headerBytesOf(day));
}

TEST_F(PictureAssembly, AnExistingPictureIsNeverReplaced) {
  const int day = dayWithHeader();
  ASSERT_NE(day, 0) << kNoHeaders;
  // With a valid body in place, the existing picture is the only reason left for the call to fail.
  test::writeBytes(bodyPath(day), "body");
  test::writeBytes(picturePath(day), "the user's own picture");
  EXPECT_EQ(failureCode([&] { CreateDayPicture(picturePath(day), day); }), io_code::kAccessDenied);
  EXPECT_EQ(test::readBytes(picturePath(day)), "the user's own picture");
  EXPECT_EQ(pictureFolderEntries(), 1u);
}

// Files under /sys report a size of a whole page but hold only a few bytes: the same as a body that
// shrinks while it is copied.
TEST_F(PictureAssembly, ABodyThatEndsEarlyIsReadPastEnd) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a symbolic link to a Linux /sys file, which the Windows build cannot make";
#endif
  const int day = dayWithHeader();
  ASSERT_NE(day, 0) << kNoHeaders;
  const fs::path shortFile = "/sys/devices/system/cpu/online";
  std::error_code error;
  // On error file_size returns the largest possible value, which passes for a file that claims too
  // much; the check of error after it catches that case.
  if (fs::file_size(shortFile, error) <= test::readBytes(shortFile.string()).size() || error) {
    FP_SKIP_FAULT_TEST("no file here that claims more bytes than it holds");
  }
  fs::create_symlink(shortFile, bodyPath(day));
  EXPECT_EQ(failureCode([&] { CreateDayPicture(picturePath(day), day); }), io_code::kReadPastEnd);
  // The header and the first bytes could already be written when the body ends, so this shows that
  // no partial picture stays behind.
  EXPECT_EQ(pictureFolderEntries(), 0u);
}

// These fail before any header byte is needed, so they hold for every picture day.
TEST_F(PictureAssembly, FailuresLeaveNoPictureFile) {
  EXPECT_EQ(failureCode([&] { CreateDayPicture(picturePath(3), 3); }), io_code::kFileNotFound)
      << "missing body";
  EXPECT_EQ(pictureFolderEntries(), 0u);

  // Each stage removes the previous cause of failure: with the body now present, only the picture
  // folder is missing. A missing file and a missing folder give different codes.
  test::writeBytes(bodyPath(3), "body");
  EXPECT_EQ(failureCode([&] { CreateDayPicture(m_dir / "fehlt/tag3.jpg", 3); }),
            io_code::kInvalidFilename)
      << "missing picture folder";
  EXPECT_FALSE(fs::exists(m_dir.path() / "fehlt"));

  fs::remove_all(m_dir.path() / "res");
  EXPECT_EQ(failureCode([&] { CreateDayPicture(picturePath(3), 3); }), io_code::kInvalidFilename)
      << "missing res folder";
  EXPECT_EQ(pictureFolderEntries(), 0u);
}

TEST_F(PictureAssembly, EveryShippedPictureAssemblesAndDecodes) {
  std::string missing;
  for (int day = 1; day <= kDoorCount; ++day) {
    if (doorKind(day) != DoorKind::Picture) {
      continue;
    }
    SCOPED_TRACE("day " + std::to_string(day));
    const fs::path shipped = fs::path(FP_SOURCE_DIR) / "res" / (std::to_string(day) + ".dat");
    if (!fs::exists(shipped)) {
      // Missing days are collected and reported together at the end, so the other pictures are
      // still checked.
      missing += " " + std::to_string(day);
      continue;
    }
    // Ends the whole test, not just this day, because nothing can be assembled without a header.
    ASSERT_FALSE(DayHeaders()[day - 1].empty()) << "body shipped without its header";
    fs::copy_file(shipped, bodyPath(day));

    CreateDayPicture(picturePath(day), day);

    const std::string body = test::readBytes(shipped.string());
    const std::string picture = test::readBytes(picturePath(day));
    EXPECT_EQ(picture.size(), body.size() + 16);
    EXPECT_EQ(picture, headerBytesOf(day) + body);
    const DecodedPicture decoded = loadPicture(picturePath(day));
    EXPECT_EQ(decoded.width, 480);
    EXPECT_EQ(decoded.height, 343);
  }
  EXPECT_TRUE(missing.empty()) << "res/<N>.dat is missing for days" << missing;
}

TEST(DayHeaders, OnlyPictureDaysHaveAHeader) {
  for (int day = 1; day <= kDoorCount; ++day) {
    // Checks one direction only: a picture day without a header passes here.
    if (doorKind(day) == DoorKind::Verse) {
      EXPECT_TRUE(DayHeaders()[day - 1].empty()) << "day " << day;
    }
  }
}

constexpr const char* kHeader = "FF D8 FF E0 00 10 4A 46 49 46 00 01 01 00 00 01";

TEST(ParseDayHeaders, ReadsPictureDaysAndSkipsComments) {
  // Mixes a comment, an empty line and both kinds of line ending; the carriage return must not end
  // up in the header of day 3.
  const DayHeaderTable table =
      parseDayHeaders(std::string("# generated\n\n3: ") + kHeader + "\r\n24: " + kHeader + "\n");
  for (int day = 1; day <= kDoorCount; ++day) {
    EXPECT_EQ(table[day - 1], day == 3 || day == 24 ? kHeader : "") << "day " << day;
  }
  EXPECT_EQ(parseDayHeaders("# only a comment\n"), DayHeaderTable{});
}

TEST(ParseDayHeaders, RejectsMalformedLines) {
  const std::string header = kHeader;
  // Each text has one defect. A full header has 47 characters: the first 46 end after the first
  // digit of pair sixteen, so adding "f" or "G" spoils just the last digit, and the first 44 are
  // exactly fifteen pairs. Replacing the character at 6 blanks the first digit of the third pair,
  // which puts two blanks in a row and keeps the length at 47.
  const std::pair<const char*, std::string> cases[] = {
      {"verse day", "5: " + header},
      {"day zero", "0: " + header},
      {"unknown day", "25: " + header},
      {"day given twice", "3: " + header + "\n3: " + header},
      {"no day", ": " + header},
      {"day not a number", "x: " + header},
      {"no colon", "3 " + header},
      {"no blank after the colon", "3:" + header},
      {"blank before the colon", "3 : " + header},
      {"lower-case digit", "3: " + header.substr(0, 46) + "f"},
      {"not a hex digit", "3: " + header.substr(0, 46) + "G"},
      {"fifteen pairs", "3: " + header.substr(0, 44)},
      {"seventeen pairs", "3: " + header + " 00"},
      {"two blanks", "3: " + std::string(header).replace(6, 1, " ")},
      {"trailing blank", "3: " + header + " "},
      {"no blanks", "3: FFD8FFE000104A464946000101000001"},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_THROW(parseDayHeaders(text), std::invalid_argument) << name;
  }
}

}  // namespace
}  // namespace fp
