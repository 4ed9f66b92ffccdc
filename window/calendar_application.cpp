/*
 * Sets up the Qt application around the calendar window and turns exceptions thrown during event
 * delivery into error reports. The order of calls matters: prepareResolution comes before
 * construction, because Qt reads the scaling variable as it starts, and screenDpi comes after it,
 * because it asks for the screens.
 */
#include "calendar_application.h"

#include <QDir>
#include <QIcon>
#include <QProxyStyle>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "dialog_texts.h"
#include "message_boxes.h"
#include "tf_advent.h"
#include "window_layout.h"

namespace fp {

namespace {

// Hints wake up after the calendar's own delay rather than the style's.
class CalendarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) {
      return kHintDelayMs;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QIcon programIcon() {
  QIcon icon;
  for (int size : {16, 20, 24, 32, 40, 48, 256}) {
    const QString file = QStringLiteral(":/icon/flockenpforte_%1.png").arg(size);
    if (QFile::exists(file)) {
      icon.addFile(file, QSize(size, size));
    }
  }
  return icon;
}

}  // namespace

CalendarApplication::CalendarApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      m_title(applicationTitle(QDir::toNativeSeparators(applicationFilePath()).toStdString())) {
  // The application takes ownership of the style.
  setStyle(new CalendarStyle);
  setWindowIcon(programIcon());
}

void CalendarApplication::reportError(const std::string& message) {
  if (showErrorReport(fAdvent, m_title, message) == ErrorAnswer::Abort) {
    // _Exit runs no destructors and flushes no streams, so stdio is flushed first. Any answer but
    // Abort returns to the caller.
    std::fflush(nullptr);
    std::_Exit(0);
  }
}

bool CalendarApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    reportError(error.what());
    return true;
  }
}

void CalendarApplication::prepareResolution() {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

int CalendarApplication::screenDpi() {
  const Point corner = designedLayout().position;
  QScreen* screen = QGuiApplication::screenAt(QPoint(corner.x, corner.y));
  // The designed corner may lie on no screen; the primary one then decides, and without any screen
  // the designed DPI does.
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  return screen == nullptr ? kDesignedDpi : qRound(screen->logicalDotsPerInch());
}

}  // namespace fp
