#include <QApplication>
#include <QFont>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "calendar_application.h"
#include "content_paths.h"
#include "day_headers.h"
#include "dialog_texts.h"
#include "file_services.h"
#include "program.h"
#include "qt_convert.h"
#include "startup_cases.h"
#include "verse_file.h"
#include "window_test_support.h"

// Outside every namespace, as Qt's resource macros require.
static void dropBuiltInResources() {
  Q_CLEANUP_RESOURCE(flockenpforte);
}

namespace fp::test {
namespace {

const std::string kOpenedHint = "Klicken um zu schauen, was sich hinter dieser Tür befindet";
const std::string kWaitingHint = "Klicken um diese Tür zu öffnen";
const int kPictureLabels[] = {2, 6, 18, 20, 21, 24};

std::string fixtureBytes(const std::string& name) {
  return readBytes(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/" + name);
}

QStringList toQStringList(const std::vector<std::string>& lines) {
  QStringList result;
  for (const std::string& line : lines) {
    result << toQString(line);
  }
  return result;
}

QString reportText(const std::string& message) {
  return toQtText(errorReportText(message));
}

CalendarApplication& application() {
  return *static_cast<CalendarApplication*>(qApp);
}

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(WindowTest, StartupPresentsTheDoorsByDateAndFiles) {
  for (const StartupCase& c : startupCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    placeStartupFiles(dir, c);
    start(c.date);
    EXPECT_EQ(doorStates(), c.expected);
    EXPECT_EQ(m_window->controller().capturedDay(), c.date.day);
    EXPECT_EQ(m_window->controller().capturedMonth(), c.date.month);
    m_window.reset();
  }
}

TEST_F(WindowTest, StartupCreatesTheFoldersAndShowsNoPanel) {
  start({16, 12});
  EXPECT_TRUE(folderExists(path("texte")));
  EXPECT_TRUE(folderExists(path("bilder")));
  EXPECT_FALSE(hasCreatedVersePanel());  // it costs start-up time and appears with a verse
  EXPECT_FALSE(edMess()->isVisible());
  EXPECT_FALSE(imPicture()->isVisible());
  EXPECT_TRUE(imBackground()->isVisible());
  EXPECT_FALSE(imBackground()->pictureSize().isEmpty());
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_TRUE(label(door)->showsHint()) << "door " << door;  // door 2 too
    EXPECT_EQ(label(door)->text(), QString::number(door));
  }
}

TEST_F(WindowTest, ControlsAreStackedAsDesigned) {
  start({16, 12});
  const auto stackingOrder = [this] {
    QStringList order;
    for (QObject* child : m_window->centralWidget()->children()) {
      if (child->isWidgetType()) {
        order << child->objectName();
      }
    }
    return order;
  };
  QStringList expected{QStringLiteral("imBackground")};
  for (int door = 1; door <= kDoorCount; ++door) {
    expected << QStringLiteral("shDoor%1").arg(door);
  }
  expected << QStringLiteral("imPicture") << QStringLiteral("stDoor2") << QStringLiteral("stDoor1");
  for (int door = 3; door <= kDoorCount; ++door) {
    expected << QStringLiteral("stDoor%1").arg(door);
  }
  EXPECT_EQ(stackingOrder(), expected);
  // The verse panel, created with the first verse, covers everything.
  doubleClick(16);
  expected << QStringLiteral("edMess");
  EXPECT_EQ(stackingOrder(), expected);
}

// ---------------------------------------------------------------------------------------------
// Geometry

TEST_F(WindowTest, LayoutScalesWithTheScreen) {
  struct Case {
    int dpi;
    QSize client;
    QRect label1;
    QRect circle1;
    QRect verse;
    QRect picture;
    int doorFont;
    int verseFont;
  };
  const Case cases[] = {
      {120,
       {1002, 645},
       {632, 567, 60, 50},
       {632, 560, 60, 60},
       {270, 210, 462, 250},
       {261, 164, 480, 343},
       33,
       17},
      {96,
       {802, 516},
       {506, 454, 48, 40},
       {506, 448, 48, 48},
       {216, 168, 370, 200},
       {209, 131, 384, 274},
       26,
       14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    start({16, 12}, c.dpi);
    doubleClick(16);  // creates the verse panel
    EXPECT_EQ(m_window->pos(), QPoint(245, 80));
    EXPECT_EQ(m_window->centralWidget()->size(), c.client);
    EXPECT_EQ(label(1)->geometry(), c.label1);
    EXPECT_EQ(circle(1)->geometry(), c.circle1);
    EXPECT_EQ(edMess()->geometry(), c.verse);
    EXPECT_EQ(imPicture()->geometry(), c.picture);
    EXPECT_EQ(label(1)->font().pixelSize(), c.doorFont);
    EXPECT_TRUE(label(1)->font().bold());
    EXPECT_EQ(edMess()->font().pixelSize(), c.verseFont);
    EXPECT_TRUE(edMess()->font().bold());
    m_window.reset();
  }
}

TEST_F(WindowTest, ResizingMovesNoControl) {
  TfAdvent& window = start({16, 12});
  const QRect before = label(17)->geometry();
  window.resize(600, 400);
  QTest::qWait(20);
  EXPECT_EQ(label(17)->geometry(), before);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

// ---------------------------------------------------------------------------------------------
// Opening doors

TEST_F(WindowTest, TodaysVerseDoorIsWrittenOnceAndShown) {
  start({5, 12});
  doubleClick(5);
  const std::string file = verseFilePath(currentDirectory(), 5);
  ASSERT_TRUE(fileExists(file));
  EXPECT_EQ(circle(5)->fillColour(), kLime);
  ASSERT_TRUE(edMess()->isVisible());
  EXPECT_EQ(edMess()->lines(), toQStringList(readDisplayLines(file)));
  // The label keeps what start-up gave it until the next start.
  EXPECT_TRUE(label(5)->isEnabled());
  EXPECT_EQ(label(5)->hint().toStdString(), kWaitingHint);

  // The second double-click shows the file as it is now, without writing it again.
  writeBytes(file, "Eigene Zeile\r\n");
  doubleClick(5);
  EXPECT_EQ(readBytes(file), "Eigene Zeile\r\n");
  EXPECT_EQ(edMess()->lines(), toQStringList(readDisplayLines(file)));
}

TEST_F(WindowTest, OtherDaysDoorsDoNothing) {
  start({5, 12});
  doubleClick(6);  // tomorrow's door
  doubleClick(4);  // missed: the label is disabled
  EXPECT_FALSE(fileExists(path("texte/tag6.txt")));
  EXPECT_FALSE(fileExists(path("bilder/tag4.jpg")));
  EXPECT_EQ(circle(6)->fillColour(), kYellow);
  EXPECT_EQ(circle(4)->fillColour(), kRed);
  EXPECT_FALSE(edMess()->isVisible());
  EXPECT_FALSE(imPicture()->isVisible());
}

TEST_F(WindowTest, VersePanelClickEmptiesAndHidesIt) {
  std::filesystem::create_directory(path("texte"));
  place("texte/tag1.txt", "Erster Vers\r\nzweite Zeile\r\ndritte Zeile\r\n");
  place("texte/tag2.txt", "Kurz\r\n");
  start({1, 12});
  doubleClick(1);
  ASSERT_TRUE(edMess()->isVisible());
  QTest::mouseClick(edMess()->viewport(), Qt::LeftButton);
  EXPECT_FALSE(edMess()->isVisible());
  EXPECT_TRUE(edMess()->lines().isEmpty());
  // The next verse starts from an empty panel.
  doubleClick(2);
  EXPECT_EQ(edMess()->lines(), toQStringList(readDisplayLines(path("texte/tag2.txt"))));
}

TEST_F(WindowTest, PictureHidesBackgroundAndSixLabelsUntilClicked) {
  std::filesystem::create_directory(path("bilder"));
  place("bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
  start({5, 12});
  doubleClick(3);
  ASSERT_TRUE(imPicture()->isVisible());
  EXPECT_EQ(imPicture()->pictureSize(), QSize(16, 12));
  EXPECT_FALSE(imBackground()->isVisible());
  for (int door = 1; door <= kDoorCount; ++door) {
    const bool hidden = std::find(std::begin(kPictureLabels), std::end(kPictureLabels), door) !=
                        std::end(kPictureLabels);
    EXPECT_EQ(label(door)->isVisible(), !hidden) << "label " << door;
    EXPECT_TRUE(circle(door)->isVisible()) << "circle " << door;
  }
  QTest::mouseClick(imPicture(), Qt::LeftButton, Qt::NoModifier, imPicture()->rect().center());
  EXPECT_FALSE(imPicture()->isVisible());
  EXPECT_TRUE(imPicture()->pictureSize().isEmpty());
  EXPECT_TRUE(imBackground()->isVisible());
  for (int door : kPictureLabels) {
    EXPECT_TRUE(label(door)->isVisible()) << "label " << door;
  }
}

TEST_F(WindowTest, TodaysPictureDoorIsAssembledAndShown) {
  if (DayHeaders()[2].empty()) {
    GTEST_SKIP() << "the built-in header table has no picture for day 3 yet";
  }
  // Any JFIF file's bytes after the first 16 fit a JFIF header.
  std::filesystem::create_directory(path("res"));
  place("res/3.dat", fixtureBytes("baseline.jpg").substr(16));
  start({3, 12});
  doubleClick(3);
  EXPECT_TRUE(fileExists(path("bilder/tag3.jpg")));
  EXPECT_EQ(circle(3)->fillColour(), kLime);
  EXPECT_TRUE(imPicture()->isVisible());
  EXPECT_EQ(imPicture()->pictureSize(), QSize(16, 12));
}

TEST_F(WindowTest, BothPanelsCanBeShownAtOnce) {
  std::filesystem::create_directory(path("texte"));
  std::filesystem::create_directory(path("bilder"));
  place("texte/tag1.txt", "Vers\r\n");
  place("bilder/tag11.jpg", fixtureBytes("progressive.jpg"));
  start({1, 12});
  doubleClick(11);
  doubleClick(1);
  EXPECT_TRUE(imPicture()->isVisible());
  EXPECT_TRUE(edMess()->isVisible());
  QTest::mouseClick(edMess()->viewport(), Qt::LeftButton);
  EXPECT_FALSE(edMess()->isVisible());
  EXPECT_TRUE(imPicture()->isVisible());
}

TEST_F(WindowTest, ADoubleClickOpensADoorOnlyWhenBothPressesWereOnItsLabel) {
  // 20 December: door 20 would write its verse. Its label lies under both panels.
  struct Case {
    const char* firstPress;
    bool opens;
  };
  const Case cases[] = {
      {"picture panel", false},
      {"verse panel", false},
      {"background beside the label", false},
      {"the same label", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstPress);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    std::filesystem::create_directory(dir / "texte");
    std::filesystem::create_directory(dir / "bilder");
    writeBytes(dir / "texte/tag1.txt", "Vers\r\n");
    writeBytes(dir / "bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
    start({20, 12});

    DoorLabel* target = label(20);
    const QPoint centre = target->geometry().center();  // in the window's client area
    QWidget* first = target;
    if (c.firstPress == std::string("picture panel")) {
      doubleClick(3);
      first = imPicture();
    } else if (c.firstPress == std::string("verse panel")) {
      doubleClick(1);
      first = edMess()->viewport();
    } else if (c.firstPress == std::string("background beside the label")) {
      first = m_window->centralWidget();
    }
    const QPoint firstAt = c.firstPress == std::string("background beside the label")
                               ? centre - QPoint(40, 0)
                               : first->mapFrom(m_window->centralWidget(), centre);
    ASSERT_TRUE(first->isVisible());
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, firstAt);
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, firstAt);
    // The panel closed on the click; the second press reaches the label as a double-click.
    ASSERT_TRUE(target->isVisible());
    const QPoint middle = target->rect().center();
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, middle);

    EXPECT_EQ(fileExists(dir / "texte/tag20.txt"), c.opens);
    EXPECT_EQ(circle(20)->fillColour(), c.opens ? kLime : kYellow);
    m_window.reset();
  }
}

TEST_F(WindowTest, VersePanelNeverScrolls) {
  std::filesystem::create_directory(path("texte"));
  std::string verse;
  for (int line = 1; line <= 40; ++line) {
    verse += "Zeile " + std::to_string(line) + "\r\n";
  }
  place("texte/tag1.txt", verse);
  start({1, 12});
  doubleClick(1);
  ASSERT_TRUE(edMess()->isVisible());
  QScrollBar* bar = edMess()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);  // more lines than the panel shows

  QWidget* viewport = edMess()->viewport();
  const QPointF middle = QRectF(viewport->rect()).center();
  QWheelEvent wheel(middle, viewport->mapToGlobal(middle), QPoint(0, 0), QPoint(0, -360),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_EQ(bar->value(), 0) << "wheel";

  for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_End}) {
    QTest::keyClick(edMess(), key);
    EXPECT_EQ(bar->value(), 0) << "key " << key;
  }
  // A drag that would select and scroll, and the text layout asking for any other position.
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
  QTest::mouseMove(viewport, QPoint(middle.toPoint().x(), viewport->height() + 40));
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
  bar->setValue(bar->maximum());
  EXPECT_EQ(bar->value(), 0) << "drag";
}

// ---------------------------------------------------------------------------------------------
// Errors

TEST_F(WindowTest, ErrorIsReportedAndTheCalendarGoesOn) {
  std::filesystem::create_directory(path("bilder"));
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  place("bilder/tag3.jpg", png);
  place("bilder/tag4.jpg", fixtureBytes("baseline.jpg"));
  start({5, 12});

  SeenMessageBox report;
  answerNextMessageBox(report, QStringLiteral("&OK"));
  doubleClick(3);
  ASSERT_TRUE(report.seen);
  EXPECT_EQ(report.caption.toStdString(), application().title());
  EXPECT_EQ(report.text, reportText("Wrong image format"));
  EXPECT_EQ(report.icon, QMessageBox::Critical);
  EXPECT_EQ(report.buttons, (QStringList{QStringLiteral("&OK"), QStringLiteral("Abort")}));
  EXPECT_EQ(report.defaultButton, QStringLiteral("&OK"));
  EXPECT_EQ(report.escapeButton, QStringLiteral("&OK"));
  EXPECT_TRUE(report.modal);
  EXPECT_FALSE(imPicture()->isVisible());
  EXPECT_TRUE(imBackground()->isVisible());

  // Esc answers like OK, and afterwards every door works as before.
  SeenMessageBox again;
  answerNextMessageBox(again, {}, Qt::Key_Escape);
  doubleClick(3);
  EXPECT_TRUE(again.seen);
  doubleClick(4);
  EXPECT_TRUE(imPicture()->isVisible());
  doubleClick(5);
  EXPECT_TRUE(edMess()->isVisible());
}

TEST_F(WindowTest, FailedProductionLeavesTheCircleYellow) {
  start({5, 12});
  std::filesystem::remove(path("texte"));  // the verse cannot be written now
  SeenMessageBox report;
  answerNextMessageBox(report, QStringLiteral("&OK"));
  doubleClick(5);
  ASSERT_TRUE(report.seen);
  EXPECT_EQ(report.text, reportText("Invalid filename"));
  EXPECT_EQ(circle(5)->fillColour(), kYellow);
  EXPECT_FALSE(edMess()->isVisible());
}

TEST_F(WindowTest, AbortEndsTheProgramAtOnceWithExitCodeZero) {
  EXPECT_EXIT(
      {
        start({5, 12});
        // Abort skips every destructor, so the scratch directory goes first; opening today's door
        // in a working directory that no longer exists is then the error to report.
        std::filesystem::remove_all(m_dir.path());
        SeenMessageBox report;
        answerNextMessageBox(report, QStringLiteral("Abort"));
        doubleClick(5);
        std::exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, WithoutItsBuiltInPhotographThereIsNoWindowAndExitCode217) {
  EXPECT_EXIT(
      {
        // The photograph is part of the window's layout; without it the window cannot be built.
        dropBuiltInResources();
        SeenMessageBox report;
        answerNextMessageBox(report, QStringLiteral("&OK"));
        // Should a window come up after all, its event loop ends and the exit code tells.
        QTimer::singleShot(5000, qApp, &QCoreApplication::quit);
        const int exitCode = runCalendar(application(), [] { return CapturedDate{16, 12}; });
        const bool named =
            report.seen &&
            report.text.startsWith(QStringLiteral("Cannot create the window TfAdvent: "));
        // Scratch directories are removed here, as the child never returns to the fixture.
        std::filesystem::remove_all(m_dir.path());
        std::exit(named ? exitCode : 1);
      },
      ::testing::ExitedWithCode(kNoWindowExitCode), "");
}

// ---------------------------------------------------------------------------------------------
// Hints

TEST_F(WindowTest, HintSwitchTurnsAllHintsOffAndOnKeepingTheirTexts) {
  start({10, 12});
  auto* hints = m_window->findChild<QAction*>(QStringLiteral("mSettingsHints"));
  ASSERT_NE(hints, nullptr);
  EXPECT_TRUE(hints->isCheckable());
  EXPECT_TRUE(hints->isChecked());
  const std::string states = doorStates();

  hints->trigger();
  EXPECT_FALSE(hints->isChecked());
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_FALSE(label(door)->showsHint()) << door;
  }
  EXPECT_EQ(doorStates(), states);

  hints->trigger();
  EXPECT_TRUE(hints->isChecked());
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_TRUE(label(door)->showsHint()) << door;
  }
}

// The hint of the label under the pointer, as the application's own tooltip timer shows it.
QString hintAfterRest(QWidget* widget) {
  QToolTip::hideText();
  QTest::qWait(50);
  QTest::mouseMove(widget, widget->rect().center() + QPoint(1, 0));
  QTest::mouseMove(widget, widget->rect().center());
  QTest::qWait(800);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(WindowTest, HintsShowAfterRestingAlsoOnDisabledLabels) {
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
  start({10, 12});
  EXPECT_EQ(hintAfterRest(label(12)).toStdString(), kWaitingHint);
  EXPECT_EQ(hintAfterRest(label(3)).toStdString(),
            "Diese Tür kann leider nicht mehr geöffnet werden...");
  m_window->findChild<QAction*>(QStringLiteral("mSettingsHints"))->trigger();
  EXPECT_TRUE(hintAfterRest(label(12)).isEmpty());
  EXPECT_TRUE(hintAfterRest(label(3)).isEmpty());
}

TEST_F(WindowTest, MovingToAnotherLabelWhileAHintIsUpShowsItsHintAtOnce) {
  start({10, 12});
  ASSERT_EQ(hintAfterRest(label(3)).toStdString(),
            "Diese Tür kann leider nicht mehr geöffnet werden...");
  // Well past the two seconds Qt keeps its tooltips awake by default; the hint is still up.
  QTest::qWait(2500);
  ASSERT_TRUE(QToolTip::isVisible());
  QWidget* next = label(12);
  QTest::mouseMove(next, next->rect().center() + QPoint(1, 0));
  QTest::mouseMove(next, next->rect().center());
  QTest::qWait(150);  // far less than the 500 ms rest
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), kWaitingHint);
  QToolTip::hideText();
}

