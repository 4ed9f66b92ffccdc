#pragma once

// Verse files: texte/tag<N>.txt holds the verse of door N as UTF-8 text with CR LF line ends.
// The format is described in docs/file_formats.md.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

// Writes the verse of `day` to a new file; throws IoError on failure and then leaves no file.
// An existing file is never replaced (Access denied).
void WriteDayText(const std::string& fileName, int day);

// Reads a verse file for display; throws IoError when it cannot be opened or read.
std::vector<std::string> readDisplayLines(const std::string& fileName);

// The rows the verse panel shows whole at every resolution: the longest verse, twelve lines.
inline constexpr int kVersePanelRows = 12;

// The lines a verse file shows, centred vertically in the panel by leading " " lines. Any bytes
// are accepted: users edit these files, so nothing here can fail.
std::vector<std::string> displayLinesOf(std::string_view bytes);

// The verse panel has no scroll bars: it can only ever show its first lines, and of a long line
// only as much as fills the panel. This is what of the display lines the panel is given, so that
// a huge file costs no more than a panel full. A line is cut before a UTF-8 character that would
// cross the limit; a run of bytes that is no UTF-8 is cut at the limit itself, never emptied.
inline constexpr std::size_t kPanelLineLimit = 64;
inline constexpr std::size_t kPanelLineBytes = 4096;
std::vector<std::string> panelLinesOf(std::vector<std::string> displayLines);

}  // namespace fp
