/*
 * Joins the door rules to the files on disk: it finds out which content files exist below the base
 * directory and lets the rules turn that and the date into a presentation or an activation step.
 * Apart from creating the two content folders it changes nothing; producing and showing content is
 * left to the caller.
 */
#include "door_activation.h"

#include <algorithm>

#include "content_paths.h"
#include "file_services.h"

namespace fp {

std::optional<std::string> reachableWorkingDirectory() {
  try {
    return currentDirectory();
  } catch (const IoError&) {
    return std::nullopt;
  }
}

std::array<Presentation, kDoorCount> startupPresentations(const std::optional<std::string>& base,
                                                          CapturedDate date) {
  std::array<Presentation, kDoorCount> presentations{};
  for (int door = 1; door <= kDoorCount; ++door) {
    // Testing base first keeps *base from being read when there is no directory.
    const bool verseFileExists = base && fileExists(verseFilePath(*base, door));
    const bool pictureFileExists = base && fileExists(pictureFilePath(*base, door));
    presentations[static_cast<std::size_t>(door - 1)] =
        presentationOf(door, date, verseFileExists, pictureFileExists);
  }
  return presentations;
}

void createContentFolders(const std::string& base) {
  for (const std::string& folder : {verseFolderPath(base), pictureFolderPath(base)}) {
    if (!folderExists(folder)) {
      createFolder(folder);
    }
  }
}

ActivationStep activationStep(int door, CapturedDate date, bool ownFileExists) {
  // The file is considered before the date, so existing content can be shown on any day. Without
  // its file, door 5 is produced on 5 December and does nothing on the 6th.
  if (ownFileExists) {
    return ActivationStep::Show;
  }
  return mayProduce(door, date) ? ActivationStep::ProduceThenShow : ActivationStep::Nothing;
}

DoorActivation planActivation(int door, CapturedDate date, const std::string& base) {
  DoorActivation activation;
  activation.kind = doorKind(door);
  activation.fileName =
      activation.kind == DoorKind::Verse ? verseFilePath(base, door) : pictureFilePath(base, door);
  activation.step = activationStep(door, date, fileExists(activation.fileName));
  return activation;
}

bool labelHiddenByPicture(int door) {
  return std::find(kLabelsHiddenByPicture.begin(), kLabelsHiddenByPicture.end(), door) !=
         kLabelsHiddenByPicture.end();
}

}  // namespace fp
