/*
 * Follows a verse from the built-in text to the panel: WriteDayText puts a day's lines into a
 * file, readDisplayLines brings the file back as display lines, and panelLinesOf limits those to
 * what the panel takes. The rules for splitting, trimming and centring are tested on byte strings
 * through displayLinesOf, without a file. Tests that touch the disk work in a TempDir of their
 * own, and count its entries where a stray file would matter. Failures are compared by the code
 * that failureCode gets out of the call.
 */
#include "verse_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "day_verses.h"
#include "door_rules.h"
#include "io_error.h"
#include "io_failure.h"
#include "staged_file.h"
#include "temp_dir.h"

namespace fp {
namespace {

using test::failureCode;
using test::TempDir;
using Lines = std::vector<std::string>;

// Counts direct entries of any name, so a temporary file left beside the target shows up too.
std::size_t entryCount(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The display lines without the leading " " lines that centre them (a shown line is trimmed, so it
// is never a single blank itself).
Lines withoutPadding(Lines lines) {
  // With nothing but padding the search runs to the end and the result is empty, as the case with
  // 1A at the start expects.
  const auto first =
      std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l != " "; });
  lines.erase(lines.begin(), first);
  return lines;
}

TEST(WriteDayText, WritesEachLineWithCrLf) {
  TempDir dir;
  WriteDayText(dir / "tag1.txt", 1);
  EXPECT_EQ(test::readBytes(dir / "tag1.txt"),
            "Advent, Advent, ein Lichtlein brennt.\r\n"
            "Erst eins, dann zwei, dann drei, dann vier,\r\n"
            "dann steht das Christkind vor der T\xC3\xBCr.\r\n");
}

// Day 6 is longer than the write buffer, so it goes out in several pieces.
TEST(WriteDayText, ALongVerseArrivesWhole) {
  TempDir dir;
  WriteDayText(dir / "tag6.txt", 6);
  std::string expected;
  // The verses are indexed from zero, so day 6 is entry 5.
  for (const std::string& line : DayVerses()[5]) {
    expected += line + "\r\n";
  }
  // Keeps the test meaningful: a verse shortened to 256 bytes or less would no longer need several
  // pieces.
  ASSERT_GT(expected.size(), 256u);
  EXPECT_EQ(test::readBytes(dir / "tag6.txt"), expected);
  EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(WriteDayText, AMissingFolderIsInvalidFilenameAndLeavesNoFile) {
  TempDir dir;
  // The folder "texte" is missing here, not just the file, and that has a code of its own; a
  // missing file in an existing folder gives kFileNotFound when read.
  EXPECT_EQ(failureCode([&] { WriteDayText(dir / "texte/tag5.txt", 5); }),
            io_code::kInvalidFilename);
  EXPECT_EQ(entryCount(dir.path()), 0u);
}

TEST(WriteDayText, AnExistingFileIsNeverReplaced) {
  TempDir dir;
  test::writeBytes(dir / "tag5.txt", "vom Benutzer geändert");
  // The refusal alone is not enough: the old bytes must still be there, and no second file may lie
  // beside them.
  EXPECT_EQ(failureCode([&] { WriteDayText(dir / "tag5.txt", 5); }), io_code::kAccessDenied);
  EXPECT_EQ(test::readBytes(dir / "tag5.txt"), "vom Benutzer geändert");
  EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(ReadDisplayLines, OpenFailuresAreIoErrors) {
  TempDir dir;
  EXPECT_EQ(failureCode([&] { readDisplayLines(dir / "tag5.txt"); }), io_code::kFileNotFound);
  EXPECT_EQ(failureCode([&] { readDisplayLines(dir / "texte/tag5.txt"); }),
            io_code::kInvalidFilename);
}

TEST(ReadDisplayLines, ReadsTheFileThroughTheDisplayRules) {
  TempDir dir;
  // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
  // and the D of "Dritte" is one. Of this file two lines remain, since the empty line is skipped
  // and 1A ends the data, and two lines get four blank ones above.
  test::writeBytes(dir / "tag5.txt",
                   "  Erste\r\n\r\nZweite\x1A"
                   "Dritte");
  EXPECT_EQ(readDisplayLines(dir / "tag5.txt"), (Lines{" ", " ", " ", " ", "Erste", "Zweite"}));
}

struct DisplayCase {
  const char* name;
  std::string bytes;
  Lines expected;  // without the centring lines
};

TEST(DisplayLinesOf, SplitsTrimsAndKeepsBytes) {
  using namespace std::string_literals;
  // Trimming takes bytes from 00 to 20 off both ends and nothing else, so 7F, the no-break space
  // and a byte-order mark stay, and the mark shields a blank behind it. A line without any bytes
  // is dropped, but one that only trimming empties stays as "". The s suffix keeps the NUL bytes,
  // at which a plain literal would end when turned into a string.
  const DisplayCase cases[] = {
      {"LF", "eins\nzwei\n", {"eins", "zwei"}},
      {"CR LF is one line end", "eins\r\nzwei\r\n", {"eins", "zwei"}},
      {"lone CR", "eins\rzwei\r", {"eins", "zwei"}},
      {"LF CR is two line ends", "eins\n\rzwei", {"eins", "zwei"}},
      {"CR CR LF", "eins\r\r\nzwei", {"eins", "zwei"}},
      {"last line without line end", "eins\nzwei", {"eins", "zwei"}},
      {"no line end at all", "eins", {"eins"}},
      {"1A ends the data",
       "eins\nzwei\x1A"
       "drei\nvier\n",
       {"eins", "zwei"}},
      {"1A at the start",
       "\x1A"
       "eins\n",
       {}},
      {"1A at a line start", "eins\r\n\x1A\r\nzwei", {"eins"}},
      {"empty lines are skipped", "\n\n\r\neins\n\n\r\r\nzwei\n\n", {"eins", "zwei"}},
      {"blank-only line stays as empty", "eins\n   \nzwei", {"eins", "", "zwei"}},
      {"tab-only last line", "eins\n\t\t", {"eins", ""}},
      {"control bytes trimmed",
       "\x01\t \x1F"
       "ein s\x7F\x20\x0B\x10\n",
       {"ein s\x7F"}},
      {"NUL trimmed at the ends, kept inside", "\0ei\0ns\0"s, {"ei\0ns"s}},
      {"no-break space kept",
       "\xC2\xA0"
       "eins\xC2\xA0\n",
       {"\xC2\xA0"
        "eins\xC2\xA0"}},
      {"byte-order mark stays",
       "\xEF\xBB\xBF"
       "eins\r\nzwei",
       {"\xEF\xBB\xBF"
        "eins",
        "zwei"}},
      {"blank after the mark stays", "\xEF\xBB\xBF eins", {"\xEF\xBB\xBF eins"}},
      {"invalid UTF-8 kept", "\xFF\xFE\xC3(\n", {"\xFF\xFE\xC3("}},
      {"no length limit", std::string(1000, 'x') + "\n", {std::string(1000, 'x')}},
  };
  // Padding depends on the number of lines and is tested separately, so it is taken off before
  // comparing.
  for (const auto& [name, bytes, expected] : cases) {
    EXPECT_EQ(withoutPadding(displayLinesOf(bytes)), expected) << name;
  }
}

TEST(DisplayLinesOf, CentresShortVersesWithBlankLines) {
  // The padding is (11 - lines) / 2 rounded down, and none from ten lines on: 4 lines give 7 / 2 =
  // 3, 9 lines give 1. An empty file still gets five blank lines.
  const std::pair<int, std::size_t> cases[] = {
      {0, 5}, {1, 5}, {3, 4}, {4, 3}, {6, 2}, {8, 1}, {9, 1}, {10, 0}, {11, 0}, {12, 0}, {13, 0},
  };
  for (const auto& [lineCount, padding] : cases) {
    std::string file;
    Lines expected(padding, " ");
    for (int i = 1; i <= lineCount; ++i) {
      file += "Zeile " + std::to_string(i) + "\r\n";
      expected.push_back("Zeile " + std::to_string(i));
    }
    EXPECT_EQ(displayLinesOf(file), expected) << lineCount << " lines";
  }
}

// Blank-only lines are counted like any other, because they are shown.
TEST(DisplayLinesOf, BlankOnlyLinesCountForCentring) {
  // Three lines give four blank ones. The two kinds stay apart in the result: padding is " ", a
  // trimmed line is "".
  EXPECT_EQ(displayLinesOf(" \n \n \n"), (Lines{" ", " ", " ", " ", "", "", ""}));
}

TEST(VerseFiles, EveryVerseDayComesBackAsWritten) {
  // Looked up with at(), which throws for a length not listed, so a verse with a new number of
  // lines needs an entry here.
  const std::map<std::size_t, std::size_t> paddingOf = {{3, 4}, {4, 3},  {6, 2}, {8, 1},
                                                        {9, 1}, {10, 0}, {12, 0}};
  TempDir dir;
  for (int day = 1; day <= kDoorCount; ++day) {
    // Only verse days are written and read back; doors of other kinds are passed over.
    if (doorKind(day) != DoorKind::Verse) {
      continue;
    }
    const std::string fileName = dir / ("tag" + std::to_string(day) + ".txt");
    WriteDayText(fileName, day);
    const Lines& verse = DayVerses()[day - 1];
    Lines expected(paddingOf.at(verse.size()), " ");
    expected.insert(expected.end(), verse.begin(), verse.end());
    EXPECT_EQ(readDisplayLines(fileName), expected) << "day " << day;
  }
}

// The panel gets no more than it can show, however big the file.
TEST(PanelLinesOf, KeepsAPanelFullAndCutsOnlyBetweenCharacters) {
  EXPECT_EQ(panelLinesOf({" ", "Kurz", ""}), (Lines{" ", "Kurz", ""}));

  const Lines many(1000, "Zeile");
  EXPECT_EQ(panelLinesOf(many), Lines(kPanelLineLimit, "Zeile"));

  // Ten megabytes in a single line: the number of lines alone would not limit what the panel gets,
  // so each line has a byte limit as well.
  const Lines huge = panelLinesOf({std::string(10 << 20, 'x')});
  EXPECT_EQ(huge[0].size(), kPanelLineBytes);
}

TEST(PanelLinesOf, ALongLineIsCutBeforeTheCharacterAtTheLimit) {
  const std::size_t limit = kPanelLineBytes;
  // A character that would straddle the limit is left out whole: the two-byte one that starts at
  // limit - 1 leaves limit - 1 bytes. UTF-8 characters have at most four bytes, so the lead byte
  // of a straddling one is at most three back from the limit. With a lead byte four back, or none,
  // there is no character to spare and the cut stays at the limit.
  const struct {
    const char* what;
    std::string line;
    std::size_t kept;
  } cases[] = {
      {"ASCII", std::string(limit + 10, 'a'), limit},
      {"a character ends at the limit", std::string(limit - 2, 'a') + "\xC3\xBC" + "more", limit},
      {"two-byte character across it", std::string(limit - 1, 'a') + "\xC3\xBC" + "more",
       limit - 1},
      {"three-byte character across it", std::string(limit - 2, 'a') + "\xE2\x82\xAC" + "more",
       limit - 2},
      {"four-byte character across it", std::string(limit - 3, 'a') + "\xF0\x9F\x8E\x84" + "more",
       limit - 3},
      // Invalid UTF-8: a run of continuation bytes longer than any character is cut as it is.
      {"continuation bytes only", std::string(5000, '\x80'), limit},
      {"lead byte four back", std::string(limit - 4, 'a') + "\xF0" + std::string(10, '\x80'),
       limit},
  };
  for (const auto& [what, line, kept] : cases) {
    const Lines cut = panelLinesOf({line});
    ASSERT_EQ(cut.size(), 1u) << what;
    EXPECT_EQ(cut[0].size(), kept) << what;
    // The kept part must be the line's own beginning, byte for byte; the right length alone would
    // not show that.
    EXPECT_TRUE(line.starts_with(cut[0])) << what;
  }
}

}  // namespace
}  // namespace fp
