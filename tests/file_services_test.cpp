/*
 * Tests the file layer: error codes and their messages, existence checks, folders, reading and
 * writing, moving and removing. The code tests are pure tables that map system error numbers to
 * the calendar's numbers and texts. The remaining tests work on real entries in temporary folders
 * and compare the code of the failure that a real system call provokes. Where a fault needs a
 * device or rights that the machine may lack, the test skips or, if fault tests are required,
 * fails. Access rights need a child process, because root would not be refused.
 */
#include "file_services.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "fault_test_skip.h"
#include "io_failure.h"
#include "temp_dir.h"

namespace fp {
namespace {

using test::failureCode;
using test::TempDir;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

#ifndef _WIN32
// The unprivileged user of Debian and most other systems.
constexpr uid_t kNobody = 65534;
// What a check in a child without root returns when it cannot even reach its file.
constexpr int kUnreachable = 254;

// Runs `check` in a child process that has given up root for kNobody and returns what the check
// returned, up to kUnreachable (larger results read kUnreachable - 1); nothing when root cannot be
// given up here.
std::optional<int> withoutRoot(const std::function<int()>& check) {
  constexpr int kStillRoot = 255;
  // The work is done in a child because giving up root cannot be undone; the test process itself
  // must keep its rights for the tests that follow.
  const pid_t child = ::fork();
  if (child == 0) {
    // The order matters: the groups go first and the user last, since without root the process may
    // no longer change its groups. Setting the real, effective and saved ids together leaves no
    // way back to root.
    const bool dropped = ::setgroups(0, nullptr) == 0 &&
                         ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                         ::setresuid(kNobody, kNobody, kNobody) == 0;
    // An exit status carries only eight bits, so the result is limited before it is passed on: -1
    // or 300 would arrive as 253. The value 255 stays reserved for a child that is still root.
    // _exit() ends the child without running the exit handlers it inherited from the test program.
    const int result = dropped ? check() : kStillRoot;
    ::_exit(dropped && (result < 0 || result > kUnreachable) ? kUnreachable - 1 : result);
  }
  int status = 0;
  // A failed fork or a child killed by a signal is thrown as an error, so that a crash in the
  // check cannot pass for a result.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    throw std::runtime_error("the child process without root did not end normally");
  }
  if (WEXITSTATUS(status) == kStillRoot) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}
#endif

// Codes without a text of their own are padded to three digits, so 7 reads 007, while 1234 keeps
// its four. The exception must show the same text as the plain function.
TEST(IoErrorMessages, EveryCodeHasItsFixedMessage) {
  const std::pair<int, const char*> cases[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "Access denied"},
      {6, "Invalid file handle"},
      {15, "Invalid drive specified"},
      {100, "Read past end of file"},
      {101, "Disk Full"},
      {102, "File not assigned"},
      {103, "File not open"},
      {104, "File not open for input"},
      {105, "File not open for output"},
      {106, "Invalid input"},
      {150, "Unknown Run-Time error : 150"},
      {7, "Unknown Run-Time error : 007"},
      {1234, "Unknown Run-Time error : 1234"},
  };
  for (const auto& [code, message] : cases) {
    EXPECT_EQ(ioErrorMessage(code), message);
    EXPECT_STREQ(IoError(code).what(), message);
  }
}

