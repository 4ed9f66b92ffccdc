#pragma once

// The first 16 bytes of every picture, written as hex text. A shipped picture body (res/<N>.dat)
// is its JPEG without these bytes; the picture file is assembled from both when its door opens.
// The text is generated into resources/day_headers.txt by tools/artwork and built in.

#include <array>
#include <string>
#include <string_view>

namespace fp {

// Index day - 1: "FF D8 FF E0 ..." (sixteen upper-case hex pairs separated by single blanks,
// 47 characters) for the picture days listed in the data, empty for all other days.
using DayHeaderTable = std::array<std::string, 24>;

// Reads the header data: '#' starts a comment line, every other non-empty line is
// "<day>: <47 characters>". Throws std::invalid_argument for anything malformed.
DayHeaderTable parseDayHeaders(std::string_view text);

// The built-in table, parsed on first use.
const std::array<std::string, 24>& DayHeaders();

}  // namespace fp
