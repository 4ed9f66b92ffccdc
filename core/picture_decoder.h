#pragma once

// Turns the calendar's picture files into plain 32-bit pixels. The files can be replaced by users
// and other programs at any time, so every input, however damaged, ends in a picture or a
// PictureError.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fp {

// Leaves new elements uninitialised: the decoder writes every pixel, and zeroing a picture of
// several megabytes first would cost about as much as decoding it.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

struct DecodedPicture {
  int width = 0;
  int height = 0;
  // width * height values 0xFFRRGGBB, rows top to bottom. In memory that is what a window system
  // can show as it is (B G R FF on little-endian machines), so no conversion is needed.
  std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>> pixels;
  // The file's bytes as fileDigest() gives them: tells a shipped picture from one put in its place.
  std::uint64_t sourceDigest = 0;
  bool isEmpty() const { return width == 0 || height == 0; }
};

// Every loading failure; what() is the exact message the user sees.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A 64-bit FNV-1a digest of a file's bytes: cheap beside decoding, and enough to recognise the few
// pictures the calendar ships. Not meant to resist a forger.
std::uint64_t fileDigest(std::span<const std::uint8_t> bytes);

// Loads a picture file for display. The decoder is chosen by the file name's extension.
DecodedPicture loadPicture(const std::string& fileName);

// Whether the first frame of a JPEG is one the calendar decodes: Huffman-coded baseline, extended
// sequential or progressive. Lossless, hierarchical and arithmetic-coded frames are not, whether
// the linked libjpeg could decode them or not. Read from the markers alone, skipping the segments
// before the frame (tables, APPn, COM) and stray bytes between them just as the library does.
bool hasDecodableFrame(std::span<const std::uint8_t> bytes);

// Decodes JPEG bytes already in memory. No bytes at all give an empty picture rather than an
// error.
DecodedPicture decodeJpeg(std::span<const std::uint8_t> bytes);

// Decodes the background photograph built into the program. It is part of the window's layout:
// missing or empty, there is no window (std::runtime_error, which names what is wrong).
DecodedPicture decodeBuiltInBackground(std::span<const std::uint8_t> bytes);

}  // namespace fp
