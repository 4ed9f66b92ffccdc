// Every behaviour of the calendar that each layer must show, as one table of rows: a date, the
// files present, what the user does, and what the user then sees and finds on the disk, all
// written out as literals. Each layer runs every row as a test of its own through its own small
// driver, named after the row's words.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accessible_model.h"
#include "behaviour_driver.h"
#include "temp_dir.h"

namespace fp::test {
namespace {

// Runs during static initialisation, as the constants below call it; the pictures are in memory
// before the first test starts.
std::string fixture(const std::string& name) {
  return readBytes(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/" + name);
}

// A file of the row, by its bytes. The picture fixture baseline.jpg (16 × 12 pixels) starts with
// the same 16 bytes as day 3's built-in header, so its rest is a body that assembles back to it.
struct File {
  std::string path;  // below the working directory; one ending in '/' is a folder
  // Ignored for a folder, as place() returns before writing.
  std::string bytes;
};

// These constants are initialised from top to bottom, so kBaseline has to stand before
// kBaselineBody, which is cut from it.
const std::string kBaseline = fixture("baseline.jpg");
const std::string kProgressive = fixture("progressive.jpg");  // 16 × 12 pixels too
// Everything from offset 16 on. Rows place it as res/3.dat and then expect bilder/tag3.jpg to
// equal the whole of kBaseline.
const std::string kBaselineBody = kBaseline.substr(16);
// The length is given because the literal contains zero bytes, at which a string built from the
// pointer alone would end. Eight signature bytes, four length bytes and four letters make the 16.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const std::pair<int, int> kFixtureSize{16, 12};

// Compared byte for byte with the file the calendar writes, so the CR LF after each of the eight
// lines counts, the last one included.
const std::string kDay5Verse =
    "Es treibt der Wind im Winterwalde\r\n"
    "die Flockenherde wie ein Hirt,\r\n"
    "und manche Tanne ahnt, wie balde\r\n"
    "sie fromm und lichterheilig wird;\r\n"
    "und lauscht hinaus. Den weißen Wegen\r\n"
    "streckt sie die Zweige hin – bereit\r\n"
    "und wehrt dem Wind und wächst entgegen\r\n"
    "der einen Nacht der Herrlichkeit.\r\n";

const std::string kHelpText =
    "Um eine Tür zu öffnen oder das, was sich dahinter befindet anzuschauen, bitte einen der "
    "grünen oder gelben Kreise doppelklicken. Die Türen können nur an dem entsprechenden Tag "
    "geöffnet werden. Türen, die man vergaß zu öffnen, bleiben für immer zu (roter Kreis). Um "
    "einen Text oder ein Bild zu schließen, einfach darin klicken. Der Inhalt hinter den "
    "geöffneten Türen wird als Dateien in den Ordnern \"texte\" und \"bilder\" abgelegt.";
// Expected texts use plain "\n": runRow() turns only the text the driver read into that form, not
// this one.
const std::string kAboutText =
    "Flockenpforte ist ein elektronischer Adventskalender für den Schreibtisch.\n\n"
    "Version 1.0, November 2022";

// One action of the user and the dialog it must bring up. The builders below fill it by position,
// so the order of the fields matters to them.
struct Step {
  UserAction action;
  // 1 to 24 for an action on a door; 0 for the actions that need none.
  int door = 0;
  // The dialog the step brings up: an information box, or the report of this error message.
  std::optional<ShownDialog> dialog;
  // Read with PressKey; the builders of other actions leave it at Other.
  Key key = Key::Other;
};

// No dialog is expected, so the row fails if the double-click brings one up.
Step doubleClick(int door) {
  return {UserAction::DoubleClickDoor, door, std::nullopt};
}
// The caption stays empty here, because it depends on the driver: runRow() puts in the program's
// title, and lengthens the text, where errors are reported in a dialog.
Step doubleClickReporting(int door, const std::string& error) {
  return {UserAction::DoubleClickDoor, door,
          ShownDialog{ShownDialog::Kind::ErrorReport, "", error}};
}
Step act(UserAction action) {
  return {action, 0, std::nullopt};
}
// A key acts on whatever the steps before it left focused, so the order of steps decides the
// result. On 24 December the focus starts on door 24; Tab, Tab and three times Shift+Tab then take
// it to 1, 2, 1, 24 and 23.
Step press(Key key) {
  return {UserAction::PressKey, 0, std::nullopt, key};
}
// Leaves the pointer on the label for the following steps, which is how a row can check that a key
// ends the hint.
Step restOn(int door) {
  return {UserAction::RestOnDoor, door, std::nullopt};
}
// Unlike an error report, both caption and text are compared as given here, whichever driver runs
// the row.
Step information(UserAction action, const std::string& caption, const std::string& text) {
  return {action, 0, ShownDialog{ShownDialog::Kind::Information, caption, text}};
}

// A hidden panel, which differs from a panel without text: an emptied verse file still shows five
// blank lines.
constexpr std::optional<std::vector<std::string>> kNoVerse = std::nullopt;
constexpr std::optional<std::pair<int, int>> kNoPicture = std::nullopt;

// Rows are filled by position or with designated initialisers, and both rely on the order of the
// fields. A field inserted in the middle would shift the values of the positional rows.
struct Row {
  // Also the source of the test's name, so two rows must still differ once behaviourRowName() has
  // dropped the punctuation.
  const char* name;
  // Day first, then month: {5, 12} is 5 December.
  CapturedDate date;
  // Put on the disk before the calendar starts, as if left there by earlier days.
  std::vector<File> files = {};
  std::vector<Step> steps = {};
  // What shows afterwards.
  const char* doors;
  // The panel's lines, a blank one being a single space. The number of blanks on top varies with
  // the text: a single line stands below five, the eight lines of day 5 below one. Spaces, tabs
  // and empty lines around the text do not show, so a file holding "  Eigene Zeile\t\r\n\r\n" ends
  // in the line "Eigene Zeile".
  std::optional<std::vector<std::string>> verse;
  std::optional<std::pair<int, int>> picture;  // also hides the photograph and six labels
  // Files afterwards: the bytes they hold, or nothing where there must be none.
  std::vector<std::pair<std::string, std::optional<std::string>>> filesAfter = {};
  // Expected of all the doors' hint switches and of the menu's check mark alike.
  bool hintsOn = true;
  // When true, runRow() returns once it has checked that the calendar ended. What a row then says
  // about doors, panels, focus or files is not compared.
  bool closed = false;
  // Where the keyboard focus lies afterwards (a door, kVerse, kPicture); 0 leaves it unchecked.
  int focus = 0;
  // What a screen reader finds on an element afterwards.
  struct Spoken {
    // A door's number, kVerseElement, kPictureElement or kAnnouncementElement.
    int element;
    const char* name;
    // An empty string is a check as well: the description must then be empty.
    const char* description;  // nullptr leaves it unchecked
  };
  std::vector<Spoken> spoken = {};
  // The door whose hint shows afterwards, 0 for none; nothing leaves it unchecked.
  std::optional<int> hint = std::nullopt;
};

// One letter per door, in capitals because the labels are enabled; lower case marks a disabled
// one.
const char* const kAllYellow = "YYYYYYYYYYYYYYYYYYYYYYYY";

// The lines of kDay5Verse as the panel shows them: without their line ends and below one blank
// line.
const std::vector<std::string> kDay5Shown{" ",
                                          "Es treibt der Wind im Winterwalde",
                                          "die Flockenherde wie ein Hirt,",
                                          "und manche Tanne ahnt, wie balde",
                                          "sie fromm und lichterheilig wird;",
                                          "und lauscht hinaus. Den weißen Wegen",
                                          "streckt sie die Zweige hin – bereit",
                                          "und wehrt dem Wind und wächst entgegen",
                                          "der einen Nacht der Herrlichkeit."};
// The hints that belong to yellow, lime and red doors, in this order. A door opened while the
// calendar runs turns lime but keeps kWaitingHint until the next start; that mismatch is the '?'
// in a row's doors.
const char* const kWaitingHint = "Klicken um diese Tür zu öffnen";
const char* const kOpenedHint = "Klicken um zu schauen, was sich hinter dieser Tür befindet";
const char* const kMissedHint = "Diese Tür kann leider nicht mehr geöffnet werden...";

// The door letters follow from the date and the files. On 15 December doors 1 to 14 are past and
// read r, doors 15 to 24 read Y. A file texte/tag3.txt turns the third letter into L, and so would
// bilder/tag3.jpg, since either kind of file marks a door as opened. On 25 December every door
// without a file reads r; on 1 January and 20 November it reads Y. Opening door 5 on its day gives
// "rrrr?" and then Y to the end.
std::vector<Row> makeRows() {
  // Only the state after the last step is compared; the steps before it are checked for their
  // dialogs alone. Rows therefore chain actions so that the end proves the middle: when door 5
  // shows five blanks and "Kurz" after the three lines of door 2 were closed, nothing of the first
  // verse was left in the panel.
  return {
      // Start-up.
      {"1 January: nothing can be opened, yet nothing is missed",
       {1, 1},
       {},
       {},
       kAllYellow,
       kNoVerse,
       kNoPicture},
      {"1 December", {1, 12}, {}, {}, kAllYellow, kNoVerse, kNoPicture},
      {"10 December", {10, 12}, {}, {}, "rrrrrrrrrYYYYYYYYYYYYYYY", kNoVerse, kNoPicture},
      {"15 December", {15, 12}, {}, {}, "rrrrrrrrrrrrrrYYYYYYYYYY", kNoVerse, kNoPicture},
      {"24 December", {24, 12}, {}, {}, "rrrrrrrrrrrrrrrrrrrrrrrY", kNoVerse, kNoPicture},
      {"25 December", {25, 12}, {}, {}, "rrrrrrrrrrrrrrrrrrrrrrrr", kNoVerse, kNoPicture},
      {"picture door 3 opened by a verse file",
       {15, 12},
       {{"texte/tag3.txt", "x"}},
       {},
       "rrLrrrrrrrrrrrYYYYYYYYYY",
       kNoVerse,
       kNoPicture},
      {"verse door 5 opened by a picture file",
       {15, 12},
       {{"bilder/tag5.jpg", "x"}},
       {},
       "rrrrLrrrrrrrrrYYYYYYYYYY",
       kNoVerse,
       kNoPicture},
      {"last year's files in November",
       {20, 11},
       {{"texte/tag1.txt", "x"}, {"bilder/tag24.jpg", "x"}},
       {},
       "LYYYYYYYYYYYYYYYYYYYYYYL",
       kNoVerse,
       kNoPicture},
      {"after Christmas",
       {27, 12},
       {{"bilder/tag10.jpg", "x"}},
       {},
       "rrrrrrrrrLrrrrrrrrrrrrrr",
       kNoVerse,
       kNoPicture},
      {"a folder named like a content file opens nothing",
       {15, 12},
       {{"texte/tag16.txt/", ""}},
       {},
       "rrrrrrrrrrrrrrYYYYYYYYYY",
       kNoVerse,
       kNoPicture},

      // Opening doors.
      {"today's verse door: written, painted lime, shown; its hint stays until the next start",
       {5, 12},
       {},
       {doubleClick(5)},
       "rrrr?YYYYYYYYYYYYYYYYYYY",
       std::vector<std::string>{
           " ", "Es treibt der Wind im Winterwalde", "die Flockenherde wie ein Hirt,",
           "und manche Tanne ahnt, wie balde", "sie fromm und lichterheilig wird;",
           "und lauscht hinaus. Den weißen Wegen", "streckt sie die Zweige hin – bereit",
           "und wehrt dem Wind und wächst entgegen", "der einen Nacht der Herrlichkeit."},
       kNoPicture,
       {{"texte/tag5.txt", kDay5Verse}, {"bilder/tag5.jpg", std::nullopt}}},
      {"an opened verse door shows its file as it is, and never writes it again",
       {5, 12},
       {{"texte/tag5.txt", "  Eigene Zeile\t\r\n\r\n"}},
       {doubleClick(5), act(UserAction::ClickVersePanel), doubleClick(5)},
       "rrrrLYYYYYYYYYYYYYYYYYYY",
       std::vector<std::string>{" ", " ", " ", " ", " ", "Eigene Zeile"},
       kNoPicture,
       {{"texte/tag5.txt", "  Eigene Zeile\t\r\n\r\n"}}},
      {"tomorrow's door and a missed one do nothing",
       {5, 12},
       {},
       {doubleClick(6), doubleClick(4)},
       "rrrrYYYYYYYYYYYYYYYYYYYY",
       kNoVerse,
       kNoPicture,
       {{"texte/tag6.txt", std::nullopt}, {"bilder/tag4.jpg", std::nullopt}}},
      {"in November nothing is produced, and opened doors still show",
       {20, 11},
       {{"texte/tag1.txt", "Vers\r\n"}},
       {doubleClick(20), doubleClick(1)},
       "LYYYYYYYYYYYYYYYYYYYYYYY",
       std::vector<std::string>{" ", " ", " ", " ", " ", "Vers"},
       kNoPicture,
       {{"texte/tag20.txt", std::nullopt}}},
      {"a verse door looks only for its own file",
       {15, 12},
       {{"bilder/tag5.jpg", "x"}},
       {doubleClick(5)},
       "rrrrLrrrrrrrrrYYYYYYYYYY",
       kNoVerse,
       kNoPicture},
      {"today's picture door: assembled from its header and body, painted lime, shown",
       {3, 12},
       {{"res/3.dat", kBaselineBody}},
       {doubleClick(3)},
       "rr?YYYYYYYYYYYYYYYYYYYYY",
       kNoVerse,
       kFixtureSize,
       {{"bilder/tag3.jpg", kBaseline}}},
      {"a click on the picture closes it and brings back the photograph and the six labels",
       {5, 12},
       {{"bilder/tag3.jpg", kBaseline}},
       {doubleClick(3), act(UserAction::ClickPicturePanel)},
       "rrLrYYYYYYYYYYYYYYYYYYYY",
       kNoVerse,
       kNoPicture},
      {"a click on the verse empties it; the next verse starts from an empty panel",
       {1, 12},
       {{"texte/tag2.txt", "Erster Vers\r\nzweite Zeile\r\ndritte Zeile\r\n"},
        {"texte/tag5.txt", "Kurz\r\n"}},
       {doubleClick(2), act(UserAction::ClickVersePanel), doubleClick(5)},
       "YLYYLYYYYYYYYYYYYYYYYYYY",
       std::vector<std::string>{" ", " ", " ", " ", " ", "Kurz"},
       kNoPicture},
      {"both panels at once: the verse lies above and closes alone",
       {1, 12},
       {{"texte/tag1.txt", "Vers\r\n"}, {"bilder/tag11.jpg", kProgressive}},
       {doubleClick(11), doubleClick(1), act(UserAction::ClickVersePanel)},
       "LYYYYYYYYYLYYYYYYYYYYYYY",
       kNoVerse,
       kFixtureSize},
      {"an emptied verse file opens a panel of five blank lines",
       {1, 12},
       {{"texte/tag1.txt", ""}},
       {doubleClick(1)},
       "LYYYYYYYYYYYYYYYYYYYYYYY",
       std::vector<std::string>{" ", " ", " ", " ", " "},
       kNoPicture},

      // Errors: reported, and the calendar goes on.
      {"a PNG saved as a picture file: reported, the panel stays hidden",
       {5, 12},
       {{"bilder/tag3.jpg", kPng}},
       {doubleClickReporting(3, "Wrong image format")},
       "rrLrYYYYYYYYYYYYYYYYYYYY",
       kNoVerse,
       kNoPicture},
      {"no res folder on a picture day: reported, no file, the door stays yellow",
       {10, 12},
       {},
       {doubleClickReporting(10, "Invalid filename")},
       "rrrrrrrrrYYYYYYYYYYYYYYY",
       kNoVerse,
       kNoPicture,
       {{"bilder/tag10.jpg", std::nullopt}}},
      {"a missing body file: reported, no file, the door stays yellow",
       {10, 12},
       {{"res/", ""}},
       {doubleClickReporting(10, "File not found")},
       "rrrrrrrrrYYYYYYYYYYYYYYY",
       kNoVerse,
       kNoPicture,
       {{"bilder/tag10.jpg", std::nullopt}}},
      {"after a report every other door works as before",
       {5, 12},
       {{"bilder/tag3.jpg", kPng}, {"bilder/tag4.jpg", kBaseline}},
       {doubleClickReporting(3, "Wrong image format"), doubleClick(4), doubleClick(5)},
       "rrLL?YYYYYYYYYYYYYYYYYYY",
       std::vector<std::string>{
           " ", "Es treibt der Wind im Winterwalde", "die Flockenherde wie ein Hirt,",
           "und manche Tanne ahnt, wie balde", "sie fromm und lichterheilig wird;",
           "und lauscht hinaus. Den weißen Wegen", "streckt sie die Zweige hin – bereit",
           "und wehrt dem Wind und wächst entgegen", "der einen Nacht der Herrlichkeit."},
       kFixtureSize},

      // The keyboard, and what a screen reader finds.
      {.name = "the focus starts on today's door, and the doors say where they stand",
       .date = {5, 12},
       .files = {{"texte/tag3.txt", "x"}},
       .doors = "rrLrYYYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 5,
       // Where the whole calendar stands comes first, with the door the focus starts on.
       .spoken = {{5, "Tür 5, heute",
                   "5. Dezember: heute Tür 5; 1 geöffnet, 3 verpasst, 19 kommen noch"},
                  {3, "Tür 3, geöffnet", kOpenedHint},
                  {4, "Tür 4, verpasst", kMissedHint},
                  {6, "Tür 6, kommt noch", kWaitingHint}}},
      {.name = "the focus starts on door 1 where today's door cannot be opened",
       .date = {25, 12},
       .doors = "rrrrrrrrrrrrrrrrrrrrrrrr",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 1,
       .spoken = {{1, "Tür 1, verpasst",
                   "25. Dezember: heute lässt sich keine neue Tür öffnen; 24 verpasst"}}},
      {.name = "Tab and Shift+Tab follow the door numbers and go round",
       .date = {24, 12},
       .steps = {press(Key::Tab), press(Key::Tab), press(Key::BackTab), press(Key::BackTab),
                 press(Key::BackTab)},
       .doors = "rrrrrrrrrrrrrrrrrrrrrrrY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 23},
      {.name = "Tab to today's door and Enter: written, painted lime, shown, the verse focused",
       .date = {5, 12},
       .steps = {press(Key::Tab), press(Key::BackTab), press(Key::Enter)},
       .doors = "rrrr?YYYYYYYYYYYYYYYYYYY",
       .verse = kDay5Shown,
       .picture = kNoPicture,
       .filesAfter = {{"texte/tag5.txt", kDay5Verse}},
       .focus = kVerseElement,
       .spoken = {{5, "Tür 5, heute, geöffnet", kWaitingHint}}},
      {.name = "Space opens today's door, Escape closes the verse and the focus returns",
       .date = {5, 12},
       .steps = {press(Key::Space), press(Key::Escape)},
       .doors = "rrrr?YYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .filesAfter = {{"texte/tag5.txt", kDay5Verse}},
       .focus = 5},
      {.name = "Enter and Space on a shown panel close it as a click does",
       .date = {5, 12},
       .files = {{"bilder/tag3.jpg", kBaseline}},
       .steps = {press(Key::Enter), press(Key::Enter), press(Key::Up), press(Key::Up),
                 press(Key::Up), press(Key::Space), press(Key::Space)},
       .doors = "rrLr?YYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 3},
      {.name = "a picture shown from the keyboard takes the focus; its name says it is a picture",
       .date = {3, 12},
       .files = {{"res/3.dat", kBaselineBody}},
       .steps = {press(Key::Enter)},
       .doors = "rr?YYYYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kFixtureSize,
       .filesAfter = {{"bilder/tag3.jpg", kBaseline}},
       .focus = kPictureElement,
       .spoken = {{kPictureElement, "Bild", nullptr}}},
      {.name = "the arrows follow the photograph",
       .date = {5, 12},
       .steps = {press(Key::Left), press(Key::Left), press(Key::Up), press(Key::Up)},
       .doors = "rrrrYYYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 18},
      {.name =
           "Tab passes over the doors beneath the verse, and Escape with nothing open is nothing",
       .date = {19, 12},
       .steps = {press(Key::Enter), press(Key::BackTab), press(Key::Escape), press(Key::Escape)},
       .doors = "rrrrrrrrrrrrrrrrrr?YYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 23},
      {.name = "keys on a missed door and on tomorrow's open nothing and say why",
       .date = {15, 12},
       .steps = {press(Key::Home), press(Key::Enter), press(Key::End), press(Key::Space),
                 press(Key::Home)},
       .doors = "rrrrrrrrrrrrrrYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .filesAfter = {{"texte/tag1.txt", std::nullopt}, {"bilder/tag24.jpg", std::nullopt}},
       .focus = 1,
       .spoken = {{1, "Tür 1, verpasst", kMissedHint}}},
      {.name = "tomorrow's door says why it stays shut while it keeps the focus",
       .date = {15, 12},
       .steps = {press(Key::Tab), press(Key::Enter)},
       .doors = "rrrrrrrrrrrrrrYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 16,
       .spoken = {{16, "Tür 16, kommt noch", kWaitingHint},
                  {kAnnouncementElement, "Tür 16 lässt sich erst am 16. Dezember öffnen.", ""}}},
      {.name = "a missed door says why it stays shut",
       .date = {15, 12},
       .steps = {press(Key::BackTab), press(Key::Enter)},
       .doors = "rrrrrrrrrrrrrrYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 14,
       .spoken = {{kAnnouncementElement, "Tür 14 wurde verpasst und bleibt für immer zu.", ""}}},
      {.name = "a door opened by the other kind's file says that its own is missing",
       .date = {6, 12},
       .files = {{"bilder/tag5.jpg", kBaseline}},
       .steps = {press(Key::BackTab), press(Key::Enter)},
       .doors = "rrrrLYYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 5,
       .spoken = {{5, "Tür 5, geöffnet", kOpenedHint},
                  {kAnnouncementElement, "Tür 5 ist geöffnet, aber ihr Vers fehlt.", ""}}},
      {.name = "the next key takes the reason away",
       .date = {15, 12},
       .steps = {press(Key::Tab), press(Key::Enter), press(Key::Left)},
       .doors = "rrrrrrrrrrrrrrYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .spoken = {{kAnnouncementElement, "", ""}}},
      {.name = "an arrow with no door in its direction keeps the focus and says so",
       .date = {5, 12},
       .steps = {press(Key::Right)},
       .doors = "rrrrYYYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 5,
       .spoken = {{kAnnouncementElement, "Keine Tür weiter rechts.", ""}}},
      {.name = "Escape that closes the verse while a door has the focus says so",
       .date = {5, 12},
       .steps = {press(Key::Enter), press(Key::Tab), press(Key::Escape)},
       .doors = "rrrr?YYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .filesAfter = {{"texte/tag5.txt", kDay5Verse}},
       .focus = 1,
       .spoken = {{kAnnouncementElement, "Vers geschlossen.", ""}}},
      {.name = "a closed picture returns the focus to its door, though the picture hid its number",
       .date = {24, 12},
       .files = {{"bilder/tag24.jpg", kBaseline}},
       .steps = {press(Key::Enter), press(Key::Escape)},
       .doors = "rrrrrrrrrrrrrrrrrrrrrrrL",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 24,
       .spoken = {{24, "Tür 24, heute, geöffnet", kOpenedHint}}},
      {.name = "each closed panel returns the focus where it came from: the verse to the picture, "
               "the picture to its door",
       .date = {5, 12},
       .files = {{"bilder/tag3.jpg", kBaseline}},
       .steps = {press(Key::Up), press(Key::Up), press(Key::Up), press(Key::Enter), doubleClick(5),
                 press(Key::Escape), press(Key::Escape)},
       .doors = "rrLr?YYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .filesAfter = {{"texte/tag5.txt", kDay5Verse}},
       .focus = 3},
      {.name = "a key ends a hint",
       .date = {15, 12},
       .steps = {restOn(17), press(Key::Tab)},
       .doors = "rrrrrrrrrrrrrrYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 16,
       .hint = 0},
      {.name = "a hint shows where the pointer rests",
       .date = {15, 12},
       .steps = {restOn(17)},
       .doors = "rrrrrrrrrrrrrrYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .hint = 17},
      {.name = "a double-click moves the focus to its door, and a closed panel returns it there",
       .date = {5, 12},
       .files = {{"texte/tag2.txt", "Vers\r\n"}},
       .steps = {doubleClick(2), act(UserAction::ClickVersePanel)},
       .doors = "rLrrYYYYYYYYYYYYYYYYYYYY",
       .verse = kNoVerse,
       .picture = kNoPicture,
       .focus = 2},

      // The menu.
      {"Hints anzeigen switches every door's hint and the check mark off",
       {10, 12},
       {},
       {act(UserAction::SwitchHints)},
       "rrrrrrrrrYYYYYYYYYYYYYYY",
       kNoVerse,
       kNoPicture,
       {},
       false},
      {"Hints anzeigen twice",
       {10, 12},
       {},
       {act(UserAction::SwitchHints), act(UserAction::SwitchHints)},
       "rrrrrrrrrYYYYYYYYYYYYYYY",
       kNoVerse,
       kNoPicture},
      {"help and About",
       {10, 12},
       {},
       {information(UserAction::ShowHelp, "Hilfe zu \"Flockenpforte\"", kHelpText),
        information(UserAction::ShowAbout, "Über \"Flockenpforte\"", kAboutText)},
       "rrrrrrrrrYYYYYYYYYYYYYYY",
       kNoVerse,
       kNoPicture},
      {"Verlassen while a verse shows ends at once, without a question",
       {1, 12},
       {{"texte/tag1.txt", "Vers\r\n"}},
       {doubleClick(1), act(UserAction::Leave)},
       "LYYYYYYYYYYYYYYYYYYYYYYY",
       std::vector<std::string>{" ", " ", " ", " ", " ", "Vers"},
       kNoPicture,
       {},
       true,
       true},
  };
}

// Starts with the full stop that ends the message, which is why the rows give theirs without one:
// "File not found" becomes "File not found." followed by the two lines on the buttons.
const char* const kErrorReportTail =
    ".\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";

// Works on its own copy. In "a\r\nb" the pair is found at 1 and the carriage return erased, which
// leaves "a\nb"; the search goes on from the line feed now at 1. A carriage return without a line
// feed after it stays.
std::string withLineFeeds(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

// Creates one file or folder of a row below the temporary directory. The path has to be relative,
// because joining an absolute one would replace the directory.
void place(const TempDir& dir, const File& file) {
  const std::filesystem::path target = dir.path() / file.path;
  // Only the slash at the end tells a folder from a file: "texte/tag16.txt/" becomes a folder with
  // a content file's name, with which a row shows that such a folder opens no door.
  if (file.path.ends_with('/')) {
    std::filesystem::create_directories(target);
    return;
  }
  // The row runs in a fresh directory before the calendar has started, so texte, bilder or res may
  // not exist yet.
  std::filesystem::create_directories(target.parent_path());
  writeBytes(target.string(), file.bytes);
}

// Plays one row: lays out its files, starts the calendar, performs the steps while comparing each
// dialog, then compares what shows and, after stopping, what lies on the disk. It returns void
// because the ASSERT macros leave the function with a plain return.
void runRow(BehaviourDriver& driver, const Row& row) {
  TempDir dir;
  // The driver starts the calendar in the current working directory, so this has to come before
  // start(). Declared after dir, it is also destroyed before it.
  ScopedWorkingDirectory here(dir.path());
  // The files have to be there before start(), as the doors' first colours depend on them.
  for (const File& file : row.files) {
    place(dir, file);
  }
  driver.start(row.date);
  for (std::size_t index = 0; index < row.steps.size(); ++index) {
    // Steps count from 1 in failure messages, in the order the row lists them.
    SCOPED_TRACE(::testing::Message() << "step " << index + 1);
    const Step& step = row.steps[index];
    // The driver has to know beforehand whether a dialog is due, because it reads and closes that
    // dialog within this same call.
    const std::optional<ShownDialog> seen =
        driver.act(step.action, step.door, step.key, step.dialog.has_value());
    // A copy, because the row is shared and constant while the expected caption and text may
    // change with the driver.
    std::optional<ShownDialog> expected = step.dialog;
    // Only error reports differ between drivers. Where errors are merely raised, "Wrong image
    // format" is compared as it stands, with an empty caption; where a dialog reports them, the
    // tail and the program's title are added first.
    if (expected && expected->kind == ShownDialog::Kind::ErrorReport &&
        driver.reportsErrorsInADialog()) {
      expected->text += kErrorReportTail;
      // An error report's caption is the program's title: its file name without the extension.
      expected->caption = driver.programFileTitle();
    }
    // ASSERT rather than EXPECT: the comparisons below read expected whenever seen holds a dialog,
    // and further steps would start from a state the row does not describe.
    ASSERT_EQ(seen.has_value(), expected.has_value());
    if (seen) {
      EXPECT_EQ(seen->kind, expected->kind);
      EXPECT_EQ(seen->caption, expected->caption);
      // A window may hand back its text with CR LF, so line ends are made equal before comparing.
      EXPECT_EQ(withLineFeeds(seen->text), expected->text);
    }
  }

  // After "Verlassen" there is no window left to ask about doors or panels, so such a row ends
  // here.
  if (row.closed) {
    EXPECT_TRUE(driver.closed());
    driver.stop();
    return;
  }
  EXPECT_FALSE(driver.closed());
  // First, as a driver may move the pointer to read what follows.
  if (row.hint) {
    EXPECT_EQ(driver.hintShown(), *row.hint);
  }
  // One string for all the doors, so a failure shows the whole calendar at once instead of a
  // single door.
  EXPECT_EQ(driver.doorStates(), row.doors);
  // Compares optionals: a hidden panel equals only nothing, and a shown one must match line by
  // line.
  EXPECT_EQ(driver.verse(), row.verse);
  EXPECT_EQ(driver.pictureSize(), row.picture);
  const bool picture = row.picture.has_value();
  // The photograph gives way to a picture and returns when it closes, so exactly one of the two is
  // expected.
  EXPECT_EQ(driver.backgroundShown(), !picture);
  // With parentheses this is a count and a value, one true per door; braces would be read as a
  // list of elements.
  std::vector<bool> visible(kDoorCount, true);
  if (picture) {
    // The six labels that hide while a picture shows, written out as numbers so that the check
    // does not lean on the layout it tests. A door's index is its number less one: door 2 clears
    // index 1.
    for (int door : {2, 6, 18, 20, 21, 24}) {
      visible[static_cast<std::size_t>(door - 1)] = false;
    }
  }
  EXPECT_EQ(driver.labelsVisible(), visible);
  // Switching the hints acts on all doors together, so a single door that kept its old setting
  // fails the row.
  EXPECT_EQ(driver.hintSwitches(), std::vector<bool>(kDoorCount, row.hintsOn));
  EXPECT_EQ(driver.hintsChecked(), row.hintsOn);
  // No element has the number 0, which leaves it free to mean that the row does not look at the
  // focus.
  if (row.focus != 0) {
    EXPECT_EQ(driver.focusedElement(), row.focus);
  }
  for (const Row::Spoken& spoken : row.spoken) {
    // Names the element in the failure message, as a row may list several.
    SCOPED_TRACE(::testing::Message() << "element " << spoken.element);
    // The driver returns a std::string, so the characters are compared and not the pointers.
    EXPECT_EQ(driver.accessibleName(spoken.element), spoken.name);
    // Needed for more than skipping the check: a string must not be compared with a null pointer.
    if (spoken.description != nullptr) {
      EXPECT_EQ(driver.accessibleDescription(spoken.element), spoken.description);
    }
  }
  // Stopped before the disk is read, so the files are compared as the calendar leaves them at its
  // end.
  driver.stop();

  // Expected of rows without any files too: both folders must exist even when no door was opened.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "texte"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "bilder"));
  for (const auto& [path, bytes] : row.filesAfter) {
    SCOPED_TRACE(path);
    const std::filesystem::path file = dir.path() / path;
    // Handles both kinds of entry. Where the row gives bytes the file must exist; where it gives
    // nothing there must be no file, as with texte/tag6.txt after a double-click on tomorrow's
    // door. ASSERT keeps a missing file from being read below.
    ASSERT_EQ(std::filesystem::is_regular_file(file), bytes.has_value());
    if (bytes) {
      // Whole contents, so a verse file that was written again or changed in its line ends fails.
      EXPECT_EQ(readBytes(file.string()), *bytes);
    }
  }
}

// Built on the first call and kept, so the count, the names and the runs all index the same list.
// makeRows() copies constants such as kBaseline, so the first call has to come after they are
// initialised.
const std::vector<Row>& rows() {
  static const std::vector<Row> made = makeRows();
  return made;
}

}  // namespace

// The end of a half-open range: with n rows the valid indices are 0 to n - 1.
int behaviourRowCount() {
  return static_cast<int>(rows().size());
}

// Turns "today's verse door: written" into "TodaysVerseDoorWritten". gtest needs these names to be
// unique within a test suite, and --gtest_filter selects a row by them.
std::string behaviourRowName(const ::testing::TestParamInfo<int>& row) {
  // The row's words in capitals run together: letters and digits only, as test names allow.
  std::string name;
  bool wordStarts = true;
  for (const char c : std::string(rows().at(static_cast<std::size_t>(row.param)).name)) {
    // A char may be negative for bytes above 0x7F, and passing a negative value to isalnum() or
    // toupper() is undefined.
    const auto byte = static_cast<unsigned char>(c);
    // The limit of 0x80 drops the bytes of non-ASCII letters whatever the locale says about them.
    if (byte < 0x80 && std::isalnum(byte) != 0) {
      // toupper() leaves digits as they are, so "10 December" becomes "10December".
      name += wordStarts ? static_cast<char>(std::toupper(byte)) : c;
      wordStarts = false;
    } else if (c == ' ') {
      // Only a space begins a new word; other characters vanish without a trace, so "double-click"
      // becomes "Doubleclick" and "Shift+Tab" "ShiftTab".
      wordStarts = true;
    }
  }
  return name;
}

void runBehaviourRow(BehaviourDriver& driver, int row) {
  // The reference stays valid for the whole run, as rows() keeps its list in a static. An index
  // out of range throws instead of reading past the end.
  const Row& chosen = rows().at(static_cast<std::size_t>(row));
  // Puts the row's own words into each failure message, with the punctuation that the test's name
  // has lost.
  SCOPED_TRACE(chosen.name);
  runRow(driver, chosen);
}

}  // namespace fp::test
