#include "picture_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <memory>
#include <new>

#include "handler_call.h"

namespace fp {

PictureView::PictureView(Placement placement, QWidget* parent)
    : QWidget(parent), m_placement(placement) {}

namespace {

void deletePicture(void* picture) {
  delete static_cast<DecodedPicture*>(picture);
}

}  // namespace

void PictureView::setPicture(DecodedPicture&& picture) {
  if (picture.isEmpty()) {
    m_image = QImage();
  } else {
    // 0xFFRRGGBB values are Qt's RGB32 in the machine's byte order. The image owns the moved
    // pixels and frees them with its last copy.
    auto held = std::make_unique<DecodedPicture>(std::move(picture));
    QImage image(reinterpret_cast<const uchar*>(held->pixels.data()), held->width, held->height,
                 qsizetype(held->width) * 4, QImage::Format_RGB32, deletePicture, held.get());
    if (image.isNull()) {
      throw std::bad_alloc();  // Qt found no room for the image's own bookkeeping
    }
    held.release();
    m_image = std::move(image);
  }
  update();
}

void PictureView::clearPicture() {
  m_image = QImage();
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  if (m_image.isNull()) {
    return;
  }
  QPainter painter(this);
  QPoint corner(0, 0);
  if (m_placement == Placement::Centred) {
    corner = QPoint((width() - m_image.width()) / 2, (height() - m_image.height()) / 2);
  }
  painter.drawImage(corner, m_image);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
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
