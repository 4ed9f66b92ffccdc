#include "tf_advent.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QToolTip>
#include <QWindow>

#include <span>

#include "calendar_accessible.h"
#include "calendar_area.h"
#include "handler_call.h"
#include "input_transparency.h"
#include "message_dialog.h"
#include "picture_decoder.h"
#include "platform_resolution.h"
#include "qt_convert.h"

namespace fp {

TfAdvent* fAdvent = nullptr;

namespace {

const QString kBackgroundResource = QStringLiteral(":/background.jpg");
const QString kSharpBackgroundResource = QStringLiteral(":/background@2x.jpg");

// A file built into the program's resources; nothing when it is missing.
QByteArray builtInBytes(const QString& resource) {
  QFile file(resource);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
          static_cast<std::size_t>(bytes.size())};
}

// A plain tooltip window that sits exactly where it is put. It belongs to the calendar's window,
// so that a Wayland compositor shows it as a popup of the calendar's surface rather than as a
// window of its own that takes the keyboard. It takes no input either: the window system hands a
// press on it to the calendar beneath, where it lies over the door's number.
QLabel* createHintTip(QWidget* owner) {
  auto* tip =
      new QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
  tip->setObjectName(QStringLiteral("hint"));
  tip->setAttribute(Qt::WA_ShowWithoutActivating);
  tip->setAttribute(Qt::WA_TransparentForMouseEvents);
  tip->setPalette(QToolTip::palette());
  tip->setFont(QToolTip::font());
  tip->setForegroundRole(QPalette::ToolTipText);
  tip->setBackgroundRole(QPalette::ToolTipBase);
  tip->setAutoFillBackground(true);
  tip->setFrameStyle(QFrame::Box | QFrame::Plain);
  tip->setMargin(1 + tip->style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, tip));
  tip->setTextFormat(Qt::PlainText);
  return tip;
}

}  // namespace

TfAdvent::TfAdvent(DateSource today, int dpi, std::unique_ptr<TickClock> clock, QWidget* parent)
    : TfAdvent(
          std::move(today), [dpi](const QWidget&) { return dpi; }, std::move(clock), parent) {}

TfAdvent::TfAdvent(DateSource today, ResolutionSource resolution, std::unique_ptr<TickClock> clock,
                   QWidget* parent)
    : QMainWindow(parent),
      m_clock(std::move(clock)),
      m_surface(*this, std::move(today), *m_clock,
                Millis(QGuiApplication::styleHints()->mouseDoubleClickInterval())),
      m_resolution(std::move(resolution)) {
  setObjectName(QStringLiteral("fAdvent"));
  const WindowLayout designed = designedLayout();
  setWindowTitle(toQString(designed.caption));
  // System menu and minimise only: the layout does not grow with the window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  installCalendarAccessibility();
  // Without a layout manager the area keeps its places when the window is resized.
  m_area = new CalendarArea(
      m_surface,
      BackgroundPhotograph(
          decodeBuiltInBackground(bytesOf(builtInBytes(kBackgroundResource))),
          [] { return decodeBuiltInBackground(bytesOf(builtInBytes(kSharpBackgroundResource))); }),
      this);
  m_area->setObjectName(QStringLiteral("client"));
  setCentralWidget(m_area);
  createMenu();

  m_surface.controller().FormCreate();
  applyResolution();
  m_area->setFocus();
  fAdvent = this;
}

TfAdvent::~TfAdvent() {
  // The area and the tip go before the surface they show.
  delete m_area;
  m_area = nullptr;
  delete m_hintTip;
  if (fAdvent == this) {
    fAdvent = nullptr;
  }
}

void TfAdvent::createMenu() {
  menuBar()->setObjectName(toQString(kMenuBarName));
  for (const Menu& menu : kCalendarMenu) {
    QMenu* shown = menuBar()->addMenu(toQString(menu.caption));
    shown->setObjectName(toQString(menu.name));
    for (const MenuItem& item : menu.items) {
      QAction* action = shown->addAction(toQString(item.caption));
      action->setObjectName(toQString(item.name));
      action->setCheckable(item.checkable);
      action->setChecked(m_surface.menuChecked(item.command));
      m_menuActions[item.command] = action;
      const MenuCommand command = item.command;
      connect(action, &QAction::triggered, this, [this, action, command] {
        // Qt flips a checkable item's mark before it reports the trigger; the mark is the
        // calendar's to set (setHintsChecked), so it goes back until the calendar says.
        action->setChecked(m_surface.menuChecked(command));
        callHandler([this, command] { m_surface.menuChosen(command); });
      });
    }
  }
}

