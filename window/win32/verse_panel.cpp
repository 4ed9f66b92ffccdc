/*
 * Draws lines of text centred on a blue control and turns mouse input into callbacks for its
 * owner. The window class must be registered before construction, because the constructor creates
 * the window from it. New lines are stored and a repaint is requested; painting then lays them out
 * from the top. A click spans several messages, so m_pressed and the mouse capture carry it from
 * press to release.
 */
#include "verse_panel.h"

#include <windowsx.h>

#include <stdexcept>

#include "gdi_objects.h"
#include "win32_text.h"

namespace fp::win32 {

namespace {

constexpr COLORREF kPanelBlue = RGB(0, 0, 255);
constexpr COLORREF kPanelText = RGB(255, 255, 255);
// Space between the frame and the text, in pixels at the designed 120 dpi.
constexpr int kTextMargin = 4;

}  // namespace

void VersePanel::registerClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
}

// The returned handle is not used: passing `this` lets the window procedure set m_hwnd during
// creation, so a null m_hwnd afterwards means that no window was made.
VersePanel::VersePanel(HWND parent, int controlId, Events events) : m_events(std::move(events)) {
  CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD, 0, 0, 0, 0, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), this);
  if (m_hwnd == nullptr) {
    throw std::runtime_error(systemErrorMessage(GetLastError()));
  }
}

void VersePanel::setLines(std::vector<std::wstring> lines) {
  m_lines = std::move(lines);
  InvalidateRect(m_hwnd, nullptr, FALSE);
}

LRESULT VersePanel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const std::optional<LRESULT> painted = handlePainting(message, wParam, lParam)) {
    return *painted;
  }
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      m_events.buttonPressed();
      m_pressed = true;
      SetCapture(m_hwnd);
      return 0;
    case WM_LBUTTONUP: {
      // Kept in a local because ReleaseCapture sends WM_CAPTURECHANGED at once, and its handler
      // clears m_pressed.
      const bool wasPressed = m_pressed;
      m_pressed = false;
      if (GetCapture() == m_hwnd) {
        ReleaseCapture();
      }
      RECT client;
      GetClientRect(m_hwnd, &client);
      // Under capture the release can lie outside the panel, even at negative coordinates; then it
      // is no click.
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (wasPressed && PtInRect(&client, at)) {
        m_events.clicked();
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      m_pressed = false;
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      m_events.buttonPressed();
      return 0;
    case WM_MOUSEMOVE:
      m_events.pointerOver();
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      return 0;  // nothing scrolls, and the wheel is not passed on to the calendar either
    default:
      return defaultHandling(message, wParam, lParam);
  }
}

void VersePanel::paint(HDC dc, const RECT& client) {
  const Brush blue(CreateSolidBrush(kPanelBlue));
  FillRect(dc, &client, blue.get());

  const Selection font(dc, m_font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kPanelText);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // At 96 dpi, 4 * 96 / 120 = 3.2 rounds to 3 pixels.
  const int margin = MulDiv(kTextMargin, static_cast<int>(GetDpiForWindow(m_hwnd)), 120);
  int top = client.top + margin;
  for (const std::wstring& line : m_lines) {
    if (top >= client.bottom) {
      break;  // what does not fit stays unseen: there is no scrolling
    }
    RECT lineRect{client.left + margin, top, client.right - margin, client.bottom};
    // An empty line is not drawn but still takes one text height, leaving a blank row.
    int lineHeight = metrics.tmHeight;
    if (!line.empty()) {
      const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
      // DT_CALCRECT changes the rectangle to fit the text, so a copy is measured and lineRect
      // keeps the full width for centring.
      RECT measured = lineRect;
      lineHeight = DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &measured,
                             format | DT_CALCRECT);
      DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &lineRect, format);
    }
    top += lineHeight;
  }
}

}  // namespace fp::win32
