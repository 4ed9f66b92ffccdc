#pragma once

#include <QLabel>
#include <QString>

namespace fp {

// The number of a door (stDoorN): transparent, so the photograph and the circle show around the
// digits. Opens its door on a double-click whose two presses were both on it, and carries the
// door's hint.
class DoorLabel : public QLabel {
  Q_OBJECT

 public:
  DoorLabel(int door, QWidget* parent);

  int door() const { return m_door; }

  void setHint(const QString& hint) { m_hint = hint; }
  const QString& hint() const { return m_hint; }
  // Switches the hint on or off; the text stays.
  void setShowHint(bool show);
  bool showsHint() const { return m_showHint; }

 signals:
  void doubleClicked(int door);

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int m_door;
  QString m_hint;
  bool m_showHint = false;
};

}  // namespace fp
