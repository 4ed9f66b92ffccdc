#include "door_label.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

#include "handler_call.h"
#include "qt_convert.h"
#include "window_layout.h"

namespace fp {

namespace {

// QToolTip places a tip this far right of and below the point it is given (the size of its
// default cursor); taken off again so the tip lands where hintPosition() says.
const QPoint kQtTipOffset(2, 16);

// Qt pairs any two presses of the left button into a double-click, wherever the first one landed,
// and delivers the second to whatever widget is under the pointer then. A label must act only when
// both were on it, so the widget of every press is remembered here: the one before a double-click
// is where its first press went.
class PressTracker : public QObject {
 public:
  static PressTracker& instance() {
    static PressTracker* tracker = [] {
      auto* created = new PressTracker(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(created);
      return created;
    }();
    return *tracker;
  }

  bool pressBeforeLatestWasOn(const QWidget* widget) const { return m_beforeLatest == widget; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) ||
        !watched->isWidgetType()) {
      return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    // A press that a widget ignores travels on to its parents; only where it landed counts.
    const bool travelling = type == m_latestType && mouse->timestamp() == m_latestTimestamp &&
                            m_latest != nullptr && widget != m_latest &&
                            widget->isAncestorOf(m_latest);
    if (mouse->button() == Qt::LeftButton && !travelling) {
      m_beforeLatest = m_latest;
      m_latest = widget;
      m_latestTimestamp = mouse->timestamp();
      m_latestType = type;
    }
    return false;
  }

 private:
  using QObject::QObject;

  QPointer<QWidget> m_latest;
  QPointer<QWidget> m_beforeLatest;
  quint64 m_latestTimestamp = 0;
  QEvent::Type m_latestType = QEvent::None;
};

}  // namespace

DoorLabel::DoorLabel(int door, QWidget* parent)
    : QLabel(QString::number(door), parent), m_door(door) {
  PressTracker::instance();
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

void DoorLabel::mousePressEvent(QMouseEvent* event) {
  // Kept here, so that the press does not travel on to the window beneath.
  event->accept();
}

void DoorLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers no mouse input to a disabled label, so a missed door never gets here. A
  // double-click whose first press went elsewhere (a panel that closed on it, say) is only a
  // press; it is not handed on, or Qt would turn it into one for the window beneath.
  event->accept();
  if (event->button() == Qt::LeftButton && PressTracker::instance().pressBeforeLatestWasOn(this)) {
    callHandler([this] { emit doubleClicked(m_door); });
  }
}

}  // namespace fp
