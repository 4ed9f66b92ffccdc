#include "tf_advent.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

#include <span>

#include "dialog_texts.h"
#include "door_circle.h"
#include "door_label.h"
#include "handler_call.h"
#include "message_boxes.h"
#include "picture_decoder.h"
#include "picture_view.h"
#include "qt_convert.h"
#include "verse_panel.h"

namespace fp {

TfAdvent* fAdvent = nullptr;

namespace {

const QString kBackgroundResource = QStringLiteral(":/background.jpg");

// The photograph built into the program's resources; nothing when it is missing.
QByteArray builtInBackgroundBytes() {
  QFile file(kBackgroundResource);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString doorName(const char* prefix, int door) {
  return QString::fromLatin1(prefix) + QString::number(door);
}

}  // namespace

TfAdvent::TfAdvent(DateSource today, int dpi, QWidget* parent)
    : QMainWindow(parent), m_controller(*this, std::move(today)) {
  setObjectName(QStringLiteral("fAdvent"));
  const WindowLayout designed = designedLayout();
  setWindowTitle(toQString(designed.caption));
  // System menu and minimise only: the layout does not grow with the window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Door hints appear whenever the pointer rests on a label, not only in the active window.
  setAttribute(Qt::WA_AlwaysShowToolTips);

  const QByteArray background = builtInBackgroundBytes();
  createControls(decodeBuiltInBackground(
      std::span(reinterpret_cast<const std::uint8_t*>(background.constData()),
                static_cast<std::size_t>(background.size()))));
  createMenu();
  stackControls();

  m_controller.FormCreate();
  applyLayout(scaledLayout(dpi));
  fAdvent = this;
}

TfAdvent::~TfAdvent() {
  if (fAdvent == this) {
    fAdvent = nullptr;
  }
}

void TfAdvent::createControls(DecodedPicture&& background) {
  // Without a layout manager the controls keep their places when the window is resized.
  m_client = new QWidget(this);
  m_client->setObjectName(QStringLiteral("client"));
  setCentralWidget(m_client);

  const auto createLabel = [this](int door) {
    auto* label = new DoorLabel(door, m_client);
    label->setObjectName(doorName("stDoor", door));
    // The layout switches hints on for every label but the second; FormCreate evens that out.
    label->setShowHint(door != 2);
    connect(label, &DoorLabel::doubleClicked, this,
            [this](int door) { callHandler([this, door] { m_controller.stDoorDblClick(door); }); });
    m_labels[static_cast<std::size_t>(door)] = label;
  };
  const auto createCircle = [this](int door) {
    auto* circle = new DoorCircle(m_client);
    circle->setObjectName(doorName("shDoor", door));
    m_circles[static_cast<std::size_t>(door)] = circle;
  };

  // The designed creation order.
  createLabel(2);
  imBackground = new PictureView(PictureView::Placement::TopLeft, m_client);
  imBackground->setObjectName(QStringLiteral("imBackground"));
  imBackground->setAttribute(Qt::WA_TransparentForMouseEvents);
  imBackground->setPicture(std::move(background));
  createCircle(1);
  createLabel(1);
  createCircle(2);
  for (int door = 3; door <= kDoorCount; ++door) {
    createLabel(door);
    createCircle(door);
  }
  // The verse panel (edMess) belongs here in the order; versePanel() creates it when first shown.
  imPicture = new PictureView(PictureView::Placement::Centred, m_client);
  imPicture->setObjectName(QStringLiteral("imPicture"));
  imPicture->hide();
  connect(imPicture, &PictureView::clicked, this,
          [this] { deliver(&CalendarController::imPictureClick); });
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

void TfAdvent::stackControls() {
  // Lowest first: the background, the circles and the picture panel as painted in creation
  // order, then the labels in creation order. The verse panel goes on top of everything when it
  // is created.
  imBackground->raise();
  for (int door = 1; door <= kDoorCount; ++door) {
    circle(door)->raise();
  }
  imPicture->raise();
  m_labels[2]->raise();
  m_labels[1]->raise();
  for (int door = 3; door <= kDoorCount; ++door) {
    label(door)->raise();
  }
}

void TfAdvent::applyLayout(const WindowLayout& layout) {
  QFont windowFont = m_client->font();
  windowFont.setPixelSize(layout.windowFontHeight);
  m_client->setFont(windowFont);

  imBackground->setGeometry(toQRect(layout.background));
  for (int door = 1; door <= kDoorCount; ++door) {
    const auto index = static_cast<std::size_t>(door);
    m_circles[index]->setGeometry(toQRect(layout.circles[index - 1]));
    DoorLabel* label = m_labels[index];
    label->setGeometry(toQRect(layout.labels[index - 1]));
    QFont doorFont = label->font();
    doorFont.setBold(true);
    doorFont.setPixelSize(layout.doorFontHeight);
    label->setFont(doorFont);
  }
  m_versePanelRect = layout.versePanel;
  m_verseFontHeight = layout.verseFontHeight;
  imPicture->setGeometry(toQRect(layout.picturePanel));

  // The client area gets the designed size below the menu bar; the frame is the window
  // manager's. The position is the designed one at every resolution.
  resize(layout.clientSize.width, layout.clientSize.height + menuBar()->sizeHint().height());
  move(layout.position.x, layout.position.y);
}

VersePanel* TfAdvent::versePanel() {
  if (edMess == nullptr) {
    edMess = new VersePanel(m_client);
    edMess->setObjectName(QStringLiteral("edMess"));
    edMess->setGeometry(toQRect(m_versePanelRect));
    edMess->setFontPixelHeight(m_verseFontHeight);
    edMess->raise();
    connect(edMess, &VersePanel::clicked, this,
            [this] { deliver(&CalendarController::edMessClick); });
  }
  return edMess;
}

void TfAdvent::deliver(void (CalendarController::*handler)()) {
  callHandler([this, handler] { (m_controller.*handler)(); });
}

void TfAdvent::setCircleColour(int door, std::uint32_t colour) {
  circle(door)->setFillColour(colour);
}

void TfAdvent::setLabelState(int door, bool enabled, std::string_view hint) {
  label(door)->setEnabled(enabled);
  label(door)->setHint(toQString(hint));
}

void TfAdvent::setLabelShowsHint(int door, bool show) {
  label(door)->setShowHint(show);
}

void TfAdvent::setLabelVisible(int door, bool visible) {
  label(door)->setVisible(visible);
}

void TfAdvent::setHintsChecked(bool checked) {
  // Qt has already flipped the check mark of a triggered item; this keeps the two in step.
  mSettingsHints->setChecked(checked);
}

void TfAdvent::setBackgroundVisible(bool visible) {
  imBackground->setVisible(visible);
}

void TfAdvent::showVerse(const std::vector<std::string>& lines) {
  VersePanel* panel = versePanel();
  panel->show();
  panel->clearLines();
  for (const std::string& line : lines) {
    panel->appendLine(toQString(line));
  }
}

void TfAdvent::hideVerse() {
  // Only a shown panel can be clicked, so it exists by then.
  edMess->clearLines();
  edMess->hide();
}

void TfAdvent::showPicture(DecodedPicture picture) {
  imPicture->setPicture(std::move(picture));
  imPicture->show();
}

void TfAdvent::hidePicture() {
  imPicture->clearPicture();
  imPicture->hide();
}

void TfAdvent::showInformation(const std::string& caption, const std::string& text) {
  fp::showInformation(this, caption, text);
}

void TfAdvent::closeWindow() {
  close();
}

}  // namespace fp
