// The surface as the calendar controller's view: what the controller's routines set, kept as the
// state the scene is built from, each change repainted and told to screen readers; the layout and
// the menu's commands.

#include "calendar_surface.h"

#include <algorithm>
#include <array>
#include <utility>

#include "picture_scaling.h"
#include "verse_wrap.h"

namespace fp {

// The controller receives this object before m_hints and the state declared after it are
// constructed, so its constructor may keep the reference but must not call the view. The hint
// callback reads the label at each call and returns an empty string for a hidden label or one with
// hints off.
CalendarSurface::CalendarSurface(SurfaceHost& host, DateSource today, TickClock& clock,
                                 Millis doubleClickTime)
    : m_host(host),
      m_clock(clock),
      m_pairing(doubleClickTime),
      m_controller(*this, std::move(today)),
      m_hints([this](int door) {
        const SurfaceState::Label& shown = label(door);
        return shown.visible && shown.showsHint ? shown.hint : std::string();
      }) {}

CalendarSurface::~CalendarSurface() {
  // The clock is only referenced and must outlive the surface. Asking for no time with an empty
  // callback withdraws the pending tick, which would otherwise reach a destroyed surface.
  m_clock.requestTick(std::nullopt, {});
}

void CalendarSurface::setLayout(const WindowLayout& layout, int dpi) {
  // doorReachable() reads m_layout, so the old answers must be taken before it is replaced; only
  // doors whose answer differs are announced.
  PerDoor<bool> reachableBefore;
  for (int door = 1; door <= kDoorCount; ++door) {
    reachableBefore[door] = doorReachable(door);
  }
  m_layout = layout;
  m_dpi = dpi;
  growPicture();
  // Another resolution moves the verse panel over other doors.
  for (int door = 1; door <= kDoorCount; ++door) {
    if (doorReachable(door) != reachableBefore[door]) {
      m_host.accessibleChanged(door, AccessibleChange::State);
    }
  }
  const int focus = focusedElement();
  // While m_focus is 0 nothing has moved the focus yet, and the starting rule in focusedElement()
  // still places it. Otherwise a door now out of reach gives it up, to the verse panel if that is
  // shown, else to where focusAfterPanel() points.
  if (m_focus != 0 && isDoorElement(focus) && !doorReachable(focus)) {
    moveFocus(m_state.verseVisible ? kVerseElement : focusAfterPanel(focus));
  }
  placeFocusMark();
  m_host.repaintArea({0, 0, layout.clientSize.width, layout.clientSize.height});
  followPointer();
}

std::optional<SceneElement> CalendarSurface::elementAt(Point client) const {
  // The qualified name is needed because this member hides the free function. The scene is built
  // anew for each query, so a hit test sees the current layout and state.
  return fp::elementAt(scene(), client);
}

bool CalendarSurface::doorReachable(int door) const {
  const SurfaceState::Label& shown = label(door);
  if (!shown.visible) {
    return false;
  }
  // Where any of the number shows beside the verse panel the mouse can open the door, so the keys
  // and screen readers can reach it too.
  const Rect bounds = m_layout.labels[door];
  // Only the verse panel takes part in this test; a shown picture panel does not make a door
  // unreachable here.
  return !(m_state.verseVisible && covers(m_layout.versePanel, bounds));
}

std::vector<std::string> CalendarSurface::verseTextLines() const {
  return fp::verseTextLines(m_state.verseLines);
}

void CalendarSurface::menuChosen(MenuCommand command) {
  switch (command) {
    case MenuCommand::FileExit:
      m_controller.mFileExitClick();
      break;
    case MenuCommand::SettingsHints:
      m_controller.mSettingsHintsClick();
      break;
    case MenuCommand::HelpHelp:
      m_controller.mHelpHelpClick();
      break;
    case MenuCommand::HelpAbout:
      m_controller.mHelpAboutClick();
      break;
  }
}

bool CalendarSurface::menuChecked(MenuCommand command) const {
  return command == MenuCommand::SettingsHints && m_controller.hintsChecked();
}

void CalendarSurface::setCircleColour(int door, std::uint32_t colour) {
  m_state.circleColours[door] = colour;
  m_host.repaintArea(m_layout.circles[door]);
  // The colour says whether the door is opened.
  m_host.accessibleChanged(door, AccessibleChange::Name);
}

// The hint is copied, so the caller's text need not outlive the call. The label is updated before
// labelsChanged() and publishHint(), because the hint rules read it back through the constructor's
// callback.
void CalendarSurface::setLabelState(int door, bool enabled, std::string_view hint) {
  label(door).enabled = enabled;
  label(door).hint = std::string(hint);
  m_hints.labelsChanged();
  publishHint();
  m_host.repaintArea(m_layout.labels[door]);
  m_host.accessibleChanged(door, AccessibleChange::State);
  m_host.accessibleChanged(door, AccessibleChange::Name);
  m_host.accessibleChanged(door, AccessibleChange::Description);
}

void CalendarSurface::setLabelShowsHint(int door, bool show) {
  label(door).showsHint = show;
  m_hints.labelsChanged();
  publishHint();
}

void CalendarSurface::setLabelVisible(int door, bool visible) {
  label(door).visible = visible;
  m_hints.labelsChanged();
  publishHint();
  m_host.repaintArea(m_layout.labels[door]);
  m_host.accessibleChanged(door, AccessibleChange::State);
  // The label under a resting pointer may have come or gone without any pointer movement.
  followPointer();
}

void CalendarSurface::setHintsChecked(bool checked) {
  // Nothing is kept here: menuChecked() asks the controller for the same setting.
  m_host.showHintsChecked(checked);
}

void CalendarSurface::setBackgroundVisible(bool visible) {
  m_state.backgroundVisible = visible;
  m_host.repaintArea(m_layout.background);
}

void CalendarSurface::showVerse(const std::vector<std::string>& lines) {
  // The old value tells a panel that appears from one that only gets new lines: Shown and the
  // covered doors are announced just for the first, Text for both.
  const bool wasVisible = std::exchange(m_state.verseVisible, true);
  m_state.verseLines = lines;
  m_host.repaintArea(m_layout.versePanel);
  if (!wasVisible) {
    m_host.accessibleChanged(kVerseElement, AccessibleChange::Shown);
    announceDoorsBeneathVerse();
  }
  m_host.accessibleChanged(kVerseElement, AccessibleChange::Text);
  m_verseCaretLine = 0;
  // Saved before moveFocus() changes m_focus, so that the focus can return there once the panel
  // has gone.
  m_verseDoor = m_focus;
  moveFocus(kVerseElement);
  followPointer();
}

// The state is cleared before anything is announced, so a host that asks back finds the doors
// uncovered. Neither m_focus nor m_verseDoor is touched, which leaves the place to return to
// intact.
void CalendarSurface::hideVerse() {
  m_state.verseLines.clear();
  m_state.verseVisible = false;
  m_host.repaintArea(m_layout.versePanel);
  m_host.accessibleChanged(kVerseElement, AccessibleChange::Hidden);
  announceDoorsBeneathVerse();
  followPointer();
}

void CalendarSurface::showPicture(DecodedPicture picture) {
  const bool wasVisible = std::exchange(m_state.pictureVisible, true);
  m_picture = std::move(picture);
  m_state.pictureSize = {m_picture.width, m_picture.height};
  // Must follow the two assignments above, since it scales m_picture to a size worked out from
  // pictureSize.
  growPicture();
  m_host.repaintArea(m_layout.picturePanel);
  if (!wasVisible) {
    m_host.accessibleChanged(kPictureElement, AccessibleChange::Shown);
  }
  m_host.accessibleChanged(kPictureElement, AccessibleChange::Name);
  m_pictureDoor = m_focus;
  moveFocus(kPictureElement);
  followPointer();
}

// Both copies have to go: shownPicture() prefers the enlarged one whenever it is not empty, so
// clearing m_picture alone would leave the old picture in use.
void CalendarSurface::hidePicture() {
  m_picture = DecodedPicture{};
  m_grownPicture = DecodedPicture{};
  m_state.pictureSize = {};
  m_state.pictureVisible = false;
  m_host.repaintArea(m_layout.picturePanel);
  m_host.accessibleChanged(kPictureElement, AccessibleChange::Hidden);
  followPointer();
}

// Scales from the picture as loaded, not from the last enlargement, so repeated resolution changes
// do not add up losses. An empty result means the size is unchanged and lets shownPicture() fall
// back to m_picture without a second copy. The resolution comes from the layout, not from m_dpi.
void CalendarSurface::growPicture() {
  const Size drawn = drawnPictureSize(m_state.pictureSize, m_layout.dpi);
  m_grownPicture =
      drawn == m_state.pictureSize ? DecodedPicture{} : scaledPicture(m_picture, drawn);
}

// Looks only at the geometry, not at whether the panel is shown, so it serves both showing and
// hiding. Callers set verseVisible first, so that the doors' new state can be read during the
// announcement.
void CalendarSurface::announceDoorsBeneathVerse() {
  for (int door = 1; door <= kDoorCount; ++door) {
    if (covers(m_layout.versePanel, m_layout.labels[door])) {
      m_host.accessibleChanged(door, AccessibleChange::State);
    }
  }
}

void CalendarSurface::showInformation(const std::string& caption, const std::string& text) {
  m_host.showInformationBox(caption, text);
}

void CalendarSurface::closeWindow() {
  m_host.closeCalendarWindow();
}

}  // namespace fp
