// The floor the calendar's start-up is measured against: a bare Qt Widgets window of the calendar
// window's size at its place, showing the same photograph one pixel in, and nothing else.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
  // As the calendar does for itself: the screen's resolution, no scaling of Qt's own.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double scale = (screen != nullptr ? screen->logicalDotsPerInch() : 120.0) / 120.0;

  QWidget window;
  window.setWindowTitle(QStringLiteral("floor"));
  auto* photograph = new QLabel(&window);
  photograph->setPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/background.jpg"))));
  photograph->setGeometry(1, 1, qRound(1000 * scale), qRound(667 * scale));
  // The calendar's designed outer size, scaled as its layout is.
  window.resize(qRound(1002 * scale), qRound(670 * scale));
  window.move(245, 80);
  window.show();
  return application.exec();
}
