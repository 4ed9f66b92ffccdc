// What only the Win32 window has: its class, style and icons, the resolution of the monitor it is
// on and WM_DPICHANGED, a tooltip that takes no mouse input, the error report's owner and caption,
// and screen readers in IAccessible's own terms (roles, states, values, results, events,
// spatial navigation). What every window promises is the window contract's.

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_texts.h"
#include "error_policy.h"
#include "fake_local_clock.h"
#include "layout_expectations.h"
#include "local_date.h"
#include "monitor_facts.h"
#include "program.h"
#include "verse_wrap.h"
#include "win32_text.h"
#include "window_test_support.h"

namespace fp::test {
namespace {

using win32::TfAdvent;

int fontHeight(HFONT handle) {
  LOGFONTW font{};
  GetObjectW(handle, sizeof(font), &font);
  return -font.lfHeight;
}

bool hintsChecked(HWND window) {
  return (GetMenuState(GetMenu(window), win32::kSettingsHintsCommand, MF_BYCOMMAND) & MF_CHECKED) !=
         0;
}

constexpr long kFocusable = STATE_SYSTEM_FOCUSABLE;
constexpr long kFocused = STATE_SYSTEM_FOCUSED;
constexpr long kNotShowing = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;

// ---------------------------------------------------------------------------------------------
// The window

TEST_F(Win32WindowTest, TheWindowIsOneClassWithItsIconsAndNoChildWindowsOrScrollBars) {
  TfAdvent& calendar = start({16, 12});
  EXPECT_EQ(win32::windowText(window()), "Flockenpforte");
  wchar_t className[32] = {};
  GetClassNameW(window(), className, 32);
  EXPECT_EQ(std::wstring(className), L"TfAdvent");
  EXPECT_EQ(GetWindow(window(), GW_CHILD), nullptr) << "the surface is painted, not windows";
  EXPECT_FALSE(GetWindowLongPtrW(window(), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  EXPECT_NE(SendMessageW(window(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(window(), WM_GETICON, ICON_SMALL, 0), 0);
  // What most starts never need is made when first needed.
  EXPECT_EQ(calendar.verseFont(), nullptr);
  EXPECT_EQ(calendar.hintWindow(), nullptr);
}

// The verse panel is painted exactly on its rectangle: its edge at the corner, blue inside.
void expectVersePanelPainted(const Rect& verse, const std::function<COLORREF(POINT)>& pixel) {
  EXPECT_EQ(pixel({verse.left + 3, verse.top + 3}), RGB(0, 0, 255));
  EXPECT_EQ(pixel({verse.left + verse.width - 4, verse.top + verse.height - 4}), RGB(0, 0, 255));
  EXPECT_NE(pixel({verse.left + 1, verse.top + 1}), RGB(0, 0, 255));
}

// The monitor the window is on is told to the core's rule with the system's resolution, and the
// layout is the rule's answer.
TEST_F(Win32WindowTest, LayoutFollowsTheResolutionOfTheMonitorTheWindowIsOn) {
  TfAdvent& calendar = start({16, 12});
  const ResolutionFacts facts = win32::monitorFacts(window());
  ASSERT_EQ(facts.screens.size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
  EXPECT_EQ(facts.screens[0].geometry.left, 0) << "the primary monitor first";
  EXPECT_EQ(facts.screens[0].geometry.top, 0);
  ASSERT_TRUE(facts.windowScreen.has_value());
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(facts.screens[*facts.windowScreen].logicalDpi, systemDpi);
  EXPECT_EQ(calendar.dpi(), systemDpi);
  EXPECT_EQ(win32::monitorFacts(window(), 192).screens[*facts.windowScreen].logicalDpi, 192)
      << "as WM_DPICHANGED announces it";
}

TEST_F(Win32WindowTest, MovingToAScreenOfAnotherResolutionLaysOutAgain) {
  TfAdvent& calendar = start({16, 12});
  doubleClick(16);
  for (const ExpectedLayout& geometry : kExpectedLayouts) {
    SCOPED_TRACE(geometry.dpi);
    const RECT suggested{300, 120, 300 + geometry.client.width + 40,
                         120 + geometry.client.height + 80};
    SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(geometry.dpi, geometry.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT frame;
    GetWindowRect(window(), &frame);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);
    EXPECT_EQ(frame.right, suggested.right);
    EXPECT_EQ(frame.bottom, suggested.bottom);
    const WindowLayout& layout = calendar.surface().layout();
    EXPECT_EQ(layout.labels[1], geometry.label1);
    EXPECT_EQ(layout.versePanel, geometry.verse);
    EXPECT_EQ(fontHeight(calendar.doorFont()), geometry.doorFont);
    EXPECT_EQ(fontHeight(calendar.verseFont()), geometry.verseFont);
    expectVersePanelPainted(geometry.verse, [this](POINT at) { return surfacePixel(at); });
  }
}

// ---------------------------------------------------------------------------------------------
// The date while running

// Windows tells its windows when the clock or the zone was set and when the computer woke; the
// calendar then reads the date again, as at midnight on its own clock.
TEST_F(Win32WindowTest, TheDateIsReadAgainAtMidnightAndWhenWindowsSaysItMayHaveJumped) {
  struct Case {
    const char* name;
    std::function<void(FakeLocalClock&)> jump;
  };
  const Case cases[] = {
      {"midnight on the window's clock",
       [this](FakeLocalClock& wall) {
         wall.advance(std::chrono::hours(2));
         m_clock.advance(std::chrono::hours(2));
       }},
      {"the clock set",
       [this](FakeLocalClock& wall) {
         wall.set(FakeLocalClock::at(6, 12, 2026, 8));
         SendMessageW(window(), WM_TIMECHANGE, 0, 0);
       }},
      {"woken from sleep",
       [this](FakeLocalClock& wall) {
         wall.set(FakeLocalClock::at(6, 12, 2026, 8));
         SendMessageW(window(), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLocalClock wall(FakeLocalClock::at(5, 12, 2026, 23));
    stop();
    m_window = std::make_unique<TfAdvent>(
        GetModuleHandleW(nullptr), [&wall] { return wall.read(); }, nullptr, &m_clock);
    m_window->show(SW_SHOWNORMAL);
    m_layout = scaledLayout(m_window->dpi());
    pump(50);
    const SurfaceState& state = m_window->surface().state();
    ASSERT_EQ(state.circleColours[5], kYellow);
    c.jump(wall);
    pump(50);
    EXPECT_EQ(state.circleColours[5], kRed);
    EXPECT_FALSE(state.labels[5].enabled);
    EXPECT_EQ(state.circleColours[6], kYellow);
    EXPECT_EQ(circleColour(5), RGB(255, 0, 0)) << "painted";
    stop();
  }
}

// Run by CTest under libfaketime (tests/win32/CMakeLists.txt), with the clock started seconds
// before midnight on 5 December: the system's date and the window's own timer, nothing stepped by
// hand.
class Win32WindowAcrossMidnight : public Win32WindowTest {};

TEST_F(Win32WindowAcrossMidnight, OpensTheNewDaysDoorAndShowsYesterdaysAsMissed) {
  if (std::getenv("FP_FAKED_MIDNIGHT") == nullptr) {
    GTEST_SKIP() << "needs the system's clock faked to just before midnight";
  }
  m_window = std::make_unique<TfAdvent>(GetModuleHandleW(nullptr), localDay);
  m_window->show(SW_SHOWNORMAL);
  SetForegroundWindow(window());
  m_layout = scaledLayout(m_window->dpi());
  waitUntilReady(window());
  ASSERT_EQ(m_window->controller().capturedDay(), 5) << "started after midnight: start it earlier";
  const SurfaceState& state = m_window->surface().state();
  EXPECT_EQ(state.circleColours[5], kYellow);

  // Midnight is seconds away; the bound only ends a run whose clock was not faked as set.
  pumpUntil([this] { return m_window->controller().capturedDay() != 5; }, 30000);
  ASSERT_EQ(m_window->controller().capturedDay(), 6);
  settle(window());
  EXPECT_EQ(state.circleColours[5], kRed);
  EXPECT_FALSE(state.labels[5].enabled);
  EXPECT_EQ(state.circleColours[6], kYellow);
  EXPECT_TRUE(state.labels[6].enabled);
  EXPECT_EQ(circleColour(5), RGB(255, 0, 0)) << "painted";
  EXPECT_EQ(circleColour(6), RGB(255, 255, 0)) << "painted";

  doubleClick(6);
  EXPECT_TRUE(std::filesystem::exists(path("texte/tag6.txt")));
  EXPECT_TRUE(state.verseVisible);
  EXPECT_EQ(state.circleColours[6], kLime);
}

// ---------------------------------------------------------------------------------------------
// Errors

// Before there is a window, the report has no owner; its caption is the program file's name.
TEST_F(Win32WindowTest, WithoutItsWindowTheReportHasNoOwnerAndNoWindowIsLeft) {
  // A module without the calendar's resources stands for an executable that lost them.
  RecordedDialog report;
  answerNextDialog(report, Answer::Button, "&OK");
  const int exitCode = win32::runCalendar(
      GetModuleHandleW(L"kernel32.dll"),
      [] {
        return CapturedDate{16, 12};
      },
      SW_SHOWNORMAL);
  EXPECT_EQ(exitCode, kNoWindowExitCode);
  ASSERT_TRUE(report.seen);
  EXPECT_EQ(report.caption, "win32_window_test");
  EXPECT_EQ(report.text, errorReportText(windowCreationFailedMessage(
                             "TfAdvent", "the built-in background photograph is missing")));
  EXPECT_EQ(report.owner, nullptr);
  EXPECT_EQ(FindWindowW(L"TfAdvent", nullptr), nullptr);
}

TEST_F(Win32WindowTest, AnErrorOfAScreenReadersActionIsReportedAndTheCalendarGoesOn) {
  start({10, 12});  // door 10 is a picture door, and there is no res folder here
  RecordedDialog report;
  answerNextDialog(report, Answer::Button, "&OK");
  EXPECT_EQ(AccessibleCalendar(window()).doDefaultAction(10), S_OK);
  ASSERT_TRUE(pumpUntil([&] { return report.seen; }));
  EXPECT_EQ(report.text, errorReportText("Invalid filename"));
  EXPECT_EQ(report.owner, window());
  EXPECT_EQ(circleColour(10), RGB(255, 255, 0));
}

// ---------------------------------------------------------------------------------------------
// Hints

struct ShownHint {
  bool visible = false;
  POINT at{};
  RECT frame{};
};

ShownHint shownHint(const TfAdvent& calendar) {
  ShownHint hint;
  HWND tip = calendar.hintWindow();
  hint.visible = tip != nullptr && IsWindowVisible(tip) != FALSE;
  if (hint.visible) {
    GetWindowRect(tip, &hint.frame);
    hint.at = {hint.frame.left, hint.frame.top};
  }
  return hint;
}

// The hint shows below the pointer, inside the label. The tooltip passes the mouse on to the
// calendar beneath (TTF_TRANSPARENT), without which Windows gives it the pointer, and the calendar
// would take that for the pointer leaving its label.
TEST_F(Win32WindowTest, AHintStaysWhileThePointerMovesOntoItInsideTheLabel) {
  TfAdvent& calendar = start({10, 12});
  const RECT label = screenRect(layout().labels[12]);  // door 12
  const POINT pointer{(label.left + label.right) / 2, label.top + 2};
  moveMouseTo(pointer);
  m_clock.advance(Millis(kHintDelayMs));
  const ShownHint before = shownHint(calendar);
  RECT overlap;
  ASSERT_TRUE(IntersectRect(&overlap, &before.frame, &label)) << "the hint lies on the label";
  for (const POINT onTheHint : {POINT{overlap.left + 2, overlap.top + 2},
                                POINT{(overlap.left + overlap.right) / 2, overlap.bottom - 2}}) {
    // The pointer's input goes to the calendar beneath, not to the hint.
    EXPECT_EQ(WindowFromPoint(onTheHint), window());
    moveMouseTo(onTheHint);
    pump(400);  // the system's own check whether the pointer left the window
    const ShownHint now = shownHint(calendar);
    EXPECT_TRUE(now.visible) << onTheHint.x << "," << onTheHint.y;
    EXPECT_EQ(now.at.x, before.at.x);
    EXPECT_EQ(now.at.y, before.at.y);
  }
  moveMouseTo({label.left - 8, label.top - 8});
  EXPECT_TRUE(pumpUntil([&calendar] { return !shownHint(calendar).visible; }, 1000));
}

// ---------------------------------------------------------------------------------------------
// Screen readers

// The elements in IAccessible's roles and states, the verse as the panel's value, and the results
// the calls return.
TEST_F(Win32WindowTest, ScreenReadersMeetTheCalendarInIAccessiblesOwnTerms) {
  start({12, 12});
  AccessibleCalendar calendar(window());
  ASSERT_TRUE(calendar.found());
  struct Case {
    long child;
    long role;
    long state;
  };
  EXPECT_EQ(calendar.role(CHILDID_SELF), ROLE_SYSTEM_CLIENT);
  const Case atStart[] = {
      {4, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE | kFocusable},  // missed
      {12, ROLE_SYSTEM_PUSHBUTTON, kFocusable | kFocused},
      {13, ROLE_SYSTEM_PUSHBUTTON, kFocusable},
      {kVerseChild, ROLE_SYSTEM_TEXT, STATE_SYSTEM_READONLY | kNotShowing},
      {kPictureChild, ROLE_SYSTEM_GRAPHIC, kNotShowing},
  };
  for (const Case& c : atStart) {
    SCOPED_TRACE(c.child);
    EXPECT_EQ(calendar.role(c.child), c.role);
    EXPECT_EQ(calendar.state(c.child), c.state);
  }
  EXPECT_EQ(calendar.value(kVerseChild), "");
  EXPECT_EQ(calendar.defaultAction(CHILDID_SELF), "");
  EXPECT_EQ(calendar.doDefaultAction(CHILDID_SELF), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(calendar.doDefaultAction(13), S_OK) << "a door that stays shut";

  // The verse, focused, reads as the panel's value without the blank rows that centre it.
  EXPECT_EQ(calendar.doDefaultAction(12), S_OK);
  EXPECT_EQ(calendar.state(kVerseChild), STATE_SYSTEM_READONLY | kFocusable | kFocused);
  EXPECT_EQ(calendar.value(kVerseChild),
            "Leise rieselt der Schnee,\r\nstill und starr ruht der See,\r\n"
            "weihnachtlich glänzet der Wald:\r\nFreue dich, Christkind kommt bald!");
  EXPECT_EQ(calendar.doDefaultAction(kVerseChild), S_OK);
  EXPECT_EQ(calendar.value(kVerseChild), "");
  EXPECT_EQ(calendar.hitTest({-10000, -10000}), -1) << "off the area";
}

TEST_F(Win32WindowTest, ScreenReadersAreToldWhatChangesOnceOneHasAskedForTheCalendar) {
  std::filesystem::create_directory(path("bilder"));
  place("bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
  start({12, 12});
  AnnouncementRecorder recorder(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE);
  ASSERT_TRUE(recorder.hooked());
  // Nobody has asked for the calendar's object yet: a door opened and keys raise no event.
  doubleClick(12);
  pressKey(VK_ESCAPE);
  pressKey(VK_TAB);
  pump(100);
  for (const Announcement& told : recorder.announced()) {
    EXPECT_EQ(told.child, CHILDID_SELF) << "event " << std::hex << told.event;
  }

  AccessibleCalendar calendar(window());
  recorder.clear();
  AnnouncementRecorder alerts(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT);
  ASSERT_TRUE(alerts.hooked());
  calendar.doDefaultAction(14);  // tomorrow's
  pump(100);
  // Why door 14 stays shut, as an announcement that appears and is raised as an alert.
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_SHOW, kAnnouncementElement}));
  EXPECT_TRUE(alerts.told({EVENT_SYSTEM_ALERT, kAnnouncementElement}));
  EXPECT_EQ(calendar.name(kAnnouncementElement), "Tür 14 lässt sich erst am 14. Dezember öffnen.");
  calendar.doDefaultAction(3);
  calendar.doDefaultAction(12);
  calendar.doDefaultAction(kVerseChild);
  pump(200);
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_SHOW, kPictureChild}));
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_NAMECHANGE, kPictureChild}));
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_STATECHANGE, 20})) << "label 20 hidden by the picture";
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_SHOW, kVerseChild}));
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_VALUECHANGE, kVerseChild}));
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_HIDE, kVerseChild}));
  EXPECT_EQ(recorder.children(EVENT_OBJECT_FOCUS),
            (std::vector<LONG>{14, 3, kPictureChild, 12, kVerseChild, kPictureChild}));
}

