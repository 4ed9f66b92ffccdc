// The Windows side of the file services: its mapping of Win32 errors onto the calendar's codes, and
// what only Windows has (both separators, drive roots, UTF-16 names, sharing), tried for real.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content_paths.h"
#include "fault_test_skip.h"
#include "file_services.h"
#include "io_failure.h"
#include "staged_file.h"
#include "temp_dir.h"
#include "verse_file.h"
#include "windows_text.h"

namespace fp {
namespace {

namespace fs = std::filesystem;
using test::failureOf;
using test::TempDir;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

std::string readAllOf(const std::string& path) {
  File file = File::openForReading(path);
  const std::vector<std::uint8_t> bytes = file.readAll();
  return {bytes.begin(), bytes.end()};
}

std::vector<std::wstring> entriesOf(const fs::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().wstring());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

TEST(WindowsErrorMapping, EveryWin32ErrorGetsTheCodeThatDescribesIt) {
  struct Case {
    DWORD error;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, 2, "File not found"},
      {ERROR_PATH_NOT_FOUND, 3, "Invalid filename"},
      {ERROR_INVALID_NAME, 3, "Invalid filename"},
      {ERROR_BAD_PATHNAME, 3, "Invalid filename"},  // 161 would otherwise be a device code
      {ERROR_FILENAME_EXCED_RANGE, 3, "Invalid filename"},
      {ERROR_BUFFER_OVERFLOW, 3, "Invalid filename"},
      {ERROR_DIRECTORY, 3, "Invalid filename"},
      {ERROR_TOO_MANY_OPEN_FILES, 4, "Too many open files"},
      {ERROR_ACCESS_DENIED, 5, "Access denied"},
      {ERROR_SHARING_VIOLATION, 5, "Access denied"},
      {ERROR_LOCK_VIOLATION, 5, "Access denied"},
      {ERROR_FILE_EXISTS, 5, "Access denied"},
      {ERROR_ALREADY_EXISTS, 5, "Access denied"},
      {ERROR_DELETE_PENDING, 5, "Access denied"},
      {ERROR_INVALID_HANDLE, 6, "Invalid file handle"},
      {ERROR_INVALID_DRIVE, 15, "Invalid drive specified"},
      {ERROR_HANDLE_EOF, 100, "Read past end of file"},
      {ERROR_HANDLE_DISK_FULL, 101, "Disk Full"},
      {ERROR_DISK_FULL, 101, "Disk Full"},
      {ERROR_FILE_TOO_LARGE, 101, "Disk Full"},
      // The device errors, in their order.
      {ERROR_WRITE_PROTECT, 150, "Unknown Run-Time error : 150"},
      {ERROR_BAD_UNIT, 151, "Unknown Run-Time error : 151"},
      {ERROR_NOT_READY, 152, "Unknown Run-Time error : 152"},
      {ERROR_BAD_COMMAND, 153, "Unknown Run-Time error : 153"},
      {ERROR_CRC, 154, "Unknown Run-Time error : 154"},
      {ERROR_BAD_LENGTH, 155, "Unknown Run-Time error : 155"},
      {ERROR_SEEK, 156, "Unknown Run-Time error : 156"},
      {ERROR_NOT_DOS_DISK, 157, "Unknown Run-Time error : 157"},
      {ERROR_SECTOR_NOT_FOUND, 158, "Unknown Run-Time error : 158"},
      {ERROR_OUT_OF_PAPER, 159, "Unknown Run-Time error : 159"},
      {ERROR_WRITE_FAULT, 160, "Unknown Run-Time error : 160"},
      {ERROR_READ_FAULT, 161, "Unknown Run-Time error : 161"},
      {ERROR_GEN_FAILURE, 162, "Unknown Run-Time error : 162"},
      // An empty drive or a pulled device is a drive that is not ready.
      {ERROR_NO_MEDIA_IN_DRIVE, 152, "Unknown Run-Time error : 152"},
      {ERROR_DEVICE_NOT_CONNECTED, 152, "Unknown Run-Time error : 152"},
      // Every other error keeps its own number...
      {ERROR_INVALID_FUNCTION, 1, "Unknown Run-Time error : 001"},
      {ERROR_NOT_ENOUGH_MEMORY, 8, "Unknown Run-Time error : 008"},
      {ERROR_NOT_SAME_DEVICE, 17, "Unknown Run-Time error : 017"},
      {ERROR_INVALID_PARAMETER, 87, "Unknown Run-Time error : 087"},
      {ERROR_NO_MORE_SEARCH_HANDLES, 113, "Unknown Run-Time error : 113"},
      {ERROR_DIR_NOT_EMPTY, 145, "Unknown Run-Time error : 145"},
      {ERROR_CANT_ACCESS_FILE, 1920, "Unknown Run-Time error : 1920"},
      // ... unless that number is a code of the table with another meaning.
      {ERROR_TOO_MANY_SEMAPHORES, 0x10064, "Unknown Run-Time error : 65636"},
      {ERROR_EXCL_SEM_ALREADY_OWNED, 0x10065, "Unknown Run-Time error : 65637"},
      {ERROR_SEM_IS_SET, 0x10066, "Unknown Run-Time error : 65638"},
      {ERROR_SEM_USER_LIMIT, 0x1006A, "Unknown Run-Time error : 65642"},
      {ERROR_SYSTEM_TRACE, 0x10096, "Unknown Run-Time error : 65686"},
      {ERROR_BAD_ARGUMENTS, 0x100A0, "Unknown Run-Time error : 65696"},
      {ERROR_SIGNAL_PENDING, 0x100A2, "Unknown Run-Time error : 65698"},
  };
  for (const auto& [error, code, message] : cases) {
    SCOPED_TRACE(error);
    const IoError failure = ioErrorFromSystem(error);
    EXPECT_EQ(failure.code(), code);
    EXPECT_STREQ(failure.what(), message);
  }
}

TEST(WindowsErrorMapping, TheSystemTextIsKeptWithoutItsLineEnd) {
  const std::string text = ioErrorFromSystem(ERROR_FILE_NOT_FOUND).systemText();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.back(), '\r');
  EXPECT_NE(text.back(), '.');
  // A code the system has no words for is named by its number.
  EXPECT_EQ(systemErrorText(0x2FFFFFFF), "system error 805306367");
}

