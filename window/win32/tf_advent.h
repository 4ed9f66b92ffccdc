#pragma once

// The calendar window on plain Win32. It paints the photograph, the circles and the picture panel
// on its own surface, holds the 24 labels and the verse panel as child windows, delivers
// double-clicks, clicks and menu commands to the calendar controller and does what the controller
// asks of it; every decision is the controller's.

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calendar_controller.h"
#include "calendar_view.h"
#include "door_hints.h"
#include "door_label.h"
#include "gdi_objects.h"
#include "picture_decoder.h"
#include "verse_panel.h"
#include "window_base.h"
#include "window_layout.h"

namespace fp::win32 {

// The registered window class; the error report names it when the window cannot be created.
inline constexpr const wchar_t* kMainWindowClass = L"TfAdvent";
inline constexpr std::string_view kMainWindowClassName = "TfAdvent";

// Menu commands.
inline constexpr int kFileExitCommand = 1001;
inline constexpr int kSettingsHintsCommand = 1002;
inline constexpr int kHelpHelpCommand = 1003;
inline constexpr int kHelpAboutCommand = 1004;

// Child control identifiers.
inline constexpr int kFirstLabelId = 100;  // + door number
inline constexpr int kVersePanelId = 200;

class TfAdvent : public WindowBase<TfAdvent>, public CalendarView {
 public:
  // Builds the window, hidden, for the resolution of the screen it opens on. The photograph, the
  // icon and the stand-in font come from `resources`. Throws when the photograph cannot be
  // loaded or a window cannot be made: then there is no window. `destroyed` runs when the window
  // has been closed.
  TfAdvent(HINSTANCE resources, DateSource today, std::function<void()> destroyed = {});
  ~TfAdvent() override;

  void show(int showCommand);

  const CalendarController& controller() const { return m_controller; }
  HWND label(int door) const { return m_labels[static_cast<std::size_t>(door)]->hwnd(); }
  // Null until the first verse is shown.
  HWND versePanel() const { return m_versePanel ? m_versePanel->hwnd() : nullptr; }
  HWND hintWindow() const { return m_hints ? m_hints->tooltip() : nullptr; }
  const DoorHints* hints() const { return m_hints.get(); }
  int dpi() const { return m_dpi; }

  // CalendarView.
  void setCircleColour(int door, std::uint32_t colour) override;
  void setLabelState(int door, bool enabled, std::string_view hint) override;
  void setLabelShowsHint(int door, bool show) override;
  void setLabelVisible(int door, bool visible) override;
  void setHintsChecked(bool checked) override;
  void setBackgroundVisible(bool visible) override;
  void showVerse(const std::vector<std::string>& lines) override;
  void hideVerse() override;
  void showPicture(DecodedPicture picture) override;
  void hidePicture() override;
  void showInformation(const std::string& caption, const std::string& text) override;
  void closeWindow() override;

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void createControls();
  void createMenu();
  // Places every control, makes the fonts and icons for `dpi`, and sizes the window: to the
  // suggested rectangle after a change of screen, else at the designed position.
  void applyLayout(int dpi, const RECT* suggested);
  void setIcons();
  // The one paint routine, for WM_PAINT and for the labels' WM_PRINTCLIENT alike.
  void paintContent(HDC dc) const;
  void onPaint();
  void onCommand(int command);
  void onMouseMove(POINT client);
  void redrawArea(const RECT* area);
  int disabledLabelAt(POINT client) const;
  bool onPicturePanel(POINT client) const;
  VersePanel& versePanelForShowing();
  void layOutVersePanel();

  HINSTANCE m_resources;
  CalendarController m_controller;
  std::function<void()> m_destroyed;

  DecodedPicture m_background;
  bool m_backgroundVisible = true;
  std::array<std::uint32_t, kDoorCount + 1> m_circleColours{};
  std::array<std::unique_ptr<DoorLabel>, kDoorCount + 1> m_labels;
  std::unique_ptr<VersePanel> m_versePanel;  // edMess, made when the first verse is shown
  DecodedPicture m_picture;                  // imPicture
  bool m_pictureVisible = false;
  bool m_picturePressed = false;
  std::unique_ptr<DoorHints> m_hints;
  HMENU m_menu = nullptr;

  int m_dpi = kDesignedDpi;
  WindowLayout m_layout;
  Font m_doorFont;
  Font m_verseFont;
  HICON m_bigIcon = nullptr;
  HICON m_smallIcon = nullptr;
  Bitmap m_backBuffer;
  SIZE m_backBufferSize{};
  bool m_trackingLeave = false;
};

}  // namespace fp::win32
