#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content_paths.h"
#include "dialog_texts.h"
#include "door_hint_texts.h"
#include "error_boundary.h"
#include "file_services.h"
#include "layout_expectations.h"
#include "monitor_facts.h"
#include "program.h"
#include "verse_file.h"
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

bool fontBold(HFONT handle) {
  LOGFONTW font{};
  GetObjectW(handle, sizeof(font), &font);
  return font.lfWeight >= FW_BOLD;
}

// The panel's blue, or the white of its text blended into it: nothing from beneath.
bool isVersePanelColour(COLORREF colour) {
  return GetBValue(colour) >= 200 && std::abs(GetRValue(colour) - GetGValue(colour)) <= 64;
}

// The client rectangle inside the panel's sunken edge.
Rect insideEdge(const Rect& panel) {
  return {panel.left + 2, panel.top + 2, panel.width - 4, panel.height - 4};
}

int countOf(const std::vector<COLORREF>& pixels, COLORREF colour) {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

void command(HWND window, int id) {
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

bool hintsChecked(HWND window) {
  return (GetMenuState(GetMenu(window), win32::kSettingsHintsCommand, MF_BYCOMMAND) & MF_CHECKED) !=
         0;
}

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(Win32WindowTest, StartupShowsTheWindowAsDesigned) {
  TfAdvent& calendar = start({16, 12});
  EXPECT_TRUE(folderExists(path("texte")));
  EXPECT_TRUE(folderExists(path("bilder")));
  EXPECT_EQ(win32::windowText(window()), "Flockenpforte");
  wchar_t className[32] = {};
  GetClassNameW(window(), className, 32);
  EXPECT_EQ(std::wstring(className), L"TfAdvent");
  EXPECT_EQ(GetWindow(window(), GW_CHILD), nullptr) << "the surface is painted, not windows";

  const LONG_PTR style = GetWindowLongPtrW(window(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_THICKFRAME);  // resizable
  EXPECT_NE(SendMessageW(window(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(window(), WM_GETICON, ICON_SMALL, 0), 0);

  EXPECT_EQ(calendar.verseFont(), nullptr);   // made with the first verse
  EXPECT_EQ(calendar.hintWindow(), nullptr);  // made with the first hint
  EXPECT_TRUE(showsBackground());
  EXPECT_TRUE(hintsChecked(window()));
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_TRUE(labelVisible(door)) << door;
    EXPECT_TRUE(calendar.surface().state().labels[static_cast<std::size_t>(door)].showsHint)
        << door;  // door 2 too
  }
}

TEST_F(Win32WindowTest, LabelsAreTransparentOverTheirCircle) {
  start({16, 12});
  // Left of the number, the label shows the circle's yellow beneath it; the number is black.
  const Rect& place = layout().labels[15];
  EXPECT_EQ(surfacePixel({place.left + place.width / 10, place.top + place.height / 2}),
            RGB(255, 255, 0));
  EXPECT_GT(countOf(surfacePixels(place), RGB(0, 0, 0)), 20);
}

// Labels 6, 18, 20, 21 and 24 and the top of circle 2 lie under the verse panel: whatever happens
// beneath, not one of their pixels may show through it.
TEST_F(Win32WindowTest, NothingBeneathShowsThroughTheVersePanel) {
  std::filesystem::create_directory(path("bilder"));
  place("bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
  start({20, 12});
  const Rect inside = insideEdge(layout().versePanel);
  const auto onlyPanel = [&] {
    const std::vector<COLORREF> pixels = surfacePixels(inside);
    return std::all_of(pixels.begin(), pixels.end(), isVersePanelColour);
  };
  doubleClick(20);  // today's door, under the panel: its circle turns lime beneath the verse
  ASSERT_TRUE(versePanelVisible());
  EXPECT_EQ(circleColour(20), RGB(0, 255, 0));
  EXPECT_TRUE(onlyPanel()) << "door 20 opened";

  ShowWindow(window(), SW_MINIMIZE);
  pump(100);
  ShowWindow(window(), SW_RESTORE);
  pump(100);
  EXPECT_TRUE(onlyPanel()) << "minimised and restored";

  // A picture shown and clicked away while the verse stays: the six labels come back beneath it.
  pump(600);
  doubleClick(3);
  const Rect& frame = layout().picturePanel;
  clickAt(screenPoint({frame.left + 5, frame.top + frame.height - 5}));
  ASSERT_TRUE(showsBackground());
  ASSERT_TRUE(labelVisible(20));
  EXPECT_TRUE(versePanelVisible());
  EXPECT_TRUE(onlyPanel()) << "picture clicked away";

  RedrawWindow(window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(onlyPanel()) << "painted again";
}

// ---------------------------------------------------------------------------------------------
// Geometry

void expectGeometry(const TfAdvent& calendar, const ExpectedLayout& expected) {
  RECT client;
  GetClientRect(calendar.hwnd(), &client);
  EXPECT_EQ(client.right, expected.client.width);
  EXPECT_EQ(client.bottom, expected.client.height);
  const WindowLayout& layout = calendar.surface().layout();
  EXPECT_EQ(layout.labels[0], expected.label1);
  EXPECT_EQ(layout.circles[0], expected.circle1);
  EXPECT_EQ(layout.versePanel, expected.verse);
  EXPECT_EQ(fontHeight(calendar.doorFont()), expected.doorFont);
  EXPECT_TRUE(fontBold(calendar.doorFont()));
  ASSERT_NE(calendar.verseFont(), nullptr);
  EXPECT_EQ(fontHeight(calendar.verseFont()), expected.verseFont);
  EXPECT_TRUE(fontBold(calendar.verseFont()));
}

// The verse panel is painted exactly on its rectangle: its edge at the corner, blue inside.
void expectVersePanelPainted(const Win32WindowTest& test, const Rect& verse,
                             const std::function<COLORREF(POINT)>& pixel) {
  EXPECT_EQ(pixel({verse.left + 3, verse.top + 3}), RGB(0, 0, 255));
  EXPECT_EQ(pixel({verse.left + verse.width - 4, verse.top + verse.height - 4}), RGB(0, 0, 255));
  EXPECT_NE(pixel({verse.left + 1, verse.top + 1}), RGB(0, 0, 255));
  (void)test;
}

// Run at 96, 120 and 144 dpi: the test prefix's LogPixels sets the screen's resolution.
TEST_F(Win32WindowTest, LayoutScalesWithTheScreen) {
  TfAdvent& calendar = start({16, 12});
  const ExpectedLayout* expected = expectedLayoutAt(calendar.dpi());
  ASSERT_NE(expected, nullptr) << "no expected geometry at " << calendar.dpi() << " dpi";
  doubleClick(16);  // shows the verse panel
  RECT frame;
  GetWindowRect(window(), &frame);
  EXPECT_EQ(frame.left, 245);
  EXPECT_EQ(frame.top, 80);
  expectGeometry(calendar, *expected);
  expectVersePanelPainted(*this, expected->verse, [this](POINT at) { return surfacePixel(at); });
  // The circle is painted where the layout puts it: its left edge is its outline.
  const Rect& circle = layout().circles[3];  // door 4, away from every label's number
  EXPECT_EQ(surfacePixel({circle.left, circle.top + circle.height / 2}), RGB(0, 0, 0));
  EXPECT_EQ(surfacePixel({circle.left + 2, circle.top + circle.height / 2}), RGB(255, 0, 0));
  // The label's number lies at the top of its rectangle, in black.
  const Rect& label1 = expected->label1;
  EXPECT_GT(countOf(surfacePixels({label1.left, label1.top, label1.width, label1.height / 2 + 2}),
                    RGB(0, 0, 0)),
            10);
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
    EXPECT_EQ(layout.labels[0], geometry.label1);
    EXPECT_EQ(layout.versePanel, geometry.verse);
    EXPECT_EQ(fontHeight(calendar.doorFont()), geometry.doorFont);
    EXPECT_EQ(fontHeight(calendar.verseFont()), geometry.verseFont);
    expectVersePanelPainted(*this, geometry.verse, [this](POINT at) { return surfacePixel(at); });
  }
}

TEST_F(Win32WindowTest, ResizingMovesNoControl) {
  start({16, 12});
  const Rect& circle = layout().circles[16];  // door 17, near the bottom left
  const POINT outline{circle.left, circle.top + circle.height / 2};
  ASSERT_EQ(surfacePixel(outline), RGB(0, 0, 0));
  SetWindowPos(window(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
  pump(20);
  EXPECT_EQ(surfacePixel(outline), RGB(0, 0, 0));
  EXPECT_EQ(surfacePixel({circle.left + 2, circle.top + circle.height / 2}), RGB(255, 255, 0));
}

// ---------------------------------------------------------------------------------------------
// Opening doors

TEST_F(Win32WindowTest, ADoubleClickOpensADoorOnlyWhenBothPressesWereOnItsLabel) {
  // Door 24's label lies where both panels appear; its picture is there to be shown.
  std::filesystem::create_directory(path("texte"));
  std::filesystem::create_directory(path("bilder"));
  place("texte/tag1.txt", "Vers\r\n");
  place("bilder/tag24.jpg", fixtureBytes("baseline.jpg"));
  const DecodedPicture picture = fixturePicture("baseline.jpg");

  enum class FirstPress { PicturePanel, VersePanel, BesideTheLabel, SameLabel };
  struct Case {
    const char* name;
    FirstPress first;
    bool opens;
  };
  const Case cases[] = {
      {"first press on the picture panel", FirstPress::PicturePanel, false},
      {"first press on the verse panel", FirstPress::VersePanel, false},
      {"first press on the background beside the label", FirstPress::BesideTheLabel, false},
      {"both presses on the label", FirstPress::SameLabel, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start({20, 11});
    const POINT onLabel = labelCentre(24);
    POINT first = onLabel;
    if (c.first == FirstPress::PicturePanel) {
      doubleClick(24);
      ASSERT_TRUE(showsPicture(picture));
      ASSERT_FALSE(labelVisible(24));
    } else if (c.first == FirstPress::VersePanel) {
      doubleClick(1);
      ASSERT_TRUE(versePanelVisible());
    } else if (c.first == FirstPress::BesideTheLabel) {
      const RECT place = screenRect(layout().labels[23]);
      first = {place.left - 1, onLabel.y};
    }
    pump(600);  // nothing before pairs with the presses below
    clickAt(first);
    // The first press closed whatever panel it fell on, uncovering the label.
    ASSERT_TRUE(labelVisible(24));
    ASSERT_FALSE(versePanelVisible());
    clickAt(onLabel);
    pump(50);
    EXPECT_EQ(showsPicture(picture), c.opens);
    stop();
  }
}

// ---------------------------------------------------------------------------------------------
// The panels

// The columns and rows of a panel's pixels that hold white.
struct WhiteExtent {
  int leftmost = -1;
  int rightmost = -1;
  int top = -1;
  int bottom = -1;
  int bands = 0;  // runs of rows with white, parted by rows without
};

WhiteExtent whiteIn(const std::vector<COLORREF>& pixels, const Rect& area) {
  WhiteExtent extent;
  bool previousRowWhite = false;
  for (int y = 0; y < area.height; ++y) {
    bool rowWhite = false;
    for (int x = 0; x < area.width; ++x) {
      if (pixels[static_cast<std::size_t>(y * area.width + x)] != RGB(255, 255, 255)) {
        continue;
      }
      rowWhite = true;
      extent.leftmost = extent.leftmost < 0 ? x : std::min(extent.leftmost, x);
      extent.rightmost = std::max(extent.rightmost, x);
      extent.top = extent.top < 0 ? y : extent.top;
      extent.bottom = y;
    }
    extent.bands += rowWhite && !previousRowWhite ? 1 : 0;
    previousRowWhite = rowWhite;
  }
  return extent;
}

TEST_F(Win32WindowTest, VersePanelIsBlueWithCentredWhiteText) {
  std::filesystem::create_directory(path("texte"));
  place("texte/tag1.txt", "IIIIIIII\r\n");
  // Far wider than the panel: it wraps onto further lines rather than running off.
  std::string wide;
  for (int word = 0; word < 30; ++word) {
    wide += "Schnee ";
  }
  place("texte/tag2.txt", wide + "\r\n");
  start({1, 12});
  doubleClick(1);
  ASSERT_TRUE(versePanelVisible());
  const Rect inside = insideEdge(layout().versePanel);
  EXPECT_EQ(surfacePixel({inside.left, inside.top}), RGB(0, 0, 255));
  // White appears, and its left and right ends are equally far from the panel's edges.
  const WhiteExtent one = whiteIn(surfacePixels(inside), inside);
  ASSERT_GE(one.rightmost, 0);
  EXPECT_LE(std::abs(one.leftmost - (inside.width - 1 - one.rightmost)), 2);
  const int oneLine = one.bottom - one.top + 1;
  pump(600);
  doubleClick(2);
  const WhiteExtent many = whiteIn(surfacePixels(inside), inside);
  EXPECT_GT(many.bottom - many.top + 1, 3 * oneLine);
}

// The longest built-in verse, day 6's twelve lines, shows whole: every line a band of white.
TEST_F(Win32WindowTest, VerseLayoutShowsAllTwelveLinesOfTheLongestVerse) {
  start({6, 12});
  doubleClick(6);
  ASSERT_TRUE(versePanelVisible());
  ASSERT_EQ(m_window->surface().verseLines().size(), 12U);
  const Rect inside = insideEdge(layout().versePanel);
  EXPECT_EQ(whiteIn(surfacePixels(inside), inside).bands, 12);
}

// A word wider than the panel, as a user may write into a verse file, is broken onto further
// lines: none of it is cut at the panel's sides.
TEST_F(Win32WindowTest, AWordWiderThanThePanelBreaksAndIsNeverCut) {
  std::filesystem::create_directory(path("texte"));
  place("texte/tag1.txt", std::string(90, 'W') + "\r\n");
  start({1, 12});
  doubleClick(1);
  ASSERT_TRUE(versePanelVisible());
  const Rect inside = insideEdge(layout().versePanel);
  const WhiteExtent white = whiteIn(surfacePixels(inside), inside);
  ASSERT_GE(white.rightmost, 0);
  EXPECT_GT(white.bands, 1);
  EXPECT_GT(white.leftmost, 0);
  EXPECT_LT(white.rightmost, inside.width - 1);
}

TEST_F(Win32WindowTest, VersePanelScrollsByNoMeans) {
  std::filesystem::create_directory(path("texte"));
  std::string verse;
  for (int line = 1; line <= 40; ++line) {
    verse += "Zeile " + std::to_string(line) + "\r\n";
  }
  place("texte/tag1.txt", verse);
  start({1, 12});
  doubleClick(1);
  ASSERT_TRUE(versePanelVisible());
  EXPECT_FALSE(GetWindowLongPtrW(window(), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  const Rect& panel = layout().versePanel;
  const std::vector<COLORREF> before = surfacePixels(panel);
  const RECT place = screenRect(panel);
  const POINT inside{(place.left + place.right) / 2, (place.top + place.bottom) / 2};

  moveMouseTo(inside);
  INPUT wheel{};
  wheel.type = INPUT_MOUSE;
  wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
  wheel.mi.mouseData = static_cast<DWORD>(-3 * WHEEL_DELTA);
  SendInput(1, &wheel, sizeof(INPUT));
  pump(50);
  EXPECT_EQ(surfacePixels(panel), before) << "mouse wheel";

  // A first key shows the focus mark on the panel; the keys below change nothing more.
  pressKey({VK_DOWN, 0, true});
  const std::vector<COLORREF> beforeKeys = surfacePixels(panel);

  // The keys that scroll a text: the arrows only keep the focus on the panel, the page keys are not
  // the calendar's. (Space, Enter and Escape close the panel; Home and End go to a door.)
  for (WORD key : {VK_DOWN, VK_NEXT, VK_UP, VK_PRIOR}) {
    pressKey(key);
  }
  EXPECT_EQ(surfacePixels(panel), beforeKeys) << "keys";

  // A drag from inside to below the panel, as if to select: released outside, it is no click.
  INPUT press{};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &press, sizeof(INPUT));
  pump(30);
  moveMouseTo({inside.x, place.bottom + 20});
  INPUT release{};
  release.type = INPUT_MOUSE;
  release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &release, sizeof(INPUT));
  pump(50);
  ASSERT_TRUE(versePanelVisible());
  EXPECT_EQ(surfacePixels(panel), beforeKeys) << "drag";
}

TEST_F(Win32WindowTest, PictureHidesBackgroundAndSixLabelsUntilClicked) {
  std::filesystem::create_directory(path("bilder"));
  place("bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
  const DecodedPicture picture = fixturePicture("baseline.jpg");
  start({5, 12});
  doubleClick(3);
  ASSERT_TRUE(showsPicture(picture));
  EXPECT_FALSE(showsBackground());
  const std::vector<int> hidden{2, 6, 18, 20, 21, 24};
  for (int door = 1; door <= kDoorCount; ++door) {
    const bool isHidden = std::find(hidden.begin(), hidden.end(), door) != hidden.end();
    EXPECT_EQ(labelVisible(door), !isHidden) << "label " << door;
  }
  // Anywhere on the panel, not only on the small picture, closes it.
  const Rect& panel = layout().picturePanel;
  clickAt(screenPoint({panel.left + 10, panel.top + panel.height - 10}));
  EXPECT_FALSE(showsPicture(picture));
  EXPECT_TRUE(showsBackground());
  for (int door : hidden) {
    EXPECT_TRUE(labelVisible(door)) << "label " << door;
  }
}

// ---------------------------------------------------------------------------------------------
// Errors

TEST_F(Win32WindowTest, ErrorIsReportedAndTheCalendarGoesOn) {
  std::filesystem::create_directory(path("bilder"));
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  place("bilder/tag3.jpg", png);
  place("bilder/tag4.jpg", fixtureBytes("baseline.jpg"));
  start({5, 12});

  RecordedDialog report;
  answerNextDialog(report, Answer::Button, "&OK");
  doubleClick(3);
  ASSERT_TRUE(pumpUntil([&] { return report.seen; }));
  pump(50);
  EXPECT_EQ(report.caption, win32::programTitle());
  EXPECT_EQ(report.caption, "win32_window_test");
  EXPECT_EQ(report.text, errorReportText("Wrong image format"));
  EXPECT_EQ(report.icon, "error");
  EXPECT_EQ(report.buttons, (std::vector<std::string>{"&OK", "Abort"}));
  EXPECT_EQ(report.defaultButton, "&OK");
  EXPECT_EQ(report.owner, window());
  EXPECT_TRUE(report.ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(window()));
  EXPECT_TRUE(showsBackground());

  // Esc and the close box answer like OK; afterwards every door works as before.
  for (Answer answer : {Answer::Escape, Answer::CloseBox}) {
    RecordedDialog again;
    answerNextDialog(again, answer);
    pump(600);
    doubleClick(3);
    ASSERT_TRUE(pumpUntil([&] { return again.seen; }));
    pump(50);
    EXPECT_TRUE(IsWindowEnabled(window()));
  }
  pump(600);
  doubleClick(4);
  EXPECT_TRUE(showsPicture(fixturePicture("baseline.jpg")));
  doubleClick(5);
  EXPECT_TRUE(versePanelVisible());
}

TEST_F(Win32WindowTest, FailedProductionLeavesTheCircleYellow) {
  start({5, 12});
  std::filesystem::remove(path("texte"));  // the verse cannot be written now
  RecordedDialog report;
  answerNextDialog(report, Answer::Button, "&OK");
  doubleClick(5);
  ASSERT_TRUE(pumpUntil([&] { return report.seen; }));
  pump(50);
  EXPECT_EQ(report.text, errorReportText("Invalid filename"));
  EXPECT_EQ(circleColour(5), RGB(255, 255, 0));
  EXPECT_FALSE(versePanelVisible());
}

TEST_F(Win32WindowTest, AbortEndsTheProgramAtOnceWithExitCodeZero) {
  EXPECT_EXIT(
      {
        start({5, 12});
        std::filesystem::remove(path("texte"));
        RecordedDialog report;
        answerNextDialog(report, Answer::Button, "Abort");
        doubleClick(5);
        pump(3000);
        std::exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Win32WindowTest, WithoutItsBuiltInPhotographThereIsNoWindowAndExitCode217) {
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
  EXPECT_EQ(report.text, errorReportText(windowCreationFailedMessage(
                             "TfAdvent", "the built-in background photograph is missing")));
  EXPECT_EQ(report.icon, "error");
  EXPECT_EQ(report.owner, nullptr);
  EXPECT_EQ(FindWindowW(L"TfAdvent", nullptr), nullptr);

  // Abort ends the program at once, inside the report, with the same exit code.
  EXPECT_EXIT(
      {
        RecordedDialog aborted;
        answerNextDialog(aborted, Answer::Button, "Abort");
        win32::runCalendar(
            GetModuleHandleW(L"kernel32.dll"),
            [] {
              return CapturedDate{16, 12};
            },
            SW_SHOWNORMAL);
        std::exit(3);  // not reached
      },
      ::testing::ExitedWithCode(kNoWindowExitCode), "");
}

// ---------------------------------------------------------------------------------------------
// Hints

struct ShownHint {
  bool visible = false;
  std::string text;
  POINT at{};
  RECT frame{};
};

ShownHint shownHint(const TfAdvent& calendar) {
  ShownHint hint;
  HWND tip = calendar.hintWindow();
  hint.visible = tip != nullptr && IsWindowVisible(tip) != FALSE;
  if (hint.visible) {
    wchar_t buffer[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = calendar.hwnd();
    tool.uId = win32::kHintToolId;
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    hint.text = narrow(buffer);
  }
  if (hint.visible) {
    GetWindowRect(tip, &hint.frame);
    hint.at = {hint.frame.left, hint.frame.top};
  }
  return hint;
}

// The hint tests run on a clock they step: a rest is a step of time, not a wait.
class Win32HintTest : public Win32WindowTest {
 protected:
  TfAdvent& start(CapturedDate date) { return Win32WindowTest::start(date, &m_clock); }
  void advance(int ms) { m_clock.advance(Millis(ms)); }
  // Rests where the pointer is for the hint delay; whether a hint then shows.
  bool restForAHint() {
    advance(kHintDelayMs);
    return shownHint(*m_window).visible;
  }
  POINT onThePhotograph() const { return screenPoint({5, 600}); }
};

TEST_F(Win32HintTest, HintsAppearAfterRestingAlsoOnDisabledLabels) {
  TfAdvent& calendar = start({10, 12});
  struct Case {
    int door;
    std::string text;
  };
  const Case cases[] = {{12, kWaitingHint}, {3, kMissedHint}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    moveMouseTo(onThePhotograph());
    advance(kHintGraceMs + 1);  // the previous case's hint lends this one nothing
    const POINT pointer = labelCentre(c.door);
    moveMouseTo(pointer);
    advance(kHintDelayMs - 1);
    EXPECT_FALSE(shownHint(calendar).visible) << "before the pointer rested 500 ms";
    advance(1);
    const ShownHint hint = shownHint(calendar);
    ASSERT_TRUE(hint.visible);
    EXPECT_EQ(hint.text, c.text);
    const Point expected = hintPosition({pointer.x, pointer.y});
    EXPECT_EQ(hint.at.x, expected.x);
    EXPECT_EQ(hint.at.y, expected.y);
  }
}

TEST_F(Win32HintTest, AHintGoesWithAPressOrKeyAndMovesAtOnceToTheNextLabel) {
  TfAdvent& calendar = start({10, 12});
  moveMouseTo(labelCentre(12));
  ASSERT_TRUE(restForAHint());
  // On to missed door 3 while the hint is up: its hint follows without the delay.
  moveMouseTo(labelCentre(3));
  const ShownHint hint = shownHint(calendar);
  EXPECT_TRUE(hint.visible);
  EXPECT_EQ(hint.text, kMissedHint);
  // A press puts it away, and it stays away while the pointer does not move.
  INPUT press{};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  SendInput(1, &press, sizeof(INPUT));
  press.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SendInput(1, &press, sizeof(INPUT));
  pump(50);
  advance(700);
  EXPECT_FALSE(shownHint(calendar).visible);
  // So does a key.
  moveMouseTo(labelCentre(12));
  ASSERT_TRUE(restForAHint());
  pressKey(VK_SHIFT);
  EXPECT_FALSE(shownHint(calendar).visible);
  // Off the labels, the hint goes too.
  moveMouseTo(labelCentre(13));
  ASSERT_TRUE(restForAHint());
  moveMouseTo(onThePhotograph());
  EXPECT_FALSE(shownHint(calendar).visible);
}

// From a label whose hint is up, across the photograph to another label: its hint comes at once
// within the grace, and after its full rest otherwise.
TEST_F(Win32HintTest, StraightFromALabelWhoseHintIsUpTheNextHintComesAtOnce) {
  struct Case {
    const char* name;
    int onThePhotographMs;
    bool pressKeyOnTheWay;
    bool atOnce;
  };
  const Case cases[] = {
      {"straight across", kHintGraceMs - 20, false, true},
      {"a rest on the photograph", kHintGraceMs + 1, false, false},
      {"a key on the way", 0, true, false},
  };
  TfAdvent& calendar = start({10, 12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moveMouseTo(onThePhotograph());
    advance(kHintGraceMs + 1);
    moveMouseTo(labelCentre(3));
    ASSERT_TRUE(restForAHint());
    advance(2000);  // a while later, the hint still up
    moveMouseTo(onThePhotograph());
    EXPECT_FALSE(shownHint(calendar).visible);
    if (c.pressKeyOnTheWay) {
      pressKey(VK_SHIFT);
    }
    advance(c.onThePhotographMs);
    moveMouseTo(labelCentre(12));
    ShownHint hint = shownHint(calendar);
    EXPECT_EQ(hint.visible, c.atOnce);
    if (!c.atOnce) {
      advance(kHintDelayMs - 1);
      EXPECT_FALSE(shownHint(calendar).visible);
      advance(1);
      hint = shownHint(calendar);
    }
    EXPECT_EQ(hint.text, kWaitingHint);
  }
}

// The hint shows below the pointer, inside the label: moving onto it is still resting on the
// label, so the hint stays where it is until the pointer leaves the label.
TEST_F(Win32HintTest, AHintStaysWhileThePointerMovesOntoItInsideTheLabel) {
  TfAdvent& calendar = start({10, 12});
  const RECT label = screenRect(layout().labels[11]);  // door 12
  const POINT pointer{(label.left + label.right) / 2, label.top + 2};
  moveMouseTo(pointer);
  ASSERT_TRUE(restForAHint());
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

TEST_F(Win32HintTest, AHintStaysForItsTimeThenGoes) {
  TfAdvent& calendar = start({10, 12});
  moveMouseTo(labelCentre(12));
  ASSERT_TRUE(restForAHint());
  advance(hintDurationMs(kWaitingHint) - 1);
  EXPECT_TRUE(shownHint(calendar).visible);
  advance(1);
  EXPECT_FALSE(shownHint(calendar).visible);
}

TEST_F(Win32HintTest, HintSwitchTurnsAllHintsOffAndOnKeepingTheirTexts) {
  TfAdvent& calendar = start({10, 12});
  const std::string states = doorStates();
  command(window(), win32::kSettingsHintsCommand);
  EXPECT_FALSE(hintsChecked(window()));
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_FALSE(calendar.surface().state().labels[static_cast<std::size_t>(door)].showsHint)
        << door;
    EXPECT_EQ(hintText(door), door < 10 ? kMissedHint : kWaitingHint) << "texts kept";
  }
  EXPECT_EQ(doorStates(), states);
  moveMouseTo(labelCentre(12));
  EXPECT_FALSE(restForAHint());

  command(window(), win32::kSettingsHintsCommand);
  EXPECT_TRUE(hintsChecked(window()));
  moveMouseTo(labelCentre(3));
  ASSERT_TRUE(restForAHint());
  EXPECT_EQ(shownHint(calendar).text, kMissedHint);
}

// A window placed so that label 16 lies near the screen's right edge: the hint that would cross it
// is moved back, wholly onto the screen.
TEST_F(Win32HintTest, AHintNearTheScreensEdgeStaysWhollyOnIt) {
  TfAdvent& calendar = start({10, 12});
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const Rect& label16 = layout().labels[15];
  RECT frame;
  GetWindowRect(window(), &frame);
  const POINT origin = screenPoint({0, 0});
  // The label's right edge 10 pixels inside the screen.
  const int left = screenWidth - 10 - (origin.x - frame.left) - (label16.left + label16.width);
  SetWindowPos(window(), nullptr, left, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  pump(100);
  const POINT pointer = labelCentre(16);
  moveMouseTo(pointer);
  ASSERT_TRUE(restForAHint());
  const ShownHint hint = shownHint(calendar);
  EXPECT_EQ(hint.text, kWaitingHint);
  const Point wanted = hintPosition({pointer.x, pointer.y});
  EXPECT_GT(wanted.x + (hint.frame.right - hint.frame.left), screenWidth) << "would cross";
  EXPECT_LE(hint.frame.right, screenWidth);
  EXPECT_GE(hint.frame.left, 0);
  EXPECT_EQ(hint.frame.top, wanted.y) << "moved left only";
}

// ---------------------------------------------------------------------------------------------
// Screen readers

constexpr long kFocusable = STATE_SYSTEM_FOCUSABLE;
constexpr long kFocused = STATE_SYSTEM_FOCUSED;
constexpr long kNotShowing = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;

TEST_F(Win32WindowTest, ScreenReadersFindTheDoorsWithTheirStatesAndHints) {
  std::filesystem::create_directory(path("bilder"));
  place("bilder/tag3.jpg", fixtureBytes("baseline.jpg"));
  start({12, 12});
  AccessibleCalendar calendar(window());
  ASSERT_TRUE(calendar.found());
  EXPECT_EQ(calendar.childCount(), 26);
  EXPECT_EQ(calendar.name(CHILDID_SELF), "Flockenpforte");
  EXPECT_EQ(calendar.role(CHILDID_SELF), ROLE_SYSTEM_CLIENT);
  struct Case {
    int door;
    std::string name;
    std::string hint;
    long state;
  };
  const Case cases[] = {
      {3, "Tür 3, geöffnet", kOpenedHint, kFocusable},
      {4, "Tür 4, verpasst", kMissedHint, STATE_SYSTEM_UNAVAILABLE | kFocusable},
      {12, "Tür 12, heute", kWaitingHint, kFocusable | kFocused},
      {24, "Tür 24, kommt noch", kWaitingHint, kFocusable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    EXPECT_EQ(calendar.name(c.door), c.name);
    EXPECT_EQ(calendar.description(c.door), c.hint);
    EXPECT_EQ(calendar.state(c.door), c.state);
    EXPECT_EQ(calendar.role(c.door), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(calendar.defaultAction(c.door), "Öffnen");
    const RECT expected = screenRect(layout().labels[static_cast<std::size_t>(c.door - 1)]);
    const RECT found = calendar.location(c.door);
    EXPECT_TRUE(EqualRect(&expected, &found) != FALSE);
    EXPECT_EQ(calendar.hitTest(labelCentre(c.door)), c.door);
  }
  EXPECT_EQ(calendar.focus(), 12);
  EXPECT_EQ(calendar.name(kVerseChild), "Vers");
  EXPECT_EQ(calendar.role(kVerseChild), ROLE_SYSTEM_TEXT);
  EXPECT_EQ(calendar.state(kVerseChild), STATE_SYSTEM_READONLY | kNotShowing);
  EXPECT_EQ(calendar.name(kPictureChild), "Bild");
  EXPECT_EQ(calendar.role(kPictureChild), ROLE_SYSTEM_GRAPHIC);
  EXPECT_EQ(calendar.state(kPictureChild), kNotShowing);

  // A picture takes the focus and hides six doors from the screen reader too.
  doubleClick(3);
  EXPECT_EQ(calendar.state(kPictureChild), kFocusable | kFocused);
  EXPECT_EQ(calendar.focus(), kPictureChild);
  EXPECT_EQ(calendar.state(24), kNotShowing);
  EXPECT_EQ(calendar.hitTest(labelCentre(24)), kPictureChild);
  EXPECT_EQ(calendar.defaultAction(kPictureChild), "Schließen");
  EXPECT_EQ(calendar.doDefaultAction(kPictureChild), S_OK);
  EXPECT_EQ(calendar.state(kPictureChild), kNotShowing);
  EXPECT_EQ(calendar.state(24), kFocusable);
  EXPECT_EQ(calendar.focus(), 3);
}

TEST_F(Win32WindowTest, AScreenReaderOpensADoorExactlyAsADoubleClickWould) {
  start({12, 12});
  AccessibleCalendar calendar(window());
  ASSERT_TRUE(calendar.found());
  // Another day's door and a missed one: nothing happens, and each says why until the focus
  // leaves it.
  EXPECT_EQ(calendar.doDefaultAction(13), S_OK);
  EXPECT_EQ(calendar.description(13), "Tür 13 lässt sich erst am 13. Dezember öffnen.");
  EXPECT_EQ(calendar.doDefaultAction(4), S_OK);
  EXPECT_EQ(calendar.description(4), "Tür 4 wurde verpasst und bleibt für immer zu.");
  EXPECT_EQ(calendar.description(13), kWaitingHint);
  EXPECT_FALSE(fileExists(path("texte/tag13.txt")));
  EXPECT_FALSE(versePanelVisible());
  // Today's door: written, painted lime and shown, the verse focused and readable as the panel's
  // value, without the blank rows that centre it.
  EXPECT_EQ(calendar.doDefaultAction(12), S_OK);
  const std::string file = path("texte/tag12.txt");
  ASSERT_TRUE(fileExists(file));
  EXPECT_EQ(circleColour(12), RGB(0, 255, 0));
  EXPECT_EQ(calendar.name(12), "Tür 12, heute, geöffnet");
  EXPECT_EQ(calendar.state(kVerseChild), STATE_SYSTEM_READONLY | kFocusable | kFocused);
  EXPECT_EQ(calendar.value(kVerseChild),
            "Leise rieselt der Schnee,\r\nstill und starr ruht der See,\r\n"
            "weihnachtlich glänzet der Wald:\r\nFreue dich, Christkind kommt bald!");
  // The panel's own action closes it, as a click does, and the focus returns to the door.
  EXPECT_EQ(calendar.defaultAction(kVerseChild), "Schließen");
  EXPECT_EQ(calendar.doDefaultAction(kVerseChild), S_OK);
  EXPECT_FALSE(versePanelVisible());
  EXPECT_EQ(calendar.value(kVerseChild), "");
  EXPECT_EQ(calendar.focus(), 12);
  // The area has no action of its own.
  EXPECT_EQ(calendar.defaultAction(CHILDID_SELF), "");
  EXPECT_EQ(calendar.doDefaultAction(CHILDID_SELF), DISP_E_MEMBERNOTFOUND);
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
  calendar.doDefaultAction(14);  // tomorrow's
  calendar.doDefaultAction(3);
  calendar.doDefaultAction(12);
  calendar.doDefaultAction(kVerseChild);
  pump(200);
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_DESCRIPTIONCHANGE, 14})) << "why door 14 stays shut";
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_SHOW, kPictureChild}));
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_NAMECHANGE, kPictureChild}));
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_STATECHANGE, 20})) << "label 20 hidden by the picture";
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_SHOW, kVerseChild}));
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_VALUECHANGE, kVerseChild}));
  EXPECT_TRUE(recorder.told({EVENT_OBJECT_HIDE, kVerseChild}));
  EXPECT_EQ(recorder.children(EVENT_OBJECT_FOCUS),
            (std::vector<LONG>{14, 3, kPictureChild, 12, kVerseChild, kPictureChild}));
}

