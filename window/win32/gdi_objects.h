#pragma once

// Handles that free themselves (GDI objects, icons), and the drawing helpers the window's parts
// share.

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "picture_decoder.h"
#include "window_layout.h"

namespace fp::win32 {

// Owns one handle and frees it with itself, the way `Free` frees its kind.
template <class Handle, class Free>
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(Handle handle) : m_handle(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      reset(std::exchange(other.m_handle, nullptr));
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { reset(); }

  Handle get() const { return m_handle; }
  explicit operator bool() const { return m_handle != nullptr; }
  void reset(Handle handle = nullptr) {
    if (m_handle != nullptr) {
      Free{}(m_handle);
    }
    m_handle = handle;
  }

 private:
  Handle m_handle = nullptr;
};

struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyIconHandle {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};

using Font = OwnedHandle<HFONT, DeleteGdiObject>;
using Brush = OwnedHandle<HBRUSH, DeleteGdiObject>;
using Pen = OwnedHandle<HPEN, DeleteGdiObject>;
using Bitmap = OwnedHandle<HBITMAP, DeleteGdiObject>;
using Icon = OwnedHandle<HICON, DestroyIconHandle>;

// Selects an object into a device context and puts the previous one back.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() { SelectObject(m_dc, m_previous); }

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

// A memory device context, deleted with itself.
class MemoryDc {
 public:
  explicit MemoryDc(HDC compatibleWith) : m_dc(CreateCompatibleDC(compatibleWith)) {}
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  ~MemoryDc() {
    if (m_dc != nullptr) {
      DeleteDC(m_dc);
    }
  }
  HDC get() const { return m_dc; }

 private:
  HDC m_dc;
};

// BeginPaint/EndPaint as one object.
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : m_hwnd(hwnd) { m_dc = BeginPaint(hwnd, &m_paint); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(m_hwnd, &m_paint); }
  HDC dc() const { return m_dc; }
  const RECT& area() const { return m_paint.rcPaint; }

 private:
  HWND m_hwnd;
  PAINTSTRUCT m_paint{};
  HDC m_dc = nullptr;
};

// A 32-bit device-independent bitmap of `width` x `height`, rows top to bottom as the decoder
// writes them (negative height); 0xFFRRGGBB is B G R A in memory.
inline BITMAPINFO topDownBitmap(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

inline RECT toRECT(Rect rect) {
  return {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
}

// The core's colours are blue-green-red with red in the low byte: a COLORREF as it is.
inline COLORREF toColorRef(std::uint32_t bgr) {
  return static_cast<COLORREF>(bgr & 0xFFFFFF);
}

// Draws a picture unscaled with its top-left corner at `corner`, clipped to `clip`.
void drawPicture(HDC dc, const DecodedPicture& picture, POINT corner, const RECT& clip);

// A bold font of `height` pixels character height (without internal leading).
Font createFont(const wchar_t* face, int height, bool bold);

// The face Windows uses for message texts, at the window's resolution.
std::wstring messageFontFace(UINT dpi);

}  // namespace fp::win32
