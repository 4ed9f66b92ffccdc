// One calendar surface with its controller and the real content files, driven by any sequence of
// the events a window hands on: pointer moves, button presses and releases, keys, the clock, other
// resolutions, menu commands and a screen reader's actions. After every event the calendar's
// promises are checked, and the first one broken stops the run (it names itself on stderr):
//
// - a door opens only on its day or from its own file, and only by a double-click, Enter or
//   Space on it, or a screen reader's action;
// - exactly one element has the focus, and it shows; the focus mark surrounds it once a key was
//   used and is absent before; a closed panel hands the focus back where it came from;
// - at most one hint, for the showing label under the pointer;
// - a closed panel shows nothing and is nowhere in the scene;
// - every door's name and colour follow the door rules; a refused door names the true reason;
// - screen readers hear of every change of focus and of every door that comes into or out of
//   sight; an arrow with nowhere to go and an Escape that closed a panel beside the focus are
//   announced.
//
// Input: day, month, three bytes of doors with a verse file, three with a picture file, one byte
// whose bit 0 leaves the shipped picture bodies out; then events, each an opcode byte and its
// operands.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calendar_surface.h"
#include "content_paths.h"
#include "door_rules.h"
#include "file_services.h"
#include "io_error.h"
#include "key_press.h"
#include "picture_decoder.h"
#include "surface/recording_host.h"
#include "temp_dir.h"

