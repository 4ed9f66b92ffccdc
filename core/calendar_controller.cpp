/*
 * Turns window events into door changes: a handler reads the date, the door rules decide, and the
 * view carries out the result. FormCreate must run before anything that touches a door, because it
 * binds the circle and label references, which hold a null view until then. The handlers share the
 * captured date, the presentation of each door and the hints flag. A double-click goes through
 * stDoorDblClick to openDoor, which produces the content file if needed and then shows it; both
 * kinds of door take that path and differ in the producer and shower passed in.
 */
#include "calendar_controller.h"

#include <optional>
#include <utility>

#include "dialog_texts.h"
#include "door_activation.h"
#include "file_services.h"
#include "picture_assembly.h"
#include "picture_decoder.h"
#include "verse_file.h"

namespace fp {

// The view is held by reference, so it must outlive the controller. The date source is not called
// here; the date fields stay 0 until FormCreate.
CalendarController::CalendarController(CalendarView& view, DateSource today)
    : m_view(view), m_today(std::move(today)) {}

// The comparison must come before the fields are overwritten. On the first call both are 0, which
// matches no real date, so the result is true. m_dayLeft is renewed even when the date is the
// same.
bool CalendarController::readDate() {
  const LocalDay today = m_today();
  m_dayLeft = today.untilMidnight;
  const bool changed = today.date.day != iDay || today.date.month != iMonth;
  iDay = today.date.day;
  iMonth = today.date.month;
  return changed;
}

void CalendarController::FormCreate() {
  readDate();

  for (int door = 1; door <= kDoorCount; ++door) {
    const auto index = static_cast<std::size_t>(door);
    shDoors[index] = DoorCircleRef(m_view, door);
    stDoors[index] = DoorLabelRef(m_view, door);
  }

  SetDoorHints(stDoors, m_hintsChecked);

  // Existence tests never fail: in a working directory that cannot be reached (deleted while the
  // program starts) nothing exists, and no folder can be made.
  if (const std::optional<std::string> base = reachableWorkingDirectory()) {
    createContentFolders(*base);
  }
  presentDoors();
  // Reported as no change although readDate returned true: there was no earlier date to differ
  // from.
  m_view.dateRead(false);
}

void CalendarController::followLocalDate() {
  if (iMonth == 0) {
    return;  // FormCreate has not read the date yet: there are no doors to present
  }
  const bool changed = readDate();
  if (changed) {
    presentDoors();
  }
  m_view.dateRead(changed);
}

// Tests the files again instead of relying on m_presentations, so a door whose content file has
// since been deleted can go from opened back to waiting or missed.
void CalendarController::presentDoors() {
  const auto presentations = startupPresentations(reachableWorkingDirectory(), {iDay, iMonth});
  for (int door = 1; door <= kDoorCount; ++door) {
    const auto index = static_cast<std::size_t>(door);
    // The result starts with door 1 at index 0, while m_presentations is indexed by door number:
    // door 24 takes presentations[23].
    m_presentations[index] = presentations[index - 1];
    const DoorLook look = lookOf(m_presentations[index]);
    shDoors[index].setFillColour(look.circleColour);
    stDoors[index].setState(look.labelEnabled, look.hint);
  }
}

Presentation CalendarController::presentation(int door) const {
  // at() throws for a number above 24; a negative one becomes a huge index in the cast and throws
  // too.
  return m_presentations.at(static_cast<std::size_t>(door));
}

void CalendarController::SetDoorHints(const DoorLabels& labels, bool show) {
  for (int door = 1; door <= kDoorCount; ++door) {
    labels[static_cast<std::size_t>(door)].setShowHint(show);
  }
}

ActivationStep CalendarController::stDoorDblClick(int door) {
  // The date of the double-click, even where a timer came late.
  followLocalDate();
  if (doorKind(door) == DoorKind::Verse) {
    return OpenTextDoor(shDoors, iMonth, iDay, door);
  }
  return OpenPictureDoor(shDoors, iMonth, iDay, door);
}

ActivationStep CalendarController::OpenTextDoor(const DoorCircles& shapes, std::uint16_t month,
                                                std::uint16_t day, int door) {
  return openDoor(shapes, month, day, door, WriteDayText, &CalendarController::ShowDayText);
}

ActivationStep CalendarController::OpenPictureDoor(const DoorCircles& shapes, std::uint16_t month,
                                                   std::uint16_t day, int door) {
  return openDoor(shapes, month, day, door, CreateDayPicture, &CalendarController::ShowDayPicture);
}

ActivationStep CalendarController::openDoor(const DoorCircles& shapes, std::uint16_t month,
                                            std::uint16_t day, int door, ContentProducer produce,
                                            ContentShower show) {
  // CapturedDate takes the day first, while the parameters come month first. Both have the same
  // type, so the compiler would accept a swap. An unreachable working directory ends the
  // activation here with an IoError.
  const DoorActivation activation = planActivation(door, {day, month}, currentDirectory());
  switch (activation.step) {
    case ActivationStep::Nothing:
      return activation.step;
    case ActivationStep::ProduceThenShow:
      // The circle turns lime only once the content exists: a failed production leaves it yellow.
      produce(activation.fileName, door);
      m_presentations[static_cast<std::size_t>(door)] = Presentation::Opened;
      shapes[static_cast<std::size_t>(door)].setFillColour(
          lookOf(Presentation::Opened).circleColour);
      break;
    case ActivationStep::Show:
      break;
  }
  (this->*show)(activation.fileName);
  return activation.step;
}

void CalendarController::ShowDayText(const std::string& fileName) {
  // The file is read before the view is called, so an error while reading leaves the verse panel
  // untouched.
  m_view.showVerse(panelLinesOf(readDisplayLines(fileName)));
}

void CalendarController::ShowDayPicture(const std::string& fileName) {
  // A failed load ends here: the panel keeps what it had and stays as it was.
  m_view.showPicture(loadPicture(fileName));
  m_view.setBackgroundVisible(false);
  for (int door : kLabelsHiddenByPicture) {
    stDoors[static_cast<std::size_t>(door)].setVisible(false);
  }
}

void CalendarController::edMessClick() {
  m_view.hideVerse();
}

// Undoes ShowDayPicture. Both must walk the same door list, or a label hidden there would stay
// hidden.
void CalendarController::imPictureClick() {
  m_view.hidePicture();
  m_view.setBackgroundVisible(true);
  for (int door : kLabelsHiddenByPicture) {
    stDoors[static_cast<std::size_t>(door)].setVisible(true);
  }
}

void CalendarController::mFileExitClick() {
  m_view.closeWindow();
}

void CalendarController::mSettingsHintsClick() {
  // The member is the one source for the check mark and the label hints, so it is flipped first
  // and both are set from it.
  m_hintsChecked = !m_hintsChecked;
  m_view.setHintsChecked(m_hintsChecked);
  SetDoorHints(stDoors, m_hintsChecked);
}

void CalendarController::mHelpHelpClick() {
  m_view.showInformation(helpCaption(), helpText());
}

void CalendarController::mHelpAboutClick() {
  m_view.showInformation(aboutCaption(), aboutText());
}

}  // namespace fp
