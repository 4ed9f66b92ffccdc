// Any bytes as a picture file: the loader must answer with a picture or a PictureError, within
// bounded time and memory.

#include <cstddef>
#include <cstdint>
#include <span>

#include "picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const fp::DecodedPicture picture = fp::decodeJpeg(std::span(data, size));
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
      __builtin_trap();
    }
  } catch (const fp::PictureError&) {
  }
  return 0;
}
