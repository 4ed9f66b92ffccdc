#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>

#include "calendar_accessible.h"
#include "calendar_application.h"
#include "content_paths.h"
#include "day_headers.h"
#include "dialog_texts.h"
#include "door_hint_texts.h"
#include "file_services.h"
#include "layout_expectations.h"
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
  for (const ExpectedLayout& c : kExpectedLayouts) {
    SCOPED_TRACE(c.dpi);
    start({16, 12}, c.dpi);
    EXPECT_EQ(m_window->pos(), QPoint(245, 80));
    EXPECT_EQ(area()->size(), QSize(c.client.width, c.client.height));
    EXPECT_EQ(layout().labels[0], c.label1);
    EXPECT_EQ(layout().circles[0], c.circle1);
    EXPECT_EQ(layout().versePanel, c.verse);
    EXPECT_EQ(layout().picturePanel, c.picture);
    EXPECT_EQ(area()->doorFont().pixelSize(), c.doorFont);
    EXPECT_TRUE(area()->doorFont().bold());
    EXPECT_EQ(area()->verseFont().pixelSize(), c.verseFont);
    EXPECT_TRUE(area()->verseFont().bold());
    // Painted where the layout says: the foot of circle 1, below its number, has its colour,
    // and just outside the circle's box the photograph shows.
    const QImage painted = grabArea();
    const QRect circle1 = toQRect(c.circle1);
    const QPoint foot(circle1.center().x(), circle1.bottom() - circle1.height() / 8);
    EXPECT_EQ(painted.pixel(foot), toQColor(circleColour(1)).rgb());
    EXPECT_NE(painted.pixel(circle1.bottomLeft() + QPoint(-2, 2)), toQColor(circleColour(1)).rgb());
    // A screen reader finds door 1 at the same place.
    QAccessibleInterface* door1 = QAccessible::queryAccessibleInterface(area())->child(0);
    const QRect label1 = toQRect(c.label1);
    EXPECT_EQ(door1->rect(), QRect(area()->mapToGlobal(label1.topLeft()), label1.size()));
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

// The rows of bright pixels inside `area`, top to bottom: each band is one painted row of text.
std::vector<std::pair<int, int>> whiteBands(const QImage& image, QRect area) {
  std::vector<std::pair<int, int>> bands;
  bool inBand = false;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool white = false;
    for (int x = area.left(); x <= area.right() && !white; ++x) {
      white = qRed(image.pixel(x, y)) > 160;
    }
    if (white && !inBand) {
      bands.emplace_back(y, y);
    }
    if (white) {
      bands.back().second = y;
    }
    inBand = white;
  }
  return bands;
}