TEST_F(WindowTest, HintAppearsOnTheGridBelowThePointer) {
  start({10, 12});
  const QPoint local(10, 10);
  // Door 19 lies well inside the offscreen screen, so the tip is not pushed back onto it.
  const QPoint global = label(19)->mapToGlobal(local);
  QHelpEvent help(QEvent::ToolTip, local, global);
  QApplication::sendEvent(label(19), &help);
  ASSERT_TRUE(QToolTip::isVisible());
  QWidget* tip = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QTipLabel") && widget->isVisible()) {
      tip = widget;
    }
  }
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->pos(), toQPoint(hintPosition(fromQPoint(global))));
  QToolTip::hideText();
}

// ---------------------------------------------------------------------------------------------
// Menu

TEST_F(WindowTest, MenuHoldsTheFourCommands) {
  start({16, 12});
  QStringList menus;
  for (QAction* menu : m_window->menuBar()->actions()) {
    QStringList items;
    for (QAction* item : menu->menu()->actions()) {
      items << item->text();
    }
    menus << menu->text() + ": " + items.join(QStringLiteral(", "));
  }
  EXPECT_EQ(menus, (QStringList{QStringLiteral("Datei: Verlassen"),
                                QStringLiteral("Einstellungen: Hints anzeigen"),
                                QStringLiteral("Hilfe: Hilfe, Über")}));
}

