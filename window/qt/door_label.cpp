#include "door_label.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "handler_call.h"
#include "qt_convert.h"
#include "window_layout.h"

namespace fp {

namespace {

// QToolTip places a tip this far right of and below the point it is given (the size of its
// default cursor); taken off again so the tip lands where hintPosition() says.
const QPoint kQtTipOffset(2, 16);

}  // namespace

DoorLabel::DoorLabel(int door, QWidget* parent)
    : QLabel(QString::number(door), parent), m_door(door) {
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QPalette colours = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::WindowText, colours.color(group, QPalette::ButtonText));
  }
  setPalette(colours);
}

void DoorLabel::setShowHint(bool show) {
  m_showHint = show;
  if (!show && underMouse()) {
    QToolTip::hideText();
  }
}

bool DoorLabel::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) {
    return QLabel::event(event);
  }
  // Disabled labels get here too, so missed doors explain themselves.
  const auto* help = static_cast<QHelpEvent*>(event);
  if (m_showHint && !m_hint.isEmpty()) {
    const QPoint at = toQPoint(hintPosition(fromQPoint(help->globalPos()))) - kQtTipOffset;
    QToolTip::showText(at, m_hint, this, rect(), hintDurationMs(m_hint.toUtf8().toStdString()));
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

void DoorLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers no mouse input to a disabled label, so a missed door never gets here.
  if (event->button() == Qt::LeftButton) {
    callHandler([this] { emit doubleClicked(m_door); });
    return;
  }
  QLabel::mouseDoubleClickEvent(event);
}

}  // namespace fp
