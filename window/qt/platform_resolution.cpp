#include "platform_resolution.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace fp {

bool windowPlaceKept() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

ResolutionFacts resolutionFacts(const QWidget& window) {
  ResolutionFacts facts;
  facts.placeKept = windowPlaceKept();
  QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr && screens.removeOne(primary)) {
    screens.prepend(primary);
  }
  // Until the window is made for showing, Qt's screen for it is only the primary one. From then
  // on it is the one Qt puts it on, and on Wayland the output the compositor shows it on.
  const QWindow* handle = window.windowHandle();
  const QScreen* current = handle != nullptr ? handle->screen() : nullptr;
  for (QScreen* screen : screens) {
    if (screen == current) {
      facts.windowScreen = facts.screens.size();
    }
    const QRect geometry = screen->geometry();
    // A window spread over screens of different scales is drawn at one of them: its own.
    const double ratio =
        screen == current ? handle->devicePixelRatio() : screen->devicePixelRatio();
    facts.screens.push_back({{geometry.x(), geometry.y(), geometry.width(), geometry.height()},
                             screen->logicalDotsPerInch(),
                             ratio});
  }
  return facts;
}

int platformLayoutDpi(const QWidget& window) {
  return layoutDpi(resolutionFacts(window));
}

}  // namespace fp