// A system number that already has a meaning among the calendar's codes is moved up by 0x10000.
// System error 2 becomes 65538 and so cannot show "File not found" by accident, and 100 becomes
// 65636. Free numbers stay as they are: 149 and 163 are kept, while 150 and 162 are moved.
TEST(IoErrorMessages, UnlistedSystemNumbersNeverBorrowAMessageOfTheTable) {
  struct Case {
    int systemNumber;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {1, 1, "Unknown Run-Time error : 001"},
      {2, 0x10002, "Unknown Run-Time error : 65538"},
      {5, 0x10005, "Unknown Run-Time error : 65541"},
      {6, 0x10006, "Unknown Run-Time error : 65542"},
      {7, 7, "Unknown Run-Time error : 007"},
      {14, 14, "Unknown Run-Time error : 014"},
      {15, 0x1000F, "Unknown Run-Time error : 65551"},
      {16, 16, "Unknown Run-Time error : 016"},
      {99, 99, "Unknown Run-Time error : 099"},
      {100, 0x10064, "Unknown Run-Time error : 65636"},
      {101, 0x10065, "Unknown Run-Time error : 65637"},
      {104, 0x10068, "Unknown Run-Time error : 65640"},
      {106, 0x1006A, "Unknown Run-Time error : 65642"},
      {107, 107, "Unknown Run-Time error : 107"},
      {149, 149, "Unknown Run-Time error : 149"},
      {150, 0x10096, "Unknown Run-Time error : 65686"},
      {162, 0x100A2, "Unknown Run-Time error : 65698"},
      {163, 163, "Unknown Run-Time error : 163"},
      {1005, 1005, "Unknown Run-Time error : 1005"},
  };
  for (const auto& [systemNumber, code, message] : cases) {
    SCOPED_TRACE(systemNumber);
    EXPECT_EQ(codeOfUnlistedSystemError(systemNumber), code);
    EXPECT_EQ(ioErrorMessage(code), message);
  }
  // Moved numbers stay apart from each other and from every number that is not moved.
  std::set<int> seen;
  // insert() reports false for a value already in the set, so two numbers that share a code are
  // caught at the second one.
  for (int number = 0; number < 0x10000; ++number) {
    EXPECT_TRUE(seen.insert(codeOfUnlistedSystemError(number)).second) << number;
  }
}

#ifndef _WIN32
TEST(IoErrorMessages, EverySystemErrorShowsAMessageThatDescribesIt) {
  struct Case {
    int error;
    IoDirection direction;
    int code;
    const char* message;
  };
  constexpr auto kRead = IoDirection::Reading;
  constexpr auto kWrite = IoDirection::Writing;
  // The direction makes a difference for EIO, which gives 161 on reading and 160 on writing. A
  // null message marks the rows whose number depends on the platform; for these only the beginning
  // of the text can be checked.
  const Case cases[] = {
      {ENOENT, kRead, 2, "File not found"},
      {ENAMETOOLONG, kRead, 3, "Invalid filename"},
      {EMFILE, kRead, 4, "Too many open files"},
      {EACCES, kWrite, 5, "Access denied"},
      {EBADF, kRead, 6, "Invalid file handle"},
      {ENOSPC, kWrite, 101, "Disk Full"},
      {EROFS, kWrite, 150, "Unknown Run-Time error : 150"},
      // A failing or pulled device is a device error, whichever number the system gives it.
      {EIO, kRead, 161, "Unknown Run-Time error : 161"},
      {EIO, kWrite, 160, "Unknown Run-Time error : 160"},
      {ENXIO, kRead, 152, "Unknown Run-Time error : 152"},
      {ENODEV, kWrite, 152, "Unknown Run-Time error : 152"},
#ifdef ENOMEDIUM
      {ENOMEDIUM, kRead, 152, "Unknown Run-Time error : 152"},
#endif
      // Unlisted numbers keep their own, but never one the table gives another meaning.
      {EINTR, kRead, codeOfUnlistedSystemError(EINTR), nullptr},
      {ENETUNREACH, kWrite, codeOfUnlistedSystemError(ENETUNREACH), nullptr},
      {ECONNRESET, kRead, codeOfUnlistedSystemError(ECONNRESET), nullptr},
      {ENOBUFS, kWrite, codeOfUnlistedSystemError(ENOBUFS), nullptr},
      {ENOTBLK, kRead, codeOfUnlistedSystemError(ENOTBLK), nullptr},
      {EINVAL, kWrite, EINVAL, nullptr},
      {ESTALE, kRead, ESTALE, nullptr},
  };
  for (const auto& [error, direction, code, message] : cases) {
    SCOPED_TRACE(std::strerror(error));
    // The path lies directly in the root folder, which exists, so ENOENT means a missing file,
    // code 2. A path in a missing folder gives 3, as a later test shows with real files.
    const IoError failure = ioErrorFromErrno(error, "/missing-file", direction);
    EXPECT_EQ(failure.code(), code);
    // The system's own text is kept beside the calendar's message, so details that the fixed
    // messages drop can still be had.
    EXPECT_EQ(failure.systemText(), std::strerror(error));
    if (message != nullptr) {
      EXPECT_STREQ(failure.what(), message);
    } else {
      EXPECT_TRUE(std::string_view(failure.what()).starts_with("Unknown Run-Time error : "))
          << failure.what();
    }
  }
}
#endif

