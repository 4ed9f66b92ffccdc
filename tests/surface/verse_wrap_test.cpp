// Where the verse panel breaks its lines, measured with a font of ten pixels a character.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "verse_wrap.h"

namespace fp::test {
namespace {

int tenPixelsACharacter(std::string_view text) {
  int characters = 0;
  for (char byte : text) {
    characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
  }
  return 10 * characters;
}

using Rows = std::vector<std::string>;

TEST(VerseWrap, BreaksBetweenWordsAndInsideWordsTooWideForARow) {
  struct Case {
    const char* name;
    Rows lines;
    Rows rows;
  };
  const Case cases[] = {
      {"a line that fits", {"Es schneit"}, {"Es schneit"}},
      {"padding and empty lines keep their rows", {" ", "", "Tag"}, {" ", "", "Tag"}},
      {"between words", {"Leise rieselt der Schnee"}, {"Leise", "rieselt", "der Schnee"}},
      {"a long word is broken, never cut", {"Weihnachtsbaum"}, {"Weihnachts", "baum"}},
      {"a long word after a short one",
       {"Ein Weihnachtsbaum steht"},
       {"Ein", "Weihnachts", "baum steht"}},
      {"umlauts stay whole", {"Grüßgöttlebärchen"}, {"Grüßgöttle", "bärchen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapVerseLines(c.lines, 100, tenPixelsACharacter), c.rows);
  }
}

TEST(VerseWrap, ANinetyCharacterWordFillsRowsThatAllFit) {
  const std::string word(90, 'W');
  const Rows rows = wrapVerseLines({word}, 250, tenPixelsACharacter);
  ASSERT_EQ(rows.size(), 4U);
  std::string joined;
  for (const std::string& row : rows) {
    EXPECT_LE(tenPixelsACharacter(row), 250);
    joined += row;
  }
  EXPECT_EQ(joined, word);
}

TEST(VerseWrap, ACharacterWiderThanThePanelStillTakesARowOfItsOwn) {
  EXPECT_EQ(wrapVerseLines({"abc"}, 5, tenPixelsACharacter), (Rows{"a", "b", "c"}));
}

TEST(VerseWrap, GivesAtMostTheRowsAskedFor) {
  EXPECT_EQ(wrapVerseLines({"eins zwei drei", "vier"}, 40, tenPixelsACharacter, 2),
            (Rows{"eins", "zwei"}));
}

// A user's verse file may hold one line of megabytes: only the rows that can show cost anything.
TEST(VerseWrap, AHugeLineCostsOnlyTheRowsThatShow) {
  const std::string huge(10'000'000, 'x');
  int measured = 0;
  const TextMeasure counting = [&measured](std::string_view text) {
    ++measured;
    return tenPixelsACharacter(text);
  };
  const Rows rows = wrapVerseLines({huge, "Schluss"}, 450, counting, 12);
  ASSERT_EQ(rows.size(), 12U);
  for (const std::string& row : rows) {
    EXPECT_EQ(row, std::string(45, 'x'));
  }
  EXPECT_LT(measured, 200);
}

TEST(VerseWrap, TextAreaScalesWithTheScreen) {
  EXPECT_EQ(verseTextArea(designedLayout(), 120), (Rect{276, 216, 450, 238}));
  EXPECT_EQ(verseTextArea(scaledLayout(96), 96), (Rect{221, 173, 360, 190}));
}

}  // namespace
}  // namespace fp::test
