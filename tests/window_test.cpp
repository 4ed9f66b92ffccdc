#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "calendar_accessible.h"
#include "calendar_application.h"
#include "content_paths.h"
#include "day_headers.h"
#include "dialog_texts.h"
#include "door_hint_texts.h"
#include "file_services.h"
#include "program.h"
#include "qt_convert.h"
#include "verse_file.h"
#include "verse_wrap.h"
#include "window_test_support.h"

// Outside every namespace, as Qt's resource macros require.
static void dropBuiltInResources() {
  Q_CLEANUP_RESOURCE(flockenpforte);
}

namespace fp::test {
namespace {

const int kPictureLabels[] = {2, 6, 18, 20, 21, 24};

std::string fixtureBytes(const std::string& name) {
  return readBytes(std::string(FP_TEST_FIXTURES_DIR) + "/pictures/" + name);
}

QString reportText(const std::string& message) {
  return toQtText(errorReportText(message));
}

// The largest difference of one colour channel.
int colourDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

CalendarApplication& application() {
  return *static_cast<CalendarApplication*>(qApp);
}

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(WindowTest, StartupCreatesTheFoldersAndShowsNoPanel) {
  start({16, 12});
  EXPECT_TRUE(folderExists(path("texte")));
  EXPECT_TRUE(folderExists(path("bilder")));
  EXPECT_FALSE(shown().verseVisible);
  EXPECT_FALSE(shown().pictureVisible);
  EXPECT_TRUE(shown().backgroundVisible);
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_TRUE(labelShown(door)) << "door " << door;
    EXPECT_TRUE(shown().labels[static_cast<std::size_t>(door)].showsHint) << "door " << door;
  }
  // The photograph is painted from the area's top-left corner, one pixel in.
  const QImage painted = grabArea();
  const QImage photograph(QStringLiteral(":/background.jpg"));
  ASSERT_FALSE(photograph.isNull());
  const QPoint free(984, 300);  // no circle or label lies here
  EXPECT_LE(colourDistance(painted.pixel(free + QPoint(1, 1)), photograph.pixel(free)), 8);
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
      {144,
       {1202, 774},
       {758, 680, 72, 60},
       {758, 672, 72, 72},
       {324, 252, 554, 300},
       {313, 197, 576, 412},
       40,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    start({16, 12}, c.dpi);
    EXPECT_EQ(m_window->pos(), QPoint(245, 80));
    EXPECT_EQ(area()->size(), c.client);
    EXPECT_EQ(toQRect(layout().labels[0]), c.label1);
    EXPECT_EQ(toQRect(layout().circles[0]), c.circle1);
    EXPECT_EQ(toQRect(layout().versePanel), c.verse);
    EXPECT_EQ(toQRect(layout().picturePanel), c.picture);
    EXPECT_EQ(area()->doorFont().pixelSize(), c.doorFont);
    EXPECT_TRUE(area()->doorFont().bold());
    EXPECT_EQ(area()->verseFont().pixelSize(), c.verseFont);
    EXPECT_TRUE(area()->verseFont().bold());
    // Painted where the layout says: the foot of circle 1, below its number, has its colour,
    // and just outside the circle's box the photograph shows.
    const QImage painted = grabArea();
    const QPoint foot(c.circle1.center().x(), c.circle1.bottom() - c.circle1.height() / 8);
    EXPECT_EQ(painted.pixel(foot), toQColor(circleColour(1)).rgb());
    EXPECT_NE(painted.pixel(c.circle1.bottomLeft() + QPoint(-2, 2)),
              toQColor(circleColour(1)).rgb());
    // A screen reader finds door 1 at the same place.
    QAccessibleInterface* door1 = QAccessible::queryAccessibleInterface(area())->child(0);
    EXPECT_EQ(door1->rect(), QRect(area()->mapToGlobal(c.label1.topLeft()), c.label1.size()));
    m_window.reset();
  }
}

TEST_F(WindowTest, DisabledLabelsShowTheirNumbersGreyed) {
  start({16, 12});  // door 1 missed, door 16 due today
  const QImage painted = grabArea();
  // The darkest pixel among the digits: inside the circle, clear of its black outline.
  const auto darkest = [&](int door) {
    const QRect label = toQRect(layout().labels[static_cast<std::size_t>(door - 1)]);
    int darkest = 255;
    for (int y = label.top() + 2; y < label.top() + label.height() * 3 / 4; ++y) {
      for (int x = label.center().x() - label.width() / 4;
           x <= label.center().x() + label.width() / 4; ++x) {
        darkest = std::min(darkest, qGray(painted.pixel(x, y)));
      }
    }
    return darkest;
  };
  // Black digits on the yellow circle; greyed ones leave the red circle the darkest part.
  EXPECT_LT(darkest(16), 40);
  EXPECT_GT(darkest(1), 60);
}

// Where the window system maximises the window all the same (a Wayland compositor's or Qt's own
// title bar), that is a resize too.
TEST_F(WindowTest, ResizingOrMaximisingMovesNoControl) {
  const std::pair<const char*, std::function<void(TfAdvent&)>> changes[] = {
      {"shrunk", [](TfAdvent& window) { window.resize(600, 400); }},
      {"grown", [](TfAdvent& window) { window.resize(1500, 1100); }},
      {"maximised", [](TfAdvent& window) { window.showMaximized(); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    TfAdvent& window = start({16, 12});
    const QSize before = window.size();
    const QRect circle19 = toQRect(layout().circles[18]);
    const QPoint foot(circle19.center().x(), circle19.bottom() - 6);
    change(window);
    QTest::qWait(20);
    EXPECT_NE(window.size(), before);
    EXPECT_EQ(toQRect(layout().circles[18]), circle19);
    const QImage painted = grabArea();
    EXPECT_EQ(painted.pixel(foot), toQColor(circleColour(19)).rgb());
    // Beyond the layout's client area lies the plain window colour.
    if (painted.width() > layout().clientSize.width) {
      EXPECT_EQ(painted.pixel(layout().clientSize.width + 1, painted.height() / 2),
                area()->palette().color(QPalette::Window).rgb());
    }
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    m_window.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Opening doors

TEST_F(WindowTest, PictureHidesBackgroundAndSixLabelsUntilClicked) {
  std::filesystem::create_directory(path("bilder"));
  place("bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
  start({5, 12});
  doubleClick(3);
  ASSERT_TRUE(shown().pictureVisible);
  EXPECT_EQ(shown().pictureSize, (Size{16, 12}));
  EXPECT_FALSE(shown().backgroundVisible);
  for (int door = 1; door <= kDoorCount; ++door) {
    const bool hidden = std::find(std::begin(kPictureLabels), std::end(kPictureLabels), door) !=
                        std::end(kPictureLabels);
    EXPECT_EQ(labelShown(door), !hidden) << "label " << door;
  }
  // The picture at its natural size in the middle of the frame, and the window's own colour
  // where the photograph was.
  const QImage painted = grabArea();
  const DecodedPicture& picture = m_window->surface().picture();
  const QRect frame = toQRect(layout().picturePanel);
  const QPoint origin(frame.left() + (frame.width() - 16) / 2,
                      frame.top() + (frame.height() - 12) / 2);
  for (const QPoint inPicture : {QPoint(0, 0), QPoint(15, 11), QPoint(8, 6)}) {
    const std::uint32_t expected =
        picture.pixels[static_cast<std::size_t>(inPicture.y() * 16 + inPicture.x())];
    EXPECT_EQ(painted.pixel(origin + inPicture), expected) << inPicture.x() << "," << inPicture.y();
  }
  EXPECT_EQ(painted.pixel(origin - QPoint(1, 1)), area()->palette().color(QPalette::Window).rgb());

  clickAt(pictureCentre());
  EXPECT_FALSE(shown().pictureVisible);
  EXPECT_EQ(shown().pictureSize, (Size{}));
  EXPECT_TRUE(shown().backgroundVisible);
  for (int door : kPictureLabels) {
    EXPECT_TRUE(labelShown(door)) << "label " << door;
  }
}

TEST_F(WindowTest, ADoubleClickOpensADoorOnlyWhenBothPressesWereOnItsLabel) {
  // 20 December: door 20 would write its verse. Its label lies under both panels.
  struct Case {
    const char* firstPress;
    int openFirst;    // a door whose panel the first press lands on, or 0
    QPoint nextToIt;  // where the first press lands, from the label's centre
    bool opens;
  };
  const Case cases[] = {
      {"picture panel", 3, {0, 0}, false},
      {"verse panel", 1, {0, 0}, false},
      {"background beside the label", 0, {-40, 0}, false},
      {"the same label", 0, {0, 0}, true},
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
    if (c.openFirst != 0) {
      doubleClick(c.openFirst);
      ASSERT_TRUE(shown().verseVisible || shown().pictureVisible);
    }
    const QPoint centre = labelCentre(20);
    const QPoint first = centre + c.nextToIt;
    QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, first);
    // A panel closed on the click; the second press reaches the label as a double-click.
    ASSERT_TRUE(labelShown(20));
    ASSERT_FALSE(shown().verseVisible || shown().pictureVisible);
    QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, centre);

    EXPECT_EQ(fileExists(dir / "texte/tag20.txt"), c.opens);
    EXPECT_EQ(circleColour(20), c.opens ? kLime : kYellow);
    m_window.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// The verse panel as painted

// Every pixel of `rect` lies between the panel's blue and its white text: red and green alike,
// blue full. A door's number (black) or circle (lime, yellow, red) breaks that.
bool onlyVerseColours(const QImage& image, QRect rect, QPoint* offender) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qBlue(pixel) != 255 || qRed(pixel) != qGreen(pixel)) {
        *offender = QPoint(x, y);
        return false;
      }
    }
  }
  return true;
}

// The panel's inside, within its 2-pixel sunken edge.
QRect panelInside(const WindowLayout& layout) {
  return toQRect(layout.versePanel).adjusted(2, 2, -2, -2);
}

TEST_F(WindowTest, NothingBeneathTheVersePanelShowsThroughIt) {
  struct Case {
    const char* name;
    std::vector<int> doors;  // double-clicked in this order
    bool clickPictureAway;
  };
  const Case cases[] = {
      {"door 20 opened on its day, under the panel", {20}, false},
      {"a picture clicked away while a verse shows", {3, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    std::filesystem::create_directory(dir / "texte");
    std::filesystem::create_directory(dir / "bilder");
    writeBytes(dir / "texte/tag1.txt", "Vers\r\n");
    writeBytes(dir / "texte/tag21.txt", "Noch ein Vers\r\n");
    writeBytes(dir / "bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
    start({20, 12});
    for (int door : c.doors) {
      doubleClick(door);
    }
    if (c.clickPictureAway) {
      // Inside the picture's frame, above the verse panel.
      clickAt(toQRect(layout().picturePanel).topLeft() + QPoint(8, 8));
      ASSERT_FALSE(shown().pictureVisible);
    }
    ASSERT_TRUE(shown().verseVisible);
    QPoint offender;
    EXPECT_TRUE(onlyVerseColours(grabArea(), panelInside(layout()), &offender))
        << "at " << offender.x() << "," << offender.y();
    m_window.reset();
  }
}

TEST_F(WindowTest, AWordWiderThanThePanelWrapsInsideIt) {
  std::string word;
  for (int letter = 0; letter < 90; ++letter) {
    word += static_cast<char>('a' + letter % 26);
  }
  for (int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    std::filesystem::create_directory(dir / "texte");
    writeBytes(dir / "texte/tag1.txt", word + "\r\n");
    start({1, 12}, dpi);
    doubleClick(1);
    ASSERT_TRUE(shown().verseVisible);
    const QImage painted = grabArea();
    const QRect inside = panelInside(layout());
    const QRect text = toQRect(verseTextArea(layout(), dpi));

    // Bands of rows with white in them: one per painted row of text.
    int bands = 0;
    bool inBand = false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      bool white = false;
      for (int x = inside.left(); x <= inside.right() && !white; ++x) {
        white = qRed(painted.pixel(x, y)) > 160;
      }
      bands += white && !inBand ? 1 : 0;
      inBand = white;
    }
    EXPECT_GE(bands, 2);
    // The margins between the edge and the text stay plain blue.
    QPoint offender;
    for (const QRect margin :
         {QRect(QPoint(inside.left(), inside.top()), QPoint(text.left() - 1, inside.bottom())),
          QRect(QPoint(text.right() + 1, inside.top()), inside.bottomRight())}) {
      bool blue = true;
      for (int y = margin.top(); y <= margin.bottom() && blue; ++y) {
        for (int x = margin.left(); x <= margin.right() && blue; ++x) {
          blue = painted.pixel(x, y) == qRgb(0, 0, 255);
          offender = QPoint(x, y);
        }
      }
      EXPECT_TRUE(blue) << "at " << offender.x() << "," << offender.y();
    }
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
  ASSERT_TRUE(shown().verseVisible);
  const QRect panel = toQRect(layout().versePanel);
  const QImage before = grabArea().copy(panel);

  const QPointF middle = QRectF(panel).center();
  QWheelEvent wheel(middle, area()->mapToGlobal(middle), QPoint(0, 0), QPoint(0, -360),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(area(), &wheel);
  EXPECT_EQ(grabArea().copy(panel), before) << "wheel";
  for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_End}) {
    QTest::keyClick(area(), key);
    EXPECT_EQ(grabArea().copy(panel), before) << "key " << key;
  }
  // A drag that would select and scroll a text box; it ends outside the panel, so no click.
  QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
  QTest::mouseMove(area(), QPoint(middle.toPoint().x(), panel.bottom() + 40));
  QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(middle.toPoint().x(), panel.bottom() + 40));
  ASSERT_TRUE(shown().verseVisible);
  EXPECT_EQ(grabArea().copy(panel), before) << "drag";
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
  EXPECT_FALSE(shown().pictureVisible);
  EXPECT_TRUE(shown().backgroundVisible);

  // Esc answers like OK, and afterwards every door works as before.
  SeenMessageBox again;
  answerNextMessageBox(again, {}, Qt::Key_Escape);
  doubleClick(3);
  EXPECT_TRUE(again.seen);
  doubleClick(4);
  EXPECT_TRUE(shown().pictureVisible);
  doubleClick(5);
  EXPECT_TRUE(shown().verseVisible);
}

TEST_F(WindowTest, FailedProductionLeavesTheCircleYellow) {
  start({5, 12});
  std::filesystem::remove(path("texte"));  // the verse cannot be written now
  SeenMessageBox report;
  answerNextMessageBox(report, QStringLiteral("&OK"));
  doubleClick(5);
  ASSERT_TRUE(report.seen);
  EXPECT_EQ(report.text, reportText("Invalid filename"));
  EXPECT_EQ(circleColour(5), kYellow);
  EXPECT_FALSE(shown().verseVisible);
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
  // OK lets the program end; Abort ends it at once, inside the report. Either way the exit code
  // tells that there was no window.
  for (const QString& answer : {QStringLiteral("&OK"), QStringLiteral("Abort")}) {
    SCOPED_TRACE(answer.toStdString());
    EXPECT_EXIT(
        {
          // The photograph is part of the window's layout; without it the window cannot be built.
          dropBuiltInResources();
          // The child never returns to the fixture, and Abort skips every destructor: the scratch
          // directory goes first.
          std::filesystem::remove_all(m_dir.path());
          SeenMessageBox report;
          answerNextMessageBox(report, answer);
          // Should a window come up after all, its event loop ends and the exit code tells.
          QTimer::singleShot(5000, qApp, &QCoreApplication::quit);
          const int exitCode = runCalendar(application(), [] { return CapturedDate{16, 12}; });
          const bool named =
              report.seen &&
              report.text.startsWith(QStringLiteral("Cannot create the window TfAdvent: "));
          std::exit(named && answer == QStringLiteral("&OK") ? exitCode : 1);
        },
        ::testing::ExitedWithCode(kNoWindowExitCode), "");
  }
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
    EXPECT_FALSE(shown().labels[static_cast<std::size_t>(door)].showsHint) << door;
  }
  EXPECT_EQ(doorStates(), states);

  hints->trigger();
  EXPECT_TRUE(hints->isChecked());
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_TRUE(shown().labels[static_cast<std::size_t>(door)].showsHint) << door;
  }
}

class WindowHintTest : public WindowTest {
 protected:
  QString shownHint() const {
    QLabel* tip = m_window->hintTip();
    return tip != nullptr && tip->isVisible() ? tip->text() : QString();
  }
  // Moves the pointer onto `at` (a small step, as a hand does) and waits `ms` on the real clock.
  void restAt(QPoint at, int ms) const {
    QTest::mouseMove(area(), at + QPoint(1, 0));
    QTest::mouseMove(area(), at);
    QTest::qWait(ms);
  }
  // The hint after resting on `at` from a fresh start: a key first puts any earlier hint away.
  QString hintAfterRest(QPoint at) const {
    QTest::keyClick(area(), Qt::Key_Shift);
    restAt(at, 800);
    return shownHint();
  }
};

TEST_F(WindowHintTest, HintsShowAfterRestingAlsoOnDisabledLabels) {
  start({10, 12});
  EXPECT_EQ(hintAfterRest(labelCentre(12)).toStdString(), kWaitingHint);
  EXPECT_EQ(hintAfterRest(labelCentre(3)).toStdString(),
            "Diese Tür kann leider nicht mehr geöffnet werden...");
  // Not before the rest is over, and not over a circle's rim or the photograph.
  QTest::keyClick(area(), Qt::Key_Shift);
  restAt(labelCentre(12), 250);
  EXPECT_TRUE(shownHint().isEmpty());
  EXPECT_TRUE(hintAfterRest(toQRect(layout().circles[11]).bottomLeft() + QPoint(30, -2)).isEmpty());
  m_window->findChild<QAction*>(QStringLiteral("mSettingsHints"))->trigger();
  EXPECT_TRUE(hintAfterRest(labelCentre(12)).isEmpty());
  EXPECT_TRUE(hintAfterRest(labelCentre(3)).isEmpty());
}

TEST_F(WindowHintTest, APressAKeyOrLeavingPutsTheHintAway) {
  struct Case {
    const char* name;
    std::function<void(QWidget* area, QPoint label)> act;
  };
  const Case cases[] = {
      {"press",
       [](QWidget* area, QPoint label) {
         QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, label);
       }},
      {"key", [](QWidget* area, QPoint) { QTest::keyClick(area, Qt::Key_A); }},
      {"leaving",
       [](QWidget* area, QPoint) {
         QEvent leave(QEvent::Leave);
         QApplication::sendEvent(area, &leave);
       }},
  };
  start({10, 12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(hintAfterRest(labelCentre(12)).toStdString(), kWaitingHint);
    c.act(area(), labelCentre(12));
    EXPECT_TRUE(shownHint().isEmpty());
  }
}

TEST_F(WindowHintTest, MovingToAnotherLabelWhileAHintIsUpShowsItsHintAtOnce) {
  start({10, 12});
  ASSERT_EQ(hintAfterRest(labelCentre(3)).toStdString(),
            "Diese Tür kann leider nicht mehr geöffnet werden...");
  // Well past the two seconds Qt keeps its own tooltips awake; the hint is still up.
  QTest::qWait(2500);
  ASSERT_FALSE(shownHint().isEmpty());
  restAt(labelCentre(12), 150);  // far less than the 500 ms rest
  EXPECT_EQ(shownHint().toStdString(), kWaitingHint);
}

TEST_F(WindowHintTest, HintAppearsOnTheGridBelowThePointerAndStaysOnTheScreen) {
  start({10, 12});
  const QRect screen = m_window->screen()->availableGeometry();
  // Door 19 lies well inside the screen; door 16's hint would cross its right edge.
  const QPoint at19 = toQRect(layout().labels[18]).topLeft() + QPoint(10, 10);
  ASSERT_FALSE(hintAfterRest(at19).isEmpty());
  EXPECT_EQ(m_window->hintTip()->pos(),
            toQPoint(hintPosition(fromQPoint(area()->mapToGlobal(at19)))));

  const QPoint at16 = labelCentre(16);
  ASSERT_GT(hintPosition(fromQPoint(area()->mapToGlobal(at16))).x, screen.right() - 100)
      << "the test needs door 16 near the screen's right edge";
  ASSERT_FALSE(hintAfterRest(at16).isEmpty());
  const QRect tip = m_window->hintTip()->frameGeometry();
  EXPECT_TRUE(screen.contains(tip))
      << "hint at " << tip.x() << "," << tip.y() << " size " << tip.width() << "x" << tip.height();
}

// ---------------------------------------------------------------------------------------------
// Screen readers

struct AccessibleDoorRow {
  QString name;
  QString description;
  bool disabled;
  bool invisible;
};

AccessibleDoorRow doorRow(QAccessibleInterface* door) {
  return {door->text(QAccessible::Name), door->text(QAccessible::Description),
          door->state().disabled != 0, door->state().invisible != 0};
}

void pressDoor(QAccessibleInterface* area, int door) {
  QAccessibleActionInterface* action = area->child(door - 1)->actionInterface();
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
  action->doAction(QAccessibleActionInterface::pressAction());
}

TEST_F(WindowTest, ScreenReadersSeeTheDoorsWithTheirStatesAndHints) {
  std::filesystem::create_directory(path("bilder"));
  place("bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
  start({10, 12});
  QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(area());
  ASSERT_NE(calendar, nullptr);
  ASSERT_EQ(calendar->childCount(), kDoorCount + 2);
  for (int door = 1; door <= kDoorCount; ++door) {
    SCOPED_TRACE(door);
    QAccessibleInterface* child = calendar->child(door - 1);
    EXPECT_EQ(child->parent(), calendar);
    EXPECT_EQ(calendar->indexOfChild(child), door - 1);
    EXPECT_EQ(child->role(), QAccessible::Button);
    const AccessibleDoorRow row = doorRow(child);
    EXPECT_EQ(row.name, QString::number(door));
    const std::string hint = door == 3   ? kOpenedHint
                             : door < 10 ? "Diese Tür kann leider nicht mehr geöffnet werden..."
                                         : kWaitingHint;
    EXPECT_EQ(row.description.toStdString(), hint);
    EXPECT_EQ(row.disabled, door < 10 && door != 3);
    EXPECT_FALSE(row.invisible);
  }
  QAccessibleInterface* verse = calendar->child(kVersePanelChild);
  QAccessibleInterface* picture = calendar->child(kPicturePanelChild);
  EXPECT_TRUE(verse->state().invisible);
  EXPECT_TRUE(verse->state().readOnly);
  EXPECT_TRUE(picture->state().invisible);

  // The hint switch silences the tooltips, not the descriptions.
  m_window->findChild<QAction*>(QStringLiteral("mSettingsHints"))->trigger();
  EXPECT_EQ(doorRow(calendar->child(11)).description.toStdString(), kWaitingHint);

  // The picture hides six doors from the reader as from the eye.
  pressDoor(calendar, 3);
  ASSERT_TRUE(shown().pictureVisible);
  EXPECT_FALSE(picture->state().invisible);
  for (int door : kPictureLabels) {
    EXPECT_TRUE(doorRow(calendar->child(door - 1)).invisible) << door;
  }
  // What lies under a point, as the surface stacks it.
  const auto childAt = [&](QPoint inArea) {
    const QPoint global = area()->mapToGlobal(inArea);
    return calendar->childAt(global.x(), global.y());
  };
  EXPECT_EQ(childAt(labelCentre(20)), picture);
  EXPECT_EQ(childAt(labelCentre(11)), calendar->child(10));

  EXPECT_EQ(calendar->text(QAccessible::Name), QStringLiteral("Flockenpforte"));
  EXPECT_EQ(verse->text(QAccessible::Name), QStringLiteral("Vers"));
  EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("Bild"));
  // The picture's own action closes it, as a click does, and the six doors come back.
  QAccessibleActionInterface* close = picture->actionInterface();
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->localizedActionName(QAccessibleActionInterface::pressAction()),
            QStringLiteral("Schließen"));
  close->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(shown().pictureVisible);
  EXPECT_TRUE(picture->state().invisible);
  EXPECT_FALSE(doorRow(calendar->child(19)).invisible);
}

