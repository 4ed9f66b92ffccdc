/*
 * Shows modal message boxes built in memory instead of from a resource. runDialog writes a
 * template with empty texts and zero sizes, then hands the DialogContent to dialogProcedure, which
 * fills in the texts and icon on WM_INITDIALOG and has layOut size everything in pixels. The id
 * given to EndDialog becomes runDialog's result, which showErrorReport turns into an ErrorAnswer
 * and informationBox ignores.
 */
#include "message_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "dialog_texts.h"
#include "error_boundary.h"
#include "gdi_objects.h"
#include "win32_text.h"

namespace fp::win32 {

namespace {

// The id comes back in WM_COMMAND. dialogProcedure closes the dialog just for IDOK, IDCANCEL and
// IDABORT, so a button with another id needs a case there.
struct DialogButton {
  int id;
  const wchar_t* text;
};

// Lives on the caller's stack while the modal dialog runs. The icon and button texts are plain
// pointers and are not owned.
struct DialogContent {
  std::wstring caption;
  std::wstring text;
  const wchar_t* icon;  // a system icon such as IDI_ERROR
  std::vector<DialogButton> buttons;
};

// Builds a DLGTEMPLATE in memory. Positions are placeholders: the dialog measures its text and
// lays itself out in pixels when it starts (see layOut).
class TemplateWriter {
 public:
  // Fields follow in the fixed order of DLGTEMPLATE and the font data that DS_SETFONT calls for.
  // `itemCount` must equal the number of item() calls that follow.
  void header(DWORD style, WORD itemCount, std::wstring_view font, WORD pointSize) {
    dword(style);
    dword(0);  // extended style
    word(itemCount);
    for (int i = 0; i < 4; ++i) {
      word(0);  // x, y, cx, cy
    }
    word(0);  // no menu
    word(0);  // the predefined dialog class
    word(0);  // caption, set when the dialog starts
    word(pointSize);
    string(font);
  }

  // `atom` is the predefined class: 0x0080 button, 0x0082 static.
  void item(DWORD style, WORD id, WORD atom, std::wstring_view text) {
    // The header takes 13 words plus the font name and its terminator: a name of nine characters
    // gives 23, so one padding word goes in before the first item.
    while (m_words.size() % 2 != 0) {
      word(0);  // every item starts on a DWORD boundary
    }
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (int i = 0; i < 4; ++i) {
      word(0);
    }
    word(id);
    // 0xFFFF announces that a class atom follows instead of a class name.
    word(0xFFFF);
    word(atom);
    string(text);
    word(0);  // no creation data
  }

  // Points into the vector, so it is to be fetched after the last item: further writing may move
  // the storage.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

