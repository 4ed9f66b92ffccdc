#pragma once

// The rules that make the program a calendar: which door holds what, how a door looks at start-up
// and when it may be opened. Door N belongs to N December.

#include <cstdint>
#include <string_view>

namespace fp {

inline constexpr int kDoorCount = 24;

enum class DoorKind { Verse, Picture };

// The local date read once at start-up; the year never matters.
struct CapturedDate {
  std::uint16_t day = 1;    // 1..31
  std::uint16_t month = 1;  // 1..12
};

enum class Presentation { Opened, Waiting, Missed };

// Colours as 24-bit values in blue-green-red order (the low byte is red).
inline constexpr std::uint32_t kLime = 0x00FF00;
inline constexpr std::uint32_t kYellow = 0x00FFFF;
inline constexpr std::uint32_t kRed = 0x0000FF;

// What a presentation sets on a door's circle and label.
struct DoorLook {
  std::uint32_t circleColour;
  bool labelEnabled;
  std::string_view hint;
};

DoorKind doorKind(int door);

// verseFileExists / pictureFileExists: either file opens the door, whatever the door's kind.
Presentation presentationOf(int door, CapturedDate date, bool verseFileExists,
                            bool pictureFileExists);

DoorLook lookOf(Presentation presentation);

// A door without its content file may be opened only on its own day in December.
bool mayProduce(int door, CapturedDate date);

}  // namespace fp
