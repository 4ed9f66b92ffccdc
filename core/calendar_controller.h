#pragma once

// The calendar behind any window: the handlers and routines of the calendar window, with every
// decision they make. The calendar surface (core/surface) calls the handlers for the input it
// has made sense of and is the CalendarView that carries out what this class asks.
//
// Nothing here catches an error: a failed file operation or an unreadable picture ends the
// running handler, and the window layer reports it once the event is over.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "calendar_view.h"
#include "door_activation.h"
#include "door_rules.h"
#include "local_date.h"

namespace fp {

// Gives today's date, read when the window is created and again whenever it may have changed.
// A source that gives a date alone keeps that date for the whole run.
using DateSource = std::function<LocalDay()>;

class CalendarController {
 public:
  CalendarController(CalendarView& view, DateSource today);

  std::uint16_t capturedDay() const { return iDay; }
  std::uint16_t capturedMonth() const { return iMonth; }
  bool hintsChecked() const { return m_hintsChecked; }
  // How long the date read last stays today's, from the moment it was read; none when the date
  // source does not say.
  std::optional<std::chrono::milliseconds> dayLeft() const { return m_dayLeft; }
  // Where door N stands by the door rules: as the files showed it at start-up, and opened once
  // its content has been produced.
  Presentation presentation(int door) const;

  // Handlers.
  void FormCreate();
  // The calendar follows the local date while it runs: the window calls this at midnight and
  // whenever the date may have jumped (the clock or the zone set, the computer woken), and every
  // activation of a door reads the date first. Where the date changed, every door is presented
  // anew by the door rules, as at start; a shown panel stays as it is.
  void followLocalDate();
  // stDoor1DblClick .. stDoor24DblClick: one handler for all 24 labels. It and the two routines
  // below tell what the activation did, so that nobody has to guess it from what changed.
  ActivationStep stDoorDblClick(int door);
  void edMessClick();
  void imPictureClick();
  void mFileExitClick();
  void mSettingsHintsClick();
  void mHelpHelpClick();
  void mHelpAboutClick();

  // Routines.
  static void SetDoorHints(const DoorLabels& labels, bool show);
  // The date comes month first, as these routines have always taken it.
  ActivationStep OpenTextDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day,
                              int door);
  ActivationStep OpenPictureDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day,
                                 int door);
  void ShowDayText(const std::string& fileName);
  void ShowDayPicture(const std::string& fileName);

 private:
  using ContentProducer = void (*)(const std::string& fileName, int day);
  using ContentShower = void (CalendarController::*)(const std::string& fileName);
  // The activation both kinds of door share: show the content, or produce it first on its day.
  ActivationStep openDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day,
                          int door, ContentProducer produce, ContentShower show);
  // Takes today's date from the source; whether it differs from the one held before.
  bool readDate();
  void presentDoors();

  CalendarView& m_view;
  DateSource m_today;

  std::uint16_t iDay = 0;
  std::uint16_t iMonth = 0;
  std::optional<std::chrono::milliseconds> m_dayLeft;
  DoorCircles shDoors{};
  DoorLabels stDoors{};
  // Indexed by door number 1..24.
  std::array<Presentation, kDoorCount + 1> m_presentations{};
  // mSettingsHints is checked in the layout: every start begins with hints on.
  bool m_hintsChecked = true;
};

}  // namespace fp
