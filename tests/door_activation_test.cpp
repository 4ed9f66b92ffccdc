/*
 * Tests how the date and the files below a base folder together decide what a door shows and what
 * a click on it does. The start-up tests turn the presentations into looks and then into a string
 * of 24 colour letters, so that one comparison covers the whole calendar. The step tests feed
 * dates and file existence straight into the decision, and the plan tests let real files supply
 * that existence. Files are written into temporary folders, after createContentFolders() has made
 * the two content folders in them.
 */
#include "door_activation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content_paths.h"
#include "temp_dir.h"

namespace fp {
namespace {

// How every door looks at start-up, as the calendar shows it, door 1 first.
std::array<DoorLook, kDoorCount> startupLooks(const std::string& base, CapturedDate date) {
  std::array<DoorLook, kDoorCount> looks{};
  const auto presentations = startupPresentations(base, date);
  std::transform(presentations.begin(), presentations.end(), looks.begin(), lookOf);
  return looks;
}

// One letter per door, door 1 first: L lime, Y yellow, R red.
std::string colours(const std::array<DoorLook, kDoorCount>& looks) {
  std::string letters;
  for (const DoorLook& look : looks) {
    // Whatever is neither lime nor yellow reads as R, so the letter does not prove that the colour
    // is really red; the door rules' tests check the colour values themselves.
    letters += look.circleColour == kLime ? 'L' : look.circleColour == kYellow ? 'Y' : 'R';
  }
  return letters;
}

// Gives each test a temporary folder of its own with the content folders already in it, so place()
// can write below texte/ and bilder/ at once.
class DoorActivationTest : public ::testing::Test {
 protected:
  void SetUp() override { createContentFolders(m_dir.str()); }

  // One byte is enough: the tests here depend on whether a file exists, not on what it holds.
  void place(const std::string& relative) { test::writeBytes(m_dir / relative, "x"); }
  std::string base() const { return m_dir.str(); }

