// Any two characters: HexToByte must give the digit arithmetic's low eight bits and nothing else.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "picture_assembly.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size != 2) {
    return 0;
  }
  const auto digit = [](std::uint8_t c) { return c >= '0' && c <= '9' ? c - '0' : c - 55; };
  const std::string_view pair(reinterpret_cast<const char*>(data), size);
  if (fp::HexToByte(pair) != ((digit(data[0]) * 16 + digit(data[1])) & 0xFF)) {
    __builtin_trap();
  }
  return 0;
}
