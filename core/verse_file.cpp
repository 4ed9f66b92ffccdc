#include "verse_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "day_verses.h"
#include "file_services.h"
#include "staged_file.h"

namespace fp {

namespace {

constexpr std::size_t kWriteBufferSize = 256;
constexpr char kEndOfText = '\x1A';
// Short verses are pushed down towards the panel's middle by (11 - lines) / 2 blank lines, as
// verses have always been placed: the panel's rows less the last, so that eleven or twelve lines
// take none.
constexpr std::ptrdiff_t kCentringRows = kVersePanelRows - 1;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool isTrimmed(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

std::string trimmed(std::string_view line) {
  while (!line.empty() && isTrimmed(line.front())) {
    line.remove_prefix(1);
  }
  while (!line.empty() && isTrimmed(line.back())) {
    line.remove_suffix(1);
  }
  return std::string(line);
}

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where to cut `text` at `limit` without splitting a character. A UTF-8 character has at most
// three continuation bytes (10xxxxxx), so its start lies no further back than that; a longer run
// of them is no character at all, and the text is cut at the limit as it is.
std::size_t characterStartBefore(const std::string& text, std::size_t limit) {
  for (std::size_t back = 0; back <= 3 && back <= limit; ++back) {
    if (!isContinuationByte(text[limit - back])) {
      return limit - back;
    }
  }
  return limit;
}

}  // namespace

void WriteDayText(const std::string& fileName, int day) {
  if (day < 1 || day > static_cast<int>(DayVerses().size())) {
    throw std::out_of_range("no such day: " + std::to_string(day));
  }
  StagedFile file(fileName, kWriteBufferSize);
  for (const std::string& line : DayVerses()[day - 1]) {
    file.write(bytesOf(line));
    file.write(bytesOf("\r\n"));
  }
  file.commit();
}

std::vector<std::string> readDisplayLines(const std::string& fileName) {
  File file = File::openForReading(fileName);
  const std::vector<std::uint8_t> bytes = file.readAll();
  file.close();
  return displayLinesOf(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> displayLinesOf(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kEndOfText));

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    // CR LF is one line end, but LF CR is two.
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
      ++start;
    }
    if (!line.empty()) {
      lines.push_back(trimmed(line));
    }
  }

  const std::ptrdiff_t padding = (kCentringRows - static_cast<std::ptrdiff_t>(lines.size())) / 2;
  if (padding > 0) {
    lines.insert(lines.begin(), static_cast<std::size_t>(padding), " ");
  }
  return lines;
}

std::vector<std::string> panelLinesOf(std::vector<std::string> displayLines) {
  if (displayLines.size() > kPanelLineLimit) {
    displayLines.resize(kPanelLineLimit);
  }
  for (std::string& line : displayLines) {
    if (line.size() > kPanelLineBytes) {
      line.resize(characterStartBefore(line, kPanelLineBytes));
    }
  }
  return displayLines;
}

}  // namespace fp
