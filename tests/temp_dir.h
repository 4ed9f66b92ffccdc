/*
 * Gives tests real files to work on and puts the file system back afterwards. TempDir creates its
 * directory in the constructor and removes it in the destructor, and its / operator builds the
 * path strings that writeBytes and readBytes take. ScopedWorkingDirectory changes state of the
 * whole process, so when it enters a TempDir it must be declared after it: it is then destroyed
 * first and has left the directory before the removal.
 */
#pragma once

// A fresh, empty directory for one test, removed with everything in it afterwards.

#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fp::test {

class TempDir {
 public:
  TempDir() {
#ifdef _WIN32
    // Windows has no mkdtemp; creating the folder is the test of whether the name was free.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
      const auto candidate =
          std::filesystem::temp_directory_path() / ("flockenpforte-" + std::to_string(random()));
      // Returns false when the name is already taken, and the loop then draws another number;
      // m_path stays empty until a folder was really created.
      if (std::filesystem::create_directory(candidate)) {
        m_path = candidate;
      }
    }
    if (m_path.empty()) {
      throw std::runtime_error("cannot create a temporary directory");
    }
#else
    std::string pattern =
        (std::filesystem::temp_directory_path() / "flockenpforte-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot create a temporary directory");
    }
    m_path = pattern;
#endif
  }
  // A copy would remove the directory while the other object still used it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    // A test may have taken away its own rights to the directory, which would block the removal.
    // Errors go to a code here because a destructor must not throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }

  const std::filesystem::path& path() const {
    return m_path;
  }
  std::string str() const {
    return m_path.string();
  }
  std::string operator/(const std::string& relative) const {
    return (m_path / relative).string();
  }

 private:
  std::filesystem::path m_path;
};

// Makes a directory the working directory for as long as the object lives.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::filesystem::path& path)
      : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;
  ~ScopedWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
  }

 private:
  std::filesystem::path m_previous;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) {
    throw std::runtime_error("cannot write test file " + path);
  }
}

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fp::test
