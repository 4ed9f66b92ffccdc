#pragma once

// The one place where the calendar talks to the operating system's file services. Everything
// above this layer sees UTF-8 paths, IoError codes and plain byte spans; file_services_posix.cpp
// and file_services_windows.cpp are the two sides below it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io_error.h"

namespace fp {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for every character the platform treats as a directory separator: on Windows both slashes,
// on POSIX only the forward slash (a backslash is an ordinary character of a file name there).
constexpr bool isPathSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// The process's working directory in UTF-8, exactly as the system reports it.
std::string currentDirectory();

// Existence tests never fail: anything unreachable simply does not exist. Links are followed.
bool fileExists(const std::string& path) noexcept;    // an existing entry that is not a folder
bool folderExists(const std::string& path) noexcept;  // an existing folder

// Creates exactly one folder level; false when that did not happen (exists, parent missing, ...).
bool createFolder(const std::string& path) noexcept;

// Removes a file; false when that did not happen.
bool removeFile(const std::string& path) noexcept;

// Renames `from` to `to` in the same folder, but never over an existing entry: if `to` exists the
// move fails with Access denied and `from` stays where it is. The move reaches the disk before this
// returns (on Linux the folder is flushed); if that flush fails, `to` is removed again and the
// failure is thrown, so a move that fails leaves nothing at `to`.
void moveWithoutReplacing(const std::string& from, const std::string& to);

#ifndef _WIN32
// Whether a failed call was reading or writing; a failing device (EIO) is a read fault in the
// one case and a write fault in the other.
enum class IoDirection { Reading, Writing };

// The code and system text of a failed call from its errno; `path` tells a missing file from a
// missing folder on the way to it.
IoError ioErrorFromErrno(int error, const std::string& path, IoDirection direction);
#endif

#ifdef _WIN32
// The code and system text of a failed Win32 call from its GetLastError() number (a DWORD).
IoError ioErrorFromSystem(unsigned long error);
#endif

// An open file. Every operation checks for failure at once and throws IoError; a file that is
// still open when its owner gives up (an exception on the way) is closed quietly by the destructor.
class File {
 public:
  // Opens an existing file for reading; other programs may read it too.
  static File openForReading(const std::string& path);
  // Creates the file, or truncates it to length 0, for reading and writing; other programs may
  // read it but not write it while it is open.
  static File createOrTruncate(const std::string& path);

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Reads up to buffer.size() bytes; returns how many were read, 0 at the end of the file.
  std::size_t read(std::span<std::uint8_t> buffer);
  // Reads from the current position to the end.
  std::vector<std::uint8_t> readAll();
  // Writes all bytes; a write that does not complete is Disk Full.
  void write(std::span<const std::uint8_t> bytes);
  // Waits until everything written so far is on the disk; a failure is a failed write.
  void flushToDisk();
  std::uint64_t size() const;
  std::uint64_t position() const;
  // Closes with an error test; afterwards the object holds no file.
  void close();

  bool isOpen() const noexcept;

 private:
#ifdef _WIN32
  using Handle = void*;
#else
  using Handle = int;
#endif
  File(Handle handle, std::string path);

  Handle m_handle;
  std::string m_path;
};

}  // namespace fp