namespace {

using namespace fp;

#define SURFACE_CHECK(condition)                                        \
  do {                                                                  \
    if (!(condition)) {                                                 \
      std::fprintf(stderr, "surface promise broken: %s\n", #condition); \
      __builtin_trap();                                                 \
    }                                                                   \
  } while (false)

struct Workplace {
  test::TempDir dir;
  test::ScopedWorkingDirectory here{dir.path()};
  std::string picture =
      test::readBytes(std::string(FP_SOURCE_DIR) + "/tests/fixtures/pictures/baseline.jpg");
  std::array<std::string, kDoorCount + 1> bodies = [] {
    std::array<std::string, kDoorCount + 1> read;
    for (int door = 1; door <= kDoorCount; ++door) {
      if (doorKind(door) == DoorKind::Picture) {
        read[static_cast<std::size_t>(door)] =
            test::readBytes(std::string(FP_SOURCE_DIR) + "/res/" + std::to_string(door) + ".dat");
      }
    }
    return read;
  }();
  // The shipped bodies stay in place while the inputs want them.
  bool bodiesPlaced = false;
};

void place(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  test::writeBytes(path, bytes);
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool empty() const { return m_at >= m_size; }
  std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

// What an event aimed at, to check what it opened.
enum class Cause { None, Press, Key, ReaderAction };

struct Before {
  int focus = 0;
  bool verseVisible = false;
  std::vector<std::string> verseLines;
  bool pictureVisible = false;
  std::array<bool, kDoorCount + 1> showing{};
  // The files of the door an event aimed at; the disk is asked only for them, since asking is
  // most of a run's time.
  bool verseFile = false;
  bool pictureFile = false;
};

class Run {
 public:
  Run(CapturedDate date, const std::string& base)
      : m_date(date),
        m_base(base),
        m_surface(
            m_host, [date] { return date; }, m_clock, Millis(500)) {
    m_presentations.fill(Presentation::Waiting);
    m_surface.controller().FormCreate();
    m_surface.setLayout(designedLayout(), kDesignedDpi);
    m_surface.keyboardChanged(true);
  }

  bool closed() const { return m_host.closed; }

  void event(Input& input) {
    Before before = snapshot();
    m_host.announced.clear();
    m_key = Key::Other;
    Cause cause = Cause::None;
    int target = 0;
    bool failed = false;
    const auto aimAt = [&](int element) {
      target = element;
      if (isDoorElement(element)) {
        before.verseFile = fileExists(verseFilePath(m_base, element));
        before.pictureFile = fileExists(pictureFilePath(m_base, element));
      }
    };
    const std::uint8_t opcode = input.next();
    try {
      switch (opcode % 12) {
        case 0:
          m_pointer = pointIn(input);
          m_surface.pointerMoved(*m_pointer, screenOf(*m_pointer));
          break;
        case 1:
          m_pointer.reset();
          m_surface.pointerLeft();
          break;
        case 2: {
          const Point at = m_pointer ? *m_pointer : pointIn(input);
          const std::uint8_t button = input.next() % 3;
          cause = Cause::Press;
          aimAt(m_surface.accessibleElementAt(at));
          m_surface.buttonPressed(static_cast<MouseButton>(button), at);
          break;
        }
        case 3:
          m_surface.buttonReleased(static_cast<MouseButton>(input.next() % 3),
                                   m_pointer ? *m_pointer : pointIn(input));
          break;
        case 4:
          m_surface.pressCancelled();
          break;
        case 5: {
          // The byte's low part is the key, its high part the modifier held with it (none, Shift
          // or Ctrl).
          const std::uint8_t code = input.next();
          constexpr int kKeys = static_cast<int>(Key::Other) + 1;
          const Key key = static_cast<Key>(code % kKeys);
          const int held = code / kKeys % 3;
          const KeyPress press(key, {held == 1, held == 2, false, false});
          const Key answered = calendarKey(press, before.focus == kVerseElement);
          if (answered == Key::Enter || answered == Key::Space) {
            cause = Cause::Key;
            aimAt(before.focus);
          }
          m_key = answered;
          m_surface.keyPressed(press);
          break;
        }
        case 6:
          step(Millis(input.next() * 8));
          break;
        case 7: {
          const int dpis[] = {96, 120, 144, 168, 192};
          const int dpi = dpis[input.next() % 5];
          m_surface.setLayout(scaledLayout(dpi), dpi);
          break;
        }
        case 8:
          m_surface.menuChosen(static_cast<MenuCommand>(input.next() % 4));
          break;
        case 9:
          aimAt(1 + input.next() % kAccessibleChildCount);
          cause = isDoorElement(target) ? Cause::ReaderAction : Cause::None;
          m_surface.accessibleAction(target);
          break;
        case 10:
          m_surface.accessibleFocus(1 + input.next() % kAccessibleChildCount);
          break;
        case 11: {
          // A double-click on a label, which random presses seldom make.
          const int door = 1 + input.next() % kDoorCount;
          const Point at = centreOf(m_surface.layout().labels[door]);
          m_pointer = at;
          m_surface.pointerMoved(at, screenOf(at));
          cause = Cause::Press;
          aimAt(m_surface.accessibleElementAt(at));
          m_surface.buttonPressed(MouseButton::Left, at);
          m_surface.buttonReleased(MouseButton::Left, at);
          m_clock.time += Millis(60);
          m_surface.buttonPressed(MouseButton::Left, at);
          m_surface.buttonReleased(MouseButton::Left, at);
          break;
        }
      }
    } catch (const IoError&) {
      failed = true;
    } catch (const PictureError&) {
      failed = true;
    }
    if (!closed()) {
      check(before, cause, target, failed);
    }
  }

 private:
  Point pointIn(Input& input) {
    const Size size = m_surface.layout().clientSize;
    return {input.next() * size.width / 256, input.next() * size.height / 256};
  }
  static Point screenOf(Point client) { return {client.x + 200, client.y + 150}; }

  void step(Millis by) {
    const Millis from = m_clock.time;
    m_clock.time += by;
    if (m_clock.tickDelay && from + *m_clock.tickDelay <= m_clock.time) {
      m_surface.tick();
    }
  }

  Before snapshot() const {
    Before before;
    before.focus = m_surface.focusedElement();
    before.verseVisible = m_surface.state().verseVisible;
    before.verseLines = m_surface.verseLines();
    before.pictureVisible = m_surface.state().pictureVisible;
    for (int door = 1; door <= kDoorCount; ++door) {
      const auto at = static_cast<std::size_t>(door);
      before.showing[at] = m_surface.accessible(door).showing;
    }
    return before;
  }

  bool announced(int element, AccessibleChange change) const {
    return std::find(m_host.announced.begin(), m_host.announced.end(),
                     std::make_pair(element, change)) != m_host.announced.end();
  }

  void check(const Before& before, Cause cause, int target, bool failed) {
    const SurfaceState& state = m_surface.state();
    const WindowLayout& layout = m_surface.layout();
    const int focus = m_surface.focusedElement();

    // Exactly one element focused, and it shows.
    int focused = 0;
    for (int element = 1; element <= kAccessibleChildCount; ++element) {
      if (m_surface.accessible(element).focused) {
        ++focused;
        SURFACE_CHECK(element == focus);
      }
    }
    SURFACE_CHECK(focused == 1);
    SURFACE_CHECK(m_surface.accessible(focus).showing);
    if (focus != before.focus) {
      SURFACE_CHECK(announced(focus, AccessibleChange::Focus));
    }

    // The focus mark follows the focus, once a key was used.
    if (m_surface.focusCuesShown()) {
      const AccessibleElement element = m_surface.accessible(focus);
      const ElementKind kind = isDoorElement(focus)     ? ElementKind::Label
                               : focus == kVerseElement ? ElementKind::VersePanel
                                                        : ElementKind::PicturePanel;
      SURFACE_CHECK(state.focusMark == focusMarkAround(element.bounds, kind));
    } else {
      SURFACE_CHECK(!state.focusMark);
    }

    // A closed panel shows nothing, takes no input and no focus.
    const std::vector<SceneElement> scene = m_surface.scene();
    const auto inScene = [&scene](ElementKind kind) {
      return std::any_of(scene.begin(), scene.end(),
                         [kind](const SceneElement& element) { return element.kind == kind; });
    };
    SURFACE_CHECK(state.verseVisible ||
                  (state.verseLines.empty() && !inScene(ElementKind::VersePanel) &&
                   !m_surface.accessible(kVerseElement).showing));
    SURFACE_CHECK(state.pictureVisible || (!inScene(ElementKind::PicturePanel) &&
                                           !m_surface.accessible(kPictureElement).showing));

    // Doors: out of sight wholly beneath the verse or hidden by the picture; names and colours by
    // the rules; every change of sight told.
    const int refused = refusedDoor(cause, target, before, failed);
    for (int door = 1; door <= kDoorCount; ++door) {
      const auto at = static_cast<std::size_t>(door);
      const AccessibleElement element = m_surface.accessible(door);
      const Rect bounds = layout.labels[door];
      if (!state.labels[door].visible ||
          (state.verseVisible && covers(layout.versePanel, bounds))) {
        SURFACE_CHECK(!element.showing && !element.focusable);
      }
      if (element.showing != before.showing[at]) {
        SURFACE_CHECK(announced(door, AccessibleChange::State));
      }
      const Presentation presentation = m_surface.controller().presentation(door);
      SURFACE_CHECK(state.circleColours[door] == lookOf(presentation).circleColour);
      if (presentation == Presentation::Opened &&
          std::exchange(m_presentations[at], presentation) != presentation) {
        SURFACE_CHECK(fileExists(verseFilePath(m_base, door)) ||
                      fileExists(pictureFilePath(m_base, door)));
      }
      SURFACE_CHECK(element.name ==
                    doorAccessibleName(door, doorStanding(door, presentation, m_date)));
      if (door == refused) {
        const AccessibleElement announcement = m_surface.accessible(kAnnouncementElement);
        SURFACE_CHECK(announcement.showing);
        SURFACE_CHECK(announcement.name ==
                      refusalText(door, refusalOf(presentation, before.showing[at])));
        SURFACE_CHECK(announced(kAnnouncementElement, AccessibleChange::Shown));
      }
    }

    // The announcement shows exactly while it has something to say. A key the screen would not
    // tell of says what it did: an arrow with no door in its direction, an Escape that closed a
    // panel the focus was not on.
    const AccessibleElement announcement = m_surface.accessible(kAnnouncementElement);
    SURFACE_CHECK(announcement.showing == !announcement.name.empty());
    const bool arrow =
        m_key == Key::Left || m_key == Key::Right || m_key == Key::Up || m_key == Key::Down;
    if (arrow && isDoorElement(before.focus) && focus == before.focus && !failed) {
      const Direction direction = m_key == Key::Left    ? Direction::Left
                                  : m_key == Key::Right ? Direction::Right
                                  : m_key == Key::Up    ? Direction::Up
                                                        : Direction::Down;
      SURFACE_CHECK(announcement.name == noDoorTowardText(direction));
    }
    if (m_key == Key::Escape && !failed && focus == before.focus) {
      const bool verseClosed = before.verseVisible && !state.verseVisible;
      const bool pictureClosed = !verseClosed && before.pictureVisible && !state.pictureVisible;
      if (verseClosed || pictureClosed) {
        SURFACE_CHECK(announcement.name ==
                      panelClosedText(verseClosed ? kVerseElement : kPictureElement));
      }
    }

    // At most one hint, for the showing label under the pointer.
    if (const std::optional<ShownHint>& hint = m_surface.hint()) {
      SURFACE_CHECK(isDoorElement(hint->door));
      SURFACE_CHECK(m_surface.accessible(hint->door).showing);
      SURFACE_CHECK(m_pointer && m_surface.accessibleElementAt(*m_pointer) == hint->door);
      SURFACE_CHECK(m_surface.menuChecked(MenuCommand::SettingsHints));
    }

    // A panel opens only from a door, by a double-click, Enter, Space or a reader's action, on
    // the door's day or from its own file.
    const bool verseOpened = state.verseVisible && announced(kVerseElement, AccessibleChange::Text);
    const bool pictureOpened =
        state.pictureVisible && announced(kPictureElement, AccessibleChange::Name);
    if (verseOpened || pictureOpened) {
      SURFACE_CHECK(cause != Cause::None && isDoorElement(target));
      SURFACE_CHECK(before.showing[static_cast<std::size_t>(target)]);
      const bool ownFile = verseOpened ? before.verseFile : before.pictureFile;
      SURFACE_CHECK(doorKind(target) == (verseOpened ? DoorKind::Verse : DoorKind::Picture));
      SURFACE_CHECK(ownFile || mayProduce(target, m_date));
      (verseOpened ? m_verseOpener : m_pictureOpener) = target;
    }

    // A closed panel that had the focus hands it to the panel beneath, else to its door. (A
    // double-click's two presses may close both panels, one after the other.)
    const bool bothClosed = before.verseVisible && before.pictureVisible && !state.verseVisible &&
                            !state.pictureVisible;
    const auto returned = [&](bool wasVisible, bool visible, int panel, int opener) {
      if (before.focus != panel || !wasVisible || visible || bothClosed) {
        return;
      }
      if (state.verseVisible) {
        SURFACE_CHECK(focus == kVerseElement);
      } else if (state.pictureVisible) {
        SURFACE_CHECK(focus == kPictureElement);
      } else if (opener != 0 && m_surface.accessible(opener).showing) {
        SURFACE_CHECK(focus == opener);
      }
    };
    returned(before.verseVisible, state.verseVisible, kVerseElement, m_verseOpener);
    returned(before.pictureVisible, state.pictureVisible, kPictureElement, m_pictureOpener);
  }

  // The door an event tried to open and that stayed shut, whose name then says why; 0 for none.
  int refusedDoor(Cause cause, int target, const Before& before, bool failed) const {
    if ((cause != Cause::Key && cause != Cause::ReaderAction) || !isDoorElement(target) || failed) {
      return 0;
    }
    const SurfaceState& state = m_surface.state();
    const bool nothingShown = state.verseVisible == before.verseVisible &&
                              state.verseLines == before.verseLines &&
                              state.pictureVisible == before.pictureVisible &&
                              !announced(kVerseElement, AccessibleChange::Text) &&
                              !announced(kPictureElement, AccessibleChange::Name);
    return nothingShown ? target : 0;
  }

  CapturedDate m_date;
  std::string m_base;
  test::RecordingHost m_host;
  test::RecordingClock m_clock;
  CalendarSurface m_surface;
  std::optional<Point> m_pointer;
  // The presentations last checked against the disk.
  std::array<Presentation, kDoorCount + 1> m_presentations{};
  int m_verseOpener = 0;
  // The key the calendar answered in this event, Key::Other for none.
  Key m_key = Key::Other;

  int m_pictureOpener = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) {
    return 0;
  }
  static Workplace workplace;
  const std::string base = workplace.dir.str();
  for (const char* folder : {"texte", "bilder"}) {
    std::filesystem::remove_all(workplace.dir.path() / folder);
  }
  Input input(data, size);
  const CapturedDate date{static_cast<std::uint16_t>(1 + input.next() % 31),
                          static_cast<std::uint16_t>(1 + input.next() % 12)};
  std::uint32_t verses = 0;
  std::uint32_t pictures = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    verses |= static_cast<std::uint32_t>(input.next()) << shift;
  }
  for (int shift = 0; shift < 24; shift += 8) {
    pictures |= static_cast<std::uint32_t>(input.next()) << shift;
  }
  const bool bodies = (input.next() & 1) == 0;
  if (bodies != workplace.bodiesPlaced) {
    std::filesystem::remove_all(workplace.dir.path() / "res");
    workplace.bodiesPlaced = bodies;
  }
  for (int door = 1; door <= kDoorCount; ++door) {
    if (verses & (1u << (door - 1))) {
      place(verseFilePath(base, door), "Ein Vers\r\nin zwei Zeilen\r\n");
    }
    if (pictures & (1u << (door - 1))) {
      place(pictureFilePath(base, door), workplace.picture);
    }
    if (bodies && doorKind(door) == DoorKind::Picture && !fileExists(pictureBodyPath(base, door))) {
      place(pictureBodyPath(base, door), workplace.bodies[static_cast<std::size_t>(door)]);
    }
  }

  Run run(date, base);
  // A few hundred events reach every state; longer runs only cost time.
  for (int events = 0; events < 400 && !input.empty() && !run.closed(); ++events) {
    run.event(input);
  }
  return 0;
}