// Each test answers false for an entry of the other type as well as for a missing one. Neither an
// empty path nor a missing parent folder may throw.
TEST(FileServices, ExistenceTestsTellFilesFromFoldersAndNeverFail) {
  TempDir dir;
  test::writeBytes(dir / "file", "x");
  std::filesystem::create_directory(dir / "folder");

  EXPECT_TRUE(fileExists(dir / "file"));
  EXPECT_FALSE(fileExists(dir / "folder"));
  EXPECT_FALSE(fileExists(dir / "missing/deeper"));
  EXPECT_FALSE(fileExists(""));

  EXPECT_TRUE(folderExists(dir / "folder"));
  EXPECT_FALSE(folderExists(dir / "file"));
  EXPECT_FALSE(folderExists(dir / "missing"));
}

// What counts is the type of the target, not the link: a link to a folder is a folder, and a link
// to nothing is no file.
TEST(FileServices, ExistenceTestsFollowLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "the MinGW standard library cannot make symbolic links, and Windows lets only "
                  "administrators make them";
#endif
  TempDir dir;
  test::writeBytes(dir / "file", "x");
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "file", dir / "link-to-file");
  std::filesystem::create_symlink(dir / "folder", dir / "link-to-folder");
  std::filesystem::create_symlink(dir / "nothing", dir / "dangling");

  EXPECT_TRUE(fileExists(dir / "link-to-file"));
  EXPECT_FALSE(fileExists(dir / "link-to-folder"));
  EXPECT_FALSE(fileExists(dir / "dangling"));
  EXPECT_TRUE(folderExists(dir / "link-to-folder"));
}

// The result is true only if the call made the folder itself, so false does not mean that the
// folder is absent: the second call finds texte/ already there. With a missing parent nothing is
// made, not even the upper level.
TEST(FileServices, CreateFolderMakesOneLevelOnly) {
  TempDir dir;
  EXPECT_TRUE(createFolder(dir / "texte"));
  EXPECT_TRUE(folderExists(dir / "texte"));
  EXPECT_FALSE(createFolder(dir / "texte"));  // already there
  EXPECT_FALSE(createFolder(dir / "a/b"));    // parent missing
  EXPECT_FALSE(folderExists(dir / "a"));
}

TEST(FileServices, CurrentDirectoryIsReportedAsItIs) {
  TempDir dir;
  test::ScopedWorkingDirectory inside(dir.path());
  // The temporary path may itself run through a symbolic link, whereas the system reports the
  // resolved folder, so the expected path is resolved first.
  EXPECT_EQ(currentDirectory(), std::filesystem::canonical(dir.path()).string());
}

TEST(FileServices, WrittenBytesReadBack) {
  TempDir dir;
  File out = File::createOrTruncate(dir / "data");
  out.write(bytesOf("Advent"));
  EXPECT_EQ(out.position(), 6u);
  // Closed before the file is opened again, so that the bytes are looked for in a finished file
  // and not while the writer still holds it.
  out.close();
  EXPECT_FALSE(out.isOpen());

  File in = File::openForReading(dir / "data");
  EXPECT_EQ(in.size(), 6u);
  EXPECT_EQ(in.readAll(), bytesOf("Advent"));
  std::uint8_t byte;
  // After readAll() the position is at the end. A further read there returns zero bytes and does
  // not raise the error for reading past the end.
  EXPECT_EQ(in.read({&byte, 1}), 0u);
  in.close();

  // Creating again truncates.
  File again = File::createOrTruncate(dir / "data");
  again.close();
  EXPECT_EQ(test::readBytes(dir / "data"), "");
}

