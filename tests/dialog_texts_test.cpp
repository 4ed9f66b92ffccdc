/*
 * Pins the wording and layout of the dialog texts, calling each text function directly and
 * comparing whole strings where it can. No window is opened and the tests share no state, so their
 * order does not matter.
 */
#include "dialog_texts.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

TEST(DialogTextsTest, AboutHasADescriptionAnEmptyLineAndTheVersion) {
  EXPECT_EQ(aboutCaption(), "Über \"Flockenpforte\"");
  const std::string text = aboutText();
  const std::size_t breaks = text.find("\r\n\r\n");
  ASSERT_NE(breaks, std::string::npos);
  // The offset 4 skips the two CRLF pairs just found; a further line break after them would mean a
  // third line.
  EXPECT_EQ(text.find('\n', breaks + 4), std::string::npos) << "only two lines";
  EXPECT_NE(text.substr(0, breaks).find("elektronischer Adventskalender"), std::string::npos);
  EXPECT_EQ(text.substr(breaks + 4), "Version 1.0, November 2022");
}

TEST(DialogTextsTest, ErrorReportEndsTheMessageWithOneFullStop) {
  const std::string tail =
      "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
  EXPECT_EQ(errorReportText("File not found"), "File not found." + tail);
  EXPECT_EQ(errorReportText("Disk Full."), "Disk Full." + tail);
  EXPECT_EQ(errorReportText("Diese Tür kann leider nicht mehr geöffnet werden..."),
            "Diese Tür kann leider nicht mehr geöffnet werden..." + tail);
  EXPECT_EQ(errorReportText("Unable to open file \"x.jpg\": No such file or directory"),
            "Unable to open file \"x.jpg\": No such file or directory." + tail);
  // Even an empty message gets its full stop, whereas one that already ends in a full stop, or in
  // three, gets no other.
  EXPECT_EQ(errorReportText(""), "." + tail);
}

TEST(DialogTextsTest, WindowCreationFailureNamesTheWindowClass) {
  EXPECT_EQ(windowCreationFailedMessage("TfAdvent", "JPEG error"),
            "Cannot create the window TfAdvent: JPEG error");
}

// Both slash and backslash end a folder part, on either platform. The extension is cut from the
// last part alone, so the dot in "build.dir" does no harm, and a name that starts with its only
// dot, such as ".hidden", stays whole.
TEST(DialogTextsTest, ApplicationTitleIsTheBareProgramName) {
  EXPECT_EQ(applicationTitle("/usr/local/bin/flockenpforte"), "flockenpforte");
  EXPECT_EQ(applicationTitle("C:\\Programme\\Flockenpforte\\flockenpforte.exe"), "flockenpforte");
  EXPECT_EQ(applicationTitle("flockenpforte"), "flockenpforte");
  EXPECT_EQ(applicationTitle("./build.dir/flockenpforte"), "flockenpforte");
  EXPECT_EQ(applicationTitle("/opt/.hidden"), ".hidden");
}

}  // namespace
}  // namespace fp