// The start says the date and how the doors stand; a key that changes nothing a reader would
// hear of is announced as an alert: an arrow with nowhere to go, Escape closing a panel beside
// the focus.
TEST_F(Win32WindowTest, TheStartAndKeysThatMoveNothingAreHeard) {
  start({5, 12});
  AccessibleCalendar calendar(window());
  EXPECT_EQ(calendar.focus(), 5);
  EXPECT_EQ(calendar.name(5), "Tür 5, heute");
  EXPECT_EQ(calendar.description(5), "5. Dezember: heute Tür 5; 4 verpasst, 19 kommen noch");
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    const char* said;
  };
  const Case cases[] = {
      {"Right from door 5", {{VK_RIGHT, 0, true}}, "Keine Tür weiter rechts."},
      {"Escape with the focus on door 1",
       {{VK_RETURN}, {VK_TAB}, {VK_ESCAPE}},
       "Vers geschlossen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnnouncementRecorder shown(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW);
    AnnouncementRecorder alerts(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT);
    for (const KeyStroke& key : c.keys) {
      pressKey(key);
    }
    pump(100);
    EXPECT_TRUE(shown.told({EVENT_OBJECT_SHOW, kAnnouncementElement}));
    EXPECT_TRUE(alerts.told({EVENT_SYSTEM_ALERT, kAnnouncementElement}));
    EXPECT_EQ(calendar.name(kAnnouncementElement), c.said);
  }
}

