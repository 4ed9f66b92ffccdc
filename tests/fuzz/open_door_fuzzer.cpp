// A whole door opened through the calendar controller, on any date, with any bytes as the door's
// verse file, picture file or the shipped body its picture is made from. Every input ends in the
// door's panel shown, in nothing at all (not its day and nothing to show), or in an IoError or a
// PictureError; and no content file that was there before is changed or removed.
//
// Input: day, month, door (each byte taken modulo the range), then where the bytes go (bit 0 the
// verse file, bit 1 the picture file, bit 2 the shipped body), then the bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "calendar_controller.h"
#include "content_paths.h"
#include "door_activation.h"
#include "door_rules.h"
#include "file_services.h"
#include "io_error.h"
#include "picture_decoder.h"
#include "recording_view.h"
#include "temp_dir.h"

namespace {

using fp::test::readBytes;
using fp::test::writeBytes;

// One working directory for the whole run, as the calendar has: a fresh one per input would cost
// more than most inputs.
struct Workplace {
  fp::test::TempDir dir;
  fp::test::ScopedWorkingDirectory here{dir.path()};
};

void place(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  writeBytes(path, std::string(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) {
    return 0;
  }
  static Workplace workplace;
  const std::string base = workplace.dir.str();
  for (const char* folder : {"texte", "bilder", "res"}) {
    std::filesystem::remove_all(workplace.dir.path() / folder);
  }

  const fp::CapturedDate date{static_cast<std::uint16_t>(1 + data[0] % 31),
                              static_cast<std::uint16_t>(1 + data[1] % 12)};
  const int door = 1 + data[2] % fp::kDoorCount;
  const std::uint8_t where = data[3];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 4), size - 4);

  // The content files as they were before the calendar started.
  std::map<std::string, std::string> before;
  if (where & 1) {
    before[fp::verseFilePath(base, door)] = bytes;
  }
  if (where & 2) {
    before[fp::pictureFilePath(base, door)] = bytes;
  }
  for (const auto& [path, content] : before) {
    place(path, content);
  }
  if (where & 4) {
    place(fp::pictureBodyPath(base, door), bytes);
  }

  const bool ownFileExists =
      fp::doorKind(door) == fp::DoorKind::Verse ? (where & 1) != 0 : (where & 2) != 0;
  const fp::ActivationStep step = fp::activationStep(door, date, ownFileExists);

  fp::test::RecordingView view;
  fp::CalendarController controller(view, [date] { return date; });
  bool failed = false;
  try {
    controller.FormCreate();
    controller.stDoorDblClick(door);
  } catch (const fp::IoError&) {
    failed = true;
  } catch (const fp::PictureError&) {
    if (fp::doorKind(door) != fp::DoorKind::Picture) {
      __builtin_trap();
    }
    failed = true;
  }

  const bool shown =
      fp::doorKind(door) == fp::DoorKind::Verse ? view.verseVisible : view.pictureVisible;
  const bool otherShown =
      fp::doorKind(door) == fp::DoorKind::Verse ? view.pictureVisible : view.verseVisible;
  if (otherShown || (failed && shown) || (failed && step == fp::ActivationStep::Nothing) ||
      (!failed && shown != (step != fp::ActivationStep::Nothing))) {
    __builtin_trap();
  }
  for (const auto& [path, content] : before) {
    if (!fp::fileExists(path) || readBytes(path) != content) {
      __builtin_trap();
    }
  }
  return 0;
}
