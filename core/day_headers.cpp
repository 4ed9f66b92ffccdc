/*
 * Parses the picture header text line by line into a table with one string per day, and stops with
 * an exception at the first malformed line. Each line has its day number, door kind, uniqueness
 * and header text checked before it is stored. DayHeaders keeps the one table parsed from the
 * built-in text.
 */
#include "day_headers.h"

#include <stdexcept>

#include "data_lines.h"
#include "door_rules.h"

namespace fp {

extern const std::string_view kDayHeadersText;

namespace {

constexpr std::size_t kHeaderBytes = 16;
// Sixteen pairs and the fifteen blanks between them: 16 * 3 - 1 = 47.
constexpr std::size_t kHeaderTextLength = kHeaderBytes * 3 - 1;

[[noreturn]] void reject(int lineNumber, const std::string& reason) {
  throw std::invalid_argument("picture header data line " + std::to_string(lineNumber) + ": " +
                              reason);
}

bool isUpperHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isHeaderText(std::string_view text) {
  if (text.size() != kHeaderTextLength) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Positions 2, 5, 8 and so on up to 44 hold the blanks; 45 and 46 are the last pair.
    const bool separator = i % 3 == 2;
    if (separator ? text[i] != ' ' : !isUpperHexDigit(text[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

DayHeaderTable parseDayHeaders(std::string_view text) {
  DayHeaderTable table;
  for (const auto& [lineNumber, line] : dataLinesOf(text)) {
    if (line.empty() || line.front() == '#') {
      continue;
    }

    const std::size_t colon = line.find(": ");
    const std::string_view digits = line.substr(0, colon);
    if (colon == std::string_view::npos || digits.empty() || digits.size() > 2 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      reject(lineNumber, "expected \"<day>: <header>\"");
    }
    // At most two digits get this far, so std::stoi cannot overflow.
    const int day = std::stoi(std::string(digits));
    if (day < 1 || day > kDoorCount) {
      reject(lineNumber, "unknown day " + std::to_string(day));
    }
    if (doorKind(day) != DoorKind::Picture) {
      reject(lineNumber, "day " + std::to_string(day) + " is not a picture day");
    }
    // An empty entry can stand for "not given yet" because an accepted header is never empty.
    if (!table[day - 1].empty()) {
      reject(lineNumber, "day " + std::to_string(day) + " given twice");
    }
    const std::string_view header = line.substr(colon + 2);
    if (!isHeaderText(header)) {
      reject(lineNumber, "expected sixteen upper-case hex pairs separated by single blanks");
    }
    table[day - 1] = std::string(header);
  }
  return table;
}

const std::array<std::string, 24>& DayHeaders() {
  static const DayHeaderTable table = parseDayHeaders(kDayHeadersText);
  return table;
}

}  // namespace fp
