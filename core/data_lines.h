#pragma once

// Splits the text of a built-in data table into its lines, so that every table reads its file the
// same way: lines end at LF or CR LF (a checkout with Windows line ends reads the same) and are
// numbered from 1 for error messages.

#include <string_view>
#include <vector>

namespace fp {

struct DataLine {
  int number;
  std::string_view text;
};

inline std::vector<DataLine> dataLinesOf(std::string_view text) {
  std::vector<DataLine> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back({++number, line});
  }
  return lines;
}

}  // namespace fp
