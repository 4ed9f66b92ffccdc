// Windows side of the file services: wide-character Win32 calls and the mapping of the system's
// error numbers onto the codes that the calendar reports.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <utility>

#include "file_services.h"
#include "windows_text.h"

namespace fp {

namespace {

// Windows file systems hold names of at most 255 characters. Windows calls a longer one an invalid
// name, but wine looks for it and reports it missing; such a name is invalid on both.
DWORD errorOfPath(DWORD error, const std::wstring& path) {
  constexpr std::size_t kLongestName = 255;
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    return error;
  }
  std::size_t length = 0;
  for (const wchar_t c : path) {
    length = (c == L'\\' || c == L'/') ? 0 : length + 1;
    if (length > kLongestName) {
      return ERROR_FILENAME_EXCED_RANGE;
    }
  }
  return error;
}

HANDLE openOrThrow(const std::string& path, DWORD access, DWORD disposition) {
  const std::wstring wide = widen(path);
  const HANDLE handle = ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw ioErrorFromSystem(errorOfPath(::GetLastError(), wide));
  }
  return handle;
}

// Attributes of the entry a path leads to, following links and junctions.
bool attributesOf(const std::string& path, DWORD& attributes) {
  const std::wstring wide = widen(path);
  attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return true;
  }
  const HANDLE target =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(target, &info) != 0;
  ::CloseHandle(target);
  attributes = info.dwFileAttributes;
  return ok;
}

}  // namespace

// The one mapping of system errors onto the calendar's codes. Win32 numbers that mean what the
// table's code of the same number means pass as they are; every other unlisted number goes through
// codeOfUnlistedSystemError, which moves it off any code of the table (ERROR_SEM_IS_SET is 102,
// for one, and must not read "File not assigned").
IoError ioErrorFromSystem(unsigned long error) {
  int code;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      code = io_code::kFileNotFound;
      break;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:  // "The file name is too long."
    case ERROR_DIRECTORY:
      code = io_code::kInvalidFilename;
      break;
    case ERROR_TOO_MANY_OPEN_FILES:
      code = io_code::kTooManyOpenFiles;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DELETE_PENDING:
      code = io_code::kAccessDenied;
      break;
    case ERROR_INVALID_HANDLE:
      code = io_code::kInvalidFileHandle;
      break;
    case ERROR_INVALID_DRIVE:
      code = io_code::kInvalidDrive;
      break;
    case ERROR_HANDLE_EOF:
      code = io_code::kReadPastEnd;
      break;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      code = io_code::kDiskFull;
      break;
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_DEVICE_NOT_CONNECTED:
      // The drive is there but holds no medium, or the device behind it is gone.
      code = io_code::kNotReady;
      break;
    default:
      // Device errors, ERROR_WRITE_PROTECT (19) to ERROR_GEN_FAILURE (31), become 150 to 162.
      if (error >= ERROR_WRITE_PROTECT && error <= ERROR_GEN_FAILURE) {
        code = io_code::kWriteProtected + static_cast<int>(error - ERROR_WRITE_PROTECT);
      } else {
        code = codeOfUnlistedSystemError(static_cast<int>(error));
      }
  }
  return IoError(code, systemErrorText(error));
}

std::string currentDirectory() {
  // Asked for the length, the call counts the terminating zero; having filled the buffer, it does
  // not. Another thread may change the directory in between, so ask again until it fits.
  std::wstring buffer;
  DWORD result = ::GetCurrentDirectoryW(0, nullptr);
  while (result > buffer.size()) {
    buffer.resize(result);
    result = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  if (result == 0) {
    throw ioErrorFromSystem(::GetLastError());
  }
  buffer.resize(result);
  return narrow(buffer);
}

bool fileExists(const std::string& path) noexcept {
  DWORD attributes;
  return attributesOf(path, attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool folderExists(const std::string& path) noexcept {
  DWORD attributes;
  return attributesOf(path, attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool createFolder(const std::string& path) noexcept {
  return ::CreateDirectoryW(widen(path).c_str(), nullptr) != 0;
}

bool removeFile(const std::string& path) noexcept {
  return ::DeleteFileW(widen(path).c_str()) != 0;
}

void moveWithoutReplacing(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing target is ERROR_ALREADY_EXISTS. Write-through
  // returns only once the move is on the disk.
  const std::wstring target = widen(to);
  if (!::MoveFileExW(widen(from).c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    throw ioErrorFromSystem(errorOfPath(::GetLastError(), target));
  }
}

File File::openForReading(const std::string& path) {
  return File(openOrThrow(path, GENERIC_READ, OPEN_EXISTING), path);
}

File File::createOrTruncate(const std::string& path) {
  return File(openOrThrow(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS), path);
}

File::File(Handle handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

File::File(File&& other) noexcept
    : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)),
      m_path(std::move(other.m_path)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (isOpen()) {
      ::CloseHandle(m_handle);
    }
    m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
    m_path = std::move(other.m_path);
  }
  return *this;
}

File::~File() {
  if (isOpen()) {
    ::CloseHandle(m_handle);
  }
}

bool File::isOpen() const noexcept {
  return m_handle != INVALID_HANDLE_VALUE;
}

std::size_t File::read(std::span<std::uint8_t> buffer) {
  if (!isOpen()) {
    throw IoError(103);
  }
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
  DWORD count = 0;
  if (!::ReadFile(m_handle, buffer.data(), wanted, &count, nullptr)) {
    throw ioErrorFromSystem(::GetLastError());
  }
  return count;
}

void File::write(std::span<const std::uint8_t> bytes) {
  if (!isOpen()) {
    throw IoError(103);
  }
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD count = 0;
    if (!::WriteFile(m_handle, bytes.data(), wanted, &count, nullptr)) {
      throw ioErrorFromSystem(::GetLastError());
    }
    // A file on a disk takes everything or fails, so a short count means the disk is full (wine
    // reports a full disk that way, with no error).
    if (count < wanted) {
      throw IoError(io_code::kDiskFull, systemErrorText(ERROR_DISK_FULL));
    }
    bytes = bytes.subspan(count);
  }
}

void File::flushToDisk() {
  if (!isOpen()) {
    throw IoError(103);
  }
  if (!::FlushFileBuffers(m_handle)) {
    throw ioErrorFromSystem(::GetLastError());
  }
}

std::uint64_t File::size() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(m_handle, &size)) {
    throw ioErrorFromSystem(::GetLastError());
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::uint64_t File::position() const {
  LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(m_handle, zero, &position, FILE_CURRENT)) {
    throw ioErrorFromSystem(::GetLastError());
  }
  return static_cast<std::uint64_t>(position.QuadPart);
}

void File::close() {
  if (!isOpen()) {
    throw IoError(103);
  }
  if (!::CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE))) {
    throw ioErrorFromSystem(::GetLastError());
  }
}

}  // namespace fp
