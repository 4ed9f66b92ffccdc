// The floor the calendar's start-up is measured against: a bare Qt Widgets window of the calendar
// window's size at its place, showing the same photograph one pixel in, and nothing else.
// Built with FP_FLOOR_WITH_TEXT it also shows what any window with a menu and a number shows:
// a menu bar of three menus and one bold number, so that the font system starts as well.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
  // As the calendar does for itself: the screen's resolution, no scaling of Qt's own.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double scale = (screen != nullptr ? screen->logicalDotsPerInch() : 120.0) / 120.0;

#ifdef FP_FLOOR_WITH_TEXT
  QMainWindow window;
  for (const char* menu : {"Datei", "Einstellungen", "Hilfe"}) {
    window.menuBar()->addMenu(QString::fromLatin1(menu));
  }
  auto* surface = new QWidget;
  window.setCentralWidget(surface);
#else
  QWidget window;
  QWidget* surface = &window;
#endif
  window.setWindowTitle(QStringLiteral("floor"));
  auto* photograph = new QLabel(surface);
  photograph->setPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/background.jpg"))));
  photograph->setGeometry(1, 1, qRound(1000 * scale), qRound(667 * scale));
#ifdef FP_FLOOR_WITH_TEXT
  // Bottom right, away from the strip of the photograph that the watch looks for.
  auto* number = new QLabel(QStringLiteral("24"), surface);
  QFont bold = number->font();
  bold.setBold(true);
  bold.setPixelSize(qRound(33 * scale));
  number->setFont(bold);
  number->setGeometry(qRound(930 * scale), qRound(590 * scale), qRound(60 * scale),
                      qRound(50 * scale));
#endif
  // The calendar's designed outer size, scaled as its layout is.
  window.resize(qRound(1002 * scale), qRound(670 * scale));
  window.move(245, 80);
  window.show();
  return application.exec();
}