// The codes 2 and 3 separate a missing file from a missing folder on the way to it, although the
// system can report both with the same number. A name of 300 bytes is over the usual limit of 255
// for one name and counts as an invalid path.
TEST(FileServices, FailuresCarryTheCalendarsCodes) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  test::writeBytes(dir / "plain", "x");

  EXPECT_EQ(failureCode([&] { File::openForReading(dir / "missing.txt"); }), 2);
  EXPECT_EQ(failureCode([&] { File::openForReading(dir / "nofolder/tag1.txt"); }), 3);
  EXPECT_EQ(failureCode([&] { File::createOrTruncate(dir / "nofolder/tag1.txt"); }), 3);
  // A file standing where a folder is expected is a bad path, too.
  EXPECT_EQ(failureCode([&] { File::createOrTruncate(dir / "plain/tag1.txt"); }), 3);
  // A folder where a file is expected.
  EXPECT_EQ(failureCode([&] { File::createOrTruncate(dir / "folder"); }), 5);
  // Opening and reading stand in one check because a system may let a folder be opened for reading
  // and refuse only the read. Either way the code has to be 5.
  EXPECT_EQ(failureCode([&] {
              File folder = File::openForReading(dir / "folder");
              folder.readAll();
            }),
            5);
  EXPECT_EQ(failureCode([&] { File::openForReading(dir / std::string(300, 'n')); }), 3);
}

TEST(FileServices, AFullDiskIsDiskFull) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no /dev/full; the Windows file services tests fill a small disk";
#endif
  if (!std::filesystem::exists("/dev/full")) {
    FP_SKIP_FAULT_TEST("this system has no /dev/full");
  }
  // Opening /dev/full succeeds and each write to it fails for lack of space. The opening stands
  // outside the check, so 101 can only come from the write.
  File full = File::createOrTruncate("/dev/full");
  EXPECT_EQ(failureCode([&] { full.write(bytesOf("Schnee")); }), 101);
}

TEST(FileServices, PermissionsAreAccessDenied) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no permission bits to take away";
#else
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string locked = dir / "locked";
  test::writeBytes(locked, "x");
  // With no permission bits at all, even the owner is refused, unless that user is root.
  fs::permissions(locked, fs::perms::none);
  const auto openLocked = [&] { return failureCode([&] { File::openForReading(locked); }); };
  // An ordinary user can be refused directly, so no child process is needed.
  if (::geteuid() != 0) {
    EXPECT_EQ(openLocked(), 5);
    return;
  }
  // Root reads every file whatever its permissions: the file is opened by a child process that
  // has given root up, as the file's owner.
  ASSERT_EQ(::chown(locked.c_str(), kNobody, kNobody), 0);
  // The child also has to pass through the temporary folder, which belongs to root; the added bit
  // lets others enter it without listing it.
  fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
  // Asking for existence needs access to the folder but no rights on the file. The check therefore
  // separates a folder that cannot be entered, which gives 254, from a file that cannot be read,
  // which gives 5. Without it, a closed folder would yield the same 5 and the test would pass for
  // the wrong reason.
  const std::optional<int> code =
      withoutRoot([&] { return fileExists(locked) ? openLocked() : kUnreachable; });
  // No value means that root could not be given up, for example in a container with reduced
  // rights, so nothing was tested.
  if (!code) {
    FP_SKIP_FAULT_TEST("cannot give up root here");
  }
  ASSERT_NE(*code, kUnreachable) << "the unprivileged child cannot reach " << dir.str();
  EXPECT_EQ(*code, 5);
#endif
}

TEST(FileServices, MovingNeverReplacesAnExistingEntry) {
  TempDir dir;
  test::writeBytes(dir / "new", "new");
  test::writeBytes(dir / "old", "old");
  // The refusal has to leave both entries as they were: the old content is not overwritten, and
  // the source is still there for another attempt.
  EXPECT_EQ(failureCode([&] { moveWithoutReplacing(dir / "new", dir / "old"); }), 5);
  EXPECT_EQ(test::readBytes(dir / "old"), "old");
  EXPECT_EQ(test::readBytes(dir / "new"), "new");

  moveWithoutReplacing(dir / "new", dir / "fresh");
  EXPECT_EQ(test::readBytes(dir / "fresh"), "new");
  EXPECT_FALSE(fileExists(dir / "new"));
}

TEST(FileServices, RemoveFileReportsWhetherItDidSo) {
  TempDir dir;
  test::writeBytes(dir / "x", "x");
  EXPECT_TRUE(removeFile(dir / "x"));
  // A file that is already gone gives false instead of an exception, so a caller can clean up
  // without checking first.
  EXPECT_FALSE(removeFile(dir / "x"));
}

}  // namespace
}  // namespace fp
