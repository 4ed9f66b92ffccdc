// Opening a door on powercut_fs (tests/powercut_fs/), a file system that keeps unflushed data only
// in memory: whenever the power goes, the door's content file must be absent or whole, and a flush
// that fails must fail the door like a failed write.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "calendar_controller.h"
#include "fault_test_skip.h"
#include "io_error.h"
#include "io_failure.h"
#include "recording_view.h"
#include "temp_dir.h"

extern char** environ;

namespace fp::test {
namespace {

namespace fs = std::filesystem;

struct Door {
  int number;
  std::string file;  // the content file, relative to the working directory
};

const std::vector<Door> kDoors = {{5, "texte/tag5.txt"}, {3, "bilder/tag3.jpg"}};

pid_t spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + arguments[0]);
  }
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// powercut_fs mounted on a fresh folder, holding the calendar's folders and the shipped picture
// bodies as flushed data, until the object goes.
class PowerCutMount {
 public:
  struct Options {
    long cutAfter = 0;         // the step after which the power goes; 0: never
    std::string failing;       // the call that fails with an I/O error: write, fsync or fsyncdir
    bool plainRename = false;  // no rename without replacing: the file moves by link
  };

  explicit PowerCutMount(const Options& options) {
    fs::create_directories(m_dir / "seed/texte");
    fs::create_directories(m_dir / "seed/bilder");
    fs::copy(fs::path(FP_SOURCE_DIR) / "res", m_dir / "seed/res");
    fs::create_directory(mountPoint());
    std::vector<std::string> arguments = {FP_POWERCUT_FS,
                                          "--seed",
                                          m_dir / "seed",
                                          "--log",
                                          log(),
                                          "--cut-after",
                                          std::to_string(options.cutAfter)};
    if (!options.failing.empty()) {
      arguments.insert(arguments.end(), {"--fail", options.failing});
    }
    if (options.plainRename) {
      arguments.push_back("--plain-rename");
    }
    arguments.push_back(mountPoint());
    m_server = spawn(arguments);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!mounted()) {
      int status = 0;
      const bool ended = ::waitpid(m_server, &status, WNOHANG) == m_server;
      if (ended || std::chrono::steady_clock::now() > deadline) {
        if (!ended) {
          ::kill(m_server, SIGKILL);
          waitFor(m_server);
        }
        throw std::runtime_error("powercut_fs did not mount on " + mountPoint());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  PowerCutMount(const PowerCutMount&) = delete;
  PowerCutMount& operator=(const PowerCutMount&) = delete;
  ~PowerCutMount() {
    if (waitFor(spawn({"fusermount3", "-u", mountPoint()})) != 0) {
      waitFor(spawn({"fusermount3", "-u", "-z", mountPoint()}));
    }
    waitFor(m_server);
  }

  std::string mountPoint() const { return m_dir / "mount"; }
  std::string log() const { return m_dir / "steps.log"; }

  // The steps the file system saw, "N what", and whether the power went after one of them.
  std::vector<std::string> steps() const {
    std::vector<std::string> steps = linesOf(log());
    std::erase(steps, "cut");
    return steps;
  }
  bool powerWentOut() const {
    const std::vector<std::string> lines = linesOf(log());
    return std::find(lines.begin(), lines.end(), "cut") != lines.end();
  }

 private:
  bool mounted() const {
    struct stat inner {};
    struct stat outer {};
    return ::stat(mountPoint().c_str(), &inner) == 0 && ::stat(m_dir.str().c_str(), &outer) == 0 &&
           inner.st_dev != outer.st_dev;
  }

  TempDir m_dir;
  pid_t m_server = 0;
};

struct Opening {
  int failure = 0;  // the IoError code the double-click ended with, or 0
  RecordingView view;
};

// The calendar started on the door's day on the mount, and the door double-clicked.
void openDoor(const PowerCutMount& mount, const Door& door, Opening& opening) {
  ScopedWorkingDirectory here(mount.mountPoint());
  CalendarController controller(opening.view, [&door] {
    return CapturedDate{static_cast<std::uint16_t>(door.number), 12};
  });
  controller.FormCreate();
  opening.failure = failureCode([&] { controller.stDoorDblClick(door.number); });
}

std::optional<std::string> contentOf(const PowerCutMount& mount, const Door& door) {
  const std::string path = mount.mountPoint() + "/" + door.file;
  if (!fs::exists(path)) {
    return std::nullopt;
  }
  return readBytes(path);
}

class PowerCutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      FP_SKIP_FAULT_TEST("no usable /dev/fuse here");
    }
  }
};

TEST_F(PowerCutTest, EveryContentFileIsAbsentOrWholeWheneverThePowerGoes) {
  for (const bool plainRename : {false, true}) {
    for (const Door& door : kDoors) {
      SCOPED_TRACE(door.file + (plainRename ? ", moved by link" : ", moved by rename"));
      std::string whole;
      std::vector<std::string> steps;
      {
        PowerCutMount mount({.cutAfter = 0, .failing = {}, .plainRename = plainRename});
        Opening opening;
        openDoor(mount, door, opening);
        ASSERT_EQ(opening.failure, 0);
        ASSERT_EQ(opening.view.doors.at(door.number).colour, kLime);
        whole = contentOf(mount, door).value_or("");
        steps = mount.steps();
      }
      ASSERT_FALSE(whole.empty());
      ASSERT_FALSE(steps.empty());

      for (long cut = 1; cut <= static_cast<long>(steps.size()); ++cut) {
        PowerCutMount mount({.cutAfter = cut, .failing = {}, .plainRename = plainRename});
        Opening opening;
        openDoor(mount, door, opening);
        ASSERT_TRUE(mount.powerWentOut());
        const std::optional<std::string> left = contentOf(mount, door);
        EXPECT_TRUE(!left || *left == whole)
            << "power cut after step " << steps[static_cast<std::size_t>(cut - 1)] << ": "
            << door.file << " holds " << (left ? left->size() : 0) << " of " << whole.size()
            << " bytes";
      }
    }
  }
}

// A flush that fails is a failed write: the same error, and nothing left behind.
TEST_F(PowerCutTest, AFailedFlushFailsTheDoorLikeAFailedWriteAndLeavesNothing) {
  for (const std::string failing : {"write", "fsync", "fsyncdir"}) {
    for (const Door& door : kDoors) {
      SCOPED_TRACE(failing + " fails, " + door.file);
      PowerCutMount mount({.cutAfter = 0, .failing = failing, .plainRename = false});
      Opening opening;
      openDoor(mount, door, opening);
      EXPECT_EQ(opening.failure, io_code::kWriteFault);
      EXPECT_EQ(opening.view.doors.at(door.number).colour, kYellow);
      EXPECT_FALSE(opening.view.verseVisible || opening.view.pictureVisible);
      const fs::path folder = fs::path(mount.mountPoint()) / door.file;
      EXPECT_TRUE(fs::is_empty(folder.parent_path())) << "something was left behind";
    }
  }
}

}  // namespace
}  // namespace fp::test