// Windows screen readers and magnifiers follow the system caret: in the verse it goes from line
// to line with the reader's caret, and it is there only while the verse has the focus and a
// reader has asked for the calendar. (It is never shown. Windows tells readers of its moves
// itself, as EVENT_OBJECT_LOCATIONCHANGE of OBJID_CARET; wine raises none.)
TEST_F(Win32WindowTest, TheSystemCaretFollowsTheReadersLineInTheVerse) {
  start({5, 12});
  const auto caretWindow = [] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    return info.hwndCaret;
  };
  pressKey(VK_RETURN);
  EXPECT_EQ(caretWindow(), nullptr) << "no reader has asked";
  pressKey(VK_ESCAPE);

  AccessibleCalendar calendar(window());
  pressKey(VK_RETURN);
  ASSERT_EQ(calendar.focus(), kVerseChild);
  EXPECT_EQ(caretWindow(), window());
  const Rect area = verseTextArea(m_window->surface().layout(), m_window->dpi());
  const int pitch = verseRowPitch(m_window->dpi());
  POINT at{};
  GetCaretPos(&at);
  // Day 5's verse: a blank row, then eight lines of one row each.
  EXPECT_EQ(at.y, area.top + pitch);
  EXPECT_GT(at.x, area.left);
  pressKey({VK_DOWN, 0, true});
  GetCaretPos(&at);
  EXPECT_EQ(at.y, area.top + 2 * pitch);
  pressKey({VK_END, VK_CONTROL, true});
  GetCaretPos(&at);
  EXPECT_EQ(at.y, area.top + 8 * pitch);
  pressKey(VK_ESCAPE);
  EXPECT_EQ(caretWindow(), nullptr) << "gone with the verse";
}

