#include "tf_advent.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cwchar>
#include <span>
#include <stdexcept>
#include <utility>

#include "dialog_texts.h"
#include "message_dialog.h"
#include "resource_ids.h"
#include "win32_text.h"

namespace fp::win32 {

namespace {

constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;

// The designed creation order of the labels; the last one created lies on top.
constexpr std::array<int, kDoorCount> kLabelCreationOrder{
    2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

const wchar_t* const kVerseFace = L"Tempus Sans ITC";
// Comic Neue (fonts-comic-neue), built in as the verse panel's stand-in face. It is under the SIL
// Open Font License 1.1, which allows bundling and embedding the font in software as long as it is
// not sold on its own and keeps its name and licence (its name table carries both).
const wchar_t* const kFallbackVerseFace = L"Comic Neue";

std::span<const std::uint8_t> resourceBytes(HINSTANCE module, int id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (found == nullptr) {
    return {};
  }
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    return {};
  }
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found)};
}

int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool fontInstalled(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The verse face: the designed one where it is installed, else the built-in stand-in, which is
// added for this process only when first needed.
const wchar_t* verseFace(HINSTANCE resources) {
  static const wchar_t* face = nullptr;
  if (face == nullptr) {
    face = kVerseFace;
    if (!fontInstalled(kVerseFace)) {
      const std::span<const std::uint8_t> bytes = resourceBytes(resources, FP_RES_VERSE_FONT);
      DWORD added = 0;
      if (!bytes.empty() &&
          AddFontMemResourceEx(const_cast<std::uint8_t*>(bytes.data()),
                               static_cast<DWORD>(bytes.size()), nullptr, &added) != nullptr) {
        face = kFallbackVerseFace;
      }
    }
  }
  return face;
}

std::wstring joinedLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) {
    if (!text.empty()) {
      text += L"\r\n";
    }
    text += line;
  }
  return text;
}

}  // namespace

TfAdvent::TfAdvent(HINSTANCE resources, DateSource today, std::function<void()> destroyed)
    : m_resources(resources),
      m_controller(*this, std::move(today)),
      m_destroyed(std::move(destroyed)),
      m_background(decodeBuiltInBackground(resourceBytes(resources, FP_RES_BACKGROUND))) {
  m_circleColours.fill(kYellow);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  static const bool registered = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kMainWindowClass;
    if (RegisterClassExW(&windowClass) == 0) {
      throw std::runtime_error(systemErrorMessage(GetLastError()));
    }
    DoorLabel::registerClass(instance);
    VersePanel::registerClass(instance);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    return true;
  }();
  (void)registered;

  m_layout = designedLayout();
  const std::wstring caption = widen(m_layout.caption);
  CreateWindowExW(kWindowExStyle, kMainWindowClass, caption.c_str(), kWindowStyle,
                  m_layout.position.x, m_layout.position.y, m_layout.clientSize.width,
                  m_layout.clientSize.height, nullptr, nullptr, instance, this);
  if (m_hwnd == nullptr) {
    throw std::runtime_error(systemErrorMessage(GetLastError()));
  }
  createControls();
  createMenu();
  m_controller.FormCreate();
  applyLayout(static_cast<int>(GetDpiForWindow(m_hwnd)), nullptr);
  setErrorReporter(m_hwnd);
}

TfAdvent::~TfAdvent() {
  if (m_hwnd != nullptr) {
    // Children go with the window while every member still exists.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    setErrorReporter(nullptr);
    m_hints.reset();
    DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
  }
  if (m_bigIcon != nullptr) {
    DestroyIcon(m_bigIcon);
  }
  if (m_smallIcon != nullptr) {
    DestroyIcon(m_smallIcon);
  }
}

void TfAdvent::show(int showCommand) {
  ShowWindow(m_hwnd, showCommand);
  UpdateWindow(m_hwnd);
}

