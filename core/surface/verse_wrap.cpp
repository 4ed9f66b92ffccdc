#include "verse_wrap.h"

#include <cstddef>

namespace fp {

namespace {

// Pixels between the panel's outer frame and its text at the designed resolution: the sunken
// edge (2) and a margin (4).
constexpr int kTextInset = 6;

bool isContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The longest prefix of `word` that fits in `width`, ending between two characters, and never
// empty: a single character wider than the panel still makes progress.
std::size_t fittingPrefix(std::string_view word, int width, const TextMeasure& measure) {
  std::size_t fits = 0;
  std::size_t end = 0;
  while (end < word.size()) {
    std::size_t next = end + 1;
    while (next < word.size() && isContinuationByte(word[next])) {
      ++next;
    }
    if (fits != 0 && measure(word.substr(0, next)) > width) {
      break;
    }
    fits = next;
    end = next;
  }
  return fits;
}

void wrapLine(std::string_view line, int width, const TextMeasure& measure,
              std::vector<std::string>& rows) {
  if (line.empty() || measure(line) <= width) {
    rows.emplace_back(line);
    return;
  }
  std::string row;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) {
      end = line.size();
    }
    std::string_view word = line.substr(start, end - start);
    const std::string joined = row.empty() ? std::string(word) : row + ' ' + std::string(word);
    if (measure(joined) <= width) {
      row = joined;
    } else {
      if (!row.empty()) {
        rows.push_back(row);
        row.clear();
      }
      // A word too wide for a row of its own goes out in pieces; its last piece starts a row.
      while (!word.empty() && measure(word) > width) {
        const std::size_t piece = fittingPrefix(word, width, measure);
        rows.emplace_back(word.substr(0, piece));
        word.remove_prefix(piece);
      }
      row = std::string(word);
    }
    start = end + 1;
  }
  if (!row.empty()) {
    rows.push_back(row);
  }
}

}  // namespace

std::vector<std::string> wrapVerseLines(const std::vector<std::string>& lines, int width,
                                        const TextMeasure& measure) {
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    wrapLine(line, width, measure, rows);
  }
  return rows;
}

Rect verseTextArea(const WindowLayout& layout, int dpi) {
  const int inset = scaleLength(kTextInset, dpi);
  const Rect& panel = layout.versePanel;
  return {panel.left + inset, panel.top + inset, panel.width - 2 * inset, panel.height - 2 * inset};
}

}  // namespace fp
