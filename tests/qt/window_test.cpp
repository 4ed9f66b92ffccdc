// The Qt window's own ways with input and screen readers: keys as Qt reports them with their
// modifiers, F10 and the menu bar's hold on the keys, Qt's accessibility roles, actions, text
// interface and events, and the menu's object names. What every calendar window promises is the
// window contract's (tests/window_contract/).

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar_accessible.h"
#include "local_date.h"
#include "qt_convert.h"
#include "verse_wrap.h"
#include "window_test_support.h"

namespace fp::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The date on the system's clock

// Run by CTest under libfaketime (tests/CMakeLists.txt), with the clock started seconds before
// midnight on 5 December: the window's own timer and the system's date, nothing stepped by hand.
TEST(WindowAcrossMidnight, OpensTheNewDaysDoorAndShowsYesterdaysAsMissed) {
  if (std::getenv("FP_FAKED_MIDNIGHT") == nullptr) {
    GTEST_SKIP() << "needs the system's clock faked to just before midnight";
  }
  TempDir dir;
  ScopedWorkingDirectory here(dir.path());
  TfAdvent window(localDay, kDesignedDpi);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(window.controller().capturedDay(), 5) << "started after midnight: start it earlier";
  const SurfaceState& state = window.surface().state();
  EXPECT_EQ(state.circleColours[5], kYellow);

  QElapsedTimer waited;
  waited.start();
  while (window.controller().capturedDay() == 5 && waited.elapsed() < 20000) {
    QTest::qWait(100);
  }
  ASSERT_EQ(window.controller().capturedDay(), 6);
  EXPECT_EQ(state.circleColours[5], kRed);
  EXPECT_FALSE(state.labels[5].enabled);
  EXPECT_EQ(state.circleColours[6], kYellow);
  EXPECT_TRUE(state.labels[6].enabled);

  const Rect label6 = window.surface().layout().labels[6];
  const QPoint centre = window.calendarArea()->qtPoint(centreOf(label6));
  // Press and release, then the second press as Qt delivers it: a double-click.
  QTest::mouseClick(window.calendarArea(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(window.calendarArea(), Qt::LeftButton, {}, centre);
  QTest::mouseRelease(window.calendarArea(), Qt::LeftButton, {}, centre);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "texte/tag6.txt"));
  EXPECT_TRUE(state.verseVisible);
  EXPECT_EQ(state.circleColours[6], kLime);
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

TEST_F(WindowTest, F10SelectsTheFirstTitleWithoutDroppingItsMenu) {
  start({16, 12});
  pressKey(Qt::Key_F10);
  QMenuBar* bar = m_window->menuBar();
  // The menu bar has the keys and "Datei" is selected; no menu is open, so Enter does not quit.
  EXPECT_EQ(QApplication::focusWidget(), bar);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("Datei"));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // Right walks the titles, Down drops the selected one's menu.
  pressKey(Qt::Key_Right);
  EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("Einstellungen"));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  pressKey(Qt::Key_Down);
  QMenu* settings = bar->actions().at(1)->menu();
  ASSERT_TRUE(
      QTest::qWaitFor([settings] { return QApplication::activePopupWidget() == settings; }, 2000));
  ASSERT_NE(settings->activeAction(), nullptr);
  EXPECT_EQ(settings->activeAction()->text(), QStringLiteral("Hints anzeigen"));
  QTest::keyClick(settings, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
  // As after Alt, the menu bar keeps the keys until a second Escape.
  EXPECT_EQ(QApplication::focusWidget(), bar);
  pressKey(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), area());
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(m_window->surface().focusedElement(), 17);

  // F10 then Enter drops "Datei"; the program goes on.
  pressKey(Qt::Key_F10);
  pressKey(Qt::Key_Return);
  QMenu* file = bar->actions().constFirst()->menu();
  ASSERT_TRUE(QTest::qWaitFor([file] { return QApplication::activePopupWidget() == file; }, 2000));
  QTest::keyClick(file, Qt::Key_Escape);
  pressKey(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), area());
  m_window.reset();
}

// ---------------------------------------------------------------------------------------------
// Screen readers

// What Qt's interfaces add to what every window tells a screen reader: Qt's roles, the focus action
// beside the press, and each element's place among the area's children.
TEST_F(WindowTest, ScreenReadersMeetTheElementsThroughQtsRolesAndActions) {
  start({10, 12});
  QAccessibleInterface* calendar = calendarReader();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->role(), QAccessible::Client);
  const QString press = QAccessibleActionInterface::pressAction();
  const QString focus = QAccessibleActionInterface::setFocusAction();
  struct Case {
    int element;
    QAccessible::Role role;
    QStringList actions;
  };
  const Case cases[] = {
      {4, QAccessible::Button, {press, focus}},  // missed, disabled
      {10, QAccessible::Button, {press, focus}},
      {kVerseElement, QAccessible::EditableText, {press}},
      {kPictureElement, QAccessible::Graphic, {press}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    QAccessibleInterface* element = reader(c.element);
    EXPECT_EQ(element->parent(), calendar);
    EXPECT_EQ(calendar->indexOfChild(element), c.element - 1);
    EXPECT_EQ(element->role(), c.role);
    EXPECT_EQ(element->actionInterface()->actionNames(), c.actions);
  }
  EXPECT_TRUE(reader(kVerseElement)->state().readOnly);
}