// The one conversion between the program's UTF-8 and the API's UTF-16, for the file services and
// the window alike: a character beyond the first plane takes two units, and a broken sequence
// becomes U+FFFD rather than an error.
TEST(WindowsText, ConvertsBothWaysAndReplacesBrokenSequences) {
  EXPECT_EQ(widen("Tür 🎄"), L"T\u00fcr \xD83C\xDF84");
  EXPECT_EQ(narrow(L"T\u00fcr \U0001F384"), "Tür 🎄");
  EXPECT_EQ(widen(""), L"");
  EXPECT_EQ(narrow(L""), "");
  EXPECT_EQ(widen("a\xff"
                  "b"),
            L"a\ufffdb");
  EXPECT_EQ(narrow(std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}),
            "a\xef\xbf\xbd"
            "b");
}

TEST(WindowsFileServices, BothSeparatorsReachTheSameFile) {
  TempDir dir;
  ASSERT_TRUE(createFolder(dir.str() + "\\Tag"));
  File written = File::createOrTruncate(dir.str() + "/Tag\\vers.txt");
  written.write(bytesOf("Advent"));
  written.close();

  for (const std::string spelling : {"\\Tag\\vers.txt", "/Tag/vers.txt", "\\Tag/vers.txt"}) {
    SCOPED_TRACE(spelling);
    const std::string path = dir.str() + spelling;
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(readAllOf(path), "Advent");
  }
  EXPECT_TRUE(folderExists(dir.str() + "/Tag/"));
  EXPECT_TRUE(folderExists(dir.str() + "\\Tag\\"));

  const std::pair<std::string, std::string> failures[] = {
      {"\\Tag\\fehlt.txt", "2 File not found"},
      {"/Tag/fehlt.txt", "2 File not found"},
      {"\\fehlt\\vers.txt", "3 Invalid filename"},
      {"/fehlt/vers.txt", "3 Invalid filename"},
  };
  for (const auto& [spelling, expected] : failures) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(failureOf([&] { File::openForReading(dir.str() + spelling); }), expected);
  }

  moveWithoutReplacing(dir.str() + "\\Tag\\vers.txt", dir.str() + "/Tag/tag1.txt");
  EXPECT_EQ(entriesOf(dir.path() / "Tag"), std::vector<std::wstring>{L"tag1.txt"});
}

// A file open for writing may be read by others but written by none; one open for reading lets
// others read only. A refusal is a sharing violation, which the user sees as Access denied.
TEST(WindowsFileServices, SharingViolationsAreAccessDenied) {
  struct Case {
    bool firstWrites;
    bool secondWrites;
    const char* expected;
  };
  const Case cases[] = {
      {true, true, "5 Access denied"},
      {false, true, "5 Access denied"},
      // Our reader does not let anyone write while it reads, so it cannot join a writer.
      {true, false, "5 Access denied"},
      {false, false, "no error"},
  };
  const auto open = [](bool writing, const std::string& path) {
    return writing ? File::createOrTruncate(path) : File::openForReading(path);
  };
  for (const auto& [firstWrites, secondWrites, expected] : cases) {
    SCOPED_TRACE(std::string(firstWrites ? "writer" : "reader") + " then " +
                 (secondWrites ? "writer" : "reader"));
    TempDir dir;
    test::writeBytes(dir / "tag5.txt", "Advent");
    File first = open(firstWrites, dir / "tag5.txt");
    EXPECT_EQ(failureOf([&] { open(secondWrites, dir / "tag5.txt"); }), expected);
    first.close();
    EXPECT_EQ(failureOf([&] { open(secondWrites, dir / "tag5.txt"); }), "no error");
  }
}

