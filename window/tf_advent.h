#pragma once

// The calendar window. Its routines keep the names of the calendar's own design (FormCreate,
// OpenTextDoor, ...); every decision in them is the core's, this class carries them out.

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "door_rules.h"
#include "picture_decoder.h"
#include "window_layout.h"

class QAction;
class QMenu;

namespace fp {

class DoorCircle;
class DoorLabel;
class PictureView;
class VersePanel;

// Gives the date the window captures once at creation.
using DateSource = std::function<CapturedDate()>;

// Today's local date, read from the system clock.
CapturedDate localDate();

// Index 1..24 is the door number; index 0 stays empty.
using DoorCircles = std::array<DoorCircle*, kDoorCount + 1>;
using DoorLabels = std::array<DoorLabel*, kDoorCount + 1>;

class TfAdvent : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window for a screen of `dpi` pixels per inch. Throws when the built-in background
  // cannot be loaded: then there is no window.
  TfAdvent(DateSource today, int dpi, QWidget* parent = nullptr);
  ~TfAdvent() override;

  std::uint16_t capturedDay() const { return iDay; }
  std::uint16_t capturedMonth() const { return iMonth; }

  // Handlers.
  void FormCreate();
  // stDoor1DblClick .. stDoor24DblClick: one handler for all 24 labels.
  void stDoorDblClick(int door);
  void edMessClick();
  void imPictureClick();
  void mFileExitClick();
  void mSettingsHintsClick();
  void mHelpHelpClick();
  void mHelpAboutClick();

  // Routines.
  static void SetDoorHints(const DoorLabels& labels, bool show);
  void OpenTextDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day, int door);
  void OpenPictureDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day, int door);
  void ShowDayText(const std::string& fileName);
  void ShowDayPicture(const std::string& fileName);

 private:
  using ContentProducer = void (*)(const std::string& fileName, int day);
  using ContentShower = void (TfAdvent::*)(const std::string& fileName);
  // The activation both kinds of door share: show the content, or produce it first on its day.
  void openDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day, int door,
                ContentProducer produce, ContentShower show);

  void createControls(DecodedPicture&& background);
  void createMenu();
  void stackControls();
  void applyLayout(const WindowLayout& layout);
  // The verse panel is created when a verse is first shown: most starts never need it.
  VersePanel* versePanel();

  DateSource m_today;

  std::uint16_t iDay = 0;
  std::uint16_t iMonth = 0;
  DoorCircles shDoors{};
  DoorLabels stDoors{};

  QWidget* m_client = nullptr;
  PictureView* imBackground = nullptr;
  DoorCircles m_circles{};
  DoorLabels m_labels{};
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
