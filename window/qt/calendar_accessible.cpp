#include "calendar_accessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "calendar_area.h"
#include "check_item_accessible.h"
#include "handler_call.h"
#include "qt_convert.h"

namespace fp {

namespace {

QAccessible::Role qtRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Door:
      return QAccessible::Button;
    // Read-only text, so that AT-SPI's Text interface carries the verse.
    case AccessibleRole::Verse:
      return QAccessible::EditableText;
    case AccessibleRole::Picture:
      return QAccessible::Graphic;
    // AT-SPI's notification: Orca speaks it as it shows.
    case AccessibleRole::Announcement:
      return QAccessible::Notification;
    case AccessibleRole::Area:
      break;
  }
  return QAccessible::Client;
}

// One element of the area below it: no object of its own, everything read from the surface's
// model when asked. Only the verse panel answers for Qt's text interface.
class ElementPart final : public QAccessibleInterface,
                          public QAccessibleActionInterface,
                          public QAccessibleTextInterface {
 public:
  ElementPart(CalendarArea* area, int element)
      : m_area(area), m_element(element), m_toldState(state()), m_toldText(verseText()) {}

  bool isValid() const override { return !m_area.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_area ? m_area->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(m_area.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text kind) const override {
    if (!m_area) {
      return QString();
    }
    switch (kind) {
      case QAccessible::Name:
        return toQString(model().name);
      case QAccessible::Description:
        return toQString(model().description);
      default:
        return QString();
    }
  }
  QAccessible::Role role() const override {
    return m_area ? qtRole(model().role) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!m_area) {
      state.invalid = true;
      return state;
    }
    const AccessibleElement element = model();
    state.disabled = !element.enabled;
    state.invisible = !element.showing || !m_area->isVisible();
    state.offscreen = state.invisible;
    state.focusable = element.focusable;
    state.focused = element.focused;
    if (element.role == AccessibleRole::Verse) {
      state.readOnly = true;
      state.multiLine = true;
    }
    return state;
  }
  QRect rect() const override {
    if (!m_area) {
      return QRect();
    }
    const QRect local = m_area->qtRect(model().bounds);
    return QRect(m_area->mapToGlobal(local.topLeft()), local.size());
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    if (type == QAccessible::TextInterface && m_element == kVerseElement) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return nullptr;
  }

  // Actions. Qt 6.4's AT-SPI bridge passes on the actions' own names only ("Press", "SetFocus"):
  // it has no GetLocalizedName, so the German names below reach no screen reader on Linux.
  QStringList actionNames() const override {
    QStringList names;
    if (!m_area) {
      return names;
    }
    const AccessibleElement element = model();
    if (!element.actionName.empty()) {
      names << pressAction();
    }
    if (element.focusable) {
      names << setFocusAction();
    }
    return names;
  }
  QString localizedActionName(const QString& action) const override {
    if (m_area && action == pressAction()) {
      return toQString(model().actionName);
    }
    return QAccessibleActionInterface::localizedActionName(action);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& action) override {
    if (!m_area) {
      return;
    }
    if (action == pressAction()) {
      // Run once the reader's call has returned: a door may bring up a modal error report, and the
      // reader, still waiting for its answer, could not read it.
      QMetaObject::invokeMethod(
          m_area.data(),
          [area = m_area, element = m_element] {
            callHandler([&area, element] { area->surface().accessibleAction(element); });
          },
          Qt::QueuedConnection);
    } else if (action == setFocusAction()) {
      m_area->setFocus(Qt::OtherFocusReason);
      m_area->surface().accessibleFocus(m_element);
    }
  }

  // Text: the verse as one string, its lines parted by '\n', and where each character is painted.
  // Nothing can be selected, and the caret moves only by line (Up, Down, Home, End); where Qt's
  // defaults find words, lines and sentences, they are used.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  // The caret a screen reader moves by line, in Qt's UTF-16 offsets.
  int cursorPosition() const override {
    if (!m_area || m_element != kVerseElement) {
      return 0;
    }
    const AccessibleElement element = model();
    return static_cast<int>(
        toQString(element.text.substr(0, static_cast<std::size_t>(element.caret))).size());
  }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString all = verseText();
    if (startOffset < 0 || endOffset < startOffset || startOffset > all.size()) {
      return QString();
    }
    return all.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(verseText().size()); }
  QRect characterRect(int offset) const override {
    if (!m_area) {
      return QRect();
    }
    const QRect painted = m_area->verseCharacterRect(verseText(), offset);
    if (painted.isNull()) {
      return QRect();
    }
    // Painted in the model's device pixels; screen readers take Qt's.
    const QRect local =
        m_area->qtRect({painted.x(), painted.y(), painted.width(), painted.height()});
    return QRect(m_area->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }

  // What changed since the last call: the states whose bits differ, and the verse before and now.
  QAccessible::State takeStateChange() {
    const QAccessible::State now = state();
    QAccessible::State changed;
    changed.disabled = now.disabled != m_toldState.disabled;
    changed.invisible = now.invisible != m_toldState.invisible;
    changed.offscreen = now.offscreen != m_toldState.offscreen;
    changed.focusable = now.focusable != m_toldState.focusable;
    m_toldState = now;
    return changed;
  }
  std::pair<QString, QString> takeTextChange() {
    QString now = verseText();
    return {std::exchange(m_toldText, now), now};
  }

 private:
  AccessibleElement model() const { return m_area->surface().accessible(m_element); }
  QString verseText() const {
    return m_area && m_element == kVerseElement ? toQString(model().text) : QString();
  }

  QPointer<CalendarArea> m_area;
  int m_element;
  // What screen readers could last know, from when they first asked for the element: events carry
  // the difference.
  QAccessible::State m_toldState;
  QString m_toldText;
};

