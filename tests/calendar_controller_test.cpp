// The calendar's handlers against a view that only records what it is asked to do: every
// decision of the window, tested with no window system at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calendar_controller.h"
#include "content_paths.h"
#include "dialog_texts.h"
#include "fake_local_clock.h"
#include "file_services.h"
#include "io_error.h"
#include "picture_decoder.h"
#include "recording_view.h"
#include "temp_dir.h"
#include "verse_file.h"

namespace fp::test {
namespace {

const std::vector<int> kPictureLabels = {2, 6, 18, 20, 21, 24};

// Reads a sample picture from the fixtures' own `pictures` folder; tests write these bytes under a
// door's file name with `place` or `writeBytes`.
std::string fixtureBytes(const std::string& name) {
  return readBytes(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/" + name);
}

// A calendar started on a date of the test's choosing in a fresh working directory.
class CalendarControllerTest : public ::testing::Test {
 protected:
  // Builds the controller over `m_view` and runs `FormCreate` at once, so files that start-up is
  // meant to see must be placed before this call. The lambda copies `date`, because the controller
  // keeps asking for it after this function has returned; the date therefore stays fixed for the
  // whole test. Tests that move the clock emplace `m_controller` themselves.
  CalendarController& start(CapturedDate date) {
    m_controller.emplace(m_view, [date] { return date; });
    m_controller->FormCreate();
    return *m_controller;
  }

  // Creates the parent folders first, so a test can put a file into texte/ or bilder/ before
  // `FormCreate` has made them.
  void place(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories((m_dir.path() / relative).parent_path());
    writeBytes(m_dir / relative, bytes);
  }
  std::string path(const std::string& relative) const { return m_dir / relative; }
  // The shipped body of a picture day, as the program finds it below its working directory.
  void shipBody(int day) const {
    // The same relative name serves as source and target: day 24 copies res/24.dat from the source
    // tree to res/24.dat in the temporary directory.
    const std::string name = "res/" + std::to_string(day) + ".dat";
    place(name, readBytes(std::string(FP_SOURCE_DIR) + "/" + name));
  }

  // The order of these members matters. `m_workingDirectory` is initialised from `m_dir`, and
  // destruction runs backwards: the controller goes before the view it was built on, and the
  // temporary directory goes last.
  TempDir m_dir;
  ScopedWorkingDirectory m_workingDirectory{m_dir.path()};
  RecordingView m_view;
  // Empty until a test calls `start` or emplaces it, since the date has to be known at
  // construction; it must not be dereferenced before that.
  std::optional<CalendarController> m_controller;
};

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(CalendarControllerTest, StartupMakesTheFoldersSwitchesEveryHintOnAndShowsNoPanel) {
  start({16, 12});
  EXPECT_EQ(m_controller->capturedDay(), 16);
  EXPECT_EQ(m_controller->capturedMonth(), 12);
  EXPECT_TRUE(folderExists(path("texte")));
  EXPECT_TRUE(folderExists(path("bilder")));
  // Doors are numbered from 1 to `kDoorCount` inclusive, and `at` throws for a door the view has
  // no entry for, so a missing door fails the test too.
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_TRUE(m_view.doors.at(door).showsHint) << "door " << door;  // door 2 too
  }
  EXPECT_TRUE(m_controller->hintsChecked());
  EXPECT_FALSE(m_view.verseVisible);
  EXPECT_FALSE(m_view.pictureVisible);
  EXPECT_TRUE(m_view.backgroundVisible);
  EXPECT_TRUE(m_view.hiddenLabels().empty());
}

TEST_F(CalendarControllerTest, StartupInADeletedWorkingDirectoryShowsNoFileAndOpeningReports) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not let a process's working directory be deleted";
#else
  place("texte/tag3.txt", "x");
  // The directory disappears while it is still the process's working directory, and before the
  // controller exists, so both start-up and the later double-click run without it.
  std::filesystem::remove_all(m_dir.path());
  start({5, 12});  // nothing to see, nothing to create: an error here fails the test
  // One letter per door, from door 1: on 5 December doors 1 to 4 are red and doors 5 to 24 yellow.
  // No door is lime (`L`).
  EXPECT_EQ(m_view.doorStates(), "rrrrYYYYYYYYYYYYYYYYYYYY");
  // Today's door reports its error as usual and stays yellow.
  EXPECT_THROW(m_controller->stDoorDblClick(5), IoError);
  EXPECT_EQ(m_view.doors.at(5).colour, kYellow);
  EXPECT_FALSE(m_view.verseVisible);
#endif
}

// ---------------------------------------------------------------------------------------------
// The date while running

TEST_F(CalendarControllerTest, EveryDoorIsPresentedAnewWhenTheDateReadAgainHasChanged) {
  using std::chrono::hours;
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  using Clock = FakeLocalClock;
  // Full rows of 24 letters from which the expected states are cut. Each expectation must add up
  // to 24: on 5 December that is 4 red, 7 yellow, the `L` of door 12 and 12 yellow.
  const std::string Y(24, 'Y');
  const std::string r(24, 'r');
  struct Case {
    const char* name;
    Clock::Time started;
    Clock::Time later;
    std::string before;  // doorStates(): door 12 was opened earlier
    std::string after;
    milliseconds dayLeft;  // of the date read later
    int opens;             // the verse door that opens now, or 0
  };
  // Outside December no door is red, so the step into January turns the red ones yellow again and
  // opens nothing. Going back from 7 to 6 December likewise returns door 6 from red to yellow.
  // `dayLeft` counts to the next midnight: at 9:00 it is 15 hours, at 0:00:05 it is 24 hours less
  // 5 seconds.
  const Case cases[] = {
      {"across midnight", Clock::at(5, 12, 2026, 23, 59, 48), Clock::at(6, 12, 2026, 0, 0, 5),
       r.substr(0, 4) + Y.substr(0, 7) + "L" + Y.substr(0, 12),
       r.substr(0, 5) + Y.substr(0, 6) + "L" + Y.substr(0, 12), hours(24) - seconds(5), 6},
      {"the clock set back a day", Clock::at(7, 12, 2026, 10), Clock::at(6, 12, 2026, 9),
       r.substr(0, 6) + Y.substr(0, 5) + "L" + Y.substr(0, 12),
       r.substr(0, 5) + Y.substr(0, 6) + "L" + Y.substr(0, 12), hours(15), 6},
      {"across a month", Clock::at(30, 11, 2026, 23, 59, 59), Clock::at(1, 12, 2026, 0, 0, 1),
       Y.substr(0, 11) + "L" + Y.substr(0, 12), Y.substr(0, 11) + "L" + Y.substr(0, 12),
       hours(24) - seconds(1), 1},
      {"across a year", Clock::at(31, 12, 2026, 23, 59, 59), Clock::at(1, 1, 2027, 0, 0, 1),
       r.substr(0, 11) + "L" + r.substr(0, 12), Y.substr(0, 11) + "L" + Y.substr(0, 12),
       hours(24) - seconds(1), 0},
      {"from the last door's day", Clock::at(24, 12, 2026, 23, 0), Clock::at(25, 12, 2026, 1, 0),
       r.substr(0, 11) + "L" + r.substr(0, 11) + "Y", r.substr(0, 11) + "L" + r.substr(0, 12),
       hours(23), 0},
      {"the same day later", Clock::at(6, 12, 2026, 8), Clock::at(6, 12, 2026, 20),
       r.substr(0, 5) + Y.substr(0, 6) + "L" + Y.substr(0, 12),
       r.substr(0, 5) + Y.substr(0, 6) + "L" + Y.substr(0, 12), hours(4), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    // The verse file has to exist before `FormCreate`, which is what makes door 12 start as `L`
    // whatever the date. The folder is made by hand because start-up has not run yet.
    std::filesystem::create_directory(dir.path() / "texte");
    writeBytes(dir / "texte/tag12.txt", "Vers\r\n");
    RecordingView view;
    Clock clock(c.started);
    // The clock is captured by reference, so a later `clock.set` reaches the controller at its
    // next reading; the clock is declared first and so outlives the controller.
    CalendarController controller(view, [&clock] { return clock.read(); });
    controller.FormCreate();
    EXPECT_EQ(view.doorStates(), c.before);

    clock.set(c.later);
    controller.followLocalDate();
    EXPECT_EQ(view.doorStates(), c.after);
    EXPECT_EQ(controller.dayLeft(), c.dayLeft);
    // Double-clicks the verse doors in turn and looks for a newly written file, which only door
    // `c.opens` may leave. Door 12 is left out because its file is there from the start. With
    // `opens` 0 no door number matches, so every file must be absent.
    for (int door = 1; door <= kDoorCount; ++door) {
      if (doorKind(door) == DoorKind::Verse && door != 12) {
        controller.stDoorDblClick(door);
        EXPECT_EQ(fileExists(verseFilePath(dir.str(), door)), door == c.opens) << door;
      }
    }
  }
}

// Even where no timer told the calendar of midnight, a double-click goes by the date it came on.
TEST_F(CalendarControllerTest, AnActivationGoesByTheDateOfTheDoubleClick) {
  FakeLocalClock clock(FakeLocalClock::at(5, 12, 2026, 23, 59, 48));
  m_controller.emplace(m_view, [&clock] { return clock.read(); });
  m_controller->FormCreate();
  // Only the clock moves here; `followLocalDate` is deliberately not called, so the double-click
  // itself has to read the new date for door 6 to open.
  clock.set(FakeLocalClock::at(6, 12, 2026, 0, 0, 5));
  m_controller->stDoorDblClick(6);
  EXPECT_TRUE(fileExists(path("texte/tag6.txt")));
  EXPECT_TRUE(m_view.verseVisible);
  // Yesterday's door, never opened, is missed now; the verse panel stays.
  m_controller->stDoorDblClick(5);
  EXPECT_FALSE(fileExists(path("texte/tag5.txt")));
  EXPECT_EQ(m_view.doors.at(5).colour, kRed);
  EXPECT_FALSE(m_view.doors.at(5).enabled);
  EXPECT_EQ(m_view.doors.at(6).colour, kLime);
  EXPECT_TRUE(m_view.verseVisible);
}

// ---------------------------------------------------------------------------------------------
// Opening doors

TEST(CalendarControllerDoors, EachKindOpensOnlyOnItsDayOrWithItsOwnFile) {
  // `files` are paths relative to the working directory, written before the controller starts.
  // `produces` and `shows` differ when the door's file is already there: door 1 on 5 December with
  // texte/tag1.txt shows its panel but writes nothing.
  struct Case {
    const char* name;
    int door;
    CapturedDate date;
    std::vector<std::string> files;
    bool produces;  // the door's own file is written in this activation
    bool shows;     // its panel shows afterwards
  };
  const Case cases[] = {
      {"verse door on its day", 5, {5, 12}, {}, true, true},
      {"verse door the day before", 6, {5, 12}, {}, false, false},
      {"verse door missed (its label is disabled; the handler decides all the same)",
       2,
       {5, 12},
       {},
       false,
       false},
      {"verse door in November", 5, {5, 11}, {}, false, false},
      {"verse door with its file after its day", 1, {5, 12}, {"texte/tag1.txt"}, false, true},
      {"verse door with its file in November", 8, {8, 11}, {"texte/tag8.txt"}, false, true},
      {"verse door with only a picture file looks only for its verse",
       2,
       {5, 12},
       {"bilder/tag2.jpg"},
       false,
       false},
      {"picture door on its day", 3, {3, 12}, {}, true, true},
      {"picture door the day before", 4, {3, 12}, {}, false, false},
      {"picture door with its file after its day", 3, {5, 12}, {"bilder/tag3.jpg"}, false, true},
      {"picture door with only a verse file looks only for its picture",
       3,
       {5, 12},
       {"texte/tag3.txt"},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    std::filesystem::create_directory(dir.path() / "res");
    // Door 3 is the only picture door in the table that opens on its day, so its body is the only
    // one needed.
    writeBytes(dir / "res/3.dat", readBytes(std::string(FP_SOURCE_DIR) + "/res/3.dat"));
    std::filesystem::create_directory(dir.path() / "texte");
    std::filesystem::create_directory(dir.path() / "bilder");
    for (const std::string& file : c.files) {
      // A picture must be a real JPEG because opening the door decodes it; for a verse a short
      // line is enough.
      writeBytes(dir / file, file.ends_with(".jpg") ? fixtureBytes("baseline.jpg") : "Vers\r\n");
    }
    RecordingView view;
    CalendarController controller(view, [&c] { return c.date; });
    controller.FormCreate();
    // Taken after `FormCreate`, which has already coloured the door by date and file, so that a
    // double-click producing nothing can be shown to leave the colour alone.
    const std::optional<std::uint32_t> colourBefore = view.doors.at(c.door).colour;
    const std::string ownFile = doorKind(c.door) == DoorKind::Verse
                                    ? verseFilePath(dir.str(), c.door)
                                    : pictureFilePath(dir.str(), c.door);
    // Tells a file written by the double-click from one the case supplied: for door 1 with its
    // file this is true, so the check below gives false for `produces`.
    const bool existedBefore = fileExists(ownFile);

    controller.stDoorDblClick(c.door);

    EXPECT_EQ(!existedBefore && fileExists(ownFile), c.produces);
    EXPECT_EQ(view.doors.at(c.door).colour, c.produces ? kLime : colourBefore);
    const bool panelShown =
        doorKind(c.door) == DoorKind::Verse ? view.verseVisible : view.pictureVisible;
    EXPECT_EQ(panelShown, c.shows);
    // The panel of the other kind must stay hidden in every case, also where the door opens.
    EXPECT_FALSE(doorKind(c.door) == DoorKind::Verse ? view.pictureVisible : view.verseVisible);
  }
}

TEST_F(CalendarControllerTest, TodaysPictureIsAssembledAndShownAtItsOwnSize) {
  // The body must be in place before the double-click, which joins it into bilder/tag24.jpg and
  // then shows the result.
  shipBody(24);
  start({24, 12});
  m_controller->stDoorDblClick(24);
  EXPECT_TRUE(fileExists(path("bilder/tag24.jpg")));
  EXPECT_EQ(m_view.doors.at(24).colour, kLime);
  EXPECT_TRUE(m_view.pictureVisible);
  EXPECT_EQ(m_view.pictureSize, std::make_pair(480, 343));
}

// ---------------------------------------------------------------------------------------------
// Errors reach the caller, the view stays as designed

TEST_F(CalendarControllerTest, FailedProductionLeavesTheCircleYellowAndShowsNothing) {
  start({5, 12});
  // Start-up has just created this folder, so it can only be removed afterwards. It is still
  // empty, which `remove` requires of a directory.
  std::filesystem::remove(path("texte"));
  // Caught by hand rather than with `EXPECT_THROW`, so that the error's code can be checked as
  // well.
  try {
    m_controller->stDoorDblClick(5);
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.code(), 3);
  }
  EXPECT_EQ(m_view.doors.at(5).colour, kYellow);
  EXPECT_FALSE(m_view.verseVisible);
}

TEST_F(CalendarControllerTest, FailedPictureLoadKeepsThePanelAsItWas) {
  // On 5 December doors 3 and 4 are both past their day, but their files exist, so each
  // double-click goes straight to loading the picture.
  place("bilder/tag4.jpg", fixtureBytes("baseline.jpg"));
  // The length is given because the literal contains null bytes: without it the string would end
  // after the 8-byte PNG signature instead of holding all 16 bytes.
  place("bilder/tag3.jpg", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  start({5, 12});
  m_controller->stDoorDblClick(4);
  // Stops the test here if the first picture did not show, since the checks after the failed load
  // would then prove nothing.
  ASSERT_TRUE(m_view.pictureVisible);
  // The inner handler checks the message and throws the error on, so that the outer macro still
  // sees it and confirms its type.
  EXPECT_THROW(
      {
        try {
          m_controller->stDoorDblClick(3);
        } catch (const PictureError& error) {
          EXPECT_STREQ(error.what(), "Wrong image format");
          throw;
        }
      },
      PictureError);
  EXPECT_TRUE(m_view.pictureVisible);
  // Still the 16 by 12 size of baseline.jpg from door 4, so the failed load has not touched the
  // picture shown before.
  EXPECT_EQ(m_view.pictureSize, std::make_pair(16, 12));
}

TEST_F(CalendarControllerTest, PictureProducedButUnreadableLeavesTheCircleLime) {
  // A body that makes no picture: the file is written, the door is opened, showing it fails.
  place("res/3.dat", "not the rest of a JPEG");
  start({3, 12});
  EXPECT_THROW(m_controller->stDoorDblClick(3), PictureError);
  EXPECT_TRUE(fileExists(path("bilder/tag3.jpg")));
  // The circle follows the writing of the file, not the showing of it; compare the failed
  // production above, where no file was written and the circle stays yellow.
  EXPECT_EQ(m_view.doors.at(3).colour, kLime);
  EXPECT_FALSE(m_view.pictureVisible);
  EXPECT_TRUE(m_view.backgroundVisible);
}

}  // namespace
}  // namespace fp::test
