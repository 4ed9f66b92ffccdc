// The calendar under bad content and failing files, as a user meets them: every case shows what it
// should or reports the error, and afterwards the calendar goes on as if nothing had happened.
// Opening doors never touches a content file that is already there.

#include <sys/mount.h>
#include <sys/stat.h>

#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "content_paths.h"
#include "dialog_texts.h"
#include "fault_test_skip.h"
#include "file_services.h"
#include "qt_convert.h"
#include "window_test_support.h"

namespace fp::test {
namespace {

namespace fs = std::filesystem;

std::string fixtureBytes(const std::string& name) {
  return readBytes(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/" + name);
}

// These are the doors whose picture comes from res/. One missing body is enough to return false,
// and the test that copies res/ then stops with a plain message.
bool shippedPicturesPresent() {
  for (int day : {3, 4, 10, 11, 17, 18, 24}) {
    if (!fs::exists(std::string(FP_SOURCE_DIR) + "/res/" + std::to_string(day) + ".dat")) {
      return false;
    }
  }
  return true;
}

// The bytes and modification time of every content file below a base directory.
std::map<std::string, std::pair<std::string, fs::file_time_type>> contentFiles(
    const fs::path& base) {
  // Keys are paths relative to the base, so two snapshots compare entry by entry. Both folders
  // must exist, because directory_iterator throws on a missing one.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const char* folder : {"texte", "bilder"}) {
    for (const auto& entry : fs::directory_iterator(base / folder)) {
      files[fs::relative(entry.path(), base).string()] = {readBytes(entry.path().string()),
                                                          fs::last_write_time(entry.path())};
    }
  }
  return files;
}

using WindowRobustness = WindowTest;

TEST_F(WindowRobustness, OpeningEveryDoorTwiceOnItsDayNeverRewritesAFile) {
  ASSERT_TRUE(shippedPicturesPresent()) << "the shipped picture bodies in res/ are missing";
  // Without the recursive option, fs::copy takes only the files directly inside res/.
  fs::copy(std::string(FP_SOURCE_DIR) + "/res", path("res"));

  for (int door = 1; door <= kDoorCount; ++door) {
    // Each door gets a window started on its own day; the second double-click meets a door whose
    // file the first has just written.
    start({static_cast<std::uint16_t>(door), 12});
    doubleClick(door);
    doubleClick(door);
    m_window.reset();
  }
  const auto opened = contentFiles(m_dir.path());
  // One file per door, verses and pictures together, so the later comparison covers every door.
  ASSERT_EQ(opened.size(), 24u);

  // A second season: every door again on its day, twice, from files left by the first.
  for (int door = 1; door <= kDoorCount; ++door) {
    start({static_cast<std::uint16_t>(door), 12});
    // Lime before any click: the window finds the first season's file as it starts.
    EXPECT_EQ(circleColour(door), kLime);
    doubleClick(door);
    doubleClick(door);
    m_window.reset();
  }
  // Modification times are compared too, so writing the same bytes again would also show.
  EXPECT_EQ(contentFiles(m_dir.path()), opened);
}

TEST_F(WindowRobustness, BadContentIsShownOrReportedAndTheCalendarGoesOn) {
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    int door;
    // When set, the short message that errorReportText turns into the full text of the box.
    const char* report;  // nullptr: shown without a report
  };
  // The explicit length keeps the NUL bytes: 8 signature bytes, 4 length bytes and 4 of "IHDR"
  // make 16. Without it the string would end after the first 8.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  const Case cases[] = {
      {"a verse of 10 MB in one line", "texte/tag5.txt", std::string(10 << 20, 'a'), 5, nullptr},
      {"a verse with NUL bytes and invalid UTF-8", "texte/tag5.txt",
       std::string("Stern\0\0hell\r\n\xC3\x28\xFF\xFE Nacht\r\n", 25), 5, nullptr},
      {"an empty picture", "bilder/tag3.jpg", "", 3, nullptr},
      {"a picture cut after its header", "bilder/tag3.jpg", fixtureBytes("truncated.jpg"), 3,
       nullptr},
      {"a PNG under a .jpg name", "bilder/tag3.jpg", png, 3, "Wrong image format"},
      {"a damaged picture", "bilder/tag3.jpg", fixtureBytes("arithmetic.jpg"), 3, "JPEG error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A fresh working directory for each case keeps one case's files from the next.
    ScopedWorkingDirectory here(dir.path());
    fs::create_directory(dir / "texte");
    fs::create_directory(dir / "bilder");
    writeBytes(dir / c.file, c.bytes);
    writeBytes(dir / "texte/tag1.txt", "Danach\r\n");
    // On the 20th doors 1, 3 and 5 are all past, and each door used has its content file written
    // above.
    start({20, 12});

    SeenMessageBox report;
    if (c.report) {
      // Arranged before the double-click, because the box comes up and must be answered during it.
      answerNextMessageBox(report, QStringLiteral("&OK"));
    }
    doubleClick(c.door);
    if (c.report) {
      ASSERT_TRUE(report.seen);
      EXPECT_EQ(report.text, toQtText(errorReportText(c.report)));
      EXPECT_FALSE(shown().pictureVisible);
    } else {
      EXPECT_TRUE(doorKind(c.door) == DoorKind::Verse ? shown().verseVisible
                                                      : shown().pictureVisible);
    }

    // The calendar is fully usable afterwards.
    if (shown().verseVisible) {
      // The verse is closed first, so that the check after door 1 cannot pass on the panel left
      // open here.
      clickAt(verseCentre());
    }
    doubleClick(1);
    EXPECT_TRUE(shown().verseVisible);
    EXPECT_TRUE(verseLines().contains(QStringLiteral("Danach")));
    // The window goes before the directory it works in is removed at the end of the pass.
    m_window.reset();
  }
}

TEST_F(WindowRobustness, AFolderNamedLikeAVerseFileIsReportedNotReplaced) {
  fs::create_directories(path("texte/tag5.txt"));
  start({5, 12});
  // One letter per door, so index 4 is door 5.
  EXPECT_EQ(doorStates().substr(4, 1), "Y");  // a folder is no content file

  SeenMessageBox report;
  answerNextMessageBox(report, QStringLiteral("&OK"));
  doubleClick(5);
  ASSERT_TRUE(report.seen);
  EXPECT_EQ(report.text, toQtText(errorReportText("Access denied")));
  EXPECT_TRUE(fs::is_directory(path("texte/tag5.txt")));
  EXPECT_EQ(circleColour(5), kYellow);
  // The folder is still the only entry: no substitute or temporary file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(path("texte")), fs::directory_iterator()), 1);
}

TEST_F(WindowRobustness, AFullDiskLeavesTheDoorYellowUntilThereIsRoom) {
  fs::create_directory(path("texte"));
  // 16k is 16384 bytes, room for four of the 4096-byte blocks written below.
  if (::mount("tmpfs", path("texte").c_str(), "tmpfs", 0, "size=16k") != 0) {
    FP_SKIP_FAULT_TEST("cannot mount a small file system here (needs root)");
  }
  // Fill the small disk to the last byte.
  {
    std::ofstream filler(path("texte/filler"), std::ios::binary);
    const std::string block(4096, 'x');
    // The loop ends when a write fails; the enclosing braces then close the file before the window
    // starts.
    while (filler.write(block.data(), block.size())) {
    }
  }
  start({6, 12});
  SeenMessageBox report;
  answerNextMessageBox(report, QStringLiteral("&OK"));
  doubleClick(6);
  ASSERT_TRUE(report.seen);
  EXPECT_EQ(report.text, toQtText(errorReportText("Disk Full")));
  EXPECT_EQ(circleColour(6), kYellow);
  // A failed write must not leave even an empty or partial file behind.
  EXPECT_FALSE(fileExists(path("texte/tag6.txt")));

  // The same window stays open, so the next double-click shows that the failed attempt can simply
  // be repeated.
  fs::remove(path("texte/filler"));
  doubleClick(6);
  EXPECT_TRUE(fileExists(path("texte/tag6.txt")));
  EXPECT_EQ(circleColour(6), kLime);
  EXPECT_TRUE(shown().verseVisible);

  // The window is closed before its verse folder is unmounted; MNT_DETACH detaches the mount even
  // if something still holds it.
  m_window.reset();
  ::umount2(path("texte").c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace fp::test
