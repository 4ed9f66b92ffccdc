/*
 * Builds accessibility interfaces for checkable menu actions and for menus made up entirely of
 * them. The two factory functions at the end look at an action or menu and return either a new
 * interface or null. A menu's interface reaches its items by asking Qt for the interface of each
 * action, and an item finds its way back through the menu it was built with. Neither keeps a copy
 * of names, states or positions: each question is answered from the live action and menu.
 */
#include "check_item_accessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace fp {

namespace {

class CheckItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  CheckItemAccessible(QAction* action, QMenu* menu) : m_action(action), m_menu(menu) {}

  // Both pointers turn null by themselves when their object is deleted, so an interface that
  // outlives its action or menu reports itself invalid instead of reaching freed memory.
  bool isValid() const override { return !m_action.isNull() && !m_menu.isNull(); }
  QObject* object() const override { return m_action.data(); }
  QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(m_menu.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name && m_action ? m_action->text() : QString();
  }
  QAccessible::Role role() const override { return QAccessible::CheckBox; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      return state;
    }
    state.invisible = !m_menu->isVisible() || !m_action->isVisible();
    // The menu's highlighted item counts as the focused one.
    state.focused = m_menu->activeAction() == m_action;
    state.focusable = true;
    state.disabled = !m_action->isEnabled();
    state.checkable = true;
    state.checked = m_action->isChecked();
    return state;
  }
  QRect rect() const override {
    if (!isValid()) {
      return QRect();
    }
    // actionGeometry() counts from the menu's corner, a screen reader from the screen's: an item
    // at (0, 24) in a menu at (300, 200) is reported at (300, 224).
    return m_menu->actionGeometry(m_action).translated(m_menu->mapToGlobal(QPoint(0, 0)));
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast must come before the conversion to void*, since the action interface is the second
    // base and lies at a different address from the object's start.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
  void doAction(const QString& name) override {
    if (isValid() && m_action->isEnabled() && (name == pressAction() || name == toggleAction())) {
      // Unlike toggle(), trigger() also emits triggered(), as a click does. Both action names lead
      // here.
      m_action->trigger();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QAction> m_action;
  QPointer<QMenu> m_menu;
};

// A menu of check items. Qt's own menu finds only its menu items among its children, so a reader
// would take the check boxes for gone; this one finds them.
class CheckMenuAccessible final : public QAccessibleWidget {
 public:
  explicit CheckMenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

  int childCount() const override { return static_cast<int>(menu()->actions().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAction*> actions = menu()->actions();
    return index >= 0 && index < actions.size()
               ? QAccessible::queryAccessibleInterface(actions[index])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // An object that is no action casts to null, which is not in the list, so indexOf() gives -1
    // for it too.
    return child == nullptr ? -1
                            : static_cast<int>(menu()->actions().indexOf(
                                  qobject_cast<QAction*>(child->object())));
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return action != nullptr ? QAccessible::queryAccessibleInterface(action) : nullptr;
  }
  QString text(QAccessible::Text kind) const override {
    const QString own = QAccessibleWidget::text(kind);
    return own.isEmpty() && kind == QAccessible::Name ? menu()->title() : own;
  }
  // The title of the menu bar that drops it.
  QAccessibleInterface* parent() const override {
    QAction* title = menu()->menuAction();
    for (QObject* owner : title->associatedObjects()) {
      if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
        QAccessibleInterface* barReader = QAccessible::queryAccessibleInterface(bar);
        const auto index = bar->actions().indexOf(title);
        if (barReader != nullptr && index >= 0) {
          // The bar's children are taken by the position of their action in the bar.
          return barReader->child(static_cast<int>(index));
        }
      }
    }
    return QAccessibleWidget::parent();
  }

 private:
  QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

}  // namespace

QAccessibleInterface* checkMenuAccessible(QMenu* menu) {
  // An empty menu would otherwise pass the loop below unchallenged.
  if (menu == nullptr || menu->actions().isEmpty()) {
    return nullptr;
  }
  for (QAction* action : menu->actions()) {
    // A separator is not checkable either, so one is enough to turn the menu down.
    if (!action->isCheckable()) {
      return nullptr;
    }
  }
  return new CheckMenuAccessible(menu);
}

QAccessibleInterface* checkItemAccessible(QAction* action) {
  if (action == nullptr || !action->isCheckable()) {
    return nullptr;
  }
  // Owners that are not menus are passed over; an action in several menus is tied to the first one
  // listed.
  for (QObject* owner : action->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(owner)) {
      return new CheckItemAccessible(action, menu);
    }
  }
  return nullptr;
}

}  // namespace fp