// The longest verse fills the panel: its twelve lines on the rows the core lays out, one pitch
// apart, and a screen reader finds each line where it is painted.
TEST_F(WindowTest, TheLongestVerseShowsAllTwelveLinesOnTheLaidOutRows) {
  for (int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    start({6, 12}, dpi);
    doubleClick(6);
    ASSERT_TRUE(shown().verseVisible);
    ASSERT_EQ(shown().verseLines.size(), 12U);
    const std::vector<VerseRow> rows = area()->verseRows();
    ASSERT_EQ(rows.size(), 12U);
    const std::vector<std::pair<int, int>> bands =
        whiteBands(grabArea(), toQRect(verseTextArea(layout(), dpi)));
    ASSERT_EQ(bands.size(), 12U);
    QAccessibleTextInterface* text = reader(kVerseElement)->textInterface();
    const QStringList lines = text->text(0, text->characterCount()).split(u'\n');
    ASSERT_EQ(lines.size(), 12);
    int offset = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
      SCOPED_TRACE(row);
      const QRect place = toQRect(rows[row].place);
      EXPECT_EQ(place.top(), toQRect(verseTextArea(layout(), dpi)).top() +
                                 static_cast<int>(row) * verseRowPitch(dpi));
      EXPECT_GE(bands[row].first, place.top());
      EXPECT_LE(bands[row].first, place.bottom());
      const QRect first = text->characterRect(offset);
      EXPECT_EQ(area()->mapFromGlobal(first.topLeft()).y(), place.top());
      offset += static_cast<int>(lines[static_cast<int>(row)].size()) + 1;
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
  // The panel as painted, but for the place of the focus mark, which the first key puts there.
  const auto painted = [this, panel] {
    QImage image = grabArea();
    QPainter painter(&image);
    painter.setPen(Qt::magenta);
    painter.drawRect(toQRect(focusMarkAround(layout().versePanel, ElementKind::VersePanel))
                         .adjusted(0, 0, -1, -1));
    return image.copy(panel);
  };
  const QImage before = painted();

  const QPointF middle = QRectF(panel).center();
  QWheelEvent wheel(middle, area()->mapToGlobal(middle), QPoint(0, 0), QPoint(0, -360),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(area(), &wheel);
  EXPECT_EQ(painted(), before) << "wheel";
  for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_End}) {
    QTest::keyClick(area(), key);
    EXPECT_EQ(painted(), before) << "key " << key;
  }
  // A drag that would select and scroll a text box; it ends outside the panel, so no click.
  QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
  QTest::mouseMove(area(), QPoint(middle.toPoint().x(), panel.bottom() + 40));
  QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(middle.toPoint().x(), panel.bottom() + 40));
  ASSERT_TRUE(shown().verseVisible);
  EXPECT_EQ(painted(), before) << "drag";
  // Nor does a screen reader find a place for the lines below the panel's foot.
  QAccessibleTextInterface* text = reader(kVerseElement)->textInterface();
  EXPECT_FALSE(text->characterRect(0).isNull());
  EXPECT_TRUE(text->characterRect(text->characterCount() - 1).isNull());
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
  QAction* hints = m_window->menuAction(MenuCommand::SettingsHints);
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
  // Moves the pointer onto `at` (a small step, as a hand does) and lets `ms` pass.
  void restAt(QPoint at, int ms) const {
    QTest::mouseMove(area(), at + QPoint(1, 0));
    QTest::mouseMove(area(), at);
    clock().advance(Millis(ms));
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
  m_window->menuAction(MenuCommand::SettingsHints)->trigger();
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
         QCursor::setPos(area->mapToGlobal(area->rect().bottomRight() + QPoint(40, 40)));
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

// The hint's window lies over the label, below the pointer. Under X11 the area hears of a leave
// when the pointer reaches it, though the pointer is still on the label.
TEST_F(WindowHintTest, TheHintStaysWhileThePointerMovesOntoItOverItsLabel) {
  start({10, 12});
  const QRect label = toQRect(layout().labels[11]);
  ASSERT_EQ(hintAfterRest(QPoint(label.center().x(), label.top() + 4)).toStdString(), kWaitingHint);
  const QPoint onTip =
      area()->mapFromGlobal(m_window->hintTip()->geometry().topLeft() + QPoint(3, 3));
  ASSERT_TRUE(label.contains(onTip)) << "the hint lies at " << onTip.x() << "," << onTip.y();
  QTest::mouseMove(area(), onTip);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(area(), &leave);
  EXPECT_EQ(shownHint().toStdString(), kWaitingHint);

  // Off the area, the pointer has left the label.
  QCursor::setPos(area()->mapToGlobal(area()->rect().bottomRight() + QPoint(40, 40)));
  QApplication::sendEvent(area(), &leave);
  EXPECT_TRUE(shownHint().isEmpty());
}

TEST_F(WindowHintTest, MovingToAnotherLabelWhileAHintIsUpShowsItsHintAtOnce) {
  start({10, 12});
  ASSERT_EQ(hintAfterRest(labelCentre(3)).toStdString(),
            "Diese Tür kann leider nicht mehr geöffnet werden...");
  // Well past the two seconds Qt keeps its own tooltips awake; the hint is still up.
  clock().advance(Millis(2500));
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
// The keyboard

TEST_F(WindowTest, KeysReachTheDoorsAsTheWindowSystemSendsThem) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int focus;  // afterwards; today's door 12 has it before
  };
  const Case cases[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, 13},
      {"Tab with Shift", Qt::Key_Tab, Qt::ShiftModifier, 11},
      {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 11},
      {"Ctrl+Tab belongs to the window", Qt::Key_Tab, Qt::ControlModifier, 12},
      {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier, kVerseElement},
      {"Home on the keypad", Qt::Key_Home, Qt::KeypadModifier, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    start({12, 12});
    pressKey(c.key, c.modifiers);
    EXPECT_EQ(m_window->surface().focusedElement(), c.focus);
    // Tab never hands the keyboard focus on to another widget.
    EXPECT_EQ(QApplication::focusWidget(), area());
    m_window.reset();
  }
}

