// Where the verse panel breaks its lines, measured with a font of ten pixels a character.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "day_verses.h"
#include "verse_file.h"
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

// The longest verse, day 6 with twelve lines and no padding, shows whole at every resolution on
// the panel's rows, each row one pitch below the last.
TEST(VerseRows, TheLongestVerseShowsWholeAtEveryResolution) {
  std::vector<std::string> longest;
  for (const std::vector<std::string>& verse : DayVerses()) {
    if (verse.size() > longest.size()) {
      longest = verse;
    }
  }
  ASSERT_EQ(longest.size(), static_cast<std::size_t>(kVersePanelRows));
  std::string file;
  for (const std::string& line : longest) {
    file += line + "\r\n";
  }
  const std::vector<std::string> shown = displayLinesOf(file);
  ASSERT_EQ(shown, longest) << "twelve lines take no padding";
  // Short stand-ins keep every line on one row, so that the count is the pitch's alone.
  const auto narrow = [](std::string_view) { return 10; };
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const WindowLayout layout = scaledLayout(dpi);
    const Rect area = verseTextArea(layout, dpi);
    const std::vector<VerseRow> rows = verseRows(shown, layout, dpi, narrow);
    ASSERT_EQ(rows.size(), longest.size()) << "every line, each on a row of its own";
    EXPECT_EQ(rows[11].text, longest[11]);
    EXPECT_LE(rows[11].place.top + rows[11].place.height, area.top + area.height);
    for (std::size_t row = 0; row < rows.size(); ++row) {
      EXPECT_EQ(rows[row].place.top, area.top + static_cast<int>(row) * verseRowPitch(dpi));
      EXPECT_EQ(rows[row].place.left, area.left);
      EXPECT_EQ(rows[row].place.width, area.width);
    }
  }
}

TEST(VerseRows, StopAtThePanelsFoot) {
  const WindowLayout layout = designedLayout();
  const std::vector<std::string> many(100, "Zeile");
  const std::vector<VerseRow> rows = verseRows(many, layout, kDesignedDpi, tenPixelsACharacter);
  const Rect area = verseTextArea(layout, kDesignedDpi);
  ASSERT_FALSE(rows.empty());
  EXPECT_LT(rows.back().place.top, area.top + area.height);
  EXPECT_GE(rows.back().place.top + rows.back().place.height, area.top + area.height);
}

// The caret a screen reader follows sits where its line's text starts: blank lines are no text
// lines, a wrapped line takes the rows it needs, and a line below the foot has no place.
TEST(VerseRows, TheCaretSitsAtTheStartOfItsLinesFirstRow) {
  const WindowLayout layout = designedLayout();
  const Rect area = verseTextArea(layout, kDesignedDpi);
  const int pitch = verseRowPitch(kDesignedDpi);
  const std::string wide(static_cast<std::size_t>(area.width / 10 + 5), 'x');  // two rows
  const std::vector<std::string> lines{" ", "Zeile", wide, "Ende"};
  struct Case {
    int textLine;
    int row;
    int characters;
  };
  for (const Case& c : {Case{0, 1, 5}, Case{1, 2, 0}, Case{2, 4, 4}}) {
    SCOPED_TRACE(c.textLine);
    const std::optional<Rect> place =
        verseCaretPlace(lines, c.textLine, layout, kDesignedDpi, tenPixelsACharacter);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->top, area.top + c.row * pitch);
    EXPECT_EQ(place->height, pitch);
    if (c.characters > 0) {
      EXPECT_EQ(place->left, area.left + (area.width - 10 * c.characters) / 2);
    }
  }
  EXPECT_FALSE(verseCaretPlace(lines, 3, layout, kDesignedDpi, tenPixelsACharacter));
  const std::vector<std::string> many(100, "Zeile");
  EXPECT_FALSE(verseCaretPlace(many, 50, layout, kDesignedDpi, tenPixelsACharacter))
      << "below the foot";
}

}  // namespace
// Each painted row knows where its text starts in the verse's text as screen readers get it (the
// centring lines left out, lines one '\n' apart), across broken lines and broken words alike.
TEST(VerseRows, EachRowKnowsWhereItsTextStartsInTheVersesText) {
  const auto hundredPixelsACharacter = [](std::string_view text) {
    return 100 * static_cast<int>(text.size());
  };  // four characters to a row of the designed panel
  const std::vector<VerseRow> rows =
      verseRows({" ", "eins zwei", "abcdefghij"}, designedLayout(), 120, hundredPixelsACharacter);
  const std::vector<std::pair<std::string, int>> expected{{" ", -1},    {"eins", 0},  {"zwei", 5},
                                                          {"abcd", 10}, {"efgh", 14}, {"ij", 18}};
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(rows[row].text, expected[row].first);
    EXPECT_EQ(rows[row].textOffset, expected[row].second);
  }
}

}  // namespace fp::test