TEST_F(WindowTest, TheReadersPressActionOpensADoorExactlyAsADoubleClick) {
  struct Case {
    const char* name;
    int door;
    bool hiddenByAPicture;
    bool opens;
  };
  const Case cases[] = {
      {"today's door", 20, false, true},
      {"today's door while a picture hides its label", 20, true, false},
      {"tomorrow's door", 21, false, false},
      {"a missed door", 19, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    std::filesystem::create_directory(dir / "bilder");
    writeBytes(dir / "bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
    start({20, 12});
    QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(area());
    if (c.hiddenByAPicture) {
      pressDoor(calendar, 3);
      ASSERT_TRUE(shown().pictureVisible);
    }
    pressDoor(calendar, c.door);
    const bool opened = fileExists(dir / ("texte/tag" + std::to_string(c.door) + ".txt"));
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(circleColour(c.door) == kLime, c.opens);
    QAccessibleInterface* verse = calendar->child(kVersePanelChild);
    EXPECT_EQ(verse->state().invisible == 0, c.opens);
    if (c.opens) {
      EXPECT_EQ(verse->text(QAccessible::Value), verseLines().join(QLatin1Char('\n')));
      EXPECT_TRUE(verse->text(QAccessible::Value).contains(QLatin1Char('\n')));
    }
    m_window.reset();
  }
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

}  // namespace
}  // namespace fp::test
