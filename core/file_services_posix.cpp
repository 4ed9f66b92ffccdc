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

int openOrThrow(const std::string& path, int flags, IoDirection direction) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    throw ioErrorFromErrno(errno, path, direction);
  }
  return fd;
}

constexpr int kNoFile = -1;

}  // namespace

// The one mapping of system errors onto the calendar's codes. Linux error numbers overlap the
// table (EIO is 5, ENETUNREACH 101, ...), so no errno may pass through unlisted: a failing or
// missing device goes into the device range as on Windows, and every other errno goes through
// codeOfUnlistedSystemError, which moves it off any code of the table.
IoError ioErrorFromErrno(int error, const std::string& path, IoDirection direction) {
  std::string systemText = std::strerror(error);
  int code;
  switch (error) {
    case ENOENT:
      // POSIX says ENOENT both for a missing file and for a missing folder on the way to it.
      code = folderExists(parentFolder(path)) ? io_code::kFileNotFound : io_code::kInvalidFilename;
      break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      code = io_code::kInvalidFilename;
      break;
    case EMFILE:
    case ENFILE:
      code = io_code::kTooManyOpenFiles;
      break;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      code = io_code::kAccessDenied;
      break;
    case EBADF:
      code = io_code::kInvalidFileHandle;
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      code = io_code::kDiskFull;
      break;
    case EROFS:
      code = io_code::kWriteProtected;
      break;
    case EIO:
      // A failing disk or a stick pulled out while the file was open.
      code = direction == IoDirection::Reading ? io_code::kReadFault : io_code::kWriteFault;
      break;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
    case EMEDIUMTYPE:
#endif
      // The device behind the path is gone or holds no usable medium.
      code = io_code::kNotReady;
      break;
    default:
      code = codeOfUnlistedSystemError(error);
  }
  return IoError(code, std::move(systemText));
}

std::string currentDirectory() {
  std::string buffer(256, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      throw ioErrorFromErrno(errno, ".", IoDirection::Reading);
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

namespace {

// A new name in a folder is only on the disk once the folder is. Some file systems cannot flush a
// folder at all (EINVAL); they have nothing to flush. Returns the errno of a failure, or 0.
int flushFolder(const std::string& path) {
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    return errno;
  }
  const int result = ::fsync(folder) == 0 || errno == EINVAL ? 0 : errno;
  ::close(folder);
  return result;
}

}  // namespace

void moveWithoutReplacing(const std::string& from, const std::string& to) {
  bool renamed = false;
#ifdef __linux__
  renamed = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
  // File systems without this kind of rename say EINVAL; a hard link does the same job there.
  if (!renamed && errno != EINVAL && errno != ENOSYS) {
    throw ioErrorFromErrno(errno, to, IoDirection::Writing);
  }
#endif
  if (!renamed && ::link(from.c_str(), to.c_str()) != 0) {
    throw ioErrorFromErrno(errno, to, IoDirection::Writing);
  }
  if (const int error = flushFolder(parentFolder(to))) {
    ::unlink(to.c_str());
    throw ioErrorFromErrno(error, to, IoDirection::Writing);
  }
  if (!renamed) {
    ::unlink(from.c_str());
  }
}

File File::openForReading(const std::string& path) {
  return File(openOrThrow(path, O_RDONLY, IoDirection::Reading), path);
}

File File::createOrTruncate(const std::string& path) {
  return File(openOrThrow(path, O_RDWR | O_CREAT | O_TRUNC, IoDirection::Writing), path);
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
    throw ioErrorFromErrno(errno, m_path, IoDirection::Reading);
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
      throw ioErrorFromErrno(errno, m_path, IoDirection::Writing);
    }
    if (count == 0) {
      throw IoError(io_code::kDiskFull);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
}

void File::flushToDisk() {
  if (!isOpen()) {
    throw IoError(103);
  }
  if (::fsync(m_handle) != 0) {
    throw ioErrorFromErrno(errno, m_path, IoDirection::Writing);
  }
}

std::uint64_t File::size() const {
  struct stat info {};
  if (::fstat(m_handle, &info) != 0) {
    throw ioErrorFromErrno(errno, m_path, IoDirection::Reading);
  }
  return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t File::position() const {
  const off_t offset = ::lseek(m_handle, 0, SEEK_CUR);
  if (offset < 0) {
    throw ioErrorFromErrno(errno, m_path, IoDirection::Reading);
  }
  return static_cast<std::uint64_t>(offset);
}

void File::close() {
  if (!isOpen()) {
    throw IoError(103);
  }
  const int handle = std::exchange(m_handle, kNoFile);
  // A failure at close reports writes the system had not yet passed on to the device.
  if (::close(handle) != 0 && errno != EINTR) {
    throw ioErrorFromErrno(errno, m_path, IoDirection::Writing);
  }
}

}  // namespace fp
