/*
 * Builds the calendar window and turns clicks into shown verses and pictures. The constructor
 * makes the controls and the menu, stacks them, captures the date, gives the doors their looks and
 * places everything for the screen's resolution. A double-click on a label runs through
 * stDoorDblClick() to openDoor(), which asks planActivation() what to do, produces the content
 * file if told to and hands its name to a show routine. A click on the shown panel puts it away
 * again.
 */
#include "tf_advent.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

#include <span>
#include <stdexcept>

#include "dialog_texts.h"
#include "door_activation.h"
#include "door_circle.h"
#include "door_label.h"
#include "file_services.h"
#include "handler_call.h"
#include "message_boxes.h"
#include "picture_assembly.h"
#include "picture_decoder.h"
#include "picture_view.h"
#include "qt_convert.h"
#include "verse_file.h"
#include "verse_panel.h"

namespace fp {

TfAdvent* fAdvent = nullptr;

namespace {

const QString kBackgroundResource = QStringLiteral(":/background.jpg");

// The photograph is part of the window's layout: without it there is no window.
DecodedPicture loadBuiltInBackground() {
  QFile file(kBackgroundResource);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("the built-in background photograph is missing");
  }
  const QByteArray bytes = file.readAll();
  // The span only borrows the memory of bytes, so the array has to live until decodeJpeg()
  // returns.
  DecodedPicture picture = decodeJpeg(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                static_cast<std::size_t>(bytes.size())));
  if (picture.isEmpty()) {
    throw std::runtime_error("the built-in background photograph is empty");
  }
  return picture;
}

// Menu items are triggered from inside Qt: their handlers run through callHandler().
void connectMenuItem(QAction* item, TfAdvent* window, void (TfAdvent::*handler)()) {
  // With the window as context object the connection ends when the window is destroyed, so the
  // captured raw pointer is not used after that.
  QObject::connect(item, &QAction::triggered, window,
                   [window, handler] { callHandler([window, handler] { (window->*handler)(); }); });
}

QString doorName(const char* prefix, int door) {
  return QString::fromLatin1(prefix) + QString::number(door);
}

}  // namespace

CapturedDate localDate() {
  const QDate today = QDate::currentDate();
  return {static_cast<std::uint16_t>(today.day()), static_cast<std::uint16_t>(today.month())};
}

