#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "file_services.h"

namespace fp {

// Writes a new content file so that it appears whole or not at all. A content file is the only
// record of an opened door: a half-written one would keep its door open for good with its content
// cut off. So the bytes go to a temporary file beside the target, through a buffer that is written
// out whenever it fills up, and only a complete, closed file that has reached the disk is moved to
// the target's name, so that a power cut leaves it whole or absent too. If
// anything fails, or the object is destroyed before commit(), the temporary file is removed and
// nothing appears at the target. Failures throw the same IoError that writing the target directly
// would have thrown (a missing folder is Invalid filename, a full disk is Disk Full).
class StagedFile {
 public:
  StagedFile(std::string targetPath, std::size_t bufferSize);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  void write(std::span<const std::uint8_t> bytes);
  // Flushes the buffer, waits until the file's data is on the disk, closes the file and moves it
  // into place. An existing target is never replaced: then this fails with Access denied.
  void commit();

  static std::string temporaryPathFor(const std::string& targetPath);

 private:
  void flush();
  void discard() noexcept;

  std::string m_targetPath;
  std::string m_temporaryPath;
  std::optional<File> m_file;
  std::vector<std::uint8_t> m_buffer;
  std::size_t m_bufferSize;
  bool m_committed = false;
};

}  // namespace fp
