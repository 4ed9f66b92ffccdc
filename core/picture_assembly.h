#pragma once

// Builds a door's picture file from the shipped body res/<N>.dat and the 16 header bytes kept in
// the program (see day_headers.h): a body on its own is not a picture.

#include <cstdint>
#include <string>
#include <string_view>

namespace fp {

// Value of a hex pair: the first character is the high digit, the last the low digit. A digit
// outside '0'..'9' counts as its character code minus 55, which gives 'A'..'F' their values and
// something for every other character; the result keeps the low 8 bits. Only an empty pair is
// rejected (std::invalid_argument).
std::uint8_t HexToByte(std::string_view pair);

// Writes the picture of `day` to `fileName`: the 16 header bytes followed by the whole body read
// from res/<day>.dat below the working directory. Throws IoError on any failure and then leaves
// no picture file; an existing file is never replaced (Access denied).
void CreateDayPicture(const std::string& fileName, int day);

}  // namespace fp