TfAdvent::TfAdvent(DateSource today, int dpi, QWidget* parent)
    : QMainWindow(parent), m_today(std::move(today)) {
  setObjectName(QStringLiteral("fAdvent"));
  const WindowLayout designed = designedLayout();
  setWindowTitle(toQString(designed.caption));
  // System menu and minimise only: the layout does not grow with the window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Door hints appear whenever the pointer rests on a label, not only in the active window.
  setAttribute(Qt::WA_AlwaysShowToolTips);

  // The order matters: stackControls() raises controls that must exist, and FormCreate() reads the
  // check mark of an item made by createMenu(). A missing or empty photograph throws here, before
  // a control has been made.
  createControls(loadBuiltInBackground());
  createMenu();
  stackControls();

  FormCreate();
  applyLayout(scaledLayout(dpi));
  // Set last, so a constructor that throws leaves no pointer to a half-built window behind.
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
  // The controls below are children of m_client, so Qt deletes them with it and the member
  // pointers own nothing.
  setCentralWidget(m_client);

  const auto createLabel = [this](int door) {
    auto* label = new DoorLabel(door, m_client);
    label->setObjectName(doorName("stDoor", door));
    // The layout switches hints on for every label but the second; FormCreate evens that out.
    label->setShowHint(door != 2);
    connect(label, &DoorLabel::doubleClicked, this, &TfAdvent::stDoorDblClick);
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
  // Mouse events pass by the photograph as if it were not there, to whatever else lies at that
  // point.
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
  connect(imPicture, &PictureView::clicked, this, &TfAdvent::imPictureClick);
}

void TfAdvent::createMenu() {
  QMenuBar* mMenu = menuBar();
  mMenu->setObjectName(QStringLiteral("mMenu"));

  mFile = mMenu->addMenu(QStringLiteral("Datei"));
  mFile->setObjectName(QStringLiteral("mFile"));
  mFileExit = mFile->addAction(QStringLiteral("Verlassen"));
  mFileExit->setObjectName(QStringLiteral("mFileExit"));
  connectMenuItem(mFileExit, this, &TfAdvent::mFileExitClick);

  mSettings = mMenu->addMenu(QStringLiteral("Einstellungen"));
  mSettings->setObjectName(QStringLiteral("mSettings"));
  mSettingsHints = mSettings->addAction(QStringLiteral("Hints anzeigen"));
  mSettingsHints->setObjectName(QStringLiteral("mSettingsHints"));
  mSettingsHints->setCheckable(true);
  mSettingsHints->setChecked(true);
  // Qt flips the check mark of a checkable item before it reports the trigger.
  connectMenuItem(mSettingsHints, this, &TfAdvent::mSettingsHintsClick);

  mHelp = mMenu->addMenu(QStringLiteral("Hilfe"));
  mHelp->setObjectName(QStringLiteral("mHelp"));
  mHelpHelp = mHelp->addAction(QStringLiteral("Hilfe"));
  mHelpHelp->setObjectName(QStringLiteral("mHelpHelp"));
  connectMenuItem(mHelpHelp, this, &TfAdvent::mHelpHelpClick);
  mHelpAbout = mHelp->addAction(QStringLiteral("Über"));
  mHelpAbout->setObjectName(QStringLiteral("mHelpAbout"));
  connectMenuItem(mHelpAbout, this, &TfAdvent::mHelpAboutClick);
}

// raise() puts a widget above its siblings, so the last one raised ends on top. The labels lie
// above the picture panel, which is why ShowDayPicture() has to hide some of them.
void TfAdvent::stackControls() {
  // Lowest first: the background, the circles and the picture panel as painted in creation
  // order, then the labels in creation order. The verse panel goes on top of everything when it
  // is created.
  imBackground->raise();
  for (int door = 1; door <= kDoorCount; ++door) {
    m_circles[static_cast<std::size_t>(door)]->raise();
  }
  imPicture->raise();
  m_labels[2]->raise();
  m_labels[1]->raise();
  for (int door = 3; door <= kDoorCount; ++door) {
    m_labels[static_cast<std::size_t>(door)]->raise();
  }
}

// The layout's door arrays start at 0 while the window's start at 1, so door 1 reads entry 0 and
// door 24 entry 23. The height given to resize() includes the menu bar, which a QMainWindow keeps
// inside its own area: a client height of 500 and a bar of 22 make 522.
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
  // Only remembered here: versePanel() uses both values when it makes the panel, so they must be
  // set before the first verse is shown.
  m_versePanelRect = layout.versePanel;
  m_verseFontHeight = layout.verseFontHeight;
  imPicture->setGeometry(toQRect(layout.picturePanel));

  // The client area gets the designed size below the menu bar; the frame is the window
  // manager's. The position is the designed one at every resolution.
  resize(layout.clientSize.width, layout.clientSize.height + menuBar()->sizeHint().height());
  move(layout.position.x, layout.position.y);
}

VersePanel* TfAdvent::versePanel() {
  // Later calls hand out the same panel, since edMessClick() hides it but does not destroy it.
  if (edMess == nullptr) {
    edMess = new VersePanel(m_client);
    edMess->setObjectName(QStringLiteral("edMess"));
    edMess->setGeometry(toQRect(m_versePanelRect));
    edMess->setFontPixelHeight(m_verseFontHeight);
    edMess->raise();
    connect(edMess, &VersePanel::clicked, this, &TfAdvent::edMessClick);
  }
  return edMess;
}

// The date is captured here and not read again by the door handlers, so a window left open past
// midnight keeps working with the day it was started on.
void TfAdvent::FormCreate() {
  const CapturedDate today = m_today();
  iDay = today.day;
  iMonth = today.month;

  for (int door = 1; door <= kDoorCount; ++door) {
    const auto index = static_cast<std::size_t>(door);
    shDoors[index] = m_circles[index];
    stDoors[index] = m_labels[index];
  }

  SetDoorHints(stDoors, mSettingsHints->isChecked());

  const std::string base = currentDirectory();
  createContentFolders(base);

  // CapturedDate takes the day first, then the month.
  const auto looks = startupLooks(base, {iDay, iMonth});
  for (int door = 1; door <= kDoorCount; ++door) {
    const auto index = static_cast<std::size_t>(door);
    const DoorLook& look = looks[index - 1];
    shDoors[index]->setFillColour(look.circleColour);
    stDoors[index]->setEnabled(look.labelEnabled);
    stDoors[index]->setHint(toQString(look.hint));
  }
}