// Qt makes this interface for the area when the window first shows, screen reader or not: the
// elements are made only once something asks for them.
class AreaAccessible : public QAccessibleWidget {
 public:
  explicit AreaAccessible(CalendarArea* area) : QAccessibleWidget(area, QAccessible::Client) {}
  ~AreaAccessible() override {
    for (QAccessible::Id id : m_ids) {
      if (id != 0) {
        QAccessible::deleteAccessibleInterface(id);
      }
    }
  }

  ElementPart* part(int element) const {
    const int index = accessibleChildIndex(element);
    if (index < 0 || index >= childCount()) {
      return nullptr;
    }
    const auto at = static_cast<std::size_t>(index);
    if (m_parts[at] == nullptr) {
      m_parts[at] = new ElementPart(area(), element);
      m_ids[at] = QAccessible::registerAccessibleInterface(m_parts[at]);
    }
    return m_parts[at];
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      return toQString(area()->surface().accessible(kAreaElement).name);
    }
    return QAccessibleWidget::text(kind);
  }
  int childCount() const override { return kAccessibleChildCount; }
  QAccessibleInterface* child(int index) const override { return part(index + 1); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto found = std::find(m_parts.begin(), m_parts.end(), child);
    return found == m_parts.end() || child == nullptr
               ? -1
               : static_cast<int>(std::distance(m_parts.begin(), found));
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = area()->mapFromGlobal(QPoint(x, y));
    if (!area()->rect().contains(local)) {
      return nullptr;
    }
    return part(area()->surface().accessibleElementAt(area()->surfacePoint(QPointF(local))));
  }
  QAccessibleInterface* focusChild() const override {
    return part(area()->surface().focusedElement());
  }

 private:
  CalendarArea* area() const { return static_cast<CalendarArea*>(widget()); }

  mutable std::array<ElementPart*, kAccessibleChildCount> m_parts{};
  mutable std::array<QAccessible::Id, kAccessibleChildCount> m_ids{};
};

// Whether an event is about the calendar area or one of its elements.
bool concernsArea(QAccessibleEvent* event) {
  if (qobject_cast<CalendarArea*>(event->object()) != nullptr) {
    return true;
  }
  return event->object() == nullptr &&
         dynamic_cast<ElementPart*>(event->accessibleInterface()) != nullptr;
}

// What was installed before ours: normally nothing, and Qt then hands events to the platform.
QAccessible::UpdateHandler g_nextUpdateHandler = nullptr;

