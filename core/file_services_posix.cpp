// POSIX side of the file services: system calls and the mapping of errno onto the codes that the
// calendar reports.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "file_services.h"

namespace fp {

namespace {

std::string parentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The one mapping of system errors onto the calendar's codes.
IoError ioErrorFromErrno(int error, const std::string& path) {
  std::string systemText = std::strerror(error);
  switch (error) {
    case ENOENT:
      // POSIX says ENOENT both for a missing file and for a missing folder on the way to it.
      return IoError(
          folderExists(parentFolder(path)) ? io_code::kFileNotFound : io_code::kInvalidFilename,
          std::move(systemText));
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return IoError(io_code::kInvalidFilename, std::move(systemText));
    case EMFILE:
    case ENFILE:
      return IoError(io_code::kTooManyOpenFiles, std::move(systemText));
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return IoError(io_code::kAccessDenied, std::move(systemText));
    case EBADF:
      return IoError(io_code::kInvalidFileHandle, std::move(systemText));
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return IoError(io_code::kDiskFull, std::move(systemText));
    case EROFS:
      return IoError(io_code::kWriteProtected, std::move(systemText));
    default:
      return IoError(error, std::move(systemText));
  }
}

int openOrThrow(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    throw ioErrorFromErrno(errno, path);
  }
  return fd;
}

constexpr int kNoFile = -1;

}  // namespace

std::string currentDirectory() {
  std::string buffer(256, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      throw ioErrorFromErrno(errno, ".");
    }
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

bool fileExists(const std::string& path) noexcept {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool folderExists(const std::string& path) noexcept {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool createFolder(const std::string& path) noexcept {
  return ::mkdir(path.c_str(), 0777) == 0;
}

bool removeFile(const std::string& path) noexcept {
  return ::unlink(path.c_str()) == 0;
}

void moveWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef __linux__
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return;
  }
  // File systems without this kind of rename say EINVAL; a hard link does the same job there.
  if (errno != EINVAL && errno != ENOSYS) {
    throw ioErrorFromErrno(errno, to);
  }
#endif
  if (::link(from.c_str(), to.c_str()) != 0) {
    throw ioErrorFromErrno(errno, to);
  }
  ::unlink(from.c_str());
}

File File::openForReading(const std::string& path) {
  return File(openOrThrow(path, O_RDONLY), path);
}

File File::createOrTruncate(const std::string& path) {
  return File(openOrThrow(path, O_RDWR | O_CREAT | O_TRUNC), path);
}

File::File(Handle handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

File::File(File&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kNoFile)), m_path(std::move(other.m_path)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (isOpen()) {
      ::close(m_handle);
    }
    m_handle = std::exchange(other.m_handle, kNoFile);
    m_path = std::move(other.m_path);
  }
  return *this;
}

File::~File() {
  if (isOpen()) {
    ::close(m_handle);
  }
}

bool File::isOpen() const noexcept {
  return m_handle != kNoFile;
}

std::size_t File::read(std::span<std::uint8_t> buffer) {
  if (!isOpen()) {
    throw IoError(103);
  }
  ssize_t count;
  do {
    count = ::read(m_handle, buffer.data(), buffer.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    throw ioErrorFromErrno(errno, m_path);
  }
  return static_cast<std::size_t>(count);
}

void File::write(std::span<const std::uint8_t> bytes) {
  if (!isOpen()) {
    throw IoError(103);
  }
  while (!bytes.empty()) {
    const ssize_t count = ::write(m_handle, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      throw ioErrorFromErrno(errno, m_path);
    }
    if (count == 0) {
      throw IoError(io_code::kDiskFull);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
}

std::uint64_t File::size() const {
  struct stat info {};
  if (::fstat(m_handle, &info) != 0) {
    throw ioErrorFromErrno(errno, m_path);
  }
  return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t File::position() const {
  const off_t offset = ::lseek(m_handle, 0, SEEK_CUR);
  if (offset < 0) {
    throw ioErrorFromErrno(errno, m_path);
  }
  return static_cast<std::uint64_t>(offset);
}

void File::close() {
  if (!isOpen()) {
    throw IoError(103);
  }
  const int handle = std::exchange(m_handle, kNoFile);
  if (::close(handle) != 0 && errno != EINTR) {
    throw ioErrorFromErrno(errno, m_path);
  }
}

}  // namespace fp
