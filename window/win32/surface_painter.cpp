/*
 * Draws the scene in its own order, so that later elements cover earlier ones. paintSurface clears
 * the client area, sets up the state of the device context that the helpers share (stock pen and
 * brush, door font, transparent text) and hands each element that touches the clip to the drawing
 * for its kind. The helpers rely on that state and change colours in it as they go.
 */
#include "surface_painter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gdi_objects.h"
#include "panel_style.h"
#include "verse_wrap.h"
#include "win32_text.h"

namespace fp::win32 {

namespace {

// Outline and filling come from the DC pen and DC brush that paintSurface has selected; only the
// brush colour changes from circle to circle.
void paintCircle(HDC dc, const SceneElement& circle) {
  const RECT place = toRECT(circle.bounds);
  SetDCBrushColor(dc, toColorRef(circle.colour));
  Ellipse(dc, place.left, place.top, place.right, place.bottom);
}

void paintLabel(HDC dc, const SceneElement& label) {
  // Set for each label, because the verse panel leaves its own text colour behind in the device
  // context.
  SetTextColor(dc, GetSysColor(label.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const std::wstring number = std::to_wstring(label.door);
  RECT place = toRECT(label.bounds);
  DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &place,
            DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// The panel's colour behind a sunken edge, and the core's rows, each centred in its place.
void paintVersePanel(HDC dc, const SceneElement& panel, const CalendarSurface& surface,
                     HFONT font) {
  RECT frame = toRECT(panel.bounds);
  // BF_ADJUST shrinks the frame to the inside of the edge, so the fill below does not paint over
  // the edge just drawn.
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const Brush fill(CreateSolidBrush(toColorRef(kVersePanelColour)));
  FillRect(dc, &frame, fill.get());

  const Selection selected(dc, font);
  SetTextColor(dc, toColorRef(kVerseTextColour));
  const RECT text = toRECT(verseTextArea(surface.layout(), surface.dpi()));
  // Saved so that the narrower clip ends with the verse: without the restore, elements drawn after
  // the panel would be cut off at the text area.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
  // Measures with the font now selected in the device context, so the verse font has to be
  // selected before the rows are worked out; otherwise they would be placed by another font's
  // widths.
  const auto measure = [dc](std::string_view piece) {
    const std::wstring wide = widen(piece);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return static_cast<int>(size.cx);
  };
  for (const VerseRow& row :
       verseRows(surface.verseLines(), surface.layout(), surface.dpi(), measure)) {
    const std::wstring wide = widen(row.text);
    RECT place = toRECT(row.place);
    // DT_NOCLIP lets a glyph reach beyond its row's place; the text area's clip set above is the
    // limit.
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &place,
              DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  }
  RestoreDC(dc, saved);
}

// Filled as the Qt window fills it, so that both show the same mark.
void paintFocusMark(HDC dc, const SceneElement& mark) {
  const FocusMarkStrips strips = focusMarkStrips(mark);
  const Brush dark(CreateSolidBrush(toColorRef(kFocusMarkDark)));
  const Brush light(CreateSolidBrush(toColorRef(kFocusMarkLight)));
  for (const Rect& strip : strips.dark) {
    const RECT place = toRECT(strip);
    FillRect(dc, &place, dark.get());
  }
  // Painted second, so light wins wherever a light strip should meet a dark one.
  for (const Rect& strip : strips.light) {
    const RECT place = toRECT(strip);
    FillRect(dc, &place, light.get());
  }
}

}  // namespace

void paintSurface(HDC dc, SIZE clientSize, const CalendarSurface& surface,
                  const PaintTools& tools) {
  const RECT client{0, 0, clientSize.cx, clientSize.cy};
  // Covers the whole client area first, since the scene's elements need not fill it and a new back
  // buffer holds no usable pixels.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const Selection pen(dc, GetStockObject(DC_PEN));
  const Selection brush(dc, GetStockObject(DC_BRUSH));
  const Selection doorFont(dc, tools.doorFont);
  SetDCPenColor(dc, RGB(0, 0, 0));
  // Without this, the text would be drawn on boxes of the background colour, over the circles and
  // the panel.
  SetBkMode(dc, TRANSPARENT);
  for (const SceneElement& element : surface.scene()) {
    const RECT place = toRECT(element.bounds);
    // Tests against the clip region: when only a small area is repainted, elements wholly outside
    // it cost no drawing.
    if (!RectVisible(dc, &place)) {
      continue;
    }
    switch (element.kind) {
      case ElementKind::Background:
        drawPicture(dc, tools.background, {element.picture.left, element.picture.top}, place);
        break;
      case ElementKind::Circle:
        paintCircle(dc, element);
        break;
      case ElementKind::PicturePanel:
        drawPicture(dc, surface.shownPicture(), {element.picture.left, element.picture.top}, place);
        break;
      case ElementKind::Label:
        paintLabel(dc, element);
        break;
      case ElementKind::VersePanel:
        paintVersePanel(dc, element, surface, tools.verseFont);
        break;
      case ElementKind::FocusMark:
        paintFocusMark(dc, element);
        break;
    }
  }
}

}  // namespace fp::win32
