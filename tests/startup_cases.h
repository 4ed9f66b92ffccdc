#pragma once

// How the doors look at start-up for a table of dates and content files. The calendar controller
// decides it; each window must show exactly that, so all three test the same table.
//
// One letter per door, door 1 first: L lime, Y yellow, R red; lower case for a disabled label,
// '?' where the hint does not belong to the colour.

#include <filesystem>
#include <string>
#include <vector>

#include "door_rules.h"
#include "temp_dir.h"

namespace fp::test {

struct StartupCase {
  const char* name;
  CapturedDate date;
  std::vector<std::string> files;  // below the working directory; a path ending in '/' is a folder
  const char* expected;
};

inline const std::vector<StartupCase>& startupCases() {
  static const std::vector<StartupCase> cases = {
      {"1 January: nothing can be opened, yet nothing is missed",
       {1, 1},
       {},
       "YYYYYYYYYYYYYYYYYYYYYYYY"},
      {"1 December", {1, 12}, {}, "YYYYYYYYYYYYYYYYYYYYYYYY"},
      {"10 December", {10, 12}, {}, "rrrrrrrrrYYYYYYYYYYYYYYY"},
      {"15 December", {15, 12}, {}, "rrrrrrrrrrrrrrYYYYYYYYYY"},
      {"24 December", {24, 12}, {}, "rrrrrrrrrrrrrrrrrrrrrrrY"},
      {"25 December", {25, 12}, {}, "rrrrrrrrrrrrrrrrrrrrrrrr"},
      {"picture door 3 opened by a verse file",
       {15, 12},
       {"texte/tag3.txt"},
       "rrLrrrrrrrrrrrYYYYYYYYYY"},
      {"verse door 5 opened by a picture file",
       {15, 12},
       {"bilder/tag5.jpg"},
       "rrrrLrrrrrrrrrYYYYYYYYYY"},
      {"last year's files in November",
       {20, 11},
       {"texte/tag1.txt", "bilder/tag24.jpg"},
       "LYYYYYYYYYYYYYYYYYYYYYYL"},
      {"after Christmas", {27, 12}, {"bilder/tag10.jpg"}, "rrrrrrrrrLrrrrrrrrrrrrrr"},
      {"a folder named like a content file opens nothing",
       {15, 12},
       {"texte/tag16.txt/"},
       "rrrrrrrrrrrrrrYYYYYYYYYY"},
  };
  return cases;
}

// Lays out the case's content files (and the folders they need) below `dir`.
inline void placeStartupFiles(const TempDir& dir, const StartupCase& c) {
  std::filesystem::create_directories(dir.path() / "texte");
  std::filesystem::create_directories(dir.path() / "bilder");
  for (const std::string& file : c.files) {
    if (file.ends_with('/')) {
      std::filesystem::create_directories(dir.path() / file);
    } else {
      writeBytes(dir / file, "x");
    }
  }
}

}  // namespace fp::test
