#pragma once

// How the verse panel looks, the same in both windows: its colours and its font.

#include <array>
#include <cstdint>
#include <string_view>

namespace fp {

// Blue-green-red order, as every colour of the calendar (the low byte is red).
inline constexpr std::uint32_t kVersePanelColour = 0xFF0000;  // blue
inline constexpr std::uint32_t kVerseTextColour = 0xFFFFFF;   // white

// The verse is set bold in an informal face; where it is missing, the first stand-in installed
// takes its place (Comic Neue ships with the calendar on Windows and comes as a Debian package).
inline constexpr std::string_view kVerseFontFamily = "Tempus Sans ITC";
inline constexpr std::array<std::string_view, 3> kVerseFontStandIns{"Comic Neue", "Comic Sans MS",
                                                                    "Comic Relief"};
inline constexpr bool kVerseFontBold = true;

}  // namespace fp
