// The window tests run inside one calendar application on Qt's offscreen platform, so no display
// is needed.

#include <gtest/gtest.h>

#include <QtGlobal>

#include "calendar_application.h"

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform cannot pass size hints to a window manager and says so for every window.
void quietOffscreenNotices(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (message.startsWith(QStringLiteral("This plugin does not support"))) {
    return;
  }
  g_defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  g_defaultHandler = qInstallMessageHandler(quietOffscreenNotices);
  // Offscreen, on a screen as large as a common desktop's: Qt's own 800 x 600 would not hold the
  // calendar at its designed place, nor its hints beside it.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" FP_OFFSCREEN_SCREEN);
  }
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests start the test program afresh rather than forking a running Qt application.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  fp::CalendarApplication::prepareResolution();
  fp::CalendarApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
