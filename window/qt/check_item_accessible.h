#pragma once

// A menu item with a check mark as a screen reader sees it. Qt's own menu item tells only that it
// is checked, and Qt 6.4's AT-SPI bridge has no role for a check item of a menu nor a state for
// "can be checked": a reader then says nothing of an item switched off. As a check box it is
// heard in either state ("nicht aktiviert" when off).

#include <QAccessible>

class QAction;
class QMenu;

namespace fp {

// The interface for a checkable item of a menu, or none for any other action.
QAccessibleInterface* checkItemAccessible(QAction* action);

// The interface for a menu whose items are all checkable, which finds them as its children; none
// for any other menu, which stays Qt's.
QAccessibleInterface* checkMenuAccessible(QMenu* menu);

}  // namespace fp
