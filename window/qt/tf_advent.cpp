#include "tf_advent.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QToolTip>
#include <QWindow>

#include <chrono>
#include <span>

#include "calendar_accessible.h"
#include "calendar_area.h"
#include "handler_call.h"
#include "message_boxes.h"
#include "picture_decoder.h"
#include "platform_resolution.h"
#include "qt_convert.h"

namespace fp {

TfAdvent* fAdvent = nullptr;

namespace {

const QString kBackgroundResource = QStringLiteral(":/background.jpg");

// The photograph built into the program's resources; nothing when it is missing.
QByteArray builtInBackgroundBytes() {
  QFile file(kBackgroundResource);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Millis steadyNow() {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

// A plain tooltip window that sits exactly where it is put.
QLabel* createHintTip() {
  auto* tip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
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

TfAdvent::TfAdvent(DateSource today, int dpi, QWidget* parent)
    : TfAdvent(
          std::move(today), [dpi](const QWidget&) { return dpi; }, parent) {}

TfAdvent::TfAdvent(DateSource today, ResolutionSource resolution, QWidget* parent)
    : QMainWindow(parent),
      m_surface(*this, std::move(today), steadyNow,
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
  const QByteArray background = builtInBackgroundBytes();
  // Without a layout manager the area keeps its places when the window is resized.
  m_area = new CalendarArea(m_surface,
                            decodeBuiltInBackground(std::span(
                                reinterpret_cast<const std::uint8_t*>(background.constData()),
                                static_cast<std::size_t>(background.size()))),
                            this);
  m_area->setObjectName(QStringLiteral("client"));
  setCentralWidget(m_area);
  createMenu();

  m_tickTimer.setSingleShot(true);
  m_tickTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_tickTimer, &QTimer::timeout, this, [this] { m_surface.tick(); });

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
  QMenuBar* mMenu = menuBar();
  mMenu->setObjectName(QStringLiteral("mMenu"));

  mFile = mMenu->addMenu(QStringLiteral("Datei"));
  mFile->setObjectName(QStringLiteral("mFile"));
  mFileExit = mFile->addAction(QStringLiteral("Verlassen"));
  mFileExit->setObjectName(QStringLiteral("mFileExit"));
  connect(mFileExit, &QAction::triggered, this,
          [this] { deliver(&CalendarController::mFileExitClick); });

  mSettings = mMenu->addMenu(QStringLiteral("Einstellungen"));
  mSettings->setObjectName(QStringLiteral("mSettings"));
  mSettingsHints = mSettings->addAction(QStringLiteral("Hints anzeigen"));
  mSettingsHints->setObjectName(QStringLiteral("mSettingsHints"));
  mSettingsHints->setCheckable(true);
  mSettingsHints->setChecked(true);
  // Qt flips the check mark of a checkable item before it reports the trigger.
  connect(mSettingsHints, &QAction::triggered, this,
          [this] { deliver(&CalendarController::mSettingsHintsClick); });

  mHelp = mMenu->addMenu(QStringLiteral("Hilfe"));
  mHelp->setObjectName(QStringLiteral("mHelp"));
  mHelpHelp = mHelp->addAction(QStringLiteral("Hilfe"));
  mHelpHelp->setObjectName(QStringLiteral("mHelpHelp"));
  connect(mHelpHelp, &QAction::triggered, this,
          [this] { deliver(&CalendarController::mHelpHelpClick); });
  mHelpAbout = mHelp->addAction(QStringLiteral("Über"));
  mHelpAbout->setObjectName(QStringLiteral("mHelpAbout"));
  connect(mHelpAbout, &QAction::triggered, this,
          [this] { deliver(&CalendarController::mHelpAboutClick); });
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

void TfAdvent::deliver(void (CalendarController::*handler)()) {
  callHandler([this, handler] { (m_surface.controller().*handler)(); });
}

bool TfAdvent::event(QEvent* event) {
  // A dialog or another program took the mouse: a press held on a panel ends without a click.
  if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate) {
    m_surface.pressCancelled();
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

void TfAdvent::repaint(Rect area) {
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
    m_hintTip = createHintTip();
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
}

void TfAdvent::tickAfter(std::optional<Millis> delay) {
  if (delay) {
    m_tickTimer.start(static_cast<int>(delay->count()));
  } else {
    m_tickTimer.stop();
  }
}

void TfAdvent::setHintsChecked(bool checked) {
  // Qt has already flipped the check mark of a triggered item; this keeps the two in step.
  mSettingsHints->setChecked(checked);
}

void TfAdvent::showInformation(const std::string& caption, const std::string& text) {
  fp::showInformation(this, caption, text);
}

void TfAdvent::closeWindow() {
  close();
}

void TfAdvent::openMenu() {
  // The first menu opens with its first item selected, as Alt and Down would open it.
  menuBar()->setActiveAction(mFile->menuAction());
  mFile->setActiveAction(mFile->actions().constFirst());
}

void TfAdvent::accessibleChanged(int element, AccessibleChange change) {
  if (m_area != nullptr) {
    announceAccessibleChange(*m_area, element, change);
  }
}

}  // namespace fp
