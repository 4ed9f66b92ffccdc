/*
 * Checks the built-in table of verses per day and the parser that reads such a table from text.
 * The table tests walk the days by number and use index day - 1, compare the line counts, and pass
 * each verse through the display code in the form of a file with CRLF line ends. The parser tests
 * build their input from one small valid table, or from its part after day 1, so that each case
 * differs from good data in one place. Both halves lean on doorKind() to tell verse days from
 * picture days.
 */
#include "day_verses.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "door_rules.h"
#include "verse_file.h"

namespace fp {
namespace {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view text) {
  // Each round decodes one character: the lead byte gives the length and the first bits, and each
  // following byte adds six more. For "ü", the bytes C3 BC, the lead leaves 3, then 3 << 6 | 0x3C
  // gives 0xFC.
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      length = 1;
      value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else {
      // Reached by a continuation byte without a lead (80 to BF), by C0 and C1, which could only
      // start overlong forms, and by F5 and above, which would exceed U+10FFFF.
      return false;
    }
    // Must come before the loop below, which would otherwise read past the end when the text stops
    // in the middle of a character.
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      value = (value << 6) | (next & 0x3F);
    }
    // Indexed by the length in bytes; entry 0 is a filler. E0 80 80 has a permitted lead byte but
    // decodes to 0, below 0x800, so it is refused here as overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

TEST(DayVerses, EveryVerseDayHasItsNumberOfLines) {
  const std::pair<int, std::size_t> expected[] = {
      {1, 3},  {2, 8},  {5, 8},  {6, 12}, {7, 6},  {8, 10}, {9, 4},  {12, 4}, {13, 6},
      {14, 8}, {15, 4}, {16, 6}, {19, 6}, {20, 9}, {21, 8}, {22, 4}, {23, 6},
  };
  // The sum is taken from the table, not from the expected counts, and covers the listed days; the
  // days left out are picture days, which the next test requires to be empty.
  std::size_t total = 0;
  for (const auto& [day, count] : expected) {
    EXPECT_EQ(DayVerses()[day - 1].size(), count) << "day " << day;
    total += DayVerses()[day - 1].size();
  }
  EXPECT_EQ(total, 112u);
}

TEST(DayVerses, PictureDaysHaveNoVerse) {
  for (int day = 1; day <= kDoorCount; ++day) {
    if (doorKind(day) == DoorKind::Picture) {
      EXPECT_TRUE(DayVerses()[day - 1].empty()) << "day " << day;
    }
  }
}

// The limits count bytes, not characters, so an umlaut takes two of the 52.
TEST(DayVerses, EveryLineFitsThePanel) {
  for (int day = 1; day <= kDoorCount; ++day) {
    for (const std::string& line : DayVerses()[day - 1]) {
      SCOPED_TRACE("day " + std::to_string(day) + ": \"" + line + "\"");
      EXPECT_GE(line.size(), 22u);
      EXPECT_LE(line.size(), 52u);
      // An assertion rather than an expectation, because front() and back() on an empty string are
      // undefined and the size check above does not stop the test.
      ASSERT_FALSE(line.empty());
      EXPECT_NE(line.front(), ' ');
      EXPECT_NE(line.back(), ' ');
      EXPECT_TRUE(isValidUtf8(line));
    }
  }
}

// What the door writes must come back on screen exactly as stored.
TEST(DayVerses, EveryVerseSurvivesTheDisplayRules) {
  for (int day = 1; day <= kDoorCount; ++day) {
    const auto& verse = DayVerses()[day - 1];
    if (verse.empty()) {
      continue;
    }
    std::string file;
    for (const std::string& line : verse) {
      file += line + "\r\n";
    }
    const std::vector<std::string> shown = displayLinesOf(file);
    // The display may put further lines in front of the verse, so its tail is compared. Without
    // this assertion a shorter result would make end() minus the verse size point before the
    // beginning.
    ASSERT_GE(shown.size(), verse.size()) << "day " << day;
    EXPECT_EQ(std::vector<std::string>(shown.end() - static_cast<long>(verse.size()), shown.end()),
              verse)
        << "day " << day;
  }
}

// A complete, valid table with one line for every verse day.
std::string minimalTable() {
  std::string text = "# a comment\n";
  for (int day = 1; day <= kDoorCount; ++day) {
    if (doorKind(day) == DoorKind::Verse) {
      text += "[" + std::to_string(day) + "]\nZeile für Tag " + std::to_string(day) + "\n\n";
    }
  }
  return text;
}

// The valid minimal table from day 2 on, so that a case can give day 1 itself.
std::string fromDayTwo() {
  const std::string text = minimalTable();
  // The search finds the header of day 2 and not that of day 12, since "[12]" does not contain
  // "[2]". The comment line and day 1 are cut off, so a case can put its own "[1]" block in front.
  return text.substr(text.find("[2]"));
}

// Mixes CRLF and LF line ends. A line of blanks counts as blank and does not end the day, while
// the two blanks inside "Zweite  Zeile" must be kept. Index 2 is day 3, a picture day, which stays
// empty.
TEST(ParseDayVerses, ReadsDaysLinesAndSkipsCommentsAndBlankLines) {
  const DayVerseTable table =
      parseDayVerses("[1]\r\nErste Zeile\r\n\r\n# Kommentar\n   \nZweite  Zeile\n" + fromDayTwo());
  EXPECT_EQ(table[0], (std::vector<std::string>{"Erste Zeile", "Zweite  Zeile"}));
  EXPECT_EQ(table[1], std::vector<std::string>{"Zeile für Tag 2"});
  EXPECT_TRUE(table[2].empty());
}

TEST(ParseDayVerses, AcceptsLinesUpTo255Bytes) {
  const std::string longest(255, 'x');
  EXPECT_EQ(parseDayVerses("[1]\n" + longest + "\n" + fromDayTwo())[0],
            std::vector<std::string>{longest});
}

TEST(ParseDayVerses, RejectsMalformedData) {
  const std::string valid = minimalTable();
  const std::pair<const char*, std::string> cases[] = {
      {"unknown day", valid + "[25]\nZeile\n"},
      {"day zero", valid + "[0]\nZeile\n"},
      {"picture day", valid + "[3]\nZeile\n"},
      {"day given twice", valid + "[1]\nZeile\n"},
      {"header without number", valid + "[]\n"},
      {"header not closed", valid + "[5\n"},
      {"header with a letter", valid + "[5a]\n"},
      {"header with a sign", valid + "[-1]\n"},
      {"header with three digits", valid + "[001]\n"},
      {"line before the first day", "Zeile\n" + valid},
      {"line over 255 bytes", "[1]\n" + std::string(256, 'x') + "\n" + fromDayTwo()},
      {"leading blank", "[1]\n Zeile\n" + fromDayTwo()},
      {"trailing blank", "[1]\nZeile \n" + fromDayTwo()},
      {"leading tab", "[1]\n\tZeile\n" + fromDayTwo()},
      {"verse day missing", fromDayTwo()},
      {"verse day without lines", "[1]\n" + fromDayTwo()},
      {"empty text", ""},
  };
  // If the base table were refused itself, the cases below would all pass without testing their
  // own fault.
  ASSERT_NO_THROW(parseDayVerses(valid));
  for (const auto& [name, text] : cases) {
    EXPECT_THROW(parseDayVerses(text), std::invalid_argument) << name;
  }
}

}  // namespace
}  // namespace fp
