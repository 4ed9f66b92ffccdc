#include "calendar_area.h"

#include <qdrawutil.h>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "calendar_accessible.h"
#include "door_rules.h"
#include "handler_call.h"
#include "panel_style.h"
#include "qt_convert.h"
#include "verse_wrap.h"

namespace fp {

namespace {

// Where the designed face is missing, a stand-in takes its place.
void substituteVerseFamily() {
  static const bool done = [] {
    QStringList standIns;
    for (std::string_view family : kVerseFontStandIns) {
      standIns << toQString(family);
    }
    QFont::insertSubstitutions(toQString(kVerseFontFamily), standIns);
    return true;
  }();
  (void)done;
}

// 0xFFRRGGBB values are Qt's RGB32 in the machine's byte order: the image only looks at them.
QImage imageOver(const DecodedPicture& picture) {
  if (picture.isEmpty()) {
    return QImage();
  }
  QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
               qsizetype(picture.width) * 4, QImage::Format_RGB32);
  if (image.isNull()) {
    throw std::bad_alloc();  // Qt found no room for the image's own bookkeeping
  }
  return image;
}

std::optional<MouseButton> surfaceButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// The platform's key as the calendar knows it; which of them it answers is the surface's rule.
Key surfaceKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Tab:
      return Key::Tab;
    case Qt::Key_Backtab:
      return Key::BackTab;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Home:
      return Key::Home;
    case Qt::Key_End:
      return Key::End;
    case Qt::Key_Return:
    case Qt::Key_Enter:  // on the keypad
      return Key::Enter;
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_Escape:
      return Key::Escape;
    case Qt::Key_F10:
      return Key::Menu;
    default:
      return Key::Other;
  }
}

}  // namespace

CalendarArea::CalendarArea(CalendarSurface& surface, BackgroundPhotograph photograph,
                           QWidget* parent)
    : QWidget(parent), m_surface(surface), m_photograph(std::move(photograph)) {
  substituteVerseFamily();
  m_background = imageOver(m_photograph.picture());
  // Every pixel is painted here, the plain window colour included.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // Keys reach the area: they move the focus among the doors, open them and put a hint away.
  setFocusPolicy(Qt::StrongFocus);

  // Door numbers in the button-text colour; a disabled label keeps the palette's disabled look.
  QPalette colours = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::WindowText, colours.color(group, QPalette::ButtonText));
  }
  setPalette(colours);
}

void CalendarArea::applyLayout(const WindowLayout& layout) {
  QFont windowFont = font();
  windowFont.setPixelSize(layout.windowFontHeight);
  setFont(windowFont);
  m_doorFont = windowFont;
  m_doorFont.setBold(true);
  m_doorFont.setPixelSize(layout.doorFontHeight);
  m_verseFont = QFont(toQString(kVerseFontFamily));
  m_verseFont.setBold(kVerseFontBold);
  m_verseFont.setPixelSize(layout.verseFontHeight);
  m_photograph.follow(layout.dpi);
  m_background = imageOver(m_photograph.picture());
  update();
}

Point CalendarArea::surfacePoint(QPointF qtPoint) const {
  const qreal ratio = devicePixelRatioF();
  return {static_cast<int>(std::floor(qtPoint.x() * ratio)),
          static_cast<int>(std::floor(qtPoint.y() * ratio))};
}

QPoint CalendarArea::qtPoint(Point surfacePoint) const {
  const qreal ratio = devicePixelRatioF();
  return QPoint(static_cast<int>(std::floor(surfacePoint.x / ratio)),
                static_cast<int>(std::floor(surfacePoint.y / ratio)));
}

QRect CalendarArea::qtRect(Rect surfaceRect) const {
  const qreal ratio = devicePixelRatioF();
  return QRectF(surfaceRect.left / ratio, surfaceRect.top / ratio, surfaceRect.width / ratio,
                surfaceRect.height / ratio)
      .toAlignedRect();
}

QSize CalendarArea::qtSize(Size surfaceSize) const {
  const qreal ratio = devicePixelRatioF();
  return QSize(static_cast<int>(std::ceil(surfaceSize.width / ratio)),
               static_cast<int>(std::ceil(surfaceSize.height / ratio)));
}

