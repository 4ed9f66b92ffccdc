// Any bytes as a verse file: reading must give display lines that keep the reader's promises.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "verse_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = fp::displayLinesOf(bytes);
  std::size_t padding = 0;
  while (padding < lines.size() && lines[padding] == " ") {
    ++padding;
  }
  for (std::size_t i = padding; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Trimmed: no byte 00..20 at either end, and nothing beyond an end-of-file byte.
    if (!line.empty() && (static_cast<unsigned char>(line.front()) <= 0x20 ||
                          static_cast<unsigned char>(line.back()) <= 0x20)) {
      __builtin_trap();
    }
    if (line.find('\x1A') != std::string_view::npos || line.find('\n') != std::string_view::npos) {
      __builtin_trap();
    }
  }
  if (padding > 5) {
    __builtin_trap();
  }
  return 0;
}