TEST_F(WindowTest, F10OpensTheFileMenuAndEscapeReturnsToTheDoors) {
  start({16, 12});
  pressKey(Qt::Key_F10);
  QMenu* file = m_window->menuBar()->actions().constFirst()->menu();
  ASSERT_TRUE(QTest::qWaitFor([file] { return QApplication::activePopupWidget() == file; }, 2000));
  ASSERT_NE(file->activeAction(), nullptr);
  EXPECT_EQ(file->activeAction()->text(), QStringLiteral("Verlassen"));
  QTest::keyClick(file, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
  // As after Alt, the menu bar keeps the keys until a second Escape.
  EXPECT_EQ(QApplication::focusWidget(), m_window->menuBar());
  pressKey(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), area());
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(m_window->surface().focusedElement(), 17);
}

// Whether every pixel of `rect`'s one-pixel edge is black or white, each the other colour than the
// next one along the edge, as a dotted focus rectangle is drawn.
::testing::AssertionResult isDottedFrame(const QImage& image, QRect rect) {
  std::vector<QPoint> edge;
  for (int x = rect.left(); x <= rect.right(); ++x) {
    edge.emplace_back(x, rect.top());
    edge.emplace_back(x, rect.bottom());
  }
  for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
    edge.emplace_back(rect.left(), y);
    edge.emplace_back(rect.right(), y);
  }
  for (const QPoint at : edge) {
    const QRgb pixel = image.pixel(at);
    if (pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255)) {
      return ::testing::AssertionFailure()
             << "neither black nor white at " << at.x() << "," << at.y();
    }
    const QPoint next =
        at + (at.y() == rect.top() || at.y() == rect.bottom() ? QPoint(1, 0) : QPoint(0, 1));
    if (rect.contains(next) && image.pixel(next) == pixel) {
      return ::testing::AssertionFailure()
             << "two dots of one colour at " << at.x() << "," << at.y();
    }
  }
  return ::testing::AssertionSuccess();
}

// Where the surface puts the focus mark, or nothing.
std::optional<QRect> focusMark(const CalendarSurface& surface) {
  for (const SceneElement& element : surface.scene()) {
    if (element.kind == ElementKind::FocusMark) {
      return toQRect(element.bounds);
    }
  }
  return std::nullopt;
}

TEST_F(WindowTest, AMouseUserSeesNoFocusMarkUntilAKeyIsPressed) {
  start({16, 12});
  const QImage untouched = grabArea();
  // Everything a mouse can do that leaves the calendar as it was: a rest until the hint, a right
  // press, a double-click on a missed door, a click on the photograph, the pointer leaving.
  QTest::mouseMove(area(), labelCentre(17) + QPoint(1, 0));
  QTest::mouseMove(area(), labelCentre(17));
  clock().advance(Millis(kHintDelayMs));
  ASSERT_TRUE(m_window->hintTip() != nullptr && m_window->hintTip()->isVisible());
  QTest::mouseClick(area(), Qt::RightButton, Qt::NoModifier, labelCentre(17));
  doubleClick(3);
  clickAt(QPoint(984, 300));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(area(), &leave);
  EXPECT_EQ(grabArea(), untouched) << "the mouse changed the picture";

  pressKey(Qt::Key_Tab);
  const std::optional<QRect> mark = focusMark(m_window->surface());
  ASSERT_TRUE(mark);
  EXPECT_TRUE(toQRect(layout().labels[16]).contains(*mark)) << "around door 17's number";
  const QImage marked = grabArea();
  EXPECT_TRUE(isDottedFrame(marked, *mark));
  // Nothing but the mark changed.
  const QRegion edge = QRegion(*mark) - QRegion(mark->adjusted(1, 1, -1, -1));
  for (int y = 0; y < marked.height(); ++y) {
    for (int x = 0; x < marked.width(); ++x) {
      if (!edge.contains(QPoint(x, y))) {
        ASSERT_EQ(marked.pixel(x, y), untouched.pixel(x, y)) << "at " << x << "," << y;
      }
    }
  }
}

