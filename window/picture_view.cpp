/*
 * Shows one picture as a pixmap, at the top left corner or centred, and turns a left press and
 * release within the widget into clicked(). Changing or clearing the picture only schedules a
 * repaint.
 */
#include "picture_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "handler_call.h"

namespace fp {

PictureView::PictureView(Placement placement, QWidget* parent)
    : QWidget(parent), m_placement(placement) {}

void PictureView::setPicture(const DecodedPicture& picture) {
  if (picture.isEmpty()) {
    m_pixmap = QPixmap();
  } else {
    // The image only borrows the decoded pixels; the pixmap is a converted copy of its own.
    m_pixmap = QPixmap::fromImage(QImage(picture.rgb.data(), picture.width, picture.height,
                                         picture.width * 3, QImage::Format_RGB888));
  }
  update();
}

void PictureView::clearPicture() {
  m_pixmap = QPixmap();
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  if (m_pixmap.isNull()) {
    return;
  }
  QPainter painter(this);
  QPoint corner(0, 0);
  if (m_placement == Placement::Centred) {
    // A pixmap 60 wide in a view 100 wide starts at 20; one 140 wide starts at -20 and is cropped
    // on both sides.
    corner = QPoint((width() - m_pixmap.width()) / 2, (height() - m_pixmap.height()) / 2);
  }
  painter.drawPixmap(corner, m_pixmap);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  // Pressing another button while the left one is held resets this, so no click follows.
  m_pressed = event->button() == Qt::LeftButton;
  event->accept();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = m_pressed;
  m_pressed = false;
  event->accept();
  if (wasPressed && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    callHandler([this] { emit clicked(); });
  }
}

}  // namespace fp
