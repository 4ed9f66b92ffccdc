/*
 * Shows centred lines of white text on a blue panel that cannot be edited, selected or scrolled,
 * and turns a left press and release on it into clicked(). A QTextEdit does the layout, one text
 * block per line, while m_lineCount tells a panel without lines from one holding an empty line.
 * The mouse, wheel and key handlers replace the base class's, so its own text handling does not
 * run.
 */
#include "verse_panel.h"

#include <QFont>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "door_rules.h"
#include "handler_call.h"
#include "qt_convert.h"

namespace fp {

namespace {

// toQColor takes the low byte as red, so this gives red 0, green 0, blue 255.
constexpr std::uint32_t kPanelBlue = 0xFF0000;  // blue-green-red order
constexpr std::uint32_t kPanelText = 0xFFFFFF;
const QString kVerseFamily = QStringLiteral("Tempus Sans ITC");

// Where the designed face is missing, an informal face of the same spirit stands in.
void substituteVerseFamily() {
  // Qt's substitution table is shared by the whole application, so the static makes the entries go
  // in once, however many panels are built.
  static const bool done = [] {
    QFont::insertSubstitutions(kVerseFamily,
                               {QStringLiteral("Comic Neue"), QStringLiteral("Comic Sans MS"),
                                QStringLiteral("Comic Relief")});
    return true;
  }();
  (void)done;
}

}  // namespace

VersePanel::VersePanel(QWidget* parent) : QTextEdit(parent) {
  substituteVerseFamily();

  QPalette colours = palette();
  // Set for each group, so the colours stay the same when the window loses focus or the panel is
  // disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::Base, toQColor(kPanelBlue));
    colours.setColor(group, QPalette::Text, toQColor(kPanelText));
  }
  setPalette(colours);

  setReadOnly(true);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setUndoRedoEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  viewport()->setCursor(Qt::ArrowCursor);

  // Whatever asks it to scroll (the wheel, keys, a drag, the text layout itself), the panel shows
  // its first lines.
  for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
    // setValue() emits valueChanged again, this time with the minimum, so the test ends the
    // recursion: a scroll to 40 goes back to 0, and the second call does nothing.
    connect(bar, &QScrollBar::valueChanged, this, [bar](int value) {
      if (value != bar->minimum()) {
        bar->setValue(bar->minimum());
      }
    });
  }
}

void VersePanel::setFontPixelHeight(int pixels) {
  QFont font(kVerseFamily);
  font.setBold(true);
  font.setPixelSize(pixels);
  setFont(font);
  document()->setDefaultFont(font);
}

void VersePanel::clearLines() {
  // Even a cleared document keeps one empty block, so the count has to be reset separately.
  clear();
  m_lineCount = 0;
}

void VersePanel::appendLine(const QString& line) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // The first line goes into the block the empty document already has; a new block there would
  // leave a blank line on top.
  if (m_lineCount > 0) {
    cursor.insertBlock();
  }
  QTextBlockFormat centred = cursor.blockFormat();
  centred.setAlignment(Qt::AlignHCenter);
  cursor.setBlockFormat(centred);
  cursor.insertText(line);
  ++m_lineCount;
}

QStringList VersePanel::lines() const {
  QStringList result;
  // Without this, the empty document's single block would be returned as one empty line.
  if (m_lineCount == 0) {
    return result;
  }
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    result << block.text();
  }
  return result;
}

void VersePanel::mousePressEvent(QMouseEvent* event) {
  m_pressed = event->button() == Qt::LeftButton;
  event->accept();
}

void VersePanel::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = m_pressed;
  // Reset before clicked() is emitted, so the press is already over if a handler opens a dialog.
  m_pressed = false;
  event->accept();
  if (wasPressed && event->button() == Qt::LeftButton &&
      viewport()->rect().contains(event->position().toPoint())) {
    callHandler([this] { emit clicked(); });
  }
}

// Neither selects a word nor moves a cursor: the panel only knows clicks.
void VersePanel::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends the second press of a quick pair as a double-click; taking it as a press lets its
  // release count as a click too.
  mousePressEvent(event);
}
void VersePanel::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
}
void VersePanel::wheelEvent(QWheelEvent* event) {
  // Accepted, so the wheel event does not go on to the parent widget.
  event->accept();
}
void VersePanel::keyPressEvent(QKeyEvent* event) {
  // Ignored, so Qt passes the key on to the parent widget.
  event->ignore();
}

}  // namespace fp