// Passing from one menu of the menu bar to the next, Qt gives the area the keyboard focus back
// for a moment while the next menu is already open; a screen reader told so would stay on the
// area, away from the menu the user walks. Those focus events are held back: the area's own is
// told once the last menu has closed (announceFocusEntry).
void holdBackFocusBetweenMenus(QAccessibleEvent* event) {
  if (event->type() == QAccessible::Focus && QApplication::activePopupWidget() != nullptr &&
      concernsArea(event)) {
    return;
  }
  QAccessible::installUpdateHandler(g_nextUpdateHandler);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(holdBackFocusBetweenMenus);
}

QAccessibleInterface* calendarAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("fp::CalendarArea") && object != nullptr &&
      object->isWidgetType()) {
    return new AreaAccessible(static_cast<CalendarArea*>(object));
  }
  if (className == QLatin1String("QAction")) {
    return checkItemAccessible(qobject_cast<QAction*>(object));
  }
  if (className == QLatin1String("QMenu")) {
    return checkMenuAccessible(qobject_cast<QMenu*>(object));
  }
  return nullptr;
}

}  // namespace

void installCalendarAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(calendarAccessibleFactory);
    // Called only while a screen reader listens: without one nothing changes.
    g_nextUpdateHandler = QAccessible::installUpdateHandler(holdBackFocusBetweenMenus);
    return true;
  }();
  (void)installed;
}

std::vector<std::unique_ptr<QAccessibleEvent>> accessibleEvents(CalendarArea& area, int element,
                                                                AccessibleChange change) {
  std::vector<std::unique_ptr<QAccessibleEvent>> events;
  auto* calendar = static_cast<AreaAccessible*>(QAccessible::queryAccessibleInterface(&area));
  ElementPart* part = calendar != nullptr ? calendar->part(element) : nullptr;
  if (part == nullptr) {
    return events;
  }
  const auto plain = [&events, part](QAccessible::Event type) {
    events.push_back(std::make_unique<QAccessibleEvent>(part, type));
  };
  const auto textChange = [&events, part] {
    auto [before, now] = part->takeTextChange();
    if (before != now) {
      events.push_back(std::make_unique<QAccessibleTextUpdateEvent>(part, 0, before, now));
    }
  };
  switch (change) {
    case AccessibleChange::Focus:
      if (area.hasFocus()) {
        plain(QAccessible::Focus);
      }
      break;
    case AccessibleChange::State: {
      const QAccessible::State changed = part->takeStateChange();
      if (changed.disabled || changed.invisible || changed.offscreen || changed.focusable) {
        events.push_back(std::make_unique<QAccessibleStateChangeEvent>(part, changed));
      }
      // AT-SPI hears of showing only through these.
      if (changed.invisible) {
        plain(part->state().invisible ? QAccessible::ObjectHide : QAccessible::ObjectShow);
      }
      break;
    }
    case AccessibleChange::Name:
      plain(QAccessible::NameChanged);
      break;
    case AccessibleChange::Description:
      plain(QAccessible::DescriptionChanged);
      break;
    case AccessibleChange::Text:
      textChange();
      break;
    case AccessibleChange::Caret:
      events.push_back(std::make_unique<QAccessibleTextCursorEvent>(part, part->cursorPosition()));
      break;
    case AccessibleChange::Shown:
      part->takeStateChange();
      plain(QAccessible::ObjectShow);
      break;
    case AccessibleChange::Hidden:
      part->takeStateChange();
      plain(QAccessible::ObjectHide);
      // The verse panel goes with its text.
      textChange();
      break;
  }
  return events;
}

void announceAccessibleChange(CalendarArea& area, int element, AccessibleChange change) {
  if (!QAccessible::isActive()) {
    return;
  }
  for (const std::unique_ptr<QAccessibleEvent>& event : accessibleEvents(area, element, change)) {
    QAccessible::updateAccessibility(event.get());
  }
}

void announceFocusEntry(CalendarArea& area) {
  if (!QAccessible::isActive()) {
    return;
  }
  QMetaObject::invokeMethod(
      &area,
      [&area] {
        announceAccessibleChange(area, area.surface().focusedElement(), AccessibleChange::Focus);
      },
      Qt::QueuedConnection);
}

}  // namespace fp