TEST_F(WindowTest, HelpAndAboutAreModalInformationBoxes) {
  struct Case {
    const char* item;
    std::string caption;
    std::string text;
  };
  const Case cases[] = {
      {"mHelpHelp", helpCaption(), helpText()},
      {"mHelpAbout", aboutCaption(), aboutText()},
  };
  start({16, 12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SeenMessageBox box;
    answerNextMessageBox(box, {}, Qt::Key_Return);
    m_window->findChild<QAction*>(QString::fromLatin1(c.item))->trigger();
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, toQString(c.caption));
    EXPECT_EQ(box.text, toQtText(c.text));
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("&OK")});
    EXPECT_EQ(box.defaultButton, QStringLiteral("&OK"));
    EXPECT_EQ(box.escapeButton, QStringLiteral("&OK"));
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.owner, m_window.get());
  }
}

TEST_F(WindowTest, LeavingClosesTheWindowWhileAVerseIsShown) {
  std::filesystem::create_directory(path("texte"));
  place("texte/tag16.txt", "Vers\r\n");
  start({16, 12});
  doubleClick(16);
  ASSERT_TRUE(edMess()->isVisible());
  m_window->findChild<QAction*>(QStringLiteral("mFileExit"))->trigger();
  EXPECT_FALSE(m_window->isVisible());
}

}  // namespace
}  // namespace fp::test
