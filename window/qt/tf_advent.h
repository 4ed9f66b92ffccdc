#pragma once

// The calendar window on Qt Widgets. It builds and stacks the controls, scales the layout,
// delivers double-clicks, clicks and menu items to the calendar controller and does what the
// controller asks of it; every decision is the controller's.

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar_controller.h"
#include "calendar_view.h"
#include "picture_decoder.h"
#include "window_layout.h"

class QAction;
class QMenu;

namespace fp {

class DoorCircle;
class DoorLabel;
class PictureView;
class VersePanel;

class TfAdvent : public QMainWindow, public CalendarView {
  Q_OBJECT

 public:
  // Builds the window for a screen of `dpi` pixels per inch. Throws when the built-in background
  // cannot be loaded: then there is no window.
  TfAdvent(DateSource today, int dpi, QWidget* parent = nullptr);
  ~TfAdvent() override;

  const CalendarController& controller() const { return m_controller; }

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

 private:
  void createControls(DecodedPicture&& background);
  void createMenu();
  void stackControls();
  void applyLayout(const WindowLayout& layout);
  // Runs a controller handler from inside Qt's event delivery (see handler_call.h).
  void deliver(void (CalendarController::*handler)());
  // The verse panel is created when a verse is first shown: most starts never need it.
  VersePanel* versePanel();

  DoorCircle* circle(int door) const { return m_circles[static_cast<std::size_t>(door)]; }
  DoorLabel* label(int door) const { return m_labels[static_cast<std::size_t>(door)]; }

  CalendarController m_controller;

  QWidget* m_client = nullptr;
  PictureView* imBackground = nullptr;
  // Index 1..24 is the door number; index 0 stays empty.
  std::array<DoorCircle*, kDoorCount + 1> m_circles{};
  std::array<DoorLabel*, kDoorCount + 1> m_labels{};
  VersePanel* edMess = nullptr;  // until the first verse is shown
  Rect m_versePanelRect;
  int m_verseFontHeight = 0;
  PictureView* imPicture = nullptr;

  QMenu* mFile = nullptr;
  QAction* mFileExit = nullptr;
  QMenu* mSettings = nullptr;
  QAction* mSettingsHints = nullptr;
  QMenu* mHelp = nullptr;
  QAction* mHelpHelp = nullptr;
  QAction* mHelpAbout = nullptr;
};

// The one calendar window of the running program.
extern TfAdvent* fAdvent;

}  // namespace fp