QAction* TfAdvent::menuAction(MenuCommand command) const {
  return m_menuActions.at(command);
}

void TfAdvent::applyResolution() {
  const int dpi = m_resolution(*this);
  const qreal ratio = devicePixelRatioF();
  // Another screen of the same resolution keeps the size the user may have given the window.
  if (dpi == m_surface.dpi() && ratio == m_appliedRatio) {
    return;
  }
  m_appliedRatio = ratio;
  const WindowLayout layout = scaledLayout(dpi);
  m_surface.setLayout(layout, dpi);
  applyLayout(layout);
}

void TfAdvent::applyLayout(const WindowLayout& layout) {
  m_area->applyLayout(layout);
  // The client area gets the designed size below the menu bar; the frame is the window
  // manager's. The position is the designed one at every resolution, where the window system
  // keeps it; a Wayland compositor places windows itself.
  const QSize client = m_area->qtSize(layout.clientSize);
  resize(client.width(), client.height() + menuBar()->sizeHint().height());
  if (windowPlaceKept()) {
    move(layout.position.x, layout.position.y);
  }
}

bool TfAdvent::event(QEvent* event) {
  // A dialog or another program took the mouse: a press held on a panel ends without a click.
  if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate) {
    m_surface.pressCancelled();
  }
  // Qt tells of no change of the clock or of sleep: a window that becomes active again may have
  // slept through midnight or seen the clock set, so the calendar reads the date again.
  if (event->type() == QEvent::WindowActivate) {
    m_surface.localDateMayHaveChanged();
  }
  return QMainWindow::event(event);
}

void TfAdvent::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_shown) {
    return;
  }
  // Only now does the window know its screen and its pixel ratio for sure.
  m_shown = true;
  connect(windowHandle(), &QWindow::screenChanged, this, [this] { applyResolution(); });
  applyResolution();
}

void TfAdvent::repaintArea(Rect area) {
  m_area->update(m_area->qtRect(area));
}

void TfAdvent::showHint(const std::optional<ShownHint>& hint) {
  if (!hint) {
    if (m_hintTip != nullptr) {
      m_hintTip->hide();
    }
    return;
  }
  // Made with the first hint: most runs show none.
  if (m_hintTip == nullptr) {
    m_hintTip = createHintTip(this);
  }
  m_hintTip->setText(toQString(hint->text));
  // Polished first: the style's font and margins decide the size that is kept on the screen.
  m_hintTip->ensurePolished();
  m_hintTip->adjustSize();
  const QPoint wanted = m_area->qtPoint(hint->position);
  QScreen* screen = QGuiApplication::screenAt(wanted);
  if (screen == nullptr) {
    screen = this->screen();
  }
  const QRect work = screen->availableGeometry();
  m_hintTip->move(
      toQPoint(keepOnScreen(fromQPoint(wanted), {m_hintTip->width(), m_hintTip->height()},
                            {work.x(), work.y(), work.width(), work.height()})));
  m_hintTip->show();
  m_hintTip->raise();
  letPointerThrough(*m_hintTip);
}

void TfAdvent::showHintsChecked(bool checked) {
  menuAction(MenuCommand::SettingsHints)->setChecked(checked);
}

void TfAdvent::showInformationBox(const std::string& caption, const std::string& text) {
  informationBox(this, caption, text);
}

void TfAdvent::closeCalendarWindow() {
  close();
}

void TfAdvent::selectMenuBar() {
  // F10 selects the first title and drops no menu, as a lone Alt does where the style lets the
  // menu bar take the keys (Fusion does). Qt has no call for that state, so the window is handed
  // the Alt tap the menu bar watches for.
  QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(this, &altDown);
  QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(this, &altUp);
}

void TfAdvent::accessibleChanged(int element, AccessibleChange change) {
  if (m_area != nullptr) {
    announceAccessibleChange(*m_area, element, change);
  }
}

}  // namespace fp
