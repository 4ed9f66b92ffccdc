#pragma once

// The verses behind the calendar's verse doors, kept as editable data in resources/day_verses.txt
// and built into the program.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

// Index day - 1; each entry holds the verse lines of that day, picture days stay empty.
using DayVerseTable = std::array<std::vector<std::string>, 24>;

// Reads the verse data format: '#' starts a comment line, "[N]" starts day N, every following
// non-empty line is one verse line. Throws std::invalid_argument for anything malformed, so that
// broken data fails the tests instead of reaching a door.
DayVerseTable parseDayVerses(std::string_view text);

// The built-in table, parsed on first use.
const DayVerseTable& DayVerses();

}  // namespace fp