std::vector<VerseRow> CalendarArea::verseRows() const {
  const QFontMetrics metrics(m_verseFont);
  return fp::verseRows(
      m_surface.verseLines(), m_surface.layout(), m_surface.dpi(),
      [&metrics](std::string_view text) { return metrics.horizontalAdvance(toQString(text)); });
}

QRect CalendarArea::verseCharacterRect(const QString& text, int offset) const {
  if (offset < 0 || offset >= text.size()) {
    return QRect();
  }
  // The rows count in UTF-8 bytes of the verse's text, a screen reader in UTF-16 units.
  const auto byteOffset = static_cast<int>(text.left(offset).toUtf8().size());
  const std::vector<VerseRow> rows = verseRows();
  const auto row = std::find_if(rows.rbegin(), rows.rend(), [byteOffset](const VerseRow& row) {
    return row.textOffset >= 0 && row.textOffset <= byteOffset;
  });
  // Past the last row's text (and the line break after it) lies what the panel does not show.
  if (row == rows.rend() ||
      (row == rows.rbegin() && byteOffset > row->textOffset + static_cast<int>(row->text.size()))) {
    return QRect();
  }
  // A line break, or the space where a line broke, lies at the end of the row before it.
  const auto inRow = std::min<std::size_t>(static_cast<std::size_t>(byteOffset - row->textOffset),
                                           row->text.size());
  const QFontMetrics metrics(m_verseFont);
  const QString rowText = toQString(row->text);
  const QString before = toQString(std::string_view(row->text).substr(0, inRow));
  const QRect place = toQRect(row->place);
  const int left = place.left() + (place.width() - metrics.horizontalAdvance(rowText)) / 2;
  return QRect(left + metrics.horizontalAdvance(before), place.top(),
               std::max(1, metrics.horizontalAdvance(rowText.mid(before.size(), 1))),
               place.height());
}

void CalendarArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // From here on the painter counts in device pixels, as the model does.
  const qreal ratio = devicePixelRatioF();
  painter.scale(1 / ratio, 1 / ratio);
  const QRectF qtDirty(event->rect());
  const QRect dirty = QRectF(qtDirty.topLeft() * ratio, qtDirty.size() * ratio).toAlignedRect();
  painter.fillRect(dirty, palette().color(QPalette::Window));
  for (const SceneElement& element : m_surface.scene()) {
    const QRect bounds = toQRect(element.bounds);
    if (!bounds.intersects(dirty)) {
      continue;
    }
    painter.save();
    painter.setClipRect(bounds.intersected(dirty));
    switch (element.kind) {
      case ElementKind::Background:
        painter.drawImage(toQPoint({element.picture.left, element.picture.top}), m_background);
        break;
      case ElementKind::Circle:
        paintCircle(painter, element);
        break;
      case ElementKind::PicturePanel:
        paintPicture(painter, element);
        break;
      case ElementKind::Label:
        paintLabel(painter, element);
        break;
      case ElementKind::VersePanel:
        paintVerse(painter, element);
        break;
      case ElementKind::FocusMark:
        paintFocusMark(painter, element);
        break;
    }
    painter.restore();
  }
}

void CalendarArea::paintCircle(QPainter& painter, const SceneElement& circle) const {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(toQColor(circle.colour));
  // Half a pixel in, so that the 1-pixel outline lies inside the bounds on every side.
  painter.drawEllipse(QRectF(toQRect(circle.bounds)).adjusted(0.5, 0.5, -0.5, -0.5));
}

void CalendarArea::paintPicture(QPainter& painter, const SceneElement& panel) const {
  // Where the picture leaves the frame uncovered, whatever lies beneath shows.
  painter.drawImage(toQPoint({panel.picture.left, panel.picture.top}),
                    imageOver(m_surface.shownPicture()));
}

void CalendarArea::paintLabel(QPainter& painter, const SceneElement& label) const {
  painter.setFont(m_doorFont);
  // The style draws with the palette's current group; a disabled label takes the disabled one.
  QPalette colours = palette();
  if (!label.enabled) {
    colours.setCurrentColorGroup(QPalette::Disabled);
  }
  style()->drawItemText(&painter, toQRect(label.bounds), Qt::AlignHCenter | Qt::AlignTop, colours,
                        label.enabled, QString::number(label.door), QPalette::WindowText);
}

