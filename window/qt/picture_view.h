#pragma once

#include <QImage>
#include <QWidget>

#include "picture_decoder.h"

namespace fp {

// A picture drawn at its natural pixel size, never scaled, cut off at the widget's bounds: at the
// top-left corner (imBackground) or centred (imPicture). A click on it is reported as clicked().
class PictureView : public QWidget {
  Q_OBJECT

 public:
  enum class Placement { TopLeft, Centred };

  PictureView(Placement placement, QWidget* parent);

  // Takes the decoded pixels over; they are shown as they are, without a copy.
  void setPicture(DecodedPicture&& picture);
  void clearPicture();
  QSize pictureSize() const { return m_image.size(); }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Placement m_placement;
  QImage m_image;  // in the screen's own pixel format: painting it is a plain copy
  bool m_pressed = false;
};

}  // namespace fp
