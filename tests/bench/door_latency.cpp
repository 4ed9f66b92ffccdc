// How long a person waits for a door: from the second press of a double-click reaching the
// calendar's area to the end of the paint that puts the panel on the screen, for a verse door and a
// picture door, opened for the first time (the file written and flushed) and opened again; beside
// it the floor, a bare window that repaints the same area on the same press with no work at all.
// The presses go in through XTest; the arrival is noted by an event filter of this program and the
// end by a second connection to the X server that watches a pixel of the panel change. Runs on an
// X server with a window manager (tests/x11/run_on_x_server.sh); measured, not asserted.
//   door_latency RES_FOLDER [RUNS]

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/door_latency_report.h"
#include "calendar_area.h"
#include "panel_style.h"
#include "qt_convert.h"
#include "temp_dir.h"
#include "tf_advent.h"
#include "window_layout.h"

// Last: Xlib's macros (KeyPress, None) would clash with the calendar's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using fp::bench::DoorCase;
using fp::bench::Figures;
using fp::bench::figuresOf;

using Clock = std::chrono::steady_clock;
using fp::CapturedDate;

constexpr int kWait = 10000;  // ms a loaded machine may take for any one step

// Notes when a press reaches a widget: the event filter sees it before the widget does.
class PressArrival : public QObject {
 public:
  explicit PressArrival(QWidget* target) : m_target(target) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~PressArrival() override { QCoreApplication::instance()->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_target && (event->type() == QEvent::MouseButtonPress ||
                                event->type() == QEvent::MouseButtonDblClick)) {
      m_last = Clock::now();
      ++m_presses;
    }
    return false;
  }
  int presses() const { return m_presses; }
  Clock::time_point last() const { return m_last; }

 private:
  QWidget* m_target;
  int m_presses = 0;
  Clock::time_point m_last;
};

// A connection of its own to the X server: the input a device would give, and the screen's pixels.
class XConnection {
 public:
  XConnection() : m_display(XOpenDisplay(nullptr)) {
    if (m_display == nullptr) {
      std::fprintf(stderr, "no X server\n");
      std::exit(2);
    }
  }
  ~XConnection() { XCloseDisplay(m_display); }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  void moveTo(QPoint screen) {
    XTestFakeMotionEvent(m_display, -1, screen.x(), screen.y(), 0);
    XSync(m_display, False);
  }
  void click() {
    XTestFakeButtonEvent(m_display, 1, True, 0);
    XTestFakeButtonEvent(m_display, 1, False, 0);
    XSync(m_display, False);
  }
  unsigned long pixel(QPoint screen) {
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), screen.x(), screen.y(), 1, 1,
                              AllPlanes, ZPixmap);
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return value;
  }

 private:
  Display* m_display;
};

// Watches a pixel of the screen on a thread of its own until it changes, and notes when.
class PixelWatch {
 public:
  explicit PixelWatch(QPoint screen) {
    m_thread = std::thread([this, screen] {
      XConnection x;
      const unsigned long before = x.pixel(screen);
      m_ready = true;
      const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kWait);
      while (Clock::now() < giveUp) {
        if (x.pixel(screen) != before) {
          m_changed = Clock::now();
          m_done = true;
          return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      m_done = true;
    });
    while (!m_ready) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  ~PixelWatch() { m_thread.join(); }
  PixelWatch(const PixelWatch&) = delete;
  PixelWatch& operator=(const PixelWatch&) = delete;

  bool done() const { return m_done; }
  std::optional<Clock::time_point> changed() const {
    return m_changed == Clock::time_point{} ? std::nullopt : std::optional(m_changed);
  }

 private:
  std::thread m_thread;
  std::atomic<bool> m_ready = false;
  std::atomic<bool> m_done = false;
  Clock::time_point m_changed{};
};

// Lets the program handle what has come in, for `ms` milliseconds.
void settle(int ms) {
  QTest::qWait(ms);
}

// One double-click at `clickAt` of `area` (its own coordinates): the milliseconds from its second
// press reaching the area to `probe` changing on the screen.
double doubleClickToPaint(XConnection& x, QWidget& area, QPoint clickAt, QPoint probe) {
  x.moveTo(area.mapToGlobal(clickAt));
  settle(30);
  PressArrival arrival(&area);
  x.click();
  if (!QTest::qWaitFor([&arrival] { return arrival.presses() == 1; }, kWait)) {
    std::fprintf(stderr, "the first press never arrived\n");
    std::exit(1);
  }
  settle(5);
  PixelWatch watch(area.mapToGlobal(probe));
  x.click();
  if (!QTest::qWaitFor([&watch] { return watch.done(); }, kWait + 1000) || !watch.changed() ||
      arrival.presses() != 2) {
    std::fprintf(stderr, "the panel never showed\n");
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(*watch.changed() - arrival.last()).count();
}

// The floor: a bare window of the calendar's size that repaints one area on the second press of a
// double-click, in one plain colour, and nothing else.
class FloorWindow : public QWidget {
 public:
  FloorWindow(QSize size, QRect area) : m_area(area) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(size);
  }

 protected:
  void mouseDoubleClickEvent(QMouseEvent*) override {
    m_lit = !m_lit;
    update(m_area);
  }
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::darkGreen);
    painter.fillRect(m_area.intersected(event->rect()), m_lit ? Qt::blue : Qt::darkGreen);
  }

