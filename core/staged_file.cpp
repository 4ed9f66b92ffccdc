#include "staged_file.h"

#include <algorithm>
#include <utility>

namespace fp {

StagedFile::StagedFile(std::string targetPath, std::size_t bufferSize)
    : m_targetPath(std::move(targetPath)),
      m_temporaryPath(temporaryPathFor(m_targetPath)),
      m_bufferSize(bufferSize) {
  m_file.emplace(File::createOrTruncate(m_temporaryPath));
  m_buffer.reserve(m_bufferSize);
}

StagedFile::~StagedFile() {
  if (!m_committed) {
    discard();
  }
}

std::string StagedFile::temporaryPathFor(const std::string& targetPath) {
  return targetPath + ".part";
}

void StagedFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const std::size_t room = m_bufferSize - m_buffer.size();
    const std::size_t count = std::min(room, bytes.size());
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.begin() + static_cast<long>(count));
    bytes = bytes.subspan(count);
    if (m_buffer.size() == m_bufferSize) {
      flush();
    }
  }
}

void StagedFile::flush() {
  if (!m_buffer.empty()) {
    m_file->write(m_buffer);
    m_buffer.clear();
  }
}

void StagedFile::commit() {
  try {
    flush();
    // The data must be on the disk before the name: a file system may write the move first, and
    // a power cut in between would leave the target empty, its door opened for good.
    m_file->flushToDisk();
    m_file->close();
    m_file.reset();
    moveWithoutReplacing(m_temporaryPath, m_targetPath);
  } catch (...) {
    discard();
    throw;
  }
  m_committed = true;
}

void StagedFile::discard() noexcept {
  m_file.reset();
  removeFile(m_temporaryPath);
}

}  // namespace fp
