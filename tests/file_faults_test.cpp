// File faults provoked for real: a full disk, an immutable folder, a read-only mount, missing
// folders. (A body that shrinks while it is copied is tested with the picture assembly.) Each must
// end in the code and message the user is shown, leave no content file behind, and let the same
// door be opened once the fault is gone.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "content_paths.h"
#include "fault_test_skip.h"
#include "io_error.h"
#include "io_failure.h"
#include "picture_assembly.h"
#include "temp_dir.h"
#include "verse_file.h"

namespace fp {
namespace {

namespace fs = std::filesystem;
using test::failureOf;
using test::TempDir;

// A small tmpfs mounted on a folder for the lifetime of the object; mounting needs root.
class TmpfsMount {
 public:
  TmpfsMount(const fs::path& where, const std::string& options) : m_where(where) {
    fs::create_directories(where);
    m_mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
    m_error = errno;
  }
  ~TmpfsMount() {
    if (m_mounted) {
      ::umount2(m_where.c_str(), MNT_DETACH);
    }
  }
  bool mounted() const { return m_mounted; }
  std::string why() const {
    return "cannot mount a tmpfs here: " + std::string(std::strerror(m_error));
  }

 private:
  fs::path m_where;
  bool m_mounted = false;
  int m_error = 0;
};

// Fills a file system until it has no room left.
void fillUp(const fs::path& folder) {
  const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::write(fd, block.data(), 1);  // fill the last partial block
  ::close(fd);
}

std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A working directory with texte/, bilder/ and a small picture body for day 10.
class FileFaults : public ::testing::Test {
 protected:
  void SetUp() override { layOutFolders(); }

  void layOutFolders() {
    for (const char* folder : {"res", "texte", "bilder"}) {
      fs::create_directory(m_dir.path() / folder);
    }
    test::writeBytes(m_dir / "res/10.dat", std::string(4000, '\x55'));
  }

  // Door 6 holds a verse, door 10 a picture.
  std::string versePath() const { return verseFilePath(m_dir.str(), 6); }
  std::string picturePath() const { return pictureFilePath(m_dir.str(), 10); }
  void openVerseDoor() const { WriteDayText(versePath(), 6); }
  void openPictureDoor() const { CreateDayPicture(picturePath(), 10); }

  TempDir m_dir;
  test::ScopedWorkingDirectory m_inside{m_dir.path()};
};

TEST_F(FileFaults, AFullDiskLeavesNoFileAndTheDoorCanBeOpenedLater) {
  for (const char* folder : {"texte", "bilder"}) {
    SCOPED_TRACE(folder);
    TmpfsMount disk(m_dir.path() / folder, "size=16k");
    if (!disk.mounted()) {
      FP_SKIP_FAULT_TEST(disk.why());
    }
    fillUp(m_dir.path() / folder);
    const bool verses = std::string(folder) == "texte";
    const auto open = [&] { verses ? openVerseDoor() : openPictureDoor(); };

    EXPECT_EQ(failureOf(open), "101 Disk Full");
    EXPECT_EQ(entriesOf(m_dir.path() / folder), std::vector<std::string>{"filler"});

    fs::remove(m_dir.path() / folder / "filler");
    open();
    EXPECT_TRUE(fs::exists(verses ? versePath() : picturePath()));
  }
}

TEST_F(FileFaults, AnImmutableFolderIsAccessDeniedEvenForRoot) {
  const int fd = ::open((m_dir.path() / "texte").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  int immutable = FS_IMMUTABLE_FL;
  const bool locked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (immutable |= flags, ::ioctl(fd, FS_IOC_SETFLAGS, &immutable) == 0);
  const int error = errno;
  if (!locked) {
    ::close(fd);
    FP_SKIP_FAULT_TEST("cannot make a folder immutable here: " << std::strerror(error));
  }

  EXPECT_EQ(failureOf([&] { openVerseDoor(); }), "5 Access denied");
  EXPECT_TRUE(entriesOf(m_dir.path() / "texte").empty());

  ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  ::close(fd);
  openVerseDoor();
  EXPECT_TRUE(fs::exists(versePath()));
}

TEST_F(FileFaults, AReadOnlyMountIsAWriteProtectedMedium) {
  const fs::path bilder = m_dir.path() / "bilder";
  if (::mount(bilder.c_str(), bilder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    const int error = errno;
    FP_SKIP_FAULT_TEST("cannot bind-mount here: " << std::strerror(error));
  }
  const bool readOnly =
      ::mount(nullptr, bilder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  if (readOnly) {
    EXPECT_EQ(failureOf([&] { openPictureDoor(); }), "150 Unknown Run-Time error : 150");
    EXPECT_TRUE(entriesOf(bilder).empty());
  }
  ::umount2(bilder.c_str(), MNT_DETACH);
  if (!readOnly) {
    FP_SKIP_FAULT_TEST("cannot remount read-only here");
  }
  openPictureDoor();
  EXPECT_TRUE(fs::exists(picturePath()));
}

TEST_F(FileFaults, MissingFoldersAndFilesNameNoFile) {
  struct Case {
    const char* removed;
    bool verse;
    const char* expected;
  };
  const Case cases[] = {
      {"texte", true, "3 Invalid filename"},
      {"bilder", false, "3 Invalid filename"},
      {"res/10.dat", false, "2 File not found"},
      {"res", false, "3 Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("without ") + c.removed);
    layOutFolders();
    fs::remove_all(m_dir.path() / c.removed);
    EXPECT_EQ(failureOf([&] { c.verse ? openVerseDoor() : openPictureDoor(); }), c.expected);
    EXPECT_FALSE(fs::exists(versePath()));
    EXPECT_FALSE(fs::exists(picturePath()));
  }
}

}  // namespace
}  // namespace fp
