/*
 * Gives a window an empty X11 input shape over Qt's own xcb connection.
 */
#include "input_transparency.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace fp {

// The native window must exist by now, since windowHandle() is null before that.
void letPointerThrough(QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // Null on platforms other than X11, such as Wayland.
  if (x11 == nullptr) {
    return;
  }
  // No rectangles: the input shape is empty.
  xcb_shape_rectangles(x11->connection(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                       XCB_CLIP_ORDERING_UNSORTED,
                       static_cast<xcb_window_t>(window.windowHandle()->winId()), 0, 0, 0, nullptr);
}

}  // namespace fp