TEST_F(WindowTest, TheFocusMarkShowsOnThePanelsToo) {
  std::filesystem::create_directory(path("bilder"));
  place("bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
  struct Case {
    const char* name;
    std::vector<Qt::Key> keys;  // from today's door 16
    int focus;
  };
  const Case cases[] = {
      {"the verse panel", {Qt::Key_Return}, kVerseElement},
      {"the picture panel",
       {Qt::Key_Home, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
       kPictureElement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start({16, 12});
    for (Qt::Key key : c.keys) {
      pressKey(key);
    }
    ASSERT_EQ(m_window->surface().focusedElement(), c.focus);
    const std::optional<QRect> mark = focusMark(m_window->surface());
    ASSERT_TRUE(mark);
    EXPECT_TRUE(isDottedFrame(grabArea(), *mark));
    m_window.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Screen readers

// A default action of the reader's, carried out once the reader's call has returned.
void readerAction(QAccessibleInterface* element, const QString& action) {
  QAccessibleActionInterface* actions = element->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(action));
  actions->doAction(action);
  QCoreApplication::sendPostedEvents();
}

void pressDoor(QAccessibleInterface* door) {
  readerAction(door, QAccessibleActionInterface::pressAction());
}

TEST_F(WindowTest, ScreenReadersFindTheDoorsAndPanelsAsTheModelTellsThem) {
  std::filesystem::create_directory(path("bilder"));
  place("bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
  start({10, 12});
  QAccessibleInterface* calendar = calendarReader();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->text(QAccessible::Name), QStringLiteral("Flockenpforte"));
  ASSERT_EQ(calendar->childCount(), kDoorCount + 2);
  struct Case {
    int element;
    QAccessible::Role role;
    const char* name;
    std::string description;
    bool disabled;
    bool showing;
    bool focused;
    QStringList actions;
    const char* actionName;
  };
  const QString press = QAccessibleActionInterface::pressAction();
  const QString focus = QAccessibleActionInterface::setFocusAction();
  const Case cases[] = {
      {3,
       QAccessible::Button,
       "Tür 3, geöffnet",
       kOpenedHint,
       false,
       true,
       false,
       {press, focus},
       "Öffnen"},
      {4,
       QAccessible::Button,
       "Tür 4, verpasst",
       kMissedHint,
       true,
       true,
       false,
       {press, focus},
       "Öffnen"},
      {10,
       QAccessible::Button,
       "Tür 10, heute",
       kWaitingHint,
       false,
       true,
       true,
       {press, focus},
       "Öffnen"},
      {11,
       QAccessible::Button,
       "Tür 11, kommt noch",
       kWaitingHint,
       false,
       true,
       false,
       {press, focus},
       "Öffnen"},
      {kVerseElement,
       QAccessible::EditableText,
       "Vers",
       "",
       false,
       false,
       false,
       {press},
       "Schließen"},
      {kPictureElement,
       QAccessible::Graphic,
       "Bild",
       "",
       false,
       false,
       false,
       {press},
       "Schließen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    QAccessibleInterface* element = reader(c.element);
    EXPECT_EQ(element->parent(), calendar);
    EXPECT_EQ(calendar->indexOfChild(element), c.element - 1);
    EXPECT_EQ(element->role(), c.role);
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), c.name);
    EXPECT_EQ(element->text(QAccessible::Description).toStdString(), c.description);
    const QAccessible::State state = element->state();
    EXPECT_EQ(state.disabled != 0, c.disabled);
    EXPECT_EQ(state.invisible == 0, c.showing);
    EXPECT_EQ(state.offscreen == 0, c.showing);
    EXPECT_EQ(state.focusable != 0, c.showing);
    EXPECT_EQ(state.focused != 0, c.focused);
    EXPECT_EQ(element->actionInterface()->actionNames(), c.actions);
    EXPECT_EQ(element->actionInterface()->localizedActionName(press).toStdString(), c.actionName);
    const QRect bounds = element->rect();
    EXPECT_EQ(calendar->childAt(bounds.center().x(), bounds.center().y()),
              c.showing ? element : nullptr);
  }
  EXPECT_TRUE(reader(kVerseElement)->state().readOnly);
  EXPECT_EQ(calendar->focusChild(), reader(10));

  // The hint switch silences the tooltips, not the descriptions.
  m_window->menuAction(MenuCommand::SettingsHints)->trigger();
  EXPECT_EQ(reader(12)->text(QAccessible::Description).toStdString(), kWaitingHint);

  // A picture shown takes the focus and hides six doors from the reader as from the eye.
  pressDoor(reader(3));
  ASSERT_TRUE(shown().pictureVisible);
  QAccessibleInterface* picture = reader(kPictureElement);
  EXPECT_FALSE(picture->state().invisible);
  EXPECT_TRUE(picture->state().focused);
  EXPECT_EQ(calendar->focusChild(), picture);
  for (int door : kPictureLabels) {
    EXPECT_TRUE(reader(door)->state().invisible) << door;
    EXPECT_FALSE(reader(door)->state().focusable) << door;
  }
  const auto childAt = [&](QPoint inArea) {
    const QPoint global = area()->mapToGlobal(inArea);
    return calendar->childAt(global.x(), global.y());
  };
  EXPECT_EQ(childAt(labelCentre(20)), picture);
  EXPECT_EQ(childAt(labelCentre(11)), reader(11));
  EXPECT_EQ(childAt(QPoint(-5, -5)), nullptr);
  // Its own action closes it as a click does, and the focus returns to the door.
  pressDoor(picture);
  EXPECT_FALSE(shown().pictureVisible);
  EXPECT_TRUE(picture->state().invisible);
  EXPECT_FALSE(reader(20)->state().invisible);
  EXPECT_EQ(calendar->focusChild(), reader(3));

  // A reader moves the focus itself, and the keys go on from there.
  readerAction(reader(15), QAccessibleActionInterface::setFocusAction());
  EXPECT_EQ(calendar->focusChild(), reader(15));
  EXPECT_TRUE(reader(15)->state().focused);
  EXPECT_FALSE(reader(3)->state().focused);
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(calendar->focusChild(), reader(16));
}

TEST_F(WindowTest, TheReadersPressActionOpensADoorExactlyAsADoubleClick) {
  struct Case {
    const char* name;
    int door;
    bool hiddenByAPicture;
    bool opens;
    const char* description;  // afterwards; nullptr leaves it unchecked
  };
  const Case cases[] = {
      {"today's door", 20, false, true, kWaitingHint.c_str()},
      {"today's door while a picture hides its label", 20, true, false, nullptr},
      {"tomorrow's door", 21, false, false, "Tür 21 lässt sich erst am 21. Dezember öffnen."},
      {"a missed door", 19, false, false, "Tür 19 wurde verpasst und bleibt für immer zu."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    std::filesystem::create_directory(dir / "bilder");
    writeBytes(dir / "bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
    start({20, 12});
    if (c.hiddenByAPicture) {
      pressDoor(reader(3));
      ASSERT_TRUE(shown().pictureVisible);
    }
    pressDoor(reader(c.door));
    const bool opened = fileExists(dir / ("texte/tag" + std::to_string(c.door) + ".txt"));
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(circleColour(c.door) == kLime, c.opens);
    EXPECT_EQ(reader(kVerseElement)->state().invisible == 0, c.opens);
    if (c.description != nullptr) {
      EXPECT_EQ(reader(c.door)->text(QAccessible::Description).toStdString(), c.description);
    }
    m_window.reset();
  }
}

TEST_F(WindowTest, TheVerseIsReadThroughQtsTextInterface) {
  std::filesystem::create_directory(path("texte"));
  place("texte/tag5.txt", "Erste Zeile\r\n\r\nZweite Zeile mit Wörtern\r\n");
  start({5, 12});
  EXPECT_EQ(reader(5)->textInterface(), nullptr);
  EXPECT_EQ(reader(kPictureElement)->textInterface(), nullptr);
  pressKey(Qt::Key_Return);
  ASSERT_TRUE(shown().verseVisible);
  QAccessibleTextInterface* text = reader(kVerseElement)->textInterface();
  ASSERT_NE(text, nullptr);
  // The verse's lines without the blank rows that place it in the panel.
  const QString verse = QStringLiteral("Erste Zeile\nZweite Zeile mit Wörtern");
  EXPECT_EQ(text->characterCount(), verse.size());
  EXPECT_EQ(text->text(0, text->characterCount()), verse);
  EXPECT_EQ(text->text(6, 11), QStringLiteral("Zeile"));
  EXPECT_EQ(text->text(-1, 3), QString());
  struct Case {
    int offset;
    QAccessible::TextBoundaryType boundary;
    const char* expected;
    int start;
  };
  const Case cases[] = {
      {0, QAccessible::LineBoundary, "Erste Zeile\n", 0},
      {20, QAccessible::LineBoundary, "Zweite Zeile mit Wörtern", 12},
      {30, QAccessible::WordBoundary, "Wörtern", 29},
      {30, QAccessible::CharBoundary, "ö", 30},
      {5, QAccessible::NoBoundary, "Erste Zeile\nZweite Zeile mit Wörtern", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    int start = -1;
    int end = -1;
    const QString found = text->textAtOffset(c.offset, c.boundary, &start, &end);
    EXPECT_EQ(found.toStdString(), c.expected);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.start + found.size());
  }
  EXPECT_EQ(text->selectionCount(), 0);

  // Where the characters are painted, for a reader's review of the screen: "Erste" and "Zeile"
  // side by side, the second line below, each on the panel's white letters.
  const QImage painted = grabArea();
  const auto local = [this](QRect global) {
    return QRect(area()->mapFromGlobal(global.topLeft()), global.size());
  };
  const QRect first = local(text->characterRect(0));
  const QRect zeile = local(text->characterRect(6));
  const QRect second = local(text->characterRect(12));
  for (const QRect& letter : {first, zeile, second}) {
    ASSERT_TRUE(toQRect(layout().versePanel).contains(letter));
    bool white = false;
    for (int y = letter.top(); y <= letter.bottom(); ++y) {
      for (int x = letter.left(); x <= letter.right(); ++x) {
        white = white || painted.pixel(x, y) == qRgb(255, 255, 255);
      }
    }
    EXPECT_TRUE(white) << "no letter at " << letter.x() << "," << letter.y();
  }
  EXPECT_EQ(zeile.top(), first.top());
  EXPECT_GT(zeile.left(), first.right());
  EXPECT_GE(second.top(), first.bottom());
  EXPECT_TRUE(text->characterRect(verse.size()).isNull());

  pressKey(Qt::Key_Escape);
  EXPECT_TRUE(reader(kVerseElement)->state().invisible);
  EXPECT_EQ(text->characterCount(), 0);
}

// The events `change` makes, one line each: the element, Qt's event type, and what it carries.
QStringList toldOf(CalendarArea& area, QAccessibleInterface* calendar, int element,
                   AccessibleChange change) {
  QStringList told;
  for (const std::unique_ptr<QAccessibleEvent>& event : accessibleEvents(area, element, change)) {
    QString line = QString::number(calendar->indexOfChild(event->accessibleInterface()) + 1);
    switch (event->type()) {
      case QAccessible::Focus:
        line += QStringLiteral(" Focus");
        break;
      case QAccessible::NameChanged:
        line += QStringLiteral(" NameChanged");
        break;
      case QAccessible::DescriptionChanged:
        line += QStringLiteral(" DescriptionChanged");
        break;
      case QAccessible::ObjectShow:
        line += QStringLiteral(" ObjectShow");
        break;
      case QAccessible::ObjectHide:
        line += QStringLiteral(" ObjectHide");
        break;
      case QAccessible::StateChanged: {
        const QAccessible::State changed =
            static_cast<QAccessibleStateChangeEvent*>(event.get())->changedStates();
        line += QStringLiteral(" StateChanged");
        line += changed.disabled ? QStringLiteral(" disabled") : QString();
        line += changed.invisible ? QStringLiteral(" invisible") : QString();
        line += changed.offscreen ? QStringLiteral(" offscreen") : QString();
        line += changed.focusable ? QStringLiteral(" focusable") : QString();
        break;
      }
      case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event.get());
        line += QStringLiteral(" TextUpdated at %1: '%2' -> '%3'")
                    .arg(update->changePosition())
                    .arg(update->textRemoved(), update->textInserted());
        break;
      }
      default:
        line += QStringLiteral(" event %1").arg(int(event->type()));
    }
    told << line;
  }
  return told;
}

TEST_F(WindowTest, ScreenReadersAreToldOfEachChangeAsQtEvents) {
  std::filesystem::create_directory(path("texte"));
  place("texte/tag12.txt", "Vers eins\r\nVers zwei\r\n");
  start({12, 12});
  // A reader that has read the whole tree, as a screen reader does when the window comes up: the
  // events tell it what changed since.
  QAccessibleInterface* calendar = calendarReader();
  for (int index = 0; index < calendar->childCount(); ++index) {
    calendar->child(index);
  }
  struct Step {
    int element;
    AccessibleChange change;
    QStringList told;
  };
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<Step> steps;
  };
  using Change = AccessibleChange;
  const QString verse = QStringLiteral("Vers eins\nVers zwei");
  const int v = kVerseElement;
  const Case cases[] = {
      {"Enter shows the verse over five doors",
       [this] { pressKey(Qt::Key_Return); },
       {{v, Change::Shown, {QStringLiteral("25 ObjectShow")}},
        {6,
         Change::State,
         {QStringLiteral("6 StateChanged invisible offscreen focusable"),
          QStringLiteral("6 ObjectHide")}},
        {19, Change::State, {}},
        {v, Change::Text, {QStringLiteral("25 TextUpdated at 0: '' -> '%1'").arg(verse)}},
        {v, Change::Text, {}},
        {v, Change::Focus, {QStringLiteral("25 Focus")}}}},
      {"Escape closes it and the doors come back",
       [this] { pressKey(Qt::Key_Escape); },
       {{v,
         Change::Hidden,
         {QStringLiteral("25 ObjectHide"),
          QStringLiteral("25 TextUpdated at 0: '%1' -> ''").arg(verse)}},
        {6,
         Change::State,
         {QStringLiteral("6 StateChanged invisible offscreen focusable"),
          QStringLiteral("6 ObjectShow")}},
        {12, Change::Focus, {QStringLiteral("12 Focus")}}}},
      {"a door that stays shut",
       [this] {
         pressKey(Qt::Key_Tab);
         pressKey(Qt::Key_Return);
       },
       {{13, Change::Description, {QStringLiteral("13 DescriptionChanged")}}}},
      {"no focus is told while the area lacks the keyboard focus",
       [this] { area()->clearFocus(); },
       {{13, Change::Focus, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.element);
      EXPECT_EQ(toldOf(*area(), calendar, step.element, step.change), step.told);
    }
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
      items << item->objectName() + " " + item->text();
    }
    menus << menu->menu()->objectName() + " " + menu->text() + ": " +
                 items.join(QStringLiteral(", "));
  }
  // Each object carries its control's name.
  EXPECT_EQ(m_window->menuBar()->objectName(), QStringLiteral("mMenu"));
  EXPECT_EQ(menus,
            (QStringList{QStringLiteral("mFile Datei: mFileExit Verlassen"),
                         QStringLiteral("mSettings Einstellungen: mSettingsHints Hints anzeigen"),
                         QStringLiteral("mHelp Hilfe: mHelpHelp Hilfe, mHelpAbout Über")}));
}

TEST_F(WindowTest, HelpAndAboutAreModalInformationBoxes) {
  struct Case {
    MenuCommand item;
    std::string caption;
    std::string text;
  };
  const Case cases[] = {
      {MenuCommand::HelpHelp, helpCaption(), helpText()},
      {MenuCommand::HelpAbout, aboutCaption(), aboutText()},
  };
  start({16, 12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    SeenMessageBox box;
    answerNextMessageBox(box, {}, Qt::Key_Return);
    m_window->menuAction(c.item)->trigger();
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
