#pragma once

// What the calendar window does with its doors: how each door looks at start-up, given the content
// files below a base directory, and what a double-click on a door's label sets off. The window
// only carries out these answers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "door_rules.h"

namespace fp {

// The working directory, or nothing when the system cannot give it (it has been deleted): then no
// file exists below it, since existence tests never fail.
std::optional<std::string> reachableWorkingDirectory();

// Where every door stands at start-up, door 1 first (lookOf() gives its look). The only place that
// tests content files for presentation: a door is opened by either of its files, whatever its kind.
// Without a base directory no file exists.
std::array<Presentation, kDoorCount> startupPresentations(const std::optional<std::string>& base,
                                                          CapturedDate date);

// Creates the verse folder, then the picture folder, below `base` where missing. Failures are
// ignored: a missing folder surfaces later as an error of the file that is to be written into it.
void createContentFolders(const std::string& base);

enum class ActivationStep {
  Nothing,          // not today's door and nothing to show: no message, no sound
  Show,             // the content file exists
  ProduceThenShow,  // today's door: write the content file, paint the circle, show the file
};

struct DoorActivation {
  DoorKind kind = DoorKind::Verse;
  std::string fileName;  // the door's own content file, normalised
  ActivationStep step = ActivationStep::Nothing;
};

// The decision alone, for a door whose own content file does or does not exist.
ActivationStep activationStep(int door, CapturedDate date, bool ownFileExists);

// What a double-click on door `door` does: it looks only for the file of the door's own kind.
DoorActivation planActivation(int door, CapturedDate date, const std::string& base);

// The labels a shown picture hides, because they lie on the picture frame.
inline constexpr std::array<int, 6> kLabelsHiddenByPicture{2, 6, 18, 20, 21, 24};

bool labelHiddenByPicture(int door);

}  // namespace fp
