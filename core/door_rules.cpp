/*
 * Decides everything about a door from the arguments and one fixed list of picture doors, with no
 * state and no file access.
 */
#include "door_rules.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace fp {

namespace {

// The verse and header parsers check their data against this list through doorKind, so moving a
// door to the other kind makes them reject data that has not been changed along with it.
constexpr std::array kPictureDoors{3, 4, 10, 11, 17, 18, 24};

}  // namespace

DoorKind doorKind(int door) {
  if (door < 1 || door > kDoorCount) {
    throw std::out_of_range("door number out of range: " + std::to_string(door));
  }
  return std::find(kPictureDoors.begin(), kPictureDoors.end(), door) != kPictureDoors.end()
             ? DoorKind::Picture
             : DoorKind::Verse;
}

Presentation presentationOf(int door, CapturedDate date, bool verseFileExists,
                            bool pictureFileExists) {
  if (verseFileExists || pictureFileExists) {
    return Presentation::Opened;
  }
  // On 10 December door 10 still waits, since 10 <= 10, while door 9 is missed. From January to
  // November every unopened door waits.
  if (date.month < 12 || date.day <= door) {
    return Presentation::Waiting;
  }
  return Presentation::Missed;
}

DoorLook lookOf(Presentation presentation) {
  switch (presentation) {
    case Presentation::Opened:
      return {kLime, true, "Klicken um zu schauen, was sich hinter dieser Tür befindet"};
    case Presentation::Waiting:
      return {kYellow, true, "Klicken um diese Tür zu öffnen"};
    case Presentation::Missed:
      return {kRed, false, "Diese Tür kann leider nicht mehr geöffnet werden..."};
  }
  throw std::logic_error("unknown presentation");
}

bool mayProduce(int door, CapturedDate date) {
  return date.month == 12 && date.day == door;
}

}  // namespace fp
