#pragma once

// Conversions between the core's plain values and Qt's types. Conversion only, no decisions.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

#include "window_layout.h"

namespace fp {

// Colours in blue-green-red order, the low byte red.
inline QColor toQColor(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

inline QRect toQRect(Rect rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

inline QString toQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Dialog texts carry CR LF; Qt breaks lines at LF alone and would show the CR.
inline QString toQtText(std::string_view utf8) {
  return toQString(utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

inline Point fromQPoint(QPoint point) {
  return {point.x(), point.y()};
}
inline QPoint toQPoint(Point point) {
  return QPoint(point.x, point.y);
}

}  // namespace fp