// Names travel as UTF-8 above the file services and as UTF-16 below them, including characters
// that take two UTF-16 units.
TEST(WindowsFileServices, NamesWithUmlautsSurviveTheConversion) {
  TempDir dir;
  // Joined as UTF-8 here: the MinGW std::filesystem would take a narrow name in another encoding.
  const std::string folder = dir.str() + "\\Türchen 🎄";
  ASSERT_TRUE(createFolder(folder));
  EXPECT_TRUE(folderExists(folder));

  File written = File::createOrTruncate(folder + "\\Plätzchen.txt");
  written.write(bytesOf("Zimtsterne"));
  written.close();
  EXPECT_TRUE(fileExists(folder + "\\Plätzchen.txt"));
  EXPECT_EQ(readAllOf(folder + "\\Plätzchen.txt"), "Zimtsterne");

  moveWithoutReplacing(folder + "\\Plätzchen.txt", folder + "\\Glühwein ß.txt");
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::wstring>{L"Türchen \U0001F384"});
  EXPECT_EQ(entriesOf(dir.path() / L"Türchen \U0001F384"),
            std::vector<std::wstring>{L"Glühwein ß.txt"});
  EXPECT_EQ(failureOf([&] { File::openForReading(folder + "\\Plätzchen.txt"); }),
            "2 File not found");
  EXPECT_TRUE(removeFile(folder + "\\Glühwein ß.txt"));

  test::ScopedWorkingDirectory inside(dir.path() / L"Türchen \U0001F384");
  const std::string current = currentDirectory();
  EXPECT_TRUE(current.ends_with("\\Türchen 🎄")) << current;
}

// The calendar's base directory is wherever it was started, a drive root included. A root keeps
// its separator ("R:\"), so the content paths have a doubled one, which Windows reads as one.
// The test run maps a scratch folder to a drive letter of its own and names it in
// FP_SCRATCH_DRIVE; on Windows, `subst` does the same.
TEST(WindowsFileServices, ADriveRootServesAsTheBaseDirectory) {
  const std::string drive = environment("FP_SCRATCH_DRIVE");
  if (drive.empty()) {
    FP_SKIP_FAULT_TEST("no scratch drive: FP_SCRATCH_DRIVE names none");
  }
  const std::string root = drive + "\\";
  if (!folderExists(root)) {
    FP_SKIP_FAULT_TEST("the scratch drive " << drive << " is not there");
  }
  test::ScopedWorkingDirectory atRoot(root);
  const std::string base = currentDirectory();
  ASSERT_EQ(base, root);

  const std::string folder = verseFolderPath(base);
  EXPECT_EQ(folder, drive + "\\\\texte");
  ASSERT_TRUE(createFolder(folder));
  WriteDayText(verseFilePath(base, 6), 6);
  EXPECT_TRUE(fileExists(root + "texte\\tag6.txt"));
  EXPECT_FALSE(readDisplayLines(verseFilePath(base, 6)).empty());
  EXPECT_EQ(failureOf([&] { WriteDayText(verseFilePath(base, 6), 6); }), "5 Access denied");

  EXPECT_TRUE(removeFile(verseFilePath(base, 6)));
  EXPECT_TRUE(::RemoveDirectoryW(fs::path(root + "texte").c_str()));
}

// Wine reports a full disk only through a short write count, never through an error; both that and
// a write that gets no byte at all are Disk Full. The test run mounts a 16 KB tmpfs and names it,
// as wine sees it below Z:, in FP_SMALL_DISK.
TEST(WindowsFileServices, AFullDiskIsDiskFullAndLeavesNoFile) {
  const std::string disk = environment("FP_SMALL_DISK");
  if (disk.empty()) {
    FP_SKIP_FAULT_TEST("no small disk: FP_SMALL_DISK names none (mounting a tmpfs needs root)");
  }
  ASSERT_TRUE(folderExists(disk)) << disk;
  for (const auto& entry : fs::directory_iterator(disk)) {
    fs::remove(entry.path());
  }
  const std::vector<std::uint8_t> moreThanFits(64 * 1024, 'x');

  {
    StagedFile staged(disk + "\\tag5.txt", 4096);
    EXPECT_EQ(failureOf([&] {
                staged.write(moreThanFits);
                staged.commit();
              }),
              "101 Disk Full");
  }
  EXPECT_TRUE(entriesOf(disk).empty());

  File filler = File::createOrTruncate(disk + "\\filler");
  EXPECT_EQ(failureOf([&] { filler.write(moreThanFits); }), "101 Disk Full");
  EXPECT_EQ(failureOf([&] { filler.write(bytesOf("x")); }), "101 Disk Full");
  filler.close();
  EXPECT_EQ(failureOf([&] { WriteDayText(disk + "\\tag6.txt", 6); }), "101 Disk Full");
  EXPECT_EQ(entriesOf(disk), std::vector<std::wstring>{L"filler"});

  // With room again the same door opens.
  EXPECT_TRUE(removeFile(disk + "\\filler"));
  WriteDayText(disk + "\\tag6.txt", 6);
  EXPECT_TRUE(fileExists(disk + "\\tag6.txt"));
  EXPECT_TRUE(removeFile(disk + "\\tag6.txt"));
}

}  // namespace
}  // namespace fp