void CalendarArea::paintVerse(QPainter& painter, const SceneElement& panel) const {
  const QBrush blue(toQColor(kVersePanelColour));
  qDrawWinPanel(&painter, toQRect(panel.bounds), palette(), true, &blue);
  // The core's rows, clipped at the panel's foot: the panel has no scrolling.
  painter.setClipRect(toQRect(verseTextArea(m_surface.layout(), m_surface.dpi())),
                      Qt::IntersectClip);
  painter.setFont(m_verseFont);
  painter.setPen(toQColor(kVerseTextColour));
  // A face taller than the pitch keeps its descenders: only the text area cuts.
  for (const VerseRow& row : verseRows()) {
    painter.drawText(toQRect(row.place),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     toQString(row.text));
  }
}

void CalendarArea::paintFocusMark(QPainter& painter, const SceneElement& mark) const {
  const FocusMarkStrips strips = focusMarkStrips(mark);
  for (const Rect& strip : strips.dark) {
    painter.fillRect(toQRect(strip), toQColor(kFocusMarkDark));
  }
  for (const Rect& strip : strips.light) {
    painter.fillRect(toQRect(strip), toQColor(kFocusMarkLight));
  }
}

void CalendarArea::press(QMouseEvent* event) {
  event->accept();
  const std::optional<MouseButton> button = surfaceButton(event->button());
  if (button) {
    const Point at = surfacePoint(event->position());
    callHandler([this, &button, at] { m_surface.buttonPressed(*button, at); });
  }
}

void CalendarArea::mousePressEvent(QMouseEvent* event) {
  press(event);
}

// Qt's own double-click pairing is not used: the surface pairs the presses itself.
void CalendarArea::mouseDoubleClickEvent(QMouseEvent* event) {
  press(event);
}

void CalendarArea::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const std::optional<MouseButton> button = surfaceButton(event->button());
  if (button) {
    const Point at = surfacePoint(event->position());
    callHandler([this, &button, at] { m_surface.buttonReleased(*button, at); });
  }
}

void CalendarArea::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  m_surface.pointerMoved(surfacePoint(event->position()), surfacePoint(event->globalPosition()));
}

void CalendarArea::leaveEvent(QEvent*) {
  // A window system that lets the hint's window take the pointer (X11 before the hint had its
  // empty input shape) reports a leave when the pointer reaches it over the label: only a pointer
  // outside the area has left it.
  const QPointF screen = QCursor::pos();
  const QPointF inside = mapFromGlobal(screen);
  if (rect().contains(inside.toPoint())) {
    m_surface.pointerMoved(surfacePoint(inside), surfacePoint(screen));
    return;
  }
  m_surface.pointerLeft();
}

// Nothing in the area scrolls.
void CalendarArea::wheelEvent(QWheelEvent* event) {
  event->accept();
}

void CalendarArea::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const KeyPress press(
      surfaceKey(*event),
      {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
       modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::MetaModifier)},
      isRepeat(*event));
  // A key whose handler failed was the calendar's all the same.
  bool answered = true;
  callHandler([this, &press, &answered] { answered = m_surface.keyPressed(press); });
  // The others go on to the window, so that its own keys keep working.
  event->setAccepted(answered);
}

void CalendarArea::keyReleaseEvent(QKeyEvent* event) {
  m_lastRelease = {event->key(), event->timestamp()};
  QWidget::keyReleaseEvent(event);
}

bool CalendarArea::isRepeat(const QKeyEvent& press) const {
  // X11 repeats a held key as a release and a press with the same time. Qt marks the pair only
  // where the press has already arrived when it reads the release, which a busy machine misses.
  return press.isAutoRepeat() ||
         (m_lastRelease.key == press.key() && m_lastRelease.timestamp == press.timestamp());
}

void CalendarArea::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  m_surface.keyboardChanged(true);
  // A screen reader hears which door has the focus when the window comes up or returns from a
  // menu or a dialog.
  announceFocusEntry(*this);
}

void CalendarArea::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  m_surface.keyboardChanged(false);
}

bool CalendarArea::focusNextPrevChild(bool) {
  return false;
}

}  // namespace fp
