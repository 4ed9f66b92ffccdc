// What screen readers are told of the doors and the pictures.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "accessible_model.h"
#include "picture_assembly.h"
#include "picture_decoder.h"
#include "temp_dir.h"

namespace fp::test {
namespace {

// The name and the refusal take different paths. The date enters the name through doorStanding, so
// door 5 waiting is "heute" on 5 December but "kommt noch" on 5 November. The refusal is built
// from the presentation and reachability alone.
TEST(AccessibleModel, DoorsSayWhereTheyStandAndWhyTheyStayShut) {
  struct Case {
    int door;
    Presentation presentation;
    // False stands for a door whose label is covered; door 24 is then refused for that reason
    // although it is today's.
    bool reachable;
    CapturedDate date;
    const char* name;
    // Null where no refusal is checked.
    const char* refusal;
  };
  const Case cases[] = {
      {5, Presentation::Waiting, true, {5, 12}, "Tür 5, heute", nullptr},
      {5, Presentation::Opened, true, {5, 12}, "Tür 5, heute, geöffnet", nullptr},
      {3, Presentation::Opened, true, {5, 12}, "Tür 3, geöffnet", nullptr},
      {4,
       Presentation::Missed,
       true,
       {5, 12},
       "Tür 4, verpasst",
       "Tür 4 wurde verpasst und bleibt für immer zu."},
      {6,
       Presentation::Waiting,
       true,
       {5, 12},
       "Tür 6, kommt noch",
       "Tür 6 lässt sich erst am 6. Dezember öffnen."},
      // Opened by the other kind's file: the door looks only for its own.
      {5,
       Presentation::Opened,
       true,
       {6, 12},
       "Tür 5, geöffnet",
       "Tür 5 ist geöffnet, aber ihr Vers fehlt."},
      {3,
       Presentation::Opened,
       true,
       {6, 12},
       "Tür 3, geöffnet",
       "Tür 3 ist geöffnet, aber ihr Bild fehlt."},
      {24, Presentation::Waiting, false, {24, 12}, "Tür 24, heute", "Tür 24 ist gerade verdeckt."},
      // Outside December nothing is today's, and nothing is missed.
      {5,
       Presentation::Waiting,
       true,
       {5, 11},
       "Tür 5, kommt noch",
       "Tür 5 lässt sich erst am 5. Dezember öffnen."},
      {24, Presentation::Opened, true, {5, 1}, "Tür 24, geöffnet", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(doorAccessibleName(c.door, doorStanding(c.door, c.presentation, c.date)), c.name);
    // refusalOf does not see the date, so it gives today's waiting door the same reason as a later
    // one. Its text makes sense just for a door that did not open, which is why the rows for doors
    // that can open leave it out.
    if (c.refusal != nullptr) {
      EXPECT_EQ(refusalText(c.door, refusalOf(c.presentation, c.reachable)), c.refusal);
    }
  }
}

// Today's door is told apart from the counts. On 17 December with 3 and 17 opened, the summary
// counts 1 opened, 15 missed and 7 to come, which makes 23; door 17 is the twenty-fourth. Counts
// of zero are left out, and a single door to come takes the singular "kommt".
TEST(AccessibleModel, TheSummarySaysTheDateTodaysDoorAndHowTheOthersStand) {
  // Each door first gets the state that follows from the date, then the listed ones are
  // overwritten as opened. Door 3 thereby leaves the missed ones on 17 December, taking them from
  // 16 to 15.
  const auto presentations = [](CapturedDate date, std::initializer_list<int> opened) {
    PerDoor<Presentation> made;
    for (int door = 1; door <= kDoorCount; ++door) {
      made[door] = presentationOf(door, date, false, false);
    }
    for (int door : opened) {
      made[door] = Presentation::Opened;
    }
    return made;
  };
  struct Case {
    CapturedDate date;
    std::initializer_list<int> opened;
    const char* summary;
  };
  const Case cases[] = {
      {{17, 12}, {}, "17. Dezember: heute Tür 17; 16 verpasst, 7 kommen noch"},
      {{17, 12},
       {3, 17},
       "17. Dezember: heute Tür 17, schon geöffnet; 1 geöffnet, 15 verpasst, "
       "7 kommen noch"},
      {{23, 12}, {}, "23. Dezember: heute Tür 23; 22 verpasst, 1 kommt noch"},
      {{25, 12},
       {24},
       "25. Dezember: heute lässt sich keine neue Tür öffnen; 1 geöffnet, 23 "
       "verpasst"},
      {{3, 7}, {}, "3. Juli: heute lässt sich keine neue Tür öffnen; 24 kommen noch"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calendarSummary(c.date, presentations(c.date, c.opened)), c.summary);
  }
}

// Every picture door writes its picture as it ships and the panel is named for what it shows;
// any other file keeps the plain name.
TEST(AccessibleModel, ShippedPicturesAreNamedForWhatTheyShow) {
  struct Case {
    int door;
    const char* name;
  };
  // The names are found by the digest of the picture's source bytes, not by door number or file
  // name. A change to a shipped picture's bytes therefore needs its digest updated as well, or the
  // panel falls back to "Bild".
  const Case cases[] = {
      {3,
       "Zwei brennende Kerzen, eine weiße und eine rote, auf einem Holztisch zwischen "
       "Tannenzweigen und Christbaumkugeln"},
      {4, "Barbarazweige mit den ersten Blüten in einer Glasvase am Fenster"},
      {10, "Ein Teller mit Weihnachtsplätzchen: Zimtsterne, Spitzbuben und Vanillekipferl"},
      {11, "Eine verschneite Dorfgasse bei Nacht mit hellen Fenstern und Straßenlaternen"},
      {17, "Strohsterne mit rotem Faden neben Tannenzweigen und einer roten Kugel"},
      {18, "Eine Laterne mit brennender Kerze im Schnee in der Abenddämmerung"},
      {24,
       "Ein geschmückter Weihnachtsbaum mit Lichterkette und goldenem Stern, darunter "
       "Geschenke"},
  };
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "res");
  std::filesystem::create_directory(dir.path() / "bilder");
  // Declared after `dir`, so it is destroyed first and the working directory is given up before
  // the folder goes.
  ScopedWorkingDirectory here(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    const std::string number = std::to_string(c.door);
    // The picture data is copied because CreateDayPicture gets no path to it and looks for res/ in
    // the working directory, which is now the temporary one.
    std::filesystem::copy_file(std::string(FP_SOURCE_DIR) + "/res/" + number + ".dat",
                               dir.path() / "res" / (number + ".dat"));
    const std::string file = (dir.path() / "bilder" / ("tag" + number + ".jpg")).string();
    CreateDayPicture(file, c.door);
    // The digest comes from loading the written file, so the row covers the whole way from the
    // shipped data through assembly and decoding to the name.
    EXPECT_EQ(pictureAccessibleName(loadPicture(file).sourceDigest), c.name);
  }
  // A valid JPEG that is not one of the shipped pictures: it loads normally, but its digest is
  // unknown.
  const std::string replaced = std::string(FP_TEST_FIXTURES_DIR) + "/pictures/baseline.jpg";
  EXPECT_EQ(pictureAccessibleName(loadPicture(replaced).sourceDigest), "Bild");
}

}  // namespace
}  // namespace fp::test