void TfAdvent::createControls() {
  m_hints = std::make_unique<DoorHints>(m_hwnd);
  const DoorLabel::Events events{[this](int door) { m_controller.stDoorDblClick(door); },
                                 [this](int door, POINT screen) {
                                   if (m_hints) {
                                     m_hints->pointerAt(door, screen, label(door));
                                   }
                                 },
                                 [this](HWND source) {
                                   if (m_hints) {
                                     m_hints->pointerLeft(source);
                                   }
                                 },
                                 [this] {
                                   if (m_hints) {
                                     m_hints->hide();
                                   }
                                 }};
  for (int door : kLabelCreationOrder) {
    auto created = std::make_unique<DoorLabel>(m_hwnd, door, kFirstLabelId + door, events);
    SetWindowPos(created->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_labels[static_cast<std::size_t>(door)] = std::move(created);
  }
}

void TfAdvent::createMenu() {
  m_menu = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kFileExitCommand, L"Verlassen");
  AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"Datei");
  HMENU settings = CreatePopupMenu();
  // Checked in the layout: every start begins with hints on.
  AppendMenuW(settings, MF_STRING | MF_CHECKED, kSettingsHintsCommand, L"Hints anzeigen");
  AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), L"Einstellungen");
  HMENU help = CreatePopupMenu();
  AppendMenuW(help, MF_STRING, kHelpHelpCommand, L"Hilfe");
  AppendMenuW(help, MF_STRING, kHelpAboutCommand, L"\u00DCber");
  AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Hilfe");
  SetMenu(m_hwnd, m_menu);
}