// ---------------------------------------------------------------------------------------------
// The keyboard

TEST_F(Win32WindowTest, TabMovesTheFocusAndAScreenReaderHearsEachDoor) {
  start({5, 12});
  AccessibleCalendar calendar(window());
  ASSERT_TRUE(calendar.found());
  EXPECT_EQ(calendar.focus(), 5);
  AnnouncementRecorder recorder(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
  ASSERT_TRUE(recorder.hooked());
  pressKey(VK_TAB);
  pressKey(VK_TAB);
  pressKey({VK_TAB, VK_SHIFT});
  pump(50);
  EXPECT_EQ(recorder.children(EVENT_OBJECT_FOCUS), (std::vector<LONG>{6, 7, 6}));
  EXPECT_EQ(calendar.focus(), 6);
  EXPECT_EQ(calendar.name(6), "Tür 6, kommt noch");
  EXPECT_EQ(calendar.state(6), kFocusable | kFocused);
  EXPECT_EQ(calendar.state(5), kFocusable);

  // A screen reader's spatial navigation goes where the arrow key goes.
  const long right = calendar.navigate(6, NAVDIR_RIGHT);
  EXPECT_GT(right, 0);
  pressKey({VK_RIGHT, 0, true});
  EXPECT_EQ(calendar.focus(), right);

  // Without the keyboard focus the calendar has no focused element; given it back, it tells the
  // screen reader where the focus lies.
  SetFocus(nullptr);
  EXPECT_EQ(calendar.focus(), -1);
  EXPECT_EQ(calendar.state(right) & kFocused, 0);
  recorder.clear();
  SetFocus(window());
  pump(50);
  const std::vector<LONG> toldOnReturn = recorder.children(EVENT_OBJECT_FOCUS);
  ASSERT_FALSE(toldOnReturn.empty());
  EXPECT_EQ(toldOnReturn.back(), right);

  // A screen reader moves the focus itself, to an element that can take it.
  recorder.clear();
  EXPECT_EQ(calendar.select(20, SELFLAG_TAKEFOCUS), S_OK);
  EXPECT_EQ(calendar.focus(), 20);
  EXPECT_EQ(calendar.select(kVerseChild, SELFLAG_TAKEFOCUS), S_FALSE) << "the hidden verse";
  EXPECT_EQ(calendar.select(20, SELFLAG_TAKESELECTION), DISP_E_MEMBERNOTFOUND);
  pump(50);
  EXPECT_EQ(recorder.children(EVENT_OBJECT_FOCUS), std::vector<LONG>{20});
}

TEST_F(Win32WindowTest, F10OpensTheMenuBarAndTheKeysTheCalendarLeavesReachTheSystem) {
  start({16, 12});
  AccessibleCalendar calendar(window());
  // F10, then to the second menu, open it and choose its first command: "Hints anzeigen". The
  // menu reads the keys in its own loop, so they go in as one input.
  sendKeys({{VK_F10}, {VK_RIGHT, 0, true}, {VK_DOWN, 0, true}, {VK_RETURN}});
  EXPECT_TRUE(pumpUntil([this] { return !hintsChecked(window()); }));
  EXPECT_EQ(calendar.focus(), 16) << "the arrows were the menu's";
  // Alt+F4 is the system's: it closes the window.
  pressKey({VK_F4, VK_MENU});
  EXPECT_TRUE(pumpUntil([this] { return m_window->hwnd() == nullptr; }));
}

// What the menu loop shows while it runs, looked at from a timer inside it, which then ends it.
struct MenuLoopLook {
  bool looked = false;
  int hilitedTitle = -1;  // the menu bar's selected title, by position
  bool popupShown = false;
};
MenuLoopLook g_look;
HWND g_lookedAt = nullptr;

void CALLBACK lookAtMenuLoop(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  const HMENU bar = GetMenu(g_lookedAt);
  for (int title = 0; title < GetMenuItemCount(bar); ++title) {
    if ((GetMenuState(bar, static_cast<UINT>(title), MF_BYPOSITION) & MF_HILITE) != 0) {
      g_look.hilitedTitle = title;
    }
  }
  g_look.popupShown = shownWindowOfClass(L"#32768") != nullptr;  // a menu's popup
  g_look.looked = true;
  EndMenu();
}

MenuLoopLook lookInsideMenuLoop(HWND window, const std::vector<KeyStroke>& keys) {
  g_look = {};
  g_lookedAt = window;
  SetForegroundWindow(window);
  SetTimer(nullptr, 0, 400, lookAtMenuLoop);
  sendKeys(keys);
  pumpUntil([] { return g_look.looked; });
  pump(100);
  return g_look;
}

// F10 selects the first title and drops no menu; Right walks the titles, Down drops the selected
// one's menu; Enter on a title drops its menu and quits nothing. The calendar tells a screen
// reader of no focus of its own while the menu loop runs. ("Hints anzeigen" is a check item:
// MFS_CHECKED comes and goes with the setting.)
TEST_F(Win32WindowTest, F10SelectsTheFirstTitleAndTheMenuWalkKeepsTheCalendarQuiet) {
  start({16, 12});
  AccessibleCalendar calendar(window());
  AnnouncementRecorder recorder(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
  ASSERT_TRUE(recorder.hooked());
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    int hilitedTitle;
    bool popupShown;
  };
  const Case cases[] = {
      {"F10", {{VK_F10}}, 0, false},
      {"F10, Right, Right", {{VK_F10}, {VK_RIGHT, 0, true}, {VK_RIGHT, 0, true}}, 2, false},
      {"F10, Right, Down", {{VK_F10}, {VK_RIGHT, 0, true}, {VK_DOWN, 0, true}}, 1, true},
      {"F10, Enter", {{VK_F10}, {VK_RETURN}}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.clear();
    const MenuLoopLook look = lookInsideMenuLoop(window(), c.keys);
    ASSERT_TRUE(look.looked) << "no menu loop";
    EXPECT_EQ(look.hilitedTitle, c.hilitedTitle);
    EXPECT_EQ(look.popupShown, c.popupShown);
    EXPECT_EQ(recorder.children(EVENT_OBJECT_FOCUS), std::vector<LONG>{})
        << "the calendar's focus told inside the menu loop";
    EXPECT_FALSE(takeQuitPosted());
    EXPECT_EQ(calendar.focus(), 16);
  }

  MENUITEMINFOW hints{};
  hints.cbSize = sizeof hints;
  hints.fMask = MIIM_FTYPE | MIIM_STATE;
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "hints on" : "hints off");
    ASSERT_TRUE(GetMenuItemInfoW(GetMenu(window()), win32::kSettingsHintsCommand, FALSE, &hints));
    EXPECT_EQ(hints.fType, static_cast<UINT>(MFT_STRING));
    EXPECT_EQ((hints.fState & MFS_CHECKED) != 0, on);
    sendKeys({{VK_F10}, {VK_RIGHT, 0, true}, {VK_DOWN, 0, true}, {VK_RETURN}});
    ASSERT_TRUE(pumpUntil([this, on] { return hintsChecked(window()) != on; }));
  }
}

}  // namespace
}  // namespace fp::test
