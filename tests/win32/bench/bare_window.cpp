// The floor for the calendar's start-up: the least a Win32 program can do to show the same
// photograph in a window of the same size. It decodes the same built-in JPEG with the same
// libjpeg-turbo and paints it, and does nothing else.

#include <windows.h>

#include <span>

#include "picture_decoder.h"
#include "resource_ids.h"
#include "window_layout.h"

namespace {

// WinMain fills this before it creates the window, and each WM_PAINT reads its pixels straight
// from here, so it must stay unchanged while the window lives.
fp::DecodedPicture g_picture;

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also marks the window's invalid area as painted; without it WM_PAINT would come
      // again and again.
      HDC dc = BeginPaint(hwnd, &paint);
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(info.bmiHeader);
      info.bmiHeader.biWidth = g_picture.width;
      // A negative height tells GDI that the rows run from the top down; a positive one would show
      // the photograph upside down.
      info.bmiHeader.biHeight = -g_picture.height;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      SetDIBitsToDevice(
          dc, 0, 0, static_cast<DWORD>(g_picture.width), static_cast<DWORD>(g_picture.height), 0, 0,
          0, static_cast<UINT>(g_picture.height), g_picture.pixels.data(), &info, DIB_RGB_COLORS);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(FP_RES_BACKGROUND), RT_RCDATA);
  // Resource memory belongs to the loaded module, so nothing is freed here.
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
  g_picture = fp::decodeJpeg(std::span(bytes, SizeofResource(instance, found)));

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"BareWindow";
  RegisterClassExW(&windowClass);
  constexpr DWORD style = WS_OVERLAPPEDWINDOW;
  // The 100 x 100 is provisional: the resolution is asked of the window itself, so it must exist
  // before its real size can be worked out.
  HWND hwnd = CreateWindowExW(0, L"BareWindow", L"Bare", style, 245, 80, 100, 100, nullptr, nullptr,
                              instance, nullptr);
  const UINT dpi = GetDpiForWindow(hwnd);
  const fp::Size client = fp::scaledLayout(static_cast<int>(dpi)).clientSize;
  RECT frame{0, 0, client.width, client.height};
  // Grows the client rectangle outwards, so left and top turn negative: edges at -8 and 808 make a
  // width of 816.
  AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
  SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
  ShowWindow(hwnd, showCommand);
  // Paints at once instead of waiting for the loop below to find the queue empty.
  UpdateWindow(hwnd);
  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
