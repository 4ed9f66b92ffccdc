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
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests start the test program afresh rather than forking a running Qt application.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  fp::CalendarApplication::prepareResolution();
  fp::CalendarApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
