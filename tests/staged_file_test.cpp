/*
 * Exercises a file that is written under cover and appears at its target on commit(). The tests
 * look at the folder as well as the target, so a leftover working file would fail them. The small
 * buffer of 4 bytes makes writes spill to disk before the commit.
 */
#include "staged_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace fp {
namespace {

using test::TempDir;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// Sorted because directory iteration has no specified order.
std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(StagedFile, TheTargetAppearsOnlyWhenComplete) {
  TempDir dir;
  const std::string target = dir / "tag5.txt";
  {
    // The inner block ends the file's life before the folder is listed, so the destructor's work
    // is included in what is checked.
    StagedFile file(target, 4);
    file.write(bytesOf("Lichter"));  // more than one buffer full
    EXPECT_FALSE(fileExists(target));
    file.write(bytesOf(" im Advent"));
    file.commit();
  }
  EXPECT_EQ(test::readBytes(target), "Lichter im Advent");
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"tag5.txt"});
}

TEST(StagedFile, GivingUpLeavesNothingBehind) {
  TempDir dir;
  {
    // No commit() follows, so leaving the block must discard what was already written.
    StagedFile file(dir / "tag5.txt", 4);
    file.write(bytesOf("halb geschrieben"));
  }
  EXPECT_TRUE(entriesOf(dir.path()).empty());
}

TEST(StagedFile, AMissingFolderIsInvalidFilename) {
  TempDir dir;
  try {
    // The error has to come from the constructor, as nothing is written here.
    StagedFile file(dir / "texte/tag5.txt", 256);
    FAIL() << "expected an IoError";
  } catch (const IoError& error) {
    EXPECT_EQ(error.code(), 3);
  }
}

TEST(StagedFile, AnExistingTargetIsNeverReplaced) {
  TempDir dir;
  test::writeBytes(dir / "tag5.txt", "edited by the user");
  // Constructed outside the try: an existing target is no error until commit(). The object is
  // still alive when the folder is listed below, so the failed commit itself must have removed the
  // working file.
  StagedFile file(dir / "tag5.txt", 256);
  file.write(bytesOf("new verse"));
  try {
    file.commit();
    FAIL() << "expected an IoError";
  } catch (const IoError& error) {
    EXPECT_EQ(error.code(), 5);
  }
  EXPECT_EQ(test::readBytes(dir / "tag5.txt"), "edited by the user");
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"tag5.txt"});
}

}  // namespace
}  // namespace fp
