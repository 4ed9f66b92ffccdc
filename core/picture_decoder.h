#pragma once

// Turns the calendar's picture files into plain RGB pixels. The files can be replaced by users and
// other programs at any time, so every input, however damaged, ends in a picture or a PictureError.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fp {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom, R G B
  bool isEmpty() const { return width == 0 || height == 0; }
};

// Every loading failure; what() is the exact message the user sees.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads a picture file for display. The decoder is chosen by the file name's extension.
DecodedPicture loadPicture(const std::string& fileName);

// Decodes JPEG bytes already in memory (used for the built-in background photograph too).
// No bytes at all give an empty picture rather than an error.
DecodedPicture decodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace fp
