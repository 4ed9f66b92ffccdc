#include "content_paths.h"

#include <gtest/gtest.h>

#include "file_services.h"

namespace fp {
namespace {

// A path written with forward slashes, in the platform's own separators.
std::string native(std::string path) {
  for (char& c : path) {
    if (c == '/') {
      c = kPathSeparator;
    }
  }
  return path;
}

TEST(ContentPaths, ContentFilesLieBelowTheBase) {
  EXPECT_EQ(verseFolderPath("/home/anna"), native("/home/anna/texte"));
  EXPECT_EQ(pictureFolderPath("/home/anna"), native("/home/anna/bilder"));
  EXPECT_EQ(verseFilePath("/home/anna", 5), native("/home/anna/texte/tag5.txt"));
  EXPECT_EQ(pictureFilePath("/home/anna", 24), native("/home/anna/bilder/tag24.jpg"));
  EXPECT_EQ(pictureBodyPath("/home/anna", 3), "/home/anna/res/3.dat");
}

TEST(ContentPaths, TheBaseIsTakenAsItIs) {
  // A root keeps its trailing separator, so the joined path has a doubled one, which stays.
#ifdef _WIN32
  EXPECT_EQ(verseFilePath("C:\\", 1), "C:\\\\texte\\tag1.txt");
  EXPECT_EQ(pictureFilePath("C:/a/./b/..", 10), "C:\\a\\.\\b\\..\\bilder\\tag10.jpg");
#else
  EXPECT_EQ(verseFilePath("/", 1), "//texte/tag1.txt");
  EXPECT_EQ(pictureFilePath("/a/./b/..", 10), "/a/./b/../bilder/tag10.jpg");
#endif
}

TEST(ContentPaths, NormalisingTouchesOnlyTheSeparatorsOfThePlatform) {
#ifdef _WIN32
  EXPECT_EQ(verseFilePath("C:\\Users\\anna", 7), "C:\\Users\\anna\\texte\\tag7.txt");
  EXPECT_EQ(normalisedPath("a/b\\c"), "a\\b\\c");
  // The body path is used as composed.
  EXPECT_EQ(pictureBodyPath("C:\\", 4), "C:\\/res/4.dat");
#else
  // A backslash is an ordinary character of a POSIX file name.
  EXPECT_EQ(verseFilePath("/tmp/a\\b", 7), "/tmp/a\\b/texte/tag7.txt");
  EXPECT_EQ(normalisedPath("a/b\\c"), "a/b\\c");
#endif
}

}  // namespace
}  // namespace fp
