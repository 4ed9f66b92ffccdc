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
#include "error_boundary.h"
#include "file_services.h"
#include "program.h"
#include "startup_cases.h"
#include "verse_file.h"
#include "win32_text.h"
#include "window_driver.h"

namespace fp::test {
namespace {

using win32::TfAdvent;

const std::string kOpenedHint = "Klicken um zu schauen, was sich hinter dieser Tür befindet";
const std::string kWaitingHint = "Klicken um diese Tür zu öffnen";
const std::string kMissedHint = "Diese Tür kann leider nicht mehr geöffnet werden...";

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) {
      text += "\r\n";
    }
    text += line;
  }
  return text;
}

std::string shownLinesOf(const std::string& file) {
  return joined(panelLinesOf(readDisplayLines(file)));
}

RECT childRect(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

Rect asRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

int fontHeight(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return -font.lfHeight;
}

bool fontBold(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font.lfWeight >= FW_BOLD;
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

TEST_F(Win32WindowTest, StartupPresentsTheDoorsByDateAndFiles) {
  for (const StartupCase& c : startupCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedWorkingDirectory here(dir.path());
    placeStartupFiles(dir, c);
    start(c.date);
    EXPECT_EQ(doorStates(), c.expected);
    stop();
  }
}

TEST_F(Win32WindowTest, StartupShowsTheWindowAsDesigned) {
  TfAdvent& calendar = start({16, 12});
  EXPECT_TRUE(folderExists(path("texte")));
  EXPECT_TRUE(folderExists(path("bilder")));
  EXPECT_EQ(win32::windowText(window()), "Flockenpforte");
  wchar_t className[32] = {};
  GetClassNameW(window(), className, 32);
  EXPECT_EQ(std::wstring(className), L"TfAdvent");

  const LONG_PTR style = GetWindowLongPtrW(window(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_THICKFRAME);  // resizable
  EXPECT_NE(SendMessageW(window(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(window(), WM_GETICON, ICON_SMALL, 0), 0);

  EXPECT_EQ(calendar.versePanel(), nullptr);  // made with the first verse
  EXPECT_TRUE(showsBackground());
  EXPECT_TRUE(hintsChecked(window()));
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_EQ(win32::windowText(label(door)), std::to_string(door));
    EXPECT_TRUE(IsWindowVisible(label(door))) << door;
    EXPECT_TRUE(calendar.hints()->shown(door)) << door;  // door 2 too
  }
}

TEST_F(Win32WindowTest, LabelsAreTransparentOverTheirCircle) {
  start({16, 12});
  // Left of the number, the label shows the circle's yellow beneath it; the number is black.
  const Rect& place = layout().labels[15];
  HDC dc = GetDC(label(16));
  EXPECT_EQ(GetPixel(dc, place.width / 10, place.height / 2), RGB(255, 255, 0));
  int dark = 0;
  for (int x = 0; x < place.width; ++x) {
    for (int y = 0; y < place.height; ++y) {
      dark += GetPixel(dc, x, y) == RGB(0, 0, 0) ? 1 : 0;
    }
  }
  ReleaseDC(label(16), dc);
  EXPECT_GT(dark, 20);
}

TEST_F(Win32WindowTest, ControlsAreStackedAsDesigned) {
  TfAdvent& calendar = start({16, 12});
  const auto topToBottom = [this] {
    std::vector<HWND> order;
    for (HWND child = GetWindow(window(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      order.push_back(child);
    }
    return order;
  };
  std::vector<HWND> expected;
  for (int door = kDoorCount; door >= 3; --door) {
    expected.push_back(label(door));
  }
  expected.push_back(label(1));
  expected.push_back(label(2));
  EXPECT_EQ(topToBottom(), expected);
  // The verse panel, made with the first verse, covers every label.
  doubleClick(16);
  ASSERT_NE(calendar.versePanel(), nullptr);
  expected.insert(expected.begin(), calendar.versePanel());
  EXPECT_EQ(topToBottom(), expected);
}

// ---------------------------------------------------------------------------------------------
// Geometry

struct Geometry {
  int dpi;
  Size client;
  Rect label1;
  Rect circle1;
  Rect verse;
  int doorFont;
  int verseFont;
};

// Worked out by hand from the design at 120 dpi: lengths rounded to nearest (ties to even), font
// heights half away from zero.
const Geometry kGeometries[] = {
    {96, {802, 516}, {506, 454, 48, 40}, {506, 448, 48, 48}, {216, 168, 370, 200}, 26, 14},
    {120, {1002, 645}, {632, 567, 60, 50}, {632, 560, 60, 60}, {270, 210, 462, 250}, 33, 17},
    {144, {1202, 774}, {758, 680, 72, 60}, {758, 672, 72, 72}, {324, 252, 554, 300}, 40, 20},
};

const Geometry* geometryFor(int dpi) {
  for (const Geometry& geometry : kGeometries) {
    if (geometry.dpi == dpi) {
      return &geometry;
    }
  }
  return nullptr;
}

void expectGeometry(const TfAdvent& calendar, const Geometry& expected) {
  RECT client;
  GetClientRect(calendar.hwnd(), &client);
  EXPECT_EQ(client.right, expected.client.width);
  EXPECT_EQ(client.bottom, expected.client.height);
  EXPECT_EQ(asRect(childRect(calendar.label(1))), expected.label1);
  EXPECT_EQ(fontHeight(calendar.label(1)), expected.doorFont);
  EXPECT_TRUE(fontBold(calendar.label(1)));
  EXPECT_EQ(scaledLayout(expected.dpi).circles[0], expected.circle1);
  ASSERT_NE(calendar.versePanel(), nullptr);
  EXPECT_EQ(asRect(childRect(calendar.versePanel())), expected.verse);
  EXPECT_EQ(fontHeight(calendar.versePanel()), expected.verseFont);
  EXPECT_TRUE(fontBold(calendar.versePanel()));
}

// Run at 96, 120 and 144 dpi: the test prefix's LogPixels sets the screen's resolution.
TEST_F(Win32WindowTest, LayoutScalesWithTheScreen) {
  TfAdvent& calendar = start({16, 12});
  const Geometry* expected = geometryFor(calendar.dpi());
  ASSERT_NE(expected, nullptr) << "no expected geometry at " << calendar.dpi() << " dpi";
  doubleClick(16);  // makes the verse panel
  RECT frame;
  GetWindowRect(window(), &frame);
  EXPECT_EQ(frame.left, 245);
  EXPECT_EQ(frame.top, 80);
  expectGeometry(calendar, *expected);
  // The circle is painted where the layout puts it: its left edge is its outline.
  const Rect& circle = layout().circles[3];  // door 4, away from every label's number
  EXPECT_EQ(surfacePixel({circle.left, circle.top + circle.height / 2}), RGB(0, 0, 0));
  EXPECT_EQ(surfacePixel({circle.left + 2, circle.top + circle.height / 2}), RGB(255, 0, 0));
}

TEST_F(Win32WindowTest, MovingToAScreenOfAnotherResolutionLaysOutAgain) {
  TfAdvent& calendar = start({16, 12});
  doubleClick(16);
  for (const Geometry& geometry : kGeometries) {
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
    EXPECT_EQ(asRect(childRect(calendar.label(1))), geometry.label1);
    EXPECT_EQ(fontHeight(calendar.label(1)), geometry.doorFont);
    EXPECT_EQ(asRect(childRect(calendar.versePanel())), geometry.verse);
    EXPECT_EQ(fontHeight(calendar.versePanel()), geometry.verseFont);
  }
}

TEST_F(Win32WindowTest, ResizingMovesNoControl) {
  start({16, 12});
  const RECT before = childRect(label(17));
  SetWindowPos(window(), nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
  pump(20);
  const RECT after = childRect(label(17));
  EXPECT_TRUE(EqualRect(&before, &after));
}

// ---------------------------------------------------------------------------------------------
// Opening doors

TEST_F(Win32WindowTest, TodaysVerseDoorIsWrittenOnceAndShown) {
  start({5, 12});
  doubleClick(5);
  const std::string file = verseFilePath(currentDirectory(), 5);
  ASSERT_TRUE(fileExists(file));
  EXPECT_EQ(circleColour(5), RGB(0, 255, 0));
  ASSERT_TRUE(versePanelVisible());
  EXPECT_EQ(versePanelText(), shownLinesOf(file));
  // The label keeps what start-up gave it until the next start.
  EXPECT_TRUE(IsWindowEnabled(label(5)));
  EXPECT_EQ(hintText(5), kWaitingHint);

  // The second double-click shows the file as it is now, without writing it again.
  writeBytes(file, "Eigene Zeile\r\n");
  pump(600);
  doubleClick(5);
  EXPECT_EQ(readBytes(file), "Eigene Zeile\r\n");
  EXPECT_EQ(versePanelText(), shownLinesOf(file));
}

TEST_F(Win32WindowTest, TodaysPictureDoorIsAssembledAndShown) {
  // Any JFIF file's bytes after the first 16 fit the built-in JFIF header of a day picture.
  std::filesystem::create_directory(path("res"));
  place("res/3.dat", fixtureBytes("baseline.jpg").substr(16));
  start({3, 12});
  doubleClick(3);
  EXPECT_TRUE(fileExists(path("bilder/tag3.jpg")));
  EXPECT_EQ(circleColour(3), RGB(0, 255, 0));
  EXPECT_TRUE(showsPicture(fixturePicture("baseline.jpg")));
  EXPECT_FALSE(showsBackground());
}

TEST_F(Win32WindowTest, OtherDaysDoorsDoNothing) {
  start({5, 12});
  doubleClick(6);  // tomorrow's door
  doubleClick(4);  // missed: the label is disabled, the press goes to the window beneath
  EXPECT_FALSE(fileExists(path("texte/tag6.txt")));
  EXPECT_FALSE(fileExists(path("bilder/tag4.jpg")));
  EXPECT_EQ(circleColour(6), RGB(255, 255, 0));
  EXPECT_EQ(circleColour(4), RGB(255, 0, 0));
  EXPECT_FALSE(versePanelVisible());
  EXPECT_TRUE(showsBackground());
}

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
      ASSERT_FALSE(IsWindowVisible(label(24)));
    } else if (c.first == FirstPress::VersePanel) {
      doubleClick(1);
      ASSERT_TRUE(versePanelVisible());
    } else if (c.first == FirstPress::BesideTheLabel) {
      RECT place;
      GetWindowRect(label(24), &place);
      first = {place.left - 1, onLabel.y};
    }
    pump(600);  // nothing before pairs with the presses below
    clickAt(first);
    // The first press closed whatever panel it fell on, uncovering the label.
    ASSERT_TRUE(IsWindowVisible(label(24)));
    ASSERT_FALSE(versePanelVisible());
    clickAt(onLabel);
    pump(50);
    EXPECT_EQ(showsPicture(picture), c.opens);
    stop();
  }
}

// ---------------------------------------------------------------------------------------------
// The panels

TEST_F(Win32WindowTest, VersePanelClickEmptiesAndHidesIt) {
  std::filesystem::create_directory(path("texte"));
  place("texte/tag1.txt", "Erster Vers\r\nzweite Zeile\r\ndritte Zeile\r\n");
  place("texte/tag2.txt", "Kurz\r\n");
  TfAdvent& calendar = start({1, 12});
  doubleClick(1);
  ASSERT_TRUE(versePanelVisible());
  RECT panel;
  GetWindowRect(calendar.versePanel(), &panel);
  clickAt({(panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2});
  EXPECT_FALSE(versePanelVisible());
  EXPECT_EQ(versePanelText(), "");
  // The next verse starts from an empty panel.
  doubleClick(2);
  EXPECT_EQ(versePanelText(), shownLinesOf(path("texte/tag2.txt")));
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
  TfAdvent& calendar = start({1, 12});
  doubleClick(1);
  ASSERT_TRUE(versePanelVisible());
  RECT client;
  GetClientRect(calendar.versePanel(), &client);
  HDC dc = GetDC(calendar.versePanel());
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 255));
  // White appears, and its left and right ends are equally far from the panel's edges.
  int leftmost = client.right;
  int rightmost = -1;
  for (int x = 0; x < client.right; ++x) {
    for (int y = 0; y < client.bottom; ++y) {
      if (GetPixel(dc, x, y) == RGB(255, 255, 255)) {
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
      }
    }
  }
  ReleaseDC(calendar.versePanel(), dc);
  ASSERT_GE(rightmost, 0);
  EXPECT_LE(std::abs(leftmost - (client.right - 1 - rightmost)), 2);

  const auto whiteRows = [&calendar, &client] {
    HDC panel = GetDC(calendar.versePanel());
    int top = client.bottom;
    int bottom = -1;
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; x += 2) {
        if (GetPixel(panel, x, y) == RGB(255, 255, 255)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          break;
        }
      }
    }
    ReleaseDC(calendar.versePanel(), panel);
    return bottom - top + 1;
  };
  const int oneLine = whiteRows();
  pump(600);
  doubleClick(2);
  EXPECT_GT(whiteRows(), 3 * oneLine);
}

// Everything the panel shows as pixels, to tell whether anything moved.
std::vector<COLORREF> panelPixels(HWND panel) {
  UpdateWindow(panel);
  RECT client;
  GetClientRect(panel, &client);
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(panel);
  for (int y = 0; y < client.bottom; y += 2) {
    for (int x = 0; x < client.right; x += 2) {
      pixels.push_back(GetPixel(dc, x, y));
    }
  }
  ReleaseDC(panel, dc);
  return pixels;
}

TEST_F(Win32WindowTest, VersePanelScrollsByNoMeans) {
  std::filesystem::create_directory(path("texte"));
  std::string verse;
  for (int line = 1; line <= 40; ++line) {
    verse += "Zeile " + std::to_string(line) + "\r\n";
  }
  place("texte/tag1.txt", verse);
  TfAdvent& calendar = start({1, 12});
  doubleClick(1);
  ASSERT_TRUE(versePanelVisible());
  const HWND panel = calendar.versePanel();
  EXPECT_FALSE(GetWindowLongPtrW(panel, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  const std::vector<COLORREF> before = panelPixels(panel);
  RECT place;
  GetWindowRect(panel, &place);
  const POINT inside{(place.left + place.right) / 2, (place.top + place.bottom) / 2};

  moveMouseTo(inside);
  INPUT wheel{};
  wheel.type = INPUT_MOUSE;
  wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
  wheel.mi.mouseData = static_cast<DWORD>(-3 * WHEEL_DELTA);
  SendInput(1, &wheel, sizeof(INPUT));
  pump(50);
  EXPECT_EQ(panelPixels(panel), before) << "mouse wheel";

  for (WORD key : {VK_DOWN, VK_NEXT, VK_END, VK_SPACE}) {
    pressKey(key);
  }
  EXPECT_EQ(panelPixels(panel), before) << "keys";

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
  EXPECT_EQ(panelPixels(panel), before) << "drag";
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
    EXPECT_EQ(IsWindowVisible(label(door)) != FALSE, !isHidden) << "label " << door;
  }
  // Anywhere on the panel, not only on the small picture, closes it.
  const Rect& panel = layout().picturePanel;
  clickAt(screenPoint({panel.left + 10, panel.top + panel.height - 10}));
  EXPECT_FALSE(showsPicture(picture));
  EXPECT_TRUE(showsBackground());
  for (int door : hidden) {
    EXPECT_TRUE(IsWindowVisible(label(door))) << "label " << door;
  }
}

TEST_F(Win32WindowTest, BothPanelsCanBeShownAtOnce) {
  std::filesystem::create_directory(path("texte"));
  std::filesystem::create_directory(path("bilder"));
  place("texte/tag1.txt", "Vers\r\n");
  place("bilder/tag11.jpg", fixtureBytes("progressive.jpg"));
  const DecodedPicture picture = fixturePicture("progressive.jpg");
  TfAdvent& calendar = start({1, 12});
  doubleClick(11);
  doubleClick(1);
  EXPECT_TRUE(versePanelVisible());
  RECT panel;
  GetWindowRect(calendar.versePanel(), &panel);
  clickAt({panel.left + 5, panel.top + 5});
  EXPECT_FALSE(versePanelVisible());
  EXPECT_TRUE(showsPicture(picture));
}

// ---------------------------------------------------------------------------------------------
// Errors

TEST_F(Win32WindowTest, ErrorIsReportedAndTheCalendarGoesOn) {
  std::filesystem::create_directory(path("bilder"));
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  place("bilder/tag3.jpg", png);
  place("bilder/tag4.jpg", fixtureBytes("baseline.jpg"));
  start({5, 12});

  SeenDialog report;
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
    SeenDialog again;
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
  SeenDialog report;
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
        SeenDialog report;
        answerNextDialog(report, Answer::Button, "Abort");
        doubleClick(5);
        pump(3000);
        std::exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Win32WindowTest, WithoutItsBuiltInPhotographThereIsNoWindowAndExitCode217) {
  // A module without the calendar's resources stands for an executable that lost them.
  SeenDialog report;
  answerNextDialog(report, Answer::Button, "&OK");
  const int exitCode = win32::runCalendar(
      GetModuleHandleW(L"kernel32.dll"),
      [] {
        return CapturedDate{16, 12};
      },
      SW_SHOWNORMAL);
  EXPECT_EQ(exitCode, win32::kNoWindowExitCode);
  ASSERT_TRUE(report.seen);
  EXPECT_EQ(report.text, errorReportText(windowCreationFailedMessage(
                             "TfAdvent", "the built-in background photograph is missing")));
  EXPECT_EQ(report.icon, "error");
  EXPECT_EQ(report.owner, nullptr);
  EXPECT_EQ(FindWindowW(L"TfAdvent", nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Hints

struct ShownHint {
  bool visible = false;
  std::string text;
  POINT at{};
};

ShownHint shownHint(const TfAdvent& calendar) {
  ShownHint hint;
  HWND tip = calendar.hintWindow();
  hint.visible = IsWindowVisible(tip) != FALSE;
  if (hint.visible && calendar.hints()->visibleDoor() != 0) {
    wchar_t buffer[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = calendar.hwnd();
    tool.uId = static_cast<UINT_PTR>(calendar.hints()->visibleDoor());
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    hint.text = win32::narrow(buffer);
  }
  if (hint.visible) {
    RECT place;
    GetWindowRect(tip, &place);
    hint.at = {place.left, place.top};
  }
  return hint;
}

// Waits for the hint to come up, with room for a slow machine.
bool hintComesUp(const TfAdvent& calendar) {
  return pumpUntil([&calendar] { return shownHint(calendar).visible; }, 3000);
}

TEST_F(Win32WindowTest, HintsAppearAfterRestingAlsoOnDisabledLabels) {
  TfAdvent& calendar = start({10, 12});
  struct Case {
    int door;
    std::string text;
  };
  const Case cases[] = {{12, kWaitingHint}, {3, kMissedHint}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    moveMouseTo(screenPoint({5, 600}));  // on the photograph, away from every label
    pressKey(VK_SHIFT);                  // the previous case's hint would wake the next one at once
    pump(100);
    const POINT pointer = labelCentre(c.door);
    moveMouseTo(pointer);
    pump(300);
    EXPECT_FALSE(shownHint(calendar).visible) << "before the pointer rested 500 ms";
    ASSERT_TRUE(hintComesUp(calendar));
    const ShownHint hint = shownHint(calendar);
    EXPECT_EQ(hint.text, c.text);
    const Point expected = hintPosition({pointer.x, pointer.y});
    EXPECT_EQ(hint.at.x, expected.x);
    EXPECT_EQ(hint.at.y, expected.y);
  }
}

TEST_F(Win32WindowTest, AHintGoesWithAPressOrKeyAndMovesAtOnceToTheNextLabel) {
  TfAdvent& calendar = start({10, 12});
  moveMouseTo(labelCentre(12));
  ASSERT_TRUE(hintComesUp(calendar));
  // On to missed door 3 while the hint is up: its hint follows without the delay.
  moveMouseTo(labelCentre(3));
  pump(50);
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
  pump(700);
  EXPECT_FALSE(shownHint(calendar).visible);
  // So does a key.
  moveMouseTo(labelCentre(12));
  ASSERT_TRUE(hintComesUp(calendar));
  pressKey(VK_SHIFT);
  EXPECT_FALSE(shownHint(calendar).visible);
  // Off the labels, the hint goes too.
  moveMouseTo(labelCentre(13));
  ASSERT_TRUE(hintComesUp(calendar));
  moveMouseTo(screenPoint({5, 600}));
  pump(50);
  EXPECT_FALSE(shownHint(calendar).visible);
}

TEST_F(Win32WindowTest, WhileAHintMayStillBeUpTheNextLabelsHintComesAtOnce) {
  TfAdvent& calendar = start({10, 12});
  moveMouseTo(labelCentre(3));
  ASSERT_TRUE(hintComesUp(calendar));
  pump(2500);  // a while later, the hint still up
  // Across the photograph to another label: the first hint goes, the next comes without a rest.
  moveMouseTo(screenPoint({5, 600}));
  pump(50);
  EXPECT_FALSE(shownHint(calendar).visible);
  moveMouseTo(labelCentre(12));
  pump(100);
  ShownHint hint = shownHint(calendar);
  EXPECT_TRUE(hint.visible);
  EXPECT_EQ(hint.text, kWaitingHint);
  // A key ends that: the next label waits its full rest again.
  pressKey(VK_SHIFT);
  moveMouseTo(labelCentre(13));
  pump(150);
  EXPECT_FALSE(shownHint(calendar).visible);
  EXPECT_TRUE(hintComesUp(calendar));
}

TEST_F(Win32WindowTest, AHintStaysForItsTimeThenGoes) {
  TfAdvent& calendar = start({10, 12});
  moveMouseTo(labelCentre(12));
  ASSERT_TRUE(hintComesUp(calendar));
  const auto shown = std::chrono::steady_clock::now();
  const int duration = hintDurationMs(kWaitingHint);
  ASSERT_TRUE(pumpUntil([&calendar] { return !shownHint(calendar).visible; }, duration + 3000));
  const auto stayed = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - shown)
                          .count();
  EXPECT_GE(stayed, duration - 50);
  EXPECT_LE(stayed, duration + 1000);
}

TEST_F(Win32WindowTest, HintSwitchTurnsAllHintsOffAndOnKeepingTheirTexts) {
  TfAdvent& calendar = start({10, 12});
  const std::string states = doorStates();
  command(window(), win32::kSettingsHintsCommand);
  EXPECT_FALSE(hintsChecked(window()));
  for (int door = 1; door <= kDoorCount; ++door) {
    EXPECT_FALSE(calendar.hints()->shown(door)) << door;
  }
  EXPECT_EQ(doorStates(), states);
  moveMouseTo(labelCentre(12));
  pump(700);
  EXPECT_FALSE(shownHint(calendar).visible);

  command(window(), win32::kSettingsHintsCommand);
  EXPECT_TRUE(hintsChecked(window()));
  moveMouseTo(labelCentre(3));
  ASSERT_TRUE(hintComesUp(calendar));
  EXPECT_EQ(shownHint(calendar).text, kMissedHint);
}

// ---------------------------------------------------------------------------------------------
// Menu

std::string menuText(HMENU menu, UINT position) {
  wchar_t buffer[64] = {};
  GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
  return win32::narrow(buffer);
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
    SeenDialog box;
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

TEST_F(Win32WindowTest, LeavingClosesTheWindowWhileAVerseIsShown) {
  std::filesystem::create_directory(path("texte"));
  place("texte/tag16.txt", "Vers\r\n");
  start({16, 12});
  doubleClick(16);
  ASSERT_TRUE(versePanelVisible());
  const HWND closed = window();
  command(closed, win32::kFileExitCommand);
  EXPECT_FALSE(IsWindow(closed));
}

}  // namespace
}  // namespace fp::test
