#include "door_circle.h"

#include <QPainter>

#include "door_rules.h"
#include "qt_convert.h"

namespace fp {

DoorCircle::DoorCircle(QWidget* parent) : QWidget(parent), m_fillColour(kYellow) {
  // The circles are drawn on the window's surface and take no input of their own.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DoorCircle::setFillColour(std::uint32_t bgr) {
  m_fillColour = bgr;
  update();
}

void DoorCircle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(toQColor(m_fillColour));
  // Half a pixel in, so that the 1-pixel outline lies inside the widget on every side.
  painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace fp
