#include "calendar_surface.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "picture_scaling.h"

namespace fp {

CalendarSurface::CalendarSurface(SurfaceHost& host, DateSource today, SurfaceClock clock,
                                 Millis doubleClickTime)
    : m_host(host),
      m_clock(std::move(clock)),
      m_doubleClickTime(doubleClickTime),
      m_controller(*this, std::move(today)),
      m_hints([this](int door) {
        const SurfaceState::Label& shown = label(door);
        return shown.visible && shown.showsHint ? shown.hint : std::string();
      }) {}

void CalendarSurface::setLayout(const WindowLayout& layout, int dpi) {
  std::array<bool, kDoorCount + 1> reachableBefore{};
  for (int door = 1; door <= kDoorCount; ++door) {
    reachableBefore[static_cast<std::size_t>(door)] = doorReachable(door);
  }
  m_layout = layout;
  m_dpi = dpi;
  growPicture();
  // Another resolution moves the verse panel over other doors.
  for (int door = 1; door <= kDoorCount; ++door) {
    if (doorReachable(door) != reachableBefore[static_cast<std::size_t>(door)]) {
      m_host.accessibleChanged(door, AccessibleChange::State);
    }
  }
  const int focus = focusedElement();
  if (m_focus != 0 && isDoorElement(focus) && !doorReachable(focus)) {
    moveFocus(m_state.verseVisible ? kVerseElement : focusAfterPanel(focus));
  }
  placeFocusMark();
  m_host.repaint({0, 0, layout.clientSize.width, layout.clientSize.height});
  followPointer();
}

std::optional<SceneElement> CalendarSurface::elementAt(Point client) const {
  return fp::elementAt(scene(), client);
}

void CalendarSurface::pointerMoved(Point client, Point screen) {
  m_pointer = PointerAt{client, screen};
  followPointer();
}

void CalendarSurface::followPointer() {
  if (!m_pointer) {
    return;
  }
  const std::optional<SceneElement> under = elementAt(m_pointer->client);
  // Disabled labels take no input, yet show their hints.
  const int door = under && under->kind == ElementKind::Label ? under->door : 0;
  m_hints.pointerAt(door, m_pointer->screen, m_clock());
  publishHint();
}

void CalendarSurface::pointerLeft() {
  m_pointer.reset();
  m_hints.pointerLeft();
  publishHint();
}

bool CalendarSurface::keyPressed(const KeyPress& press) {
  m_hints.pressed();
  publishHint();
  // A key already held when the calendar got the keyboard (it closed a dialog, say) goes on
  // repeating into the calendar: that key was meant for something else.
  const auto seen = static_cast<std::size_t>(press.key);
  if (!press.repeat) {
    m_keysSeenDown.set(seen);
  } else if (!m_keysSeenDown.test(seen)) {
    return false;
  }
  const Key key = calendarKey(press, focusedElement() == kVerseElement);
  if (key == Key::Other) {
    return false;
  }
  // The mark shows from the first key the calendar answers on, where that key leaves the focus,
  // also when a handler the key ran failed half way.
  m_focusCues = true;
  struct MarkFollowsFocus {
    CalendarSurface& surface;
    ~MarkFollowsFocus() { surface.placeFocusMark(); }
  } markFollowsFocus{*this};
  const unsigned refusalsBefore = m_refusals;
  const bool answered = answerKey(key);
  // A reason is said once: the next key takes it back.
  if (m_refusals == refusalsBefore) {
    forgetRefusal();
  }
  return answered;
}

bool CalendarSurface::answerKey(Key key) {
  const int focus = focusedElement();
  switch (key) {
    case Key::Menu:
      m_host.openMenu();
      return true;
    case Key::Tab:
    case Key::BackTab:
      moveFocus(stepInTabOrder(tabOrder(), focus, key == Key::Tab));
      return true;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down: {
      // The arrows move among the doors; in the verse Up and Down move the reader's caret by line;
      // elsewhere on a panel they do nothing.
      if (focus == kVerseElement && (key == Key::Up || key == Key::Down)) {
        moveVerseCaret(key == Key::Up ? m_verseCaretLine - 1 : m_verseCaretLine + 1);
      } else if (isDoorElement(focus)) {
        const Direction direction = key == Key::Left    ? Direction::Left
                                    : key == Key::Right ? Direction::Right
                                    : key == Key::Up    ? Direction::Up
                                                        : Direction::Down;
        const int toward = doorToward(focus, direction);
        if (toward == focus) {
          // Nothing moves, which a screen reader would not tell of.
          announce(focus, noDoorTowardText(direction));
        } else {
          moveFocus(toward);
        }
      }
      return true;
    }
    case Key::Home:
    case Key::End: {
      const bool home = key == Key::Home;
      // In the verse they take the caret to its first or last line; the focus stays.
      if (focus == kVerseElement) {
        moveVerseCaret(home ? 0 : static_cast<int>(verseTextLines().size()) - 1);
        return true;
      }
      for (int step = 0; step < kDoorCount; ++step) {
        const int door = home ? 1 + step : kDoorCount - step;
        if (doorReachable(door)) {
          moveFocus(door);
          break;
        }
      }
      return true;
    }
    case Key::Enter:
    case Key::Space:
      if (isDoorElement(focus)) {
        activateDoor(focus);
      } else {
        closePanel(focus);
      }
      return true;
    case Key::Escape: {
      // Closes what was opened last: the verse panel lies above the picture.
      const int panel = m_state.verseVisible     ? kVerseElement
                        : m_state.pictureVisible ? kPictureElement
                                                 : 0;
      if (panel == 0) {
        return false;
      }
      closePanel(panel);
      // Closed beside the focus, the panel goes without a focus event a screen reader would hear.
      if (focus != panel) {
        announce(focusedElement(), panelClosedText(panel));
      }
      return true;
    }
    case Key::Other:
      break;
  }
  return false;
}

void CalendarSurface::tick() {
  if (m_dayEnds && m_clock() >= *m_dayEnds) {
    m_dayEnds.reset();
    m_controller.followLocalDate();
  }
  m_hints.tick(m_clock());
  publishHint();
}

void CalendarSurface::localDateMayHaveChanged() {
  m_controller.followLocalDate();
}

void CalendarSurface::dateRead(bool changed) {
  const std::optional<Millis> left = m_controller.dayLeft();
  m_dayEnds = left ? std::optional(m_clock() + *left) : std::nullopt;
  if (changed) {
    // A hint may tell of the day before; the next one waits its full rest.
    m_hints.pressed();
    if (m_refusedDoor != 0) {
      const int refused = std::exchange(m_refusedDoor, 0);
      m_refusal.clear();
      m_host.accessibleChanged(refused, AccessibleChange::Description);
    }
  }
  // Before any key the focus starts on today's door: a new day moves it there.
  if (m_focus == 0) {
    const int start = focusedElement();
    if (changed && start != m_startingFocus) {
      placeFocusMark();
      m_host.accessibleChanged(start, AccessibleChange::Focus);
    }
    m_startingFocus = start;
  }
  publishHint();
}

void CalendarSurface::buttonPressed(MouseButton button, Point client) {
  m_hints.pressed();
  publishHint();
  m_pressedPanel.reset();
  if (button != MouseButton::Left) {
    // Another button between two left presses parts them.
    m_firstPress.reset();
    return;
  }
  const std::optional<SceneElement> under = elementAt(client);
  const Press press{under ? under->kind : ElementKind::Background, under ? under->door : 0, client,
                    m_clock()};
  if (press.kind == ElementKind::VersePanel || press.kind == ElementKind::PicturePanel) {
    m_pressedPanel = press.kind;
  }
  if (pairsWithFirstPress(press)) {
    // A third press starts afresh.
    m_firstPress.reset();
    // Whether the label takes the double-click depends on the date of this press.
    m_controller.followLocalDate();
    if (!label(press.door).enabled) {
      return;
    }
    // The door takes the focus as a pressed button does, so a panel it shows returns it there.
    moveFocus(press.door);
    m_controller.stDoorDblClick(press.door);
    return;
  }
  m_firstPress = press;
}

bool CalendarSurface::pairsWithFirstPress(const Press& press) const {
  // Only a label takes a double-click (an enabled one), and only when both presses landed on it.
  if (!m_firstPress || press.kind != ElementKind::Label || m_firstPress->kind != press.kind ||
      m_firstPress->door != press.door) {
    return false;
  }
  return press.when - m_firstPress->when <= m_doubleClickTime &&
         std::abs(press.at.x - m_firstPress->at.x) <= kDoubleClickDistance &&
         std::abs(press.at.y - m_firstPress->at.y) <= kDoubleClickDistance;
}

void CalendarSurface::buttonReleased(MouseButton button, Point client) {
  if (button != MouseButton::Left || !m_pressedPanel) {
    return;
  }
  const ElementKind pressed = *m_pressedPanel;
  m_pressedPanel.reset();
  const std::optional<SceneElement> under = elementAt(client);
  // A click is a press and a release on the same panel, where nothing above it covers it.
  if (!under || under->kind != pressed) {
    return;
  }
  closePanel(pressed == ElementKind::VersePanel ? kVerseElement : kPictureElement);
}

void CalendarSurface::pressCancelled() {
  m_pressedPanel.reset();
  m_keysSeenDown.reset();
}

void CalendarSurface::publishHint() {
  const std::optional<ShownHint>& shown = m_hints.shown();
  if (shown != m_publishedHint) {
    m_publishedHint = shown;
    m_host.showHint(shown);
  }
  std::optional<Millis> deadline = m_hints.nextDeadline();
  if (m_dayEnds) {
    deadline = deadline ? std::min(*deadline, *m_dayEnds) : *m_dayEnds;
  }
  if (deadline) {
    const Millis delay = *deadline - m_clock();
    m_host.tickAfter(delay > Millis(0) ? delay : Millis(0));
  } else {
    m_host.tickAfter(std::nullopt);
  }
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

bool CalendarSurface::doorReachable(int door) const {
  const SurfaceState::Label& shown = label(door);
  if (!shown.visible) {
    return false;
  }
  // Where any of the number shows beside the verse panel the mouse can open the door, so the keys
  // and screen readers can reach it too.
  const Rect bounds = m_layout.labels[static_cast<std::size_t>(door - 1)];
  return !(m_state.verseVisible && covers(m_layout.versePanel, bounds));
}

std::vector<int> CalendarSurface::tabOrder() const {
  std::vector<int> order;
  for (int door = 1; door <= kDoorCount; ++door) {
    if (doorReachable(door)) {
      order.push_back(door);
    }
  }
  if (m_state.verseVisible) {
    order.push_back(kVerseElement);
  }
  if (m_state.pictureVisible) {
    order.push_back(kPictureElement);
  }
  return order;
}

DoorStanding CalendarSurface::standingOf(int door) const {
  return doorStanding(door, m_controller.presentation(door),
                      {m_controller.capturedDay(), m_controller.capturedMonth()});
}

int CalendarSurface::doorToward(int door, Direction direction) const {
  std::array<bool, kDoorCount + 1> reachable{};
  for (int other = 1; other <= kDoorCount; ++other) {
    reachable[static_cast<std::size_t>(other)] = doorReachable(other);
  }
  return doorInDirection(door, direction, m_layout.labels, reachable);
}

int CalendarSurface::focusedElement() const {
  if (m_focus != 0) {
    return m_focus;
  }
  // From the 25th on no door is today's, though the date is still in December.
  const int today = m_controller.capturedDay();
  const bool todayOpens =
      today >= 1 && today <= kDoorCount &&
      mayProduce(today, {m_controller.capturedDay(), m_controller.capturedMonth()}) &&
      label(today).enabled && doorReachable(today);
  return todayOpens ? today : 1;
}

void CalendarSurface::moveFocus(int element) {
  const int before = focusedElement();
  if (m_focus == element) {
    return;
  }
  m_focus = element;
  placeFocusMark();
  if (element != before) {
    m_host.accessibleChanged(element, AccessibleChange::Focus);
  }
  // The reason a door gave goes with the focus.
  if (m_refusedDoor != element) {
    forgetRefusal();
  }
}

void CalendarSurface::forgetRefusal() {
  if (m_refusedDoor == 0) {
    return;
  }
  m_refusedDoor = 0;
  m_refusal.clear();
  m_host.accessibleChanged(kAnnouncementElement, AccessibleChange::Hidden);
}

int CalendarSurface::focusAfterPanel(int door) const {
  if (m_state.verseVisible) {
    return kVerseElement;
  }
  if (m_state.pictureVisible) {
    return kPictureElement;
  }
  if (isDoorElement(door) && doorReachable(door)) {
    return door;
  }
  return stepInTabOrder(tabOrder(), isDoorElement(door) ? door : 1, true);
}

void CalendarSurface::placeFocusMark() {
  std::optional<Rect> mark;
  if (m_focusCues) {
    const int focus = focusedElement();
    if (isDoorElement(focus)) {
      mark =
          focusMarkAround(m_layout.labels[static_cast<std::size_t>(focus - 1)], ElementKind::Label);
    } else if (focus == kVerseElement) {
      mark = focusMarkAround(m_layout.versePanel, ElementKind::VersePanel);
    } else {
      mark = focusMarkAround(m_layout.picturePanel, ElementKind::PicturePanel);
    }
  }
  if (mark == m_state.focusMark) {
    return;
  }
  if (m_state.focusMark) {
    m_host.repaint(*m_state.focusMark);
  }
  m_state.focusMark = mark;
  if (mark) {
    m_host.repaint(*mark);
  }
}

void CalendarSurface::activateDoor(int door) {
  // Whether the door opens depends on the date of this key.
  m_controller.followLocalDate();
  const bool reachable = doorReachable(door);
  // A door out of sight does not take the focus, though a reader may name it.
  if (reachable) {
    moveFocus(door);
  }
  const unsigned shownBefore = m_panelsShown;
  if (reachable && label(door).enabled) {
    m_controller.stDoorDblClick(door);
  }
  if (m_panelsShown == shownBefore) {
    // Nothing changed on the screen; a screen reader says why.
    announce(door, refusalText(door, refusalOf(m_controller.presentation(door), reachable)));
  }
}

void CalendarSurface::announce(int element, std::string text) {
  // The same words again are heard again: the announcement goes in between.
  forgetRefusal();
  m_refusedDoor = element;
  m_refusal = std::move(text);
  ++m_refusals;
  m_host.accessibleChanged(kAnnouncementElement, AccessibleChange::Shown);
}

std::vector<std::string> CalendarSurface::verseTextLines() const {
  std::vector<std::string> lines;
  // The blank rows that centre the verse are layout, not text.
  for (const std::string& line : m_state.verseLines) {
    if (line.find_first_not_of(" \t") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

void CalendarSurface::moveVerseCaret(int line) {
  const int last = static_cast<int>(verseTextLines().size()) - 1;
  line = std::max(0, std::min(line, last));
  if (line != m_verseCaretLine) {
    m_verseCaretLine = line;
    m_host.accessibleChanged(kVerseElement, AccessibleChange::Caret);
  }
}

void CalendarSurface::closePanel(int element) {
  const int focus = focusedElement();
  int door = 0;
  if (element == kVerseElement && m_state.verseVisible) {
    door = m_verseDoor;
    m_controller.edMessClick();
  } else if (element == kPictureElement && m_state.pictureVisible) {
    door = m_pictureDoor;
    m_controller.imPictureClick();
  } else {
    return;
  }
  // Only now, with the labels the picture hid shown again, is the door that opened the panel
  // back in reach.
  if (focus == element) {
    moveFocus(focusAfterPanel(door));
  }
}

void CalendarSurface::announceDoorsBeneathVerse() {
  for (int door = 1; door <= kDoorCount; ++door) {
    if (covers(m_layout.versePanel, m_layout.labels[static_cast<std::size_t>(door - 1)])) {
      m_host.accessibleChanged(door, AccessibleChange::State);
    }
  }
}

AccessibleElement CalendarSurface::accessible(int element) const {
  AccessibleElement made;
  const int focus = focusedElement();
  made.focused = element == focus;
  if (isDoorElement(element)) {
    const SurfaceState::Label& shown = label(element);
    made.role = AccessibleRole::Door;
    made.name = doorAccessibleName(element, standingOf(element));
    // Until the first key or activation the door the focus starts on opens with where the whole
    // calendar stands: that is what a screen reader says first.
    made.description = m_focus == 0 && made.focused ? summary() : shown.hint;
    made.actionName = kOpenDoorActionName;
    made.enabled = shown.enabled;
    made.showing = doorReachable(element);
    made.focusable = made.showing;
    made.bounds = m_layout.labels[static_cast<std::size_t>(element - 1)];
  } else if (element == kVerseElement) {
    made.role = AccessibleRole::Verse;
    made.name = std::string(kVersePanelAccessibleName);
    const std::vector<std::string> lines = verseTextLines();
    for (std::size_t line = 0; line < lines.size(); ++line) {
      if (line > 0) {
        made.text += '\n';
      }
      if (static_cast<int>(line) == m_verseCaretLine) {
        made.caret = static_cast<int>(made.text.size());
      }
      made.text += lines[line];
    }
    // Screen readers read a focused text's line at the caret, then its description: the lines
    // after the first, so that the whole verse is heard once as the panel takes the focus.
    const std::size_t firstLineEnd = made.text.find('\n');
    made.description =
        firstLineEnd == std::string::npos ? std::string() : made.text.substr(firstLineEnd + 1);
    made.actionName = kClosePanelActionName;
    made.showing = made.focusable = m_state.verseVisible;
    made.bounds = m_layout.versePanel;
  } else if (element == kPictureElement) {
    made.role = AccessibleRole::Picture;
    made.name = std::string(m_state.pictureVisible ? pictureAccessibleName(m_picture.sourceDigest)
                                                   : kPicturePanelAccessibleName);
    made.actionName = kClosePanelActionName;
    made.showing = made.focusable = m_state.pictureVisible;
    made.bounds = m_layout.picturePanel;
  } else if (element == kAnnouncementElement) {
    made.role = AccessibleRole::Announcement;
    made.name = m_refusal;
    made.showing = m_refusedDoor != 0;
    made.bounds = {};
  } else {
    made.role = AccessibleRole::Area;
    made.name = std::string(m_layout.caption);
    made.description = summary();
    made.bounds = {0, 0, m_layout.clientSize.width, m_layout.clientSize.height};
  }
  return made;
}

std::string CalendarSurface::summary() const {
  std::array<Presentation, kDoorCount> presentations{};
  for (int door = 1; door <= kDoorCount; ++door) {
    presentations[static_cast<std::size_t>(door - 1)] = m_controller.presentation(door);
  }
  return calendarSummary({m_controller.capturedDay(), m_controller.capturedMonth()}, presentations);
}

int CalendarSurface::accessibleElementAt(Point client) const {
  const std::optional<SceneElement> under = elementAt(client);
  if (!under) {
    return kAreaElement;
  }
  switch (under->kind) {
    case ElementKind::Label:
      return under->door;
    case ElementKind::VersePanel:
      return kVerseElement;
    case ElementKind::PicturePanel:
      return kPictureElement;
    default:
      return kAreaElement;
  }
}

void CalendarSurface::accessibleAction(int element) {
  if (isDoorElement(element)) {
    activateDoor(element);
  } else {
    closePanel(element);
  }
}

void CalendarSurface::accessibleFocus(int element) {
  if (element >= 1 && element <= kAccessibleChildCount && accessible(element).focusable) {
    moveFocus(element);
  }
}

void CalendarSurface::setCircleColour(int door, std::uint32_t colour) {
  m_state.circleColours[static_cast<std::size_t>(door)] = colour;
  m_host.repaint(m_layout.circles[static_cast<std::size_t>(door - 1)]);
  // The colour says whether the door is opened.
  m_host.accessibleChanged(door, AccessibleChange::Name);
}

void CalendarSurface::setLabelState(int door, bool enabled, std::string_view hint) {
  label(door).enabled = enabled;
  label(door).hint = std::string(hint);
  m_hints.labelsChanged();
  publishHint();
  m_host.repaint(m_layout.labels[static_cast<std::size_t>(door - 1)]);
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
  m_host.repaint(m_layout.labels[static_cast<std::size_t>(door - 1)]);
  m_host.accessibleChanged(door, AccessibleChange::State);
  followPointer();
}

void CalendarSurface::setHintsChecked(bool checked) {
  m_host.setHintsChecked(checked);
}

void CalendarSurface::setBackgroundVisible(bool visible) {
  m_state.backgroundVisible = visible;
  m_host.repaint(m_layout.background);
}

void CalendarSurface::showVerse(const std::vector<std::string>& lines) {
  const bool wasVisible = std::exchange(m_state.verseVisible, true);
  m_state.verseLines = lines;
  ++m_panelsShown;
  m_host.repaint(m_layout.versePanel);
  if (!wasVisible) {
    m_host.accessibleChanged(kVerseElement, AccessibleChange::Shown);
    announceDoorsBeneathVerse();
  }
  m_host.accessibleChanged(kVerseElement, AccessibleChange::Text);
  m_verseCaretLine = 0;
  m_verseDoor = m_focus;
  moveFocus(kVerseElement);
  followPointer();
}

void CalendarSurface::hideVerse() {
  m_state.verseLines.clear();
  m_state.verseVisible = false;
  m_host.repaint(m_layout.versePanel);
  m_host.accessibleChanged(kVerseElement, AccessibleChange::Hidden);
  announceDoorsBeneathVerse();
  followPointer();
}

void CalendarSurface::showPicture(DecodedPicture picture) {
  const bool wasVisible = std::exchange(m_state.pictureVisible, true);
  m_picture = std::move(picture);
  m_state.pictureSize = {m_picture.width, m_picture.height};
  growPicture();
  ++m_panelsShown;
  m_host.repaint(m_layout.picturePanel);
  if (!wasVisible) {
    m_host.accessibleChanged(kPictureElement, AccessibleChange::Shown);
  }
  m_host.accessibleChanged(kPictureElement, AccessibleChange::Name);
  m_pictureDoor = m_focus;
  moveFocus(kPictureElement);
  followPointer();
}

void CalendarSurface::hidePicture() {
  m_picture = DecodedPicture{};
  m_grownPicture = DecodedPicture{};
  m_state.pictureSize = {};
  m_state.pictureVisible = false;
  m_host.repaint(m_layout.picturePanel);
  m_host.accessibleChanged(kPictureElement, AccessibleChange::Hidden);
  followPointer();
}

void CalendarSurface::growPicture() {
  const Size drawn = drawnPictureSize(m_state.pictureSize, m_layout.dpi);
  m_grownPicture =
      drawn == m_state.pictureSize ? DecodedPicture{} : scaledPicture(m_picture, drawn);
}

void CalendarSurface::showInformation(const std::string& caption, const std::string& text) {
  m_host.showInformation(caption, text);
}

void CalendarSurface::closeWindow() {
  m_host.closeWindow();
}

}  // namespace fp
