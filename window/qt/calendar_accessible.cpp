#include "calendar_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <array>
#include <string>
#include <vector>

#include "calendar_area.h"
#include "handler_call.h"
#include "qt_convert.h"

namespace fp {

namespace {

QString joinedLines(const std::vector<std::string>& lines) {
  QStringList joined;
  for (const std::string& line : lines) {
    joined << toQString(line);
  }
  return joined.join(QLatin1Char('\n'));
}

// A child of the area: no object of its own, reading everything from the area's surface.
class AreaPart : public QAccessibleInterface {
 public:
  explicit AreaPart(CalendarArea* area) : m_area(area) {}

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

  QRect rect() const override {
    if (!m_area) {
      return QRect();
    }
    const QRect local = m_area->qtRect(bounds());
    return QRect(m_area->mapToGlobal(local.topLeft()), local.size());
  }

 protected:
  virtual Rect bounds() const = 0;
  CalendarSurface& surface() const { return m_area->surface(); }

  QPointer<CalendarArea> m_area;
};

class DoorPart : public AreaPart, public QAccessibleActionInterface {
 public:
  DoorPart(CalendarArea* area, int door) : AreaPart(area), m_door(door) {}

  QString text(QAccessible::Text kind) const override {
    if (!m_area) {
      return QString();
    }
    const AccessibleDoor door = surface().accessibleDoor(m_door);
    switch (kind) {
      case QAccessible::Name:
        return toQString(door.name);
      case QAccessible::Description:
        return toQString(door.description);
      default:
        return QString();
    }
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (m_area) {
      const AccessibleDoor door = surface().accessibleDoor(m_door);
      state.disabled = !door.enabled;
      state.invisible = !door.visible || !m_area->isVisible();
    }
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QString localizedActionName(const QString& action) const override {
    return action == pressAction() ? toQString(kOpenDoorActionName) : QString();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& action) override {
    if (m_area && action == pressAction()) {
      callHandler([this] { surface().openDoor(m_door); });
    }
  }

 protected:
  Rect bounds() const override { return surface().accessibleDoor(m_door).bounds; }

 private:
  int m_door;
};

// A panel closes as a click on it does.
class PanelPart : public AreaPart, public QAccessibleActionInterface {
 public:
  PanelPart(CalendarArea* area, ElementKind kind) : AreaPart(area), m_kind(kind) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  QString localizedActionName(const QString& action) const override {
    return action == pressAction() ? toQString(kClosePanelActionName) : QString();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& action) override {
    if (m_area && action == pressAction()) {
      callHandler([this] { surface().closePanel(m_kind); });
    }
  }

 private:
  ElementKind m_kind;
};

class VersePart : public PanelPart {
 public:
  explicit VersePart(CalendarArea* area) : PanelPart(area, ElementKind::VersePanel) {}

  QString text(QAccessible::Text kind) const override {
    if (!m_area) {
      return QString();
    }
    switch (kind) {
      case QAccessible::Name:
        return toQString(kVersePanelAccessibleName);
      case QAccessible::Value:
        return joinedLines(surface().verseLines());
      default:
        return QString();
    }
  }
  QAccessible::Role role() const override { return QAccessible::EditableText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.multiLine = true;
    state.invisible = !m_area || !surface().state().verseVisible;
    return state;
  }

 protected:
  Rect bounds() const override { return surface().layout().versePanel; }
};

class PicturePart : public PanelPart {
 public:
  explicit PicturePart(CalendarArea* area) : PanelPart(area, ElementKind::PicturePanel) {}

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? toQString(kPicturePanelAccessibleName) : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Graphic; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !m_area || !surface().state().pictureVisible;
    return state;
  }

 protected:
  Rect bounds() const override { return surface().layout().picturePanel; }
};

class AreaAccessible : public QAccessibleWidget {
 public:
  explicit AreaAccessible(CalendarArea* area)
      : QAccessibleWidget(area, QAccessible::Client, toQString(area->surface().layout().caption)) {
    for (int door = 1; door <= kDoorCount; ++door) {
      m_children[static_cast<std::size_t>(door - 1)] = adopt(new DoorPart(area, door));
    }
    m_children[kVersePanelChild] = adopt(new VersePart(area));
    m_children[kPicturePanelChild] = adopt(new PicturePart(area));
  }
  ~AreaAccessible() override {
    for (QAccessible::Id id : m_children) {
      QAccessible::deleteAccessibleInterface(id);
    }
  }

  int childCount() const override { return static_cast<int>(m_children.size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) {
      return nullptr;
    }
    return QAccessible::accessibleInterface(m_children[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int index = 0; index < childCount(); ++index) {
      if (this->child(index) == child) {
        return index;
      }
    }
    return -1;
  }
  // The topmost visible part under a point, as the model stacks them.
  QAccessibleInterface* childAt(int x, int y) const override {
    auto* area = static_cast<CalendarArea*>(widget());
    const std::optional<SceneElement> under =
        elementAt(area->surface().scene(), area->surfacePoint(area->mapFromGlobal(QPointF(x, y))));
    if (!under) {
      return nullptr;
    }
    switch (under->kind) {
      case ElementKind::Label:
        return child(under->door - 1);
      case ElementKind::VersePanel:
        return child(kVersePanelChild);
      case ElementKind::PicturePanel:
        return child(kPicturePanelChild);
      default:
        return nullptr;
    }
  }

 private:
  static QAccessible::Id adopt(QAccessibleInterface* part) {
    return QAccessible::registerAccessibleInterface(part);
  }

  std::array<QAccessible::Id, kDoorCount + 2> m_children{};
};

QAccessibleInterface* calendarAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("fp::CalendarArea") && object != nullptr &&
      object->isWidgetType()) {
    return new AreaAccessible(static_cast<CalendarArea*>(object));
  }
  return nullptr;
}

}  // namespace

void installCalendarAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(calendarAccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace fp
