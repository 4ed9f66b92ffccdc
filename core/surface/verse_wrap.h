#pragma once

// How the verse panel breaks its lines. Widths come from the window's own font, so the window
// hands in a measuring function; where the lines break is decided here, the same in both windows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window_layout.h"

namespace fp {

// The width in pixels of a piece of text in the panel's font.
using TextMeasure = std::function<int(std::string_view)>;

// Each line as it is shown, one entry per row, every row centred by the painter, at most `maxRows`
// rows from the top (the panel never scrolls, so the painter asks only for those it can show). A
// line wider than `width` breaks between words; a word wider than `width` by itself breaks between
// its characters, so nothing is ever cut. An empty line stays one empty row.
//
// A verse file may hold megabytes in one line: text of more than four bytes for every pixel of
// `width` counts as too wide without being measured, and a long word is cut by halving, so the
// work stays in proportion to the rows asked for.
std::vector<std::string> wrapVerseLines(const std::vector<std::string>& lines, int width,
                                        const TextMeasure& measure, std::size_t maxRows = SIZE_MAX);

// The distance from one verse row to the next at the designed resolution: kVersePanelRows rows
// (verse_file.h) fill the panel, so the longest verse shows whole, with no padding.
inline constexpr int kDesignedVerseRowPitch = 19;
int verseRowPitch(int dpi);

// The blank lines that centre a verse in the panel are layout, not text.
bool isCentringLine(std::string_view line);
// The verse as screen readers get it: its lines without the centring ones.
std::vector<std::string> verseTextLines(const std::vector<std::string>& lines);

// A row of the verse panel as the window paints it: its text centred across `place`, and where
// that text starts in the verse's text (verseTextLines() joined by '\n'), in bytes; -1 for a
// centring row. A window finds a character of the text on the screen from it, without matching.
struct VerseRow {
  std::string text;
  Rect place;
  int textOffset = -1;
  bool operator==(const VerseRow&) const = default;
};

// The verse panel's rows: the lines wrapped to its text area and stacked one pitch apart from the
// area's top, as many as start inside it (the last may be cut at the foot). Both windows paint
// exactly these, clipped to verseTextArea().
std::vector<VerseRow> verseRows(const std::vector<std::string>& lines, const WindowLayout& layout,
                                int dpi, const TextMeasure& measure);

// Where a caret at the start of the verse's line `textLine` is painted, counting only the lines
// that hold text (the blank ones centre the verse): at the left end of the line's first row, one
// pixel wide and a row tall. Nothing where the line starts below the panel's foot.
std::optional<Rect> verseCaretPlace(const std::vector<std::string>& lines, int textLine,
                                    const WindowLayout& layout, int dpi,
                                    const TextMeasure& measure);

// The room for text inside the verse panel: its sunken edge and a margin kept clear.
Rect verseTextArea(const WindowLayout& layout, int dpi);

}  // namespace fp
