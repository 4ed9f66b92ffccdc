#pragma once

// The calendar behind any window: the handlers and routines of the calendar window, with every
// decision they make. The window layer builds the controls, delivers the user's input here and
// carries out what this class asks of its CalendarView.
//
// Nothing here catches an error: a failed file operation or an unreadable picture ends the
// running handler, and the window layer reports it once the event is over.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "calendar_view.h"
#include "door_rules.h"

namespace fp {

// Gives the date the calendar captures once, when its window is created.
using DateSource = std::function<CapturedDate()>;

class CalendarController {
 public:
  CalendarController(CalendarView& view, DateSource today);

  std::uint16_t capturedDay() const { return iDay; }
  std::uint16_t capturedMonth() const { return iMonth; }
  bool hintsChecked() const { return m_hintsChecked; }
  // Where door N stands by the door rules: as the files showed it at start-up, and opened once
  // its content has been produced.
  Presentation presentation(int door) const;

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
  using ContentShower = void (CalendarController::*)(const std::string& fileName);
  // The activation both kinds of door share: show the content, or produce it first on its day.
  void openDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day, int door,
                ContentProducer produce, ContentShower show);

  CalendarView& m_view;
  DateSource m_today;

  std::uint16_t iDay = 0;
  std::uint16_t iMonth = 0;
  DoorCircles shDoors{};
  DoorLabels stDoors{};
  // Indexed by door number 1..24.
  std::array<Presentation, kDoorCount + 1> m_presentations{};
  // mSettingsHints is checked in the layout: every start begins with hints on.
  bool m_hintsChecked = true;
};

}  // namespace fp
