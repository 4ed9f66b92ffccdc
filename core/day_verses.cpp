/*
 * Reads the verse data by keeping a current day: a bracketed header sets it, and the verse lines
 * that follow are added to that day's entry until the next header. A malformed line ends the parse
 * with an exception that names its number. A last pass demands at least one line for every verse
 * day.
 */
#include "day_verses.h"

#include <stdexcept>

#include "data_lines.h"
#include "door_rules.h"

namespace fp {

extern const std::string_view kDayVersesText;

namespace {

constexpr std::size_t kMaxLineBytes = 255;

[[noreturn]] void reject(int lineNumber, const std::string& reason) {
  throw std::invalid_argument("verse data line " + std::to_string(lineNumber) + ": " + reason);
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// "[N]" with N a verse day; anything else in brackets is an error.
int dayOfHeader(std::string_view line, int lineNumber) {
  // For a lone "[" the length wraps round to a huge value, and substr then takes the nothing that
  // is left; the check below rejects the line.
  const std::string_view digits = line.substr(1, line.size() - 2);
  if (line.back() != ']' || digits.empty() || digits.size() > 2 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    reject(lineNumber, "malformed day header");
  }
  const int day = std::stoi(std::string(digits));
  if (day < 1 || day > kDoorCount) {
    reject(lineNumber, "unknown day " + std::to_string(day));
  }
  if (doorKind(day) != DoorKind::Verse) {
    reject(lineNumber, "day " + std::to_string(day) + " is a picture day");
  }
  return day;
}

}  // namespace

DayVerseTable parseDayVerses(std::string_view text) {
  DayVerseTable table;
  // Kept apart from the table because a day's entry is still empty right after its header: "[5]"
  // directly followed by "[5]" would otherwise go unnoticed.
  std::array<bool, kDoorCount> seen{};
  // 0 means that no header has been read yet; the check further down keeps it from being used as
  // an index.
  int day = 0;
  for (const auto& [lineNumber, line] : dataLinesOf(text)) {
    // The blank test has to come first: it also catches an empty line, on which front() must not
    // be called.
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') {
      continue;
    }
    if (line.front() == '[') {
      day = dayOfHeader(line, lineNumber);
      if (seen[day - 1]) {
        reject(lineNumber, "day " + std::to_string(day) + " given twice");
      }
      seen[day - 1] = true;
      continue;
    }
    if (day == 0) {
      reject(lineNumber, "verse line before the first day");
    }
    if (line.size() > kMaxLineBytes) {
      reject(lineNumber, "verse line longer than 255 bytes");
    }
    // The verse file viewer trims these away, so they could never be shown as written.
    if (isBlank(line.front()) || isBlank(line.back())) {
      reject(lineNumber, "verse line starts or ends with a blank");
    }
    table[day - 1].emplace_back(line);
  }
  for (int verseDay = 1; verseDay <= kDoorCount; ++verseDay) {
    if (doorKind(verseDay) == DoorKind::Verse && table[verseDay - 1].empty()) {
      throw std::invalid_argument("verse data: day " + std::to_string(verseDay) + " has no verse");
    }
  }
  return table;
}

const DayVerseTable& DayVerses() {
  static const DayVerseTable table = parseDayVerses(kDayVersesText);
  return table;
}

}  // namespace fp
