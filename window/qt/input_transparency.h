#pragma once

// A window of the calendar's that the pointer passes through to whatever lies beneath.

class QWidget;

namespace fp {

// Makes the shown top-level `window`, made with Qt::WindowTransparentForInput, take no pointer
// input on X11 too, so that presses and moves over it reach the window beneath as if it were not
// there. Qt's flag alone is not enough there: the X server still finds the window under the
// pointer and sends it the press. So its window gets an empty input shape, once it is shown (Qt
// may make the window anew before). Elsewhere the flag does it, and this does nothing.
void letPointerThrough(QWidget& window);

}  // namespace fp
