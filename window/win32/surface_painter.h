#pragma once

// Paints the calendar's surface model with GDI: every visible element of the scene, lowest first,
// into whatever device context it is handed (the window, a back buffer, a WM_PRINTCLIENT target).

#include <windows.h>

#include "calendar_surface.h"
#include "picture_decoder.h"

namespace fp::win32 {

struct PaintTools {
  const DecodedPicture& background;  // as the photograph's place in the scene is sized
  HFONT doorFont;
  HFONT verseFont;
};

// Paints the whole client area of `clientSize`; GDI leaves out what lies outside the DC's clip.
void paintSurface(HDC dc, SIZE clientSize, const CalendarSurface& surface, const PaintTools& tools);

}  // namespace fp::win32
