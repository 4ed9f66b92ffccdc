#include "verse_wrap.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace fp {

namespace {

// Pixels between the panel's outer frame and its text at the designed resolution: the sunken
// edge (2) and a margin (4).
constexpr int kTextInset = 6;

bool isContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The start of the character that `position` lies in.
std::size_t characterStart(std::string_view text, std::size_t position) {
  while (position > 0 && position < text.size() && isContinuationByte(text[position])) {
    --position;
  }
  return position;
}

// A row of a wrapped line, and where its text starts in that line.
struct WrappedRow {
  std::string text;
  std::size_t line = 0;
  std::size_t column = 0;
};

class Wrapper {
 public:
  Wrapper(int width, const TextMeasure& measure, std::size_t maxRows)
      : m_width(width),
        m_byteLimit(4 * static_cast<std::size_t>(width > 0 ? width : 0)),
        m_measure(measure),
        m_maxRows(maxRows) {}

  bool full() const { return m_rows.size() >= m_maxRows; }
  std::vector<WrappedRow> rows() && { return std::move(m_rows); }

  // Every row is a piece of the line as it stands: words joined by the single spaces between
  // them, and the space where a line breaks left out.
  void wrapLine(std::string_view line) {
    if (line.empty() || fits(line)) {
      add(line, 0);
      ++m_line;
      return;
    }
    std::string row;
    std::size_t rowStart = 0;
    std::size_t start = 0;
    while (start <= line.size() && !full()) {
      std::size_t end = line.find(' ', start);
      if (end == std::string_view::npos) {
        end = line.size();
      }
      std::string_view word = line.substr(start, end - start);
      std::size_t wordStart = start;
      std::string joined = row.empty() ? std::string(word) : row + ' ' + std::string(word);
      if (fits(joined)) {
        if (row.empty()) {
          rowStart = wordStart;
        }
        row = std::move(joined);
      } else {
        if (!row.empty()) {
          add(row, rowStart);
          row.clear();
        }
        // A word too wide for a row of its own goes out in pieces; its last piece starts a row.
        while (!word.empty() && !fits(word) && !full()) {
          const std::size_t piece = fittingPrefix(word);
          add(word.substr(0, piece), wordStart);
          word.remove_prefix(piece);
          wordStart += piece;
        }
        row = std::string(word);
        rowStart = wordStart;
      }
      start = end + 1;
    }
    if (!row.empty()) {
      add(row, rowStart);
    }
    ++m_line;
  }

 private:
  bool fits(std::string_view text) const {
    return text.size() <= m_byteLimit && m_measure(text) <= m_width;
  }

  void add(std::string_view row, std::size_t column) {
    if (!full()) {
      m_rows.push_back({std::string(row), m_line, column});
    }
  }

  // The longest prefix of `word` that fits, ending between two characters, and never empty: a
  // single character wider than the panel still makes progress. Widths grow with the prefix, so
  // halving finds it.
  std::size_t fittingPrefix(std::string_view word) const {
    std::size_t firstEnd = 1;
    while (firstEnd < word.size() && isContinuationByte(word[firstEnd])) {
      ++firstEnd;
    }
    std::size_t fitting = firstEnd;  // fits, or is a single character
    std::size_t tooLong = std::max(fitting, std::min(word.size(), m_byteLimit + 1));
    while (true) {
      const std::size_t middle = characterStart(word, fitting + (tooLong - fitting) / 2);
      if (middle <= fitting) {
        break;
      }
      if (fits(word.substr(0, middle))) {
        fitting = middle;
      } else {
        tooLong = middle;
      }
    }
    return fitting;
  }

  int m_width;
  std::size_t m_byteLimit;
  const TextMeasure& m_measure;
  std::size_t m_maxRows;
  std::size_t m_line = 0;
  std::vector<WrappedRow> m_rows;
};

std::vector<WrappedRow> wrapped(const std::vector<std::string>& lines, int width,
                                const TextMeasure& measure, std::size_t maxRows) {
  Wrapper wrapper(width, measure, maxRows);
  for (const std::string& line : lines) {
    if (wrapper.full()) {
      break;
    }
    wrapper.wrapLine(line);
  }
  return std::move(wrapper).rows();
}

}  // namespace

std::vector<std::string> wrapVerseLines(const std::vector<std::string>& lines, int width,
                                        const TextMeasure& measure, std::size_t maxRows) {
  std::vector<std::string> texts;
  for (WrappedRow& row : wrapped(lines, width, measure, maxRows)) {
    texts.push_back(std::move(row.text));
  }
  return texts;
}

bool isCentringLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::vector<std::string> verseTextLines(const std::vector<std::string>& lines) {
  std::vector<std::string> text;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(text),
               [](const std::string& line) { return !isCentringLine(line); });
  return text;
}

int verseRowPitch(int dpi) {
  return scaleLength(kDesignedVerseRowPitch, dpi);
}

std::vector<VerseRow> verseRows(const std::vector<std::string>& lines, const WindowLayout& layout,
                                int dpi, const TextMeasure& measure) {
  const Rect area = verseTextArea(layout, dpi);
  const int pitch = std::max(1, verseRowPitch(dpi));
  const auto fitting = static_cast<std::size_t>((area.height + pitch - 1) / pitch);
  // Where each line starts in the verse's text: the lines that carry text, one '\n' apart.
  std::vector<int> lineStarts;
  int offset = 0;
  for (const std::string& line : lines) {
    lineStarts.push_back(isCentringLine(line) ? -1 : offset);
    offset += isCentringLine(line) ? 0 : static_cast<int>(line.size()) + 1;
  }
  std::vector<VerseRow> rows;
  int top = area.top;
  for (WrappedRow& row : wrapped(lines, area.width, measure, fitting)) {
    const int lineStart = lineStarts[row.line];
    const int textOffset = lineStart < 0 ? -1 : lineStart + static_cast<int>(row.column);
    rows.push_back({std::move(row.text), {area.left, top, area.width, pitch}, textOffset});
    top += pitch;
  }
  return rows;
}

std::optional<Rect> verseCaretPlace(const std::vector<std::string>& lines, int textLine,
                                    const WindowLayout& layout, int dpi,
                                    const TextMeasure& measure) {
  const Rect area = verseTextArea(layout, dpi);
  const int pitch = std::max(1, verseRowPitch(dpi));
  const auto fitting = static_cast<std::size_t>((area.height + pitch - 1) / pitch);
  std::size_t row = 0;
  int seen = 0;
  for (const std::string& line : lines) {
    if (row >= fitting) {
      break;
    }
    if (line.find_first_not_of(" \t") != std::string::npos && seen++ == textLine) {
      const std::vector<VerseRow> rows = verseRows(lines, layout, dpi, measure);
      if (row >= rows.size()) {
        break;
      }
      const VerseRow& shown = rows[row];
      const int left = shown.place.left + (shown.place.width - measure(shown.text)) / 2;
      return Rect{left, shown.place.top, 1, shown.place.height};
    }
    row += wrapVerseLines({line}, area.width, measure, fitting - row).size();
  }
  return std::nullopt;
}

Rect verseTextArea(const WindowLayout& layout, int dpi) {
  const int inset = scaleLength(kTextInset, dpi);
  const Rect& panel = layout.versePanel;
  return {panel.left + inset, panel.top + inset, panel.width - 2 * inset, panel.height - 2 * inset};
}

}  // namespace fp
