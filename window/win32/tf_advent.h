#pragma once

// The calendar window on plain Win32. Its client area is the core's surface model, painted in one
// routine with no child windows; it hands raw mouse, keyboard and timer input to the model, carries
// out what the model asks of its host (repaint, hint, timer, dialogs, the menu) and answers screen
// readers from the same model. Every decision is the model's or the controller's.

#include <windows.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "background_photograph.h"
#include "calendar_controller.h"
#include "calendar_surface.h"
#include "gdi_objects.h"
#include "hint_tooltip.h"
#include "menu_model.h"
#include "picture_decoder.h"
#include "tick_clock.h"
#include "window_base.h"
#include "window_layout.h"

namespace fp::win32 {

class CalendarAccessible;

// The registered window class; the error report names it when the window cannot be created.
inline constexpr const wchar_t* kMainWindowClass = L"TfAdvent";
inline constexpr std::string_view kMainWindowClassName = "TfAdvent";

// The WM_COMMAND identifier of each menu command, and the command of an identifier.
inline constexpr int kFirstMenuCommandId = 1001;
constexpr int menuCommandId(MenuCommand command) {
  return kFirstMenuCommandId + static_cast<int>(command);
}
std::optional<MenuCommand> menuCommandOf(int id);
inline constexpr int kFileExitCommand = menuCommandId(MenuCommand::FileExit);
inline constexpr int kSettingsHintsCommand = menuCommandId(MenuCommand::SettingsHints);
inline constexpr int kHelpHelpCommand = menuCommandId(MenuCommand::HelpHelp);
inline constexpr int kHelpAboutCommand = menuCommandId(MenuCommand::HelpAbout);

class TfAdvent : public WindowBase<TfAdvent>, public SurfaceHost {
 public:
  // Builds the window, hidden, for the resolution of the screen it opens on (checked again when it
  // is first shown, and followed when the system moves it to another). The photograph, the
  // icon and the stand-in font come from `resources`. Throws when the photograph cannot be
  // loaded or the window cannot be made: then there is no window. `destroyed` runs when the
  // window has been closed.
  // `clock`, where given, outlives the window; else the window runs on the system's clock.
  TfAdvent(HINSTANCE resources, DateSource today, std::function<void()> destroyed = {},
           TickClock* clock = nullptr);
  ~TfAdvent() override;

  void show(int showCommand);

  const CalendarController& controller() const { return m_surface.controller(); }
  const CalendarSurface& surface() const { return m_surface; }
  // Null until the first hint.
  HWND hintWindow() const { return m_hintTip.window(); }
  const std::string& hintText() const { return m_hintTip.text(); }
  int dpi() const { return m_surface.dpi(); }
  HFONT doorFont() const { return m_doorFont.get(); }
  // Null until the first verse is shown.
  HFONT verseFont() const { return m_verseFont.get(); }

  // SurfaceHost.
  void repaintArea(Rect area) override;
  void showHint(const std::optional<ShownHint>& hint) override;
  void showHintsChecked(bool checked) override;
  void showInformationBox(const std::string& caption, const std::string& text) override;
  void closeCalendarWindow() override;
  void selectMenuBar() override;
  void accessibleChanged(int element, AccessibleChange change) override;

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void createMenu();
  // Lays out for `dpi`, makes the fonts and icons, and sizes the window: to the suggested
  // rectangle after a change of screen, else at the designed position.
  void applyLayout(int dpi, const RECT* suggested);
  void setIcons();
  void paintContent(HDC dc);
  void onPaint();
  void onCommand(int command);
  void onButtonDown(MouseButton button, LPARAM lParam);
  void onButtonUp(MouseButton button, LPARAM lParam);
  void onMouseMove(LPARAM lParam);
  // Whether the calendar answered the key; the others go on to the system.
  bool onKeyDown(WPARAM virtualKey, LPARAM keyData);
  // Tells screen readers of `element`: only once one has asked for the calendar's object.
  void notifyScreenReaders(DWORD event, int element);
  LRESULT onGetObject(WPARAM wParam, LPARAM lParam);
  // The verse font, made when a verse is first painted: most starts never need it.
  HFONT verseFontForPainting();
  // Screen readers and magnifiers follow the system caret: while the verse has the focus and a
  // reader has asked for the calendar, a caret that is never shown sits at the start of the line
  // the reader's caret is on. Elsewhere there is none.
  void placeReaderCaret();

  HINSTANCE m_resources;
  std::unique_ptr<TickClock> m_systemClock;
  TickClock& m_clock;
  CalendarSurface m_surface;
  std::function<void()> m_destroyed;
  BackgroundPhotograph m_photograph;
  HintTooltip m_hintTip;
  // The keys that were down when the calendar last got the keyboard, until they come up.
  std::bitset<256> m_heldBeforeFocus;
  CalendarAccessible* m_accessible = nullptr;
  HMENU m_menu = nullptr;

  Font m_doorFont;
  Font m_verseFont;
  Icon m_bigIcon;
  Icon m_smallIcon;
  bool m_paintedOnce = false;
  bool m_shownOnce = false;
  bool m_trackingLeave = false;
  bool m_caretMade = false;
};

}  // namespace fp::win32