void TfAdvent::applyLayout(int dpi, const RECT* suggested) {
  m_dpi = dpi;
  m_layout = scaledLayout(dpi);

  // New fonts go to the children before the old ones are deleted.
  Font doorFont =
      createFont(messageFontFace(static_cast<UINT>(dpi)).c_str(), m_layout.doorFontHeight, true);
  for (int door = 1; door <= kDoorCount; ++door) {
    const Rect& place = m_layout.labels[static_cast<std::size_t>(door - 1)];
    SetWindowPos(label(door), nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(label(door), WM_SETFONT, reinterpret_cast<WPARAM>(doorFont.get()), FALSE);
  }
  m_doorFont = std::move(doorFont);
  if (m_versePanel) {
    layOutVersePanel();
  }
  setIcons();

  if (suggested != nullptr) {
    SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    RECT frame{0, 0, m_layout.clientSize.width, m_layout.clientSize.height};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, TRUE, kWindowExStyle, static_cast<UINT>(dpi));
    SetWindowPos(m_hwnd, nullptr, m_layout.position.x, m_layout.position.y,
                 frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps, or a frame the system draws differently, shows in the client size:
    // the window grows or shrinks by what is missing.
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int missingWidth = m_layout.clientSize.width - client.right;
    const int missingHeight = m_layout.clientSize.height - client.bottom;
    if (missingWidth != 0 || missingHeight != 0) {
      SetWindowPos(m_hwnd, nullptr, 0, 0, frame.right - frame.left + missingWidth,
                   frame.bottom - frame.top + missingHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
  }
  redrawArea(nullptr);
}

void TfAdvent::setIcons() {
  const auto load = [this](int metric) {
    const int size = GetSystemMetricsForDpi(metric, static_cast<UINT>(m_dpi));
    // The icon group holds 16 to 256 pixels; Windows picks the best of them for this size.
    return static_cast<HICON>(
        LoadImageW(m_resources, MAKEINTRESOURCEW(FP_IDI_PROGRAM), IMAGE_ICON, size, size, 0));
  };
  HICON big = load(SM_CXICON);
  HICON small = load(SM_CXSMICON);
  SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  if (m_bigIcon != nullptr) {
    DestroyIcon(m_bigIcon);
  }
  if (m_smallIcon != nullptr) {
    DestroyIcon(m_smallIcon);
  }
  m_bigIcon = big;
  m_smallIcon = small;
}

void TfAdvent::paintContent(HDC dc) const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Creation order: the photograph, the circles, the picture panel.
  if (m_backgroundVisible) {
    const RECT place = toRECT(m_layout.background);
    drawPicture(dc, m_background, {place.left, place.top}, place);
  }
  {
    const Selection pen(dc, GetStockObject(DC_PEN));
    const Selection brush(dc, GetStockObject(DC_BRUSH));
    SetDCPenColor(dc, RGB(0, 0, 0));
    for (int door = 1; door <= kDoorCount; ++door) {
      const RECT circle = toRECT(m_layout.circles[static_cast<std::size_t>(door - 1)]);
      // A label asks for the few pixels beneath it: the other circles are left out.
      if (RectVisible(dc, &circle)) {
        SetDCBrushColor(dc, toColorRef(m_circleColours[static_cast<std::size_t>(door)]));
        Ellipse(dc, circle.left, circle.top, circle.right, circle.bottom);
      }
    }
  }
  if (m_pictureVisible && !m_picture.isEmpty()) {
    // Centred in the panel and never scaled; what does not fit is cut off.
    const RECT panel = toRECT(m_layout.picturePanel);
    const POINT corner{panel.left + (m_layout.picturePanel.width - m_picture.width) / 2,
                       panel.top + (m_layout.picturePanel.height - m_picture.height) / 2};
    drawPicture(dc, m_picture, corner, panel);
  }
}

void TfAdvent::onPaint() {
  PaintScope paint(m_hwnd);
  RECT client;
  GetClientRect(m_hwnd, &client);
  if (client.right <= 0 || client.bottom <= 0) {
    return;
  }
  // A back buffer the size of the client area keeps the photograph from flickering.
  if (!m_backBuffer || m_backBufferSize.cx != client.right ||
      m_backBufferSize.cy != client.bottom) {
    m_backBuffer.reset(CreateCompatibleBitmap(paint.dc(), client.right, client.bottom));
    m_backBufferSize = {client.right, client.bottom};
  }
  MemoryDc buffer(paint.dc());
  const Selection target(buffer.get(), m_backBuffer.get());
  const RECT& area = paint.area();
  IntersectClipRect(buffer.get(), area.left, area.top, area.right, area.bottom);
  paintContent(buffer.get());
  BitBlt(paint.dc(), area.left, area.top, area.right - area.left, area.bottom - area.top,
         buffer.get(), area.left, area.top, SRCCOPY);
}

void TfAdvent::redrawArea(const RECT* area) {
  // The labels show the surface beneath them, so they are drawn again with it.
  RedrawWindow(m_hwnd, area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

LRESULT TfAdvent::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      onPaint();
      return 0;
    case WM_PRINTCLIENT:
      paintContent(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_COMMAND:
      if (lParam == 0) {
        onCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: {
      if (m_hints) {
        m_hints->hide();
      }
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (onPicturePanel(at)) {
        m_picturePressed = true;
        SetCapture(m_hwnd);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      const bool wasPressed = m_picturePressed;
      m_picturePressed = false;
      if (GetCapture() == m_hwnd) {
        ReleaseCapture();
      }
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (wasPressed && onPicturePanel(at)) {
        m_controller.imPictureClick();
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      m_picturePressed = false;
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (m_hints) {
        m_hints->hide();
      }
      break;
    case WM_MOUSEMOVE:
      onMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSELEAVE:
      m_trackingLeave = false;
      if (m_hints) {
        m_hints->pointerLeft(m_hwnd);
      }
      return 0;
    case WM_TIMER:
      if (m_hints && m_hints->onTimer(wParam)) {
        return 0;
      }
      break;
    case WM_DPICHANGED:
      applyLayout(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case kReportHeldErrorMessage:
      reportHeldError();
      return 0;
    case WM_DESTROY:
      m_hints.reset();
      setErrorReporter(nullptr);
      if (m_destroyed) {
        m_destroyed();
      }
      return 0;
    default:
      break;
  }
  return defaultHandling(message, wParam, lParam);
}

void TfAdvent::onCommand(int command) {
  switch (command) {
    case kFileExitCommand:
      m_controller.mFileExitClick();
      break;
    case kSettingsHintsCommand:
      m_controller.mSettingsHintsClick();
      break;
    case kHelpHelpCommand:
      m_controller.mHelpHelpClick();
      break;
    case kHelpAboutCommand:
      m_controller.mHelpAboutClick();
      break;
    default:
      break;
  }
}

void TfAdvent::onMouseMove(POINT client) {
  if (!m_trackingLeave) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
    m_trackingLeave = TrackMouseEvent(&track) != FALSE;
  }
  if (m_hints) {
    POINT screen = client;
    ClientToScreen(m_hwnd, &screen);
    m_hints->pointerAt(disabledLabelAt(client), screen, m_hwnd);
  }
}

// A disabled label gets no mouse input, so the window sees the pointer over it.
int TfAdvent::disabledLabelAt(POINT client) const {
  for (int door = 1; door <= kDoorCount; ++door) {
    HWND window = label(door);
    if (IsWindowVisible(window) && !IsWindowEnabled(window)) {
      const RECT place = toRECT(m_layout.labels[static_cast<std::size_t>(door - 1)]);
      if (PtInRect(&place, client)) {
        return door;
      }
    }
  }
  return 0;
}

bool TfAdvent::onPicturePanel(POINT client) const {
  const RECT panel = toRECT(m_layout.picturePanel);
  return m_pictureVisible && PtInRect(&panel, client);
}

VersePanel& TfAdvent::versePanelForShowing() {
  if (!m_versePanel) {
    const VersePanel::Events events{[this] { m_controller.edMessClick(); },
                                    [this] {
                                      if (m_hints) {
                                        POINT screen;
                                        GetCursorPos(&screen);
                                        m_hints->pointerAt(0, screen, m_versePanel->hwnd());
                                      }
                                    },
                                    [this] {
                                      if (m_hints) {
                                        m_hints->hide();
                                      }
                                    }};
    m_versePanel = std::make_unique<VersePanel>(m_hwnd, kVersePanelId, events);
    // Above every label.
    SetWindowPos(m_versePanel->hwnd(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    layOutVersePanel();
  }
  return *m_versePanel;
}

void TfAdvent::layOutVersePanel() {
  Font verseFont = createFont(verseFace(m_resources), m_layout.verseFontHeight, true);
  const Rect& place = m_layout.versePanel;
  SetWindowPos(m_versePanel->hwnd(), nullptr, place.left, place.top, place.width, place.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(m_versePanel->hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(verseFont.get()), TRUE);
  m_verseFont = std::move(verseFont);
}

void TfAdvent::setCircleColour(int door, std::uint32_t colour) {
  m_circleColours[static_cast<std::size_t>(door)] = colour;
  const RECT circle = toRECT(m_layout.circles[static_cast<std::size_t>(door - 1)]);
  redrawArea(&circle);
}

void TfAdvent::setLabelState(int door, bool enabled, std::string_view hint) {
  EnableWindow(label(door), enabled ? TRUE : FALSE);
  if (m_hints) {
    m_hints->setText(door, hint);
  }
}

void TfAdvent::setLabelShowsHint(int door, bool show) {
  if (m_hints) {
    m_hints->setShown(door, show);
  }
}

void TfAdvent::setLabelVisible(int door, bool visible) {
  ShowWindow(label(door), visible ? SW_SHOWNA : SW_HIDE);
}

void TfAdvent::setHintsChecked(bool checked) {
  CheckMenuItem(m_menu, kSettingsHintsCommand,
                MF_BYCOMMAND | static_cast<UINT>(checked ? MF_CHECKED : MF_UNCHECKED));
}

void TfAdvent::setBackgroundVisible(bool visible) {
  m_backgroundVisible = visible;
  redrawArea(nullptr);
}

void TfAdvent::showVerse(const std::vector<std::string>& lines) {
  VersePanel& panel = versePanelForShowing();
  std::vector<std::wstring> wide;
  wide.reserve(lines.size());
  for (const std::string& line : lines) {
    wide.push_back(widen(line));
  }
  // The window text carries the lines too, for screen readers and the window tests.
  SetWindowTextW(panel.hwnd(), joinedLines(wide).c_str());
  panel.setLines(std::move(wide));
  ShowWindow(panel.hwnd(), SW_SHOWNA);
}

void TfAdvent::hideVerse() {
  if (m_versePanel) {
    m_versePanel->setLines({});
    SetWindowTextW(m_versePanel->hwnd(), L"");
    ShowWindow(m_versePanel->hwnd(), SW_HIDE);
  }
}

void TfAdvent::showPicture(DecodedPicture picture) {
  m_picture = std::move(picture);
  m_pictureVisible = true;
  redrawArea(nullptr);
}

void TfAdvent::hidePicture() {
  m_picture = DecodedPicture{};
  m_pictureVisible = false;
  redrawArea(nullptr);
}

void TfAdvent::showInformation(const std::string& caption, const std::string& text) {
  win32::showInformation(m_hwnd, caption, text);
}

void TfAdvent::closeWindow() {
  DestroyWindow(m_hwnd);
}

}  // namespace fp::win32