 private:
  QRect m_area;
  bool m_lit = false;
};

// The panel's rectangle and a point of it that its paint changes: just inside the verse panel's
// edge, or a corner of the picture's frame, where the photograph gives way to the plain colour.
QRect panelOf(const fp::WindowLayout& layout, bool picture) {
  return fp::toQRect(picture ? layout.picturePanel : layout.versePanel);
}
QPoint probeOf(const QRect& panel) {
  return panel.topLeft() + QPoint(3, 3);
}

class Bench {
 public:
  Bench(std::filesystem::path res, int runs) : m_res(std::move(res)), m_runs(runs) {}

  // Each first opening in a fresh folder and a fresh window: the file is written and flushed.
  Figures firstOpenings(const DoorCase& c) {
    std::vector<double> times;
    for (int run = 0; run < m_runs; ++run) {
      fp::test::TempDir scratch;
      fp::test::ScopedWorkingDirectory inside(scratch.path());
      std::filesystem::copy(m_res, scratch.path() / "res");
      fp::TfAdvent window([date = c.date] { return date; }, fp::kDesignedDpi);
      showAndWait(window);
      times.push_back(openDoor(window, c));
    }
    return figuresOf(times);
  }

  // Opened once, then closed with a click and opened again: the file is read, not written.
  Figures reopenings(const DoorCase& c) {
    fp::test::TempDir scratch;
    fp::test::ScopedWorkingDirectory inside(scratch.path());
    std::filesystem::copy(m_res, scratch.path() / "res");
    fp::TfAdvent window([date = c.date] { return date; }, fp::kDesignedDpi);
    showAndWait(window);
    openDoor(window, c);
    std::vector<double> times;
    for (int run = 0; run < m_runs; ++run) {
      closePanel(window, c);
      times.push_back(openDoor(window, c));
    }
    return figuresOf(times);
  }

  Figures floor(bool picture) {
    const fp::WindowLayout layout = fp::scaledLayout(fp::kDesignedDpi);
    const QRect panel = panelOf(layout, picture);
    FloorWindow window(QSize(layout.clientSize.width, layout.clientSize.height), panel);
    showAndWait(window);
    std::vector<double> times;
    for (int run = 0; run < m_runs; ++run) {
      times.push_back(doubleClickToPaint(m_x, window, panel.center(), probeOf(panel)));
      settle(600);  // the next press pairs with none of these
    }
    return figuresOf(times);
  }

 private:
  void showAndWait(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kWait) ||
        !QTest::qWaitFor([&window] { return window.isActiveWindow(); }, kWait)) {
      std::fprintf(stderr, "no window came up\n");
      std::exit(1);
    }
    settle(300);
  }

  double openDoor(fp::TfAdvent& window, const DoorCase& c) {
    fp::CalendarArea& area = *window.calendarArea();
    const fp::WindowLayout& layout = window.surface().layout();
    const QPoint label = fp::toQRect(layout.labels[c.door]).center();
    const double ms = doubleClickToPaint(m_x, area, label, probeOf(panelOf(layout, c.picture)));
    settle(600);
    return ms;
  }

  void closePanel(fp::TfAdvent& window, const DoorCase& c) {
    fp::CalendarArea& area = *window.calendarArea();
    const QRect panel = panelOf(window.surface().layout(), c.picture);
    m_x.moveTo(area.mapToGlobal(panel.center()));
    m_x.click();
    const bool closed = QTest::qWaitFor(
        [&window] {
          return !window.surface().state().verseVisible && !window.surface().state().pictureVisible;
        },
        kWait);
    if (!closed) {
      std::fprintf(stderr, "the panel did not close\n");
      std::exit(1);
    }
    settle(600);
  }

  std::filesystem::path m_res;
  int m_runs;
  XConnection m_x;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s RES_FOLDER [RUNS]\n", argv[0]);
    return 2;
  }
  XInitThreads();
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // Qt's own pause before it paints, as the calendar has it on a desktop (the X server script
  // takes it away for the tests).
  qunsetenv("QT_QPA_UPDATE_IDLE_TIME");
  QApplication application(argc, argv);
  const std::filesystem::path res = std::filesystem::absolute(argv[1]);
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  Bench bench(res, runs);

  char heading[160];
  std::snprintf(heading, sizeof heading,
                "Qt window on X11, %d dpi, %d runs each: ms from the second press reaching the "
                "window to the panel on the screen",
                fp::kDesignedDpi, runs);
  fp::bench::reportDoorLatency(bench, heading);
  return 0;
}