void TfAdvent::SetDoorHints(const DoorLabels& labels, bool show) {
  for (int door = 1; door <= kDoorCount; ++door) {
    labels[static_cast<std::size_t>(door)]->setShowHint(show);
  }
}

void TfAdvent::stDoorDblClick(int door) {
  if (doorKind(door) == DoorKind::Verse) {
    OpenTextDoor(shDoors, iMonth, iDay, door);
  } else {
    OpenPictureDoor(shDoors, iMonth, iDay, door);
  }
}

void TfAdvent::OpenTextDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day,
                            int door) {
  openDoor(shapes, month, day, door, WriteDayText, &TfAdvent::ShowDayText);
}

void TfAdvent::OpenPictureDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day,
                               int door) {
  openDoor(shapes, month, day, door, CreateDayPicture, &TfAdvent::ShowDayPicture);
}

// Carries out what planActivation() decides for this door and date. With ProduceThenShow the file
// is made first, the circle coloured next and the content shown last; if producing throws, the
// circle keeps its colour and nothing is shown.
void TfAdvent::openDoor(const DoorCircles& shapes, std::uint16_t month, std::uint16_t day, int door,
                        ContentProducer produce, ContentShower show) {
  // The parameters come month first but CapturedDate wants the day first: 6 December arrives as
  // month 12, day 6 and goes on as {6, 12}. The current directory is asked for anew at each
  // activation.
  const DoorActivation activation = planActivation(door, {day, month}, currentDirectory());
  switch (activation.step) {
    case ActivationStep::Nothing:
      return;
    case ActivationStep::ProduceThenShow:
      produce(activation.fileName, door);
      shapes[static_cast<std::size_t>(door)]->setFillColour(activation.producedCircleColour);
      break;
    case ActivationStep::Show:
      break;
  }
  (this->*show)(activation.fileName);
}

void TfAdvent::ShowDayText(const std::string& fileName) {
  // Read before the panel is touched, so a read that throws leaves an earlier verse on display.
  const std::vector<std::string> lines = panelLinesOf(readDisplayLines(fileName));
  VersePanel* panel = versePanel();
  panel->show();
  panel->clearLines();
  for (const std::string& line : lines) {
    panel->appendLine(toQString(line));
  }
}

void TfAdvent::ShowDayPicture(const std::string& fileName) {
  // A failed load ends here: the panel keeps what it had and stays as it was.
  imPicture->setPicture(loadPicture(fileName));
  imPicture->show();
  imBackground->hide();
  // Hidden, not disabled, so imPictureClick() brings these labels back with the enabled state
  // FormCreate() gave them.
  for (int door : kLabelsHiddenByPicture) {
    stDoors[static_cast<std::size_t>(door)]->hide();
  }
}

// The signal is connected in versePanel() once the panel exists, so a click finds edMess set; a
// direct call needs a verse shown before.
void TfAdvent::edMessClick() {
  edMess->clearLines();
  edMess->hide();
}

// Undoes ShowDayPicture(): both go through kLabelsHiddenByPicture, so the labels that come back
// are the ones it hid.
void TfAdvent::imPictureClick() {
  imPicture->clearPicture();
  imPicture->hide();
  imBackground->show();
  for (int door : kLabelsHiddenByPicture) {
    stDoors[static_cast<std::size_t>(door)]->show();
  }
}

void TfAdvent::mFileExitClick() {
  close();
}

void TfAdvent::mSettingsHintsClick() {
  SetDoorHints(stDoors, mSettingsHints->isChecked());
}

void TfAdvent::mHelpHelpClick() {
  showInformation(this, helpCaption(), helpText());
}

void TfAdvent::mHelpAboutClick() {
  showInformation(this, aboutCaption(), aboutText());
}

}  // namespace fp
