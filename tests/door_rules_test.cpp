/*
 * Tests the rules that depend on nothing but door number, date and whether files exist; no file is
 * touched. Most results for the 24 doors are gathered into a string with one letter per door, so
 * that a wrong door shows up by its position. The remaining tests cover the look that belongs to
 * each state, the fixed kind of each door and the day on which a door may produce its content.
 */
#include "door_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace fp {
namespace {

// The 24 doors of a day as one string, door 1 first: O opened, Y waiting, R missed.
std::string presentationsOn(CapturedDate date, const std::string& openedDoors = {}) {
  std::string states;
  for (int door = 1; door <= kDoorCount; ++door) {
    // The size check comes first, so a short or empty string leaves the remaining doors unopened
    // instead of being read past its end. Door n is marked by an 'x' at position n - 1.
    const bool opened =
        openedDoors.size() >= static_cast<size_t>(door) && openedDoors[door - 1] == 'x';
    // Only the first of the two file flags is driven from here; the test for files of either kind
    // covers the second.
    switch (presentationOf(door, date, opened, false)) {
      case Presentation::Opened:
        states += 'O';
        break;
      case Presentation::Waiting:
        states += 'Y';
        break;
      case Presentation::Missed:
        states += 'R';
        break;
    }
  }
  return states;
}

struct DateCase {
  CapturedDate date;
  const char* expected;
};

TEST(DoorRules, PresentationWithoutFilesFollowsTheDate) {
  // Outside December all doors wait, in January as well as in November. In December the doors
  // before the date are missed: the 15th gives 14 times R and then 10 times Y. From the 25th on no
  // door is left waiting.
  const DateCase cases[] = {
      {{1, 1}, "YYYYYYYYYYYYYYYYYYYYYYYY"},   {{30, 11}, "YYYYYYYYYYYYYYYYYYYYYYYY"},
      {{1, 12}, "YYYYYYYYYYYYYYYYYYYYYYYY"},  {{10, 12}, "RRRRRRRRRYYYYYYYYYYYYYYY"},
      {{15, 12}, "RRRRRRRRRRRRRRYYYYYYYYYY"}, {{24, 12}, "RRRRRRRRRRRRRRRRRRRRRRRY"},
      {{25, 12}, "RRRRRRRRRRRRRRRRRRRRRRRR"}, {{31, 12}, "RRRRRRRRRRRRRRRRRRRRRRRR"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(presentationsOn(c.date), c.expected) << c.date.day << "." << c.date.month << ".";
  }
}

TEST(DoorRules, AnExistingFileOpensTheDoorOnAnyDate) {
  // Marks doors 1, 3, 10 and 24. They read O on each date, while the doors around them follow the
  // date as before, so door 24 is open on the 15th although its day has not come.
  const std::string opened = "x.x......x.............x";
  EXPECT_EQ(presentationsOn({15, 12}, opened), "ORORRRRRRORRRRYYYYYYYYYO");
  EXPECT_EQ(presentationsOn({20, 11}, opened), "OYOYYYYYYOYYYYYYYYYYYYYO");
  EXPECT_EQ(presentationsOn({31, 12}, opened), "ORORRRRRRORRRRRRRRRRRRRO");
}

TEST(DoorRules, EitherFileOpensTheDoorWhateverItsKind) {
  // Door 5 holds a verse and door 3 a picture; the file of the other kind counts too.
  EXPECT_EQ(presentationOf(5, {20, 12}, false, true), Presentation::Opened);
  EXPECT_EQ(presentationOf(3, {20, 12}, true, false), Presentation::Opened);
}

TEST(DoorRules, LooksCarryColourEnabledStateAndHint) {
  const DoorLook opened = lookOf(Presentation::Opened);
  // Red sits in the lowest byte of these colour values and green in the next, so 0x00FFFF is
  // yellow and 0x0000FF is red.
  EXPECT_EQ(opened.circleColour, 0x00FF00u);
  EXPECT_TRUE(opened.labelEnabled);
  EXPECT_EQ(opened.hint, "Klicken um zu schauen, was sich hinter dieser T\xC3\xBCr befindet");

  const DoorLook waiting = lookOf(Presentation::Waiting);
  EXPECT_EQ(waiting.circleColour, 0x00FFFFu);
  EXPECT_TRUE(waiting.labelEnabled);
  // The literal is split after \xB6 because a hexadecimal escape takes in all hex digits that
  // follow, and the "ff" of "ffnen" would become part of it.
  EXPECT_EQ(waiting.hint,
            "Klicken um diese T\xC3\xBCr zu \xC3\xB6"
            "ffnen");

  const DoorLook missed = lookOf(Presentation::Missed);
  EXPECT_EQ(missed.circleColour, 0x0000FFu);
  EXPECT_FALSE(missed.labelEnabled);
  EXPECT_EQ(missed.hint,
            "Diese T\xC3\xBCr kann leider nicht mehr ge\xC3\xB6"
            "ffnet werden...");
}

TEST(DoorRules, DoorKindsAreFixedPerDoor) {
  std::string kinds;
  for (int door = 1; door <= kDoorCount; ++door) {
    kinds += doorKind(door) == DoorKind::Picture ? 'P' : 'V';
  }
  // The picture doors are 3, 4, 10, 11, 17, 18 and 24. Numbers just outside 1 to 24 must throw
  // instead of giving some kind.
  EXPECT_EQ(kinds, "VVPPVVVVVPPVVVVVPPVVVVVP");
  EXPECT_THROW(doorKind(0), std::out_of_range);
  EXPECT_THROW(doorKind(25), std::out_of_range);
}

TEST(DoorRules, OnlyTheDoorsOwnDayInDecemberMayProduce) {
  struct Case {
    int door;
    CapturedDate date;
    bool expected;
  };
  const Case cases[] = {
      {5, {5, 12}, true},   {5, {4, 12}, false}, {5, {6, 12}, false}, {5, {5, 11}, false},
      {24, {24, 12}, true}, {1, {1, 12}, true},  {1, {1, 1}, false},  {12, {12, 12}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mayProduce(c.door, c.date), c.expected)
        << "door " << c.door << " on " << c.date.day << "." << c.date.month << ".";
  }
}

}  // namespace
}  // namespace fp