 private:
  void word(WORD value) { m_words.push_back(value); }
  void dword(DWORD value) {
    // Low word first, the order a DWORD has in memory on Windows.
    word(LOWORD(value));
    word(HIWORD(value));
  }
  void string(std::wstring_view text) {
    for (wchar_t c : text) {
      word(static_cast<WORD>(c));
    }
    word(0);
  }
  // Vector storage is aligned for more than a DWORD, as the template must be.
  std::vector<WORD> m_words;
};

// MulDiv rounds to the nearest pixel: 26 at 120 dpi is 32.5 and becomes 33.
int scaled(int pixelsAt96, UINT dpi) {
  return MulDiv(pixelsAt96, static_cast<int>(dpi), 96);
}

// Places icon, text and buttons for the text's measured size, like a message box.
void layOut(HWND dialog, const DialogContent& content) {
  const UINT dpi = GetDpiForWindow(dialog);
  const int margin = scaled(12, dpi);
  const int iconSize = GetSystemMetricsForDpi(SM_CXICON, dpi);
  const int buttonWidth = scaled(88, dpi);
  const int buttonHeight = scaled(26, dpi);
  const int buttonGap = scaled(8, dpi);

  HWND text = GetDlgItem(dialog, kDialogTextId);
  RECT textRect{0, 0, scaled(440, dpi), 0};
  {
    HDC dc = GetDC(text);
    const Selection font(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    // Measures without drawing, wrapping at 440 scaled pixels. DT_EDITCONTROL and DT_NOPREFIX
    // match the text control's SS_EDITCONTROL and SS_NOPREFIX, so the control breaks its lines as
    // measured here.
    DrawTextW(dc, content.text.c_str(), static_cast<int>(content.text.size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    ReleaseDC(text, dc);
  }
  const int textWidth = textRect.right;
  const int textHeight = std::max<int>(textRect.bottom, iconSize);

  const int buttonCount = static_cast<int>(content.buttons.size());
  const int buttonsWidth = buttonCount * buttonWidth + (buttonCount - 1) * buttonGap;
  // The wider of the two rows decides. At 96 dpi with a 32-pixel icon and 100-pixel text, the
  // upper row needs 168, but two buttons need 184 + 24 = 208.
  const int clientWidth =
      std::max(margin + iconSize + margin + textWidth + margin, margin + buttonsWidth + margin);
  const int clientHeight = margin + textHeight + margin + buttonHeight + margin;

  MoveWindow(GetDlgItem(dialog, kDialogIconId), margin, margin, iconSize, iconSize, FALSE);
  // Text lower than the icon is centred beside it: 20 pixels of text next to a 32-pixel icon start
  // 6 below the margin. Taller text starts at the margin.
  const int textTop = margin + (textHeight - static_cast<int>(textRect.bottom)) / 2;
  MoveWindow(text, margin + iconSize + margin, textTop, textWidth, textRect.bottom, FALSE);
  int left = (clientWidth - buttonsWidth) / 2;
  for (const DialogButton& button : content.buttons) {
    MoveWindow(GetDlgItem(dialog, button.id), left, margin + textHeight + margin, buttonWidth,
               buttonHeight, FALSE);
    left += buttonWidth + buttonGap;
  }

  RECT frame{0, 0, clientWidth, clientHeight};
  // Grows the client area to the outer frame. Left and top turn negative, so the size is taken
  // from the differences.
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred over the owner, or on the screen without one.
  HWND owner = GetWindow(dialog, GW_OWNER);
  RECT around{};
  if (owner != nullptr && IsWindowVisible(owner)) {
    GetWindowRect(owner, &around);
  } else {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    around = monitor.rcWork;
  }
  // Midpoint minus half the size: around an owner from 100 to 900, a dialog 400 wide starts at
  // (1000 - 400) / 2 = 300.
  SetWindowPos(dialog, nullptr, (around.left + around.right - width) / 2,
               (around.top + around.bottom - height) / 2, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    switch (message) {
      case WM_INITDIALOG: {
        // The pointer runDialog passed as its last argument; it is needed only during this
        // message.
        const auto& content = *reinterpret_cast<const DialogContent*>(lParam);
        SetWindowTextW(dialog, content.caption.c_str());
        SetDlgItemTextW(dialog, kDialogTextId, content.text.c_str());
        const UINT dpi = GetDpiForWindow(dialog);
        const int iconSize = GetSystemMetricsForDpi(SM_CXICON, dpi);
        // LR_SHARED leaves the icon to the system, so it is never destroyed here.
        const auto icon = static_cast<HICON>(
            LoadImageW(nullptr, content.icon, IMAGE_ICON, iconSize, iconSize, LR_SHARED));
        SendDlgItemMessageW(dialog, kDialogIconId, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        layOut(dialog, content);
        return TRUE;  // the focus goes to the first button
      }
      case WM_COMMAND:
        switch (LOWORD(wParam)) {
          case IDOK:
          case IDCANCEL:  // Esc and the close box answer like OK
            EndDialog(dialog, IDOK);
            return TRUE;
          case IDABORT:
            EndDialog(dialog, IDABORT);
            return TRUE;
          default:
            break;
        }
        break;
      case WM_CLOSE:
        EndDialog(dialog, IDOK);
        return TRUE;
      default:
        break;
    }
  } catch (...) {
    // Nothing may be thrown into user32; the message then counts as not handled.
    holdError(std::current_exception());
  }
  return FALSE;
}

INT_PTR runDialog(HWND owner, const DialogContent& content) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, 96);
  // The template wants points. Asked for at 96 dpi, a height of -12 pixels gives 12 * 72 / 96 = 9
  // points; the result is kept at 1 or more.
  const int pointSize =
      std::max(1, MulDiv(std::abs(static_cast<int>(metrics.lfMessageFont.lfHeight)), 72, 96));

  TemplateWriter writer;
  writer.header(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                static_cast<WORD>(2 + content.buttons.size()), metrics.lfMessageFont.lfFaceName,
                static_cast<WORD>(pointSize));
  writer.item(SS_ICON, kDialogIconId, 0x0082, L"");
  writer.item(SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kDialogTextId, 0x0082, L"");
  bool first = true;
  for (const DialogButton& button : content.buttons) {
    // The first button is the default that Enter presses, and it starts the group the others
    // belong to.
    writer.item((first ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (first ? WS_GROUP : 0),
                static_cast<WORD>(button.id), 0x0080, button.text);
    first = false;
  }
  // Returns only after EndDialog or a failure, so the template and `content` stay alive for as
  // long as the dialog uses them.
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), writer.get(), owner, dialogProcedure,
                                 reinterpret_cast<LPARAM>(&content));
}

}  // namespace

void informationBox(HWND owner, const std::string& caption, const std::string& text) {
  const DialogContent content{widen(caption), widen(text), IDI_INFORMATION, {{IDOK, L"&OK"}}};
  runDialog(owner, content);
}

ErrorAnswer showErrorReport(HWND owner, const std::string& caption, const std::string& message) {
  const DialogContent content{widen(caption),
                              widen(errorReportText(message)),
                              IDI_ERROR,
                              {{IDOK, L"&OK"}, {IDABORT, L"Abort"}}};
  // Anything but IDABORT counts as Ok, including the -1 or 0 of a dialog that could not be shown:
  // the program ends only when Abort was chosen.
  return runDialog(owner, content) == IDABORT ? ErrorAnswer::Abort : ErrorAnswer::Ok;
}

}  // namespace fp::win32
