/*
 * Builds the calendar's file and folder paths by appending fixed suffixes to a base directory,
 * without touching the disk.
 */
#include "content_paths.h"

#include <algorithm>

#include "file_services.h"

namespace fp {

// The suffix brings its own leading slash, so a base that already ends in a separator gets two in
// a row.
std::string composePath(const std::string& base, std::string_view suffix) {
  std::string path = base;
  path += suffix;
  return path;
}

std::string normalisedPath(std::string path) {
  // Separators inside the base are converted too, not just those of the suffix.
  std::replace_if(path.begin(), path.end(), isPathSeparator, kPathSeparator);
  return path;
}

std::string verseFolderPath(const std::string& base) {
  return normalisedPath(composePath(base, "/texte"));
}

std::string pictureFolderPath(const std::string& base) {
  return normalisedPath(composePath(base, "/bilder"));
}

std::string verseFilePath(const std::string& base, int door) {
  return normalisedPath(composePath(base, "/texte/tag" + std::to_string(door) + ".txt"));
}

std::string pictureFilePath(const std::string& base, int door) {
  return normalisedPath(composePath(base, "/bilder/tag" + std::to_string(door) + ".jpg"));
}

std::string pictureBodyPath(const std::string& base, int day) {
  return composePath(base, "/res/" + std::to_string(day) + ".dat");
}

}  // namespace fp