// A reader's review of the screen finds each line of the verse where the panel paints it: on the
// rows the core lays out, at every resolution, and nowhere for the lines below the panel's foot,
// which does not scroll.
TEST_F(WindowTest, TheReaderFindsEachVerseLineOnItsPaintedRowAndNoneBelowThePanel) {
  std::string forty;
  for (int line = 1; line <= 40; ++line) {
    forty += "Zeile " + std::to_string(line) + "\r\n";
  }
  struct Case {
    const char* name;
    int dpi;
    std::uint16_t day;
    std::string verseFile;  // empty: the built-in verse, written on its day
    bool allShow;
  };
  const Case cases[] = {
      {"the longest built-in verse at 120 dpi", 120, 6, "", true},
      {"the longest built-in verse at 96 dpi", 96, 6, "", true},
      {"the longest built-in verse at 144 dpi", 144, 6, "", true},
      {"forty lines", 120, 1, forty, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    if (!c.verseFile.empty()) {
      std::filesystem::create_directory(dir / "texte");
      writeBytes(dir / ("texte/tag" + std::to_string(c.day) + ".txt"), c.verseFile);
    }
    start({c.day, 12}, c.dpi);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(shown().verseVisible);
    const std::vector<VerseRow> rows = area()->verseRows();
    QAccessibleTextInterface* text = reader(kVerseElement)->textInterface();
    const QStringList lines = text->text(0, text->characterCount()).split(u'\n');
    EXPECT_EQ(static_cast<std::size_t>(lines.size()) == rows.size(), c.allShow);
    const int top = toQRect(verseTextArea(layout(), c.dpi)).top();
    int offset = 0;
    for (int line = 0; line < lines.size(); ++line) {
      SCOPED_TRACE(line);
      const QRect first = text->characterRect(offset);
      if (static_cast<std::size_t>(line) < rows.size()) {
        const QRect row = toQRect(rows[static_cast<std::size_t>(line)].place);
        EXPECT_EQ(row.top(), top + line * verseRowPitch(c.dpi));
        EXPECT_EQ(area()->mapFromGlobal(first.topLeft()).y(), row.top());
      } else {
        EXPECT_TRUE(first.isNull());
      }
      offset += static_cast<int>(lines[line].size()) + 1;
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
        {21,
         Change::State,
         {QStringLiteral("21 StateChanged invisible offscreen focusable"),
          QStringLiteral("21 ObjectHide")}},
        {6, Change::State, {}},  // its number shows in part below the panel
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
        {21,
         Change::State,
         {QStringLiteral("21 StateChanged invisible offscreen focusable"),
          QStringLiteral("21 ObjectShow")}},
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

// Qt's own menu item tells a reader only that it is checked; "Hints anzeigen" switched off must
// be heard as off too, so it is a check box in its menu.
TEST_F(WindowTest, TheHintsItemTellsReadersItIsCheckableInEitherState) {
  start({16, 12});
  QAction* hints = m_window->menuAction(MenuCommand::SettingsHints);
  QAccessibleInterface* item = QAccessible::queryAccessibleInterface(hints);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->role(), QAccessible::CheckBox);
  EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Hints anzeigen"));
  QAccessibleInterface* menu = item->parent();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->object(), m_window->menuBar()->actions().at(1)->menu());
  EXPECT_EQ(menu->child(0), item);
  EXPECT_EQ(menu->indexOfChild(item), 0) << "a reader would take an item without a place for gone";
  ASSERT_NE(menu->parent(), nullptr);
  EXPECT_EQ(menu->parent()->text(QAccessible::Name), QStringLiteral("Einstellungen"));
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    EXPECT_TRUE(item->state().checkable);
    EXPECT_EQ(item->state().checked, on);
    // Through the item's own action, as a reader chooses it.
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  EXPECT_TRUE(hints->isChecked());
  // The other items stay Qt's own, found through their menu.
  QAccessibleInterface* help =
      QAccessible::queryAccessibleInterface(m_window->menuBar()->actions().at(2)->menu());
  ASSERT_NE(help, nullptr);
  ASSERT_NE(help->child(1), nullptr);
  EXPECT_EQ(help->child(1)->text(QAccessible::Name), QStringLiteral("Über"));
  EXPECT_FALSE(help->child(1)->state().checkable);
}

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

}  // namespace
}  // namespace fp::test