TEST_F(Win32WindowTest, AnErrorOfAScreenReadersActionIsReportedAndTheCalendarGoesOn) {
  start({10, 12});  // door 10 is a picture door, and there is no res folder here
  RecordedDialog report;
  answerNextDialog(report, Answer::Button, "&OK");
  EXPECT_EQ(AccessibleCalendar(window()).doDefaultAction(10), S_OK);
  ASSERT_TRUE(pumpUntil([&] { return report.seen; }));
  EXPECT_EQ(report.text, errorReportText("Invalid filename"));
  EXPECT_EQ(circleColour(10), RGB(255, 255, 0));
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

TEST_F(Win32WindowTest, EnterOrSpaceOpensTodaysDoorAndEscapeClosesItsVerse) {
  struct Case {
    const char* name;
    KeyStroke key;
  };
  const Case cases[] = {
      {"Enter", {VK_RETURN}},
      {"the keypad's Enter", {VK_RETURN, 0, true}},
      {"Space", {VK_SPACE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start({12, 12});
    AccessibleCalendar calendar(window());
    AnnouncementRecorder recorder(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
    pressKey(c.key);
    ASSERT_TRUE(versePanelVisible());
    EXPECT_TRUE(fileExists(path("texte/tag12.txt")));
    EXPECT_EQ(circleColour(12), RGB(0, 255, 0));
    EXPECT_EQ(calendar.focus(), kVerseChild);
    EXPECT_EQ(calendar.value(kVerseChild),
              "Leise rieselt der Schnee,\r\nstill und starr ruht der See,\r\n"
              "weihnachtlich glänzet der Wald:\r\nFreue dich, Christkind kommt bald!");
    pressKey(VK_ESCAPE);
    EXPECT_FALSE(versePanelVisible());
    EXPECT_EQ(calendar.focus(), 12);
    pump(50);
    EXPECT_EQ(recorder.children(EVENT_OBJECT_FOCUS), (std::vector<LONG>{kVerseChild, 12}));
    stop();
    std::filesystem::remove(path("texte/tag12.txt"));
  }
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

// The dotted focus rectangle's pixels: those of `mark`'s edge, as thick as the system draws it.
bool onFocusMarkEdge(const Rect& mark, int x, int y) {
  const int across = GetSystemMetrics(SM_CXFOCUSBORDER);
  const int down = GetSystemMetrics(SM_CYFOCUSBORDER);
  const bool inside =
      x >= mark.left && x < mark.left + mark.width && y >= mark.top && y < mark.top + mark.height;
  const bool inner = x >= mark.left + across && x < mark.left + mark.width - across &&
                     y >= mark.top + down && y < mark.top + mark.height - down;
  return inside && !inner;
}

// Where `after` differs from `before` over the whole client area: only on the edge of the focus
// mark around a label's number, and dotted there, about every other pixel.
void expectOnlyAFocusMarkAround(const Rect& label, const Rect& client,
                                const std::vector<COLORREF>& before,
                                const std::vector<COLORREF>& after) {
  const Rect mark = focusMarkAround(label, ElementKind::Label);
  int edge = 0;
  int changed = 0;
  int strays = 0;
  for (int y = 0; y < client.height; ++y) {
    for (int x = 0; x < client.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * client.width + x);
      const bool onEdge = onFocusMarkEdge(mark, x, y);
      edge += onEdge ? 1 : 0;
      if (before[at] != after[at]) {
        (onEdge ? changed : strays) += 1;
      }
    }
  }
  EXPECT_EQ(strays, 0) << "changed off the mark";
  EXPECT_GT(changed, edge / 3) << "a mark";
  EXPECT_LT(changed, edge * 2 / 3) << "dotted, not solid";
}

TEST_F(Win32WindowTest, AMouseUsersWindowShowsNoFocusMarkUntilAKeyThenADottedOne) {
  start({16, 12});
  RECT area;
  GetClientRect(window(), &area);
  const Rect client{0, 0, area.right, area.bottom};
  const std::vector<COLORREF> atStart = surfacePixels(client);

  // What a mouse user does that leaves nothing changed on the calendar: resting on a label until
  // its hint, a right click, double-clicks on tomorrow's and a missed door (which moves the focus
  // to them), a click on the photograph.
  moveMouseTo(labelCentre(20));
  ASSERT_TRUE(pumpUntil([this] {
    return m_window->hintWindow() != nullptr && IsWindowVisible(m_window->hintWindow());
  }));
  const POINT photograph = screenPoint({5, 600 * layout().clientSize.height / 645});
  moveMouseTo(photograph);
  doubleClick(3);
  pump(600);
  doubleClick(17);
  pump(600);
  clickAt(photograph);
  ASSERT_EQ(AccessibleCalendar(window()).focus(), 17);
  const std::vector<COLORREF> mouseOnly = surfacePixels(client);
  EXPECT_TRUE(mouseOnly == atStart) << "the mouse user's window changed";

  // One key: the mark appears around the number that has the focus, and follows it.
  pressKey(VK_TAB);
  expectOnlyAFocusMarkAround(layout().labels[17], client, mouseOnly, surfacePixels(client));
  pressKey({VK_TAB, VK_SHIFT});
  expectOnlyAFocusMarkAround(layout().labels[16], client, mouseOnly, surfacePixels(client));
}

// ---------------------------------------------------------------------------------------------
// Menu

std::string menuText(HMENU menu, UINT position) {
  wchar_t buffer[64] = {};
  GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
  return narrow(buffer);
}

TEST_F(Win32WindowTest, MenuHoldsTheFourCommands) {
  start({16, 12});
  HMENU bar = GetMenu(window());
  std::vector<std::string> menus;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU popup = GetSubMenu(bar, i);
    std::string entry = menuText(bar, static_cast<UINT>(i)) + ":";
    for (int j = 0; j < GetMenuItemCount(popup); ++j) {
      entry += " " + menuText(popup, static_cast<UINT>(j));
    }
    menus.push_back(entry);
  }
  EXPECT_EQ(menus, (std::vector<std::string>{"Datei: Verlassen", "Einstellungen: Hints anzeigen",
                                             "Hilfe: Hilfe Über"}));
}

TEST_F(Win32WindowTest, HelpAndAboutAreModalInformationBoxes) {
  struct Case {
    const char* name;
    int command;
    std::string caption;
    std::string text;
    Answer answer;
  };
  const Case cases[] = {
      {"help, answered with Enter", win32::kHelpHelpCommand, helpCaption(), helpText(),
       Answer::Return},
      {"about, answered with Space", win32::kHelpAboutCommand, aboutCaption(), aboutText(),
       Answer::Space},
      {"help, answered with Esc", win32::kHelpHelpCommand, helpCaption(), helpText(),
       Answer::Escape},
      {"about, closed", win32::kHelpAboutCommand, aboutCaption(), aboutText(), Answer::CloseBox},
      {"about, answered with OK", win32::kHelpAboutCommand, aboutCaption(), aboutText(),
       Answer::Button},
  };
  start({16, 12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedDialog box;
    answerNextDialog(box, c.answer);
    PostMessageW(window(), WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
    ASSERT_TRUE(pumpUntil([&] { return box.seen; }));
    // Answered: the calendar takes input again.
    EXPECT_TRUE(pumpUntil([&] { return IsWindowEnabled(window()) != FALSE; }));
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.icon, "information");
    EXPECT_EQ(box.buttons, std::vector<std::string>{"&OK"});
    EXPECT_EQ(box.defaultButton, "&OK");
    EXPECT_EQ(box.owner, window());
    EXPECT_TRUE(box.ownerDisabled);
  }
}

}  // namespace
}  // namespace fp::test
