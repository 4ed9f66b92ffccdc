#pragma once

#include <QStringList>
#include <QTextEdit>

namespace fp {

// The blue verse panel (edMess): read-only, every line centred and wrapped, no scroll bars, no
// text cursor and no selection. It never scrolls: lines beyond its height stay out of reach. A
// click on it is reported as clicked().
class VersePanel : public QTextEdit {
  Q_OBJECT

 public:
  explicit VersePanel(QWidget* parent);

  void setFontPixelHeight(int pixels);

  void clearLines();
  void appendLine(const QString& line);
  QStringList lines() const;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool m_pressed = false;
  int m_lineCount = 0;
};

}  // namespace fp