  test::TempDir m_dir;
};

// The dates alone are the door rules' table; here, what the files below a base add to them.
TEST(DoorActivationStartupTest, LooksFollowDateAndFiles) {
  struct Case {
    const char* name;
    CapturedDate date;
    std::vector<std::string> files;
    const char* expected;
    // Last and with a default, so that cases without such folders can leave it out.
    std::vector<std::string> folders = {};
  };
  // On 10 December doors 1 to 9 start red and 10 to 24 yellow. In the second case, files for doors
  // 3, 5 and 12 turn these three places to L, although door 3 is a picture door with a text file
  // and door 5 a verse door with a picture file.
  const Case cases[] = {
      {"November with last year's files",
       {30, 11},
       {"texte/tag1.txt", "bilder/tag24.jpg"},
       "LYYYYYYYYYYYYYYYYYYYYYYL"},
      {"either file opens a door of either kind",
       {10, 12},
       {"texte/tag3.txt", "bilder/tag5.jpg", "texte/tag12.txt"},
       "RRLRLRRRRYYLYYYYYYYYYYYY"},
      {"a folder named like a content file is no file",
       {10, 12},
       {},
       "RRRRRRRRRYYYYYYYYYYYYYYY",
       {"texte/tag2.txt", "bilder/tag9.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, as files left from the case before would open further doors.
    test::TempDir dir;
    createContentFolders(dir.str());
    for (const std::string& file : c.files) {
      test::writeBytes(dir / file, "x");
    }
    for (const std::string& folder : c.folders) {
      // create_directory() makes one level only, so it relies on createContentFolders() having
      // made texte/ and bilder/ above.
      std::filesystem::create_directory(dir / folder);
    }
    EXPECT_EQ(colours(startupLooks(dir.str(), c.date)), c.expected);
  }
}

TEST_F(DoorActivationTest, StartupLooksCarryEnabledStateAndHint) {
  place("texte/tag3.txt");
  // On 15 December the three states occur side by side: door 3 is opened by its file, door 1 is
  // past without one, and door 15 is today's. The index is the door number less one.
  const auto looks = startupLooks(base(), {15, 12});
  EXPECT_TRUE(looks[2].labelEnabled);
  EXPECT_EQ(looks[2].hint, "Klicken um zu schauen, was sich hinter dieser Tür befindet");
  EXPECT_FALSE(looks[0].labelEnabled);
  EXPECT_EQ(looks[0].hint, "Diese Tür kann leider nicht mehr geöffnet werden...");
  EXPECT_TRUE(looks[14].labelEnabled);
  EXPECT_EQ(looks[14].hint, "Klicken um diese Tür zu öffnen");
}

TEST_F(DoorActivationTest, ContentFoldersAreCreatedOnlyWhereMissing) {
  test::TempDir dir;
  // With a file of that name in the way, texte/ cannot be made. This must neither throw nor keep
  // bilder/ from being made, and the file must survive.
  test::writeBytes(dir / "texte", "a file in the way");
  createContentFolders(dir.str());  // must not throw
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "texte"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "bilder"));
  createContentFolders(dir.str());  // both there now: nothing to do
}

// An existing file leads to Show on whatever date is tried here, even in November. Without a file
// the door must match both day and month: door 5 produces on 5 December, but does nothing on 5
// November.
TEST(DoorActivationStepTest, OnlyTodaysDoorIsProduced) {
  struct Case {
    int door;
    CapturedDate date;
    bool exists;
    ActivationStep expected;
  };
  const Case cases[] = {
      {5, {5, 12}, false, ActivationStep::ProduceThenShow},
      {5, {5, 12}, true, ActivationStep::Show},
      {6, {5, 12}, false, ActivationStep::Nothing},
      {4, {5, 12}, false, ActivationStep::Nothing},
      {4, {5, 12}, true, ActivationStep::Show},
      {5, {5, 11}, false, ActivationStep::Nothing},
      {5, {5, 11}, true, ActivationStep::Show},
      {24, {24, 12}, false, ActivationStep::ProduceThenShow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(activationStep(c.door, c.date, c.exists), c.expected)
        << "door " << c.door << " on " << c.date.day << "." << c.date.month << " exists "
        << c.exists;
  }
}

// This is narrower than the start-up look. There a picture file for door 5 colours the door as
// opened; here the same file is ignored, because a click would need the verse file, and on 7
// December door 5 can no longer produce one.
TEST_F(DoorActivationTest, PlanLooksOnlyForTheFileOfTheDoorsKind) {
  place("bilder/tag5.jpg");  // door 5 is a verse door
  const DoorActivation verse = planActivation(5, {7, 12}, base());
  EXPECT_EQ(verse.kind, DoorKind::Verse);
  EXPECT_EQ(verse.fileName, verseFilePath(base(), 5));
  EXPECT_EQ(verse.step, ActivationStep::Nothing);

  place("bilder/tag3.jpg");
  const DoorActivation picture = planActivation(3, {7, 12}, base());
  EXPECT_EQ(picture.kind, DoorKind::Picture);
  EXPECT_EQ(picture.fileName, pictureFilePath(base(), 3));
  EXPECT_EQ(picture.step, ActivationStep::Show);

  const DoorActivation today = planActivation(7, {7, 12}, base());
  EXPECT_EQ(today.step, ActivationStep::ProduceThenShow);
}

TEST(DoorActivationLabelsTest, PictureHidesTheSixLabelsOnItsFrame) {
  std::string hidden;
  for (int door = 1; door <= kDoorCount; ++door) {
    hidden += labelHiddenByPicture(door) ? 'H' : '.';
  }
  // The places marked H are doors 2, 6, 18, 20, 21 and 24.
  EXPECT_EQ(hidden, ".H...H...........H.HH..H");
}

}  // namespace
}  // namespace fp
