#pragma once

// The calendar's client area: one widget that paints the surface model's scene in one go and hands
// the raw mouse, wheel and key input to it. Where things lie, what covers what, what a press or a
// key means and where the keyboard focus is are the model's; this widget only turns it into
// pixels and events.
//
// The model counts in device pixels; Qt counts in its own, which are larger by the window's device
// pixel ratio where Qt scales (a Wayland output's scale). The conversions below are the only place
// where the two meet, so that the photograph keeps one image pixel to one screen pixel.

#include <QFont>
#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "background_photograph.h"
#include "calendar_surface.h"
#include "picture_decoder.h"
#include "verse_wrap.h"

namespace fp {

class CalendarArea : public QWidget {
  Q_OBJECT

 public:
  // Shows the photograph wherever the scene puts it.
  CalendarArea(CalendarSurface& surface, BackgroundPhotograph photograph, QWidget* parent);

  CalendarSurface& surface() const { return m_surface; }

  // Fonts and the photograph for the surface's current layout.
  void applyLayout(const WindowLayout& layout);
  const QFont& doorFont() const { return m_doorFont; }
  const QFont& verseFont() const { return m_verseFont; }

  // Between the model's device pixels and Qt's coordinates (of the area, or of the screen).
  Point surfacePoint(QPointF qtPoint) const;
  QPoint qtPoint(Point surfacePoint) const;
  QRect qtRect(Rect surfaceRect) const;
  QSize qtSize(Size surfaceSize) const;

  // The verse panel's rows as they are painted, in the model's pixels.
  std::vector<VerseRow> verseRows() const;
  // Where the character at `offset` of the verse's accessible text (its lines without the blank
  // ones, parted by '\n') is painted, in the model's pixels; an empty rect where the panel does
  // not show it.
  QRect verseCharacterRect(const QString& text, int offset) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab and Shift+Tab move the focus among the doors, not out of the area.
  bool focusNextPrevChild(bool next) override;

 private:
  void paintCircle(QPainter& painter, const SceneElement& circle) const;
  void paintPicture(QPainter& painter, const SceneElement& panel) const;
  void paintLabel(QPainter& painter, const SceneElement& label) const;
  void paintVerse(QPainter& painter, const SceneElement& panel) const;
  void paintFocusMark(QPainter& painter, const SceneElement& mark) const;
  void press(QMouseEvent* event);
  // Whether a press is the system's repeat of a held key.
  bool isRepeat(const QKeyEvent& press) const;

  CalendarSurface& m_surface;
  BackgroundPhotograph m_photograph;
  QImage m_background;  // over m_photograph's picture, in the screen's own format: a plain copy
  QFont m_doorFont;
  QFont m_verseFont;
  struct Release {
    int key = 0;
    quint64 timestamp = 0;
  };
  Release m_lastRelease;  // the last key that came up, and when
};

}  // namespace fp
