/*
 * Joins the decoded header bytes and the body file into one picture, streamed in chunks through a
 * StagedFile. The target name appears only when commit() moves the finished temporary file there.
 * An exception before that lets the StagedFile's destructor remove the partial file.
 */
#include "picture_assembly.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "content_paths.h"
#include "day_headers.h"
#include "file_services.h"
#include "staged_file.h"

namespace fp {

namespace {

constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kCopyChunk = 64 * 1024;

int digitValue(char c) {
  const int code = static_cast<unsigned char>(c);
  // 'A' is code 65 and becomes 10, 'F' is 70 and becomes 15.
  return code >= '0' && code <= '9' ? code - '0' : code - 55;
}

std::array<std::uint8_t, kHeaderBytes> headerBytesOf(int day) {
  std::string digits = DayHeaders()[static_cast<std::size_t>(day - 1)];
  std::erase(digits, ' ');
  // Makes every substr below yield a full pair; digits beyond the first 32 are ignored.
  if (digits.size() < 2 * kHeaderBytes) {
    throw std::invalid_argument("no picture header for day " + std::to_string(day));
  }
  std::array<std::uint8_t, kHeaderBytes> bytes{};
  for (std::size_t i = 0; i < kHeaderBytes; ++i) {
    bytes[i] = HexToByte(std::string_view(digits).substr(2 * i, 2));
  }
  return bytes;
}

}  // namespace

std::uint8_t HexToByte(std::string_view pair) {
  if (pair.empty()) {
    throw std::invalid_argument("HexToByte needs at least one character");
  }
  // "4F" gives 4 * 16 + 15 = 79. A single character serves as both digits, so "7" gives 0x77.
  return static_cast<std::uint8_t>((digitValue(pair.front()) * 16 + digitValue(pair.back())) &
                                   0xFF);
}

void CreateDayPicture(const std::string& fileName, int day) {
  if (day < 1 || day > static_cast<int>(DayHeaders().size())) {
    throw std::out_of_range("no such day: " + std::to_string(day));
  }
  // Opened before anything is written, so a missing body leaves the folder untouched.
  File body = File::openForReading(pictureBodyPath(currentDirectory(), day));
  StagedFile picture(fileName, kCopyChunk);
  picture.write(headerBytesOf(day));

  const std::uint64_t size = body.size();
  std::uint64_t position = 0;
  std::vector<std::uint8_t> chunk(kCopyChunk);
  while (position < size) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, size - position));
    // May return fewer bytes than wanted; position advances by the actual count, so the loop asks
    // again for the rest.
    const std::size_t count = body.read(std::span(chunk.data(), wanted));
    // The size was taken at the start: a body that shrinks meanwhile would give a cut picture.
    if (count == 0) {
      throw IoError(io_code::kReadPastEnd);
    }
    picture.write(std::span<const std::uint8_t>(chunk.data(), count));
    position += count;
  }

  body.close();
  // Must come last: it flushes the buffered tail before the file gets its final name.
  picture.commit();
}

}  // namespace fp
