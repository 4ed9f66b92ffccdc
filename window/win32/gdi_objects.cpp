/*
 * Draws decoded pictures straight from their pixel memory and makes the fonts for the window's
 * parts.
 */
#include "gdi_objects.h"

#include <cwchar>
#include <string>

namespace fp::win32 {

void drawPicture(HDC dc, const DecodedPicture& picture, POINT corner, const RECT& clip) {
  if (picture.isEmpty()) {
    return;
  }
  // The clip set below only narrows the one already in place; restoring the saved state keeps it
  // from limiting whatever the caller draws next.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  const BITMAPINFO info = topDownBitmap(picture.width, picture.height);
  SetDIBitsToDevice(dc, corner.x, corner.y, static_cast<DWORD>(picture.width),
                    static_cast<DWORD>(picture.height), 0, 0, 0, static_cast<UINT>(picture.height),
                    picture.pixels.data(), &info, DIB_RGB_COLORS);
  RestoreDC(dc, saved);
}

Font createFont(const wchar_t* face, int height, bool bold) {
  LOGFONTW font{};
  // Negative: the character height without internal leading, as the layout gives it.
  font.lfHeight = -height;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  // Copies at most 31 characters. The zeroed structure supplies the terminator, which wcsncpy
  // leaves out when a name is cut.
  wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return Font(CreateFontIndirectW(&font));
}

std::wstring messageFontFace(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  // The size is passed both in cbSize and as an argument; if the query fails, the fixed face below
  // is used.
  if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
    return metrics.lfMessageFont.lfFaceName;
  }
  return L"Segoe UI";
}

}  // namespace fp::win32
