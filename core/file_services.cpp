// The part of the file services that is the same on every platform.

#include "file_services.h"

namespace fp {

std::vector<std::uint8_t> File::readAll() {
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[64 * 1024];
  while (const std::size_t count = read(chunk)) {
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  return bytes;
}

}  // namespace fp
