// Measures start-up as a user sees it: from starting a program to the first time its window shows
// the photograph on the screen, and the program's peak resident memory at that moment. Runs the
// calendar and the floor in turn, each round the other one first, and prints the medians and their
// ratios. Reads the screen of the X server in DISPLAY; start it with Xft.dpi set.
//   startup_watch CALENDAR FLOOR PHOTOGRAPH ROUNDS

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Both windows open at this screen position and show the photograph one pixel in.
constexpr int kWindowLeft = 245;
constexpr int kWindowTop = 80;
constexpr int kStripRows = 60;

struct Sample {
  double milliseconds;
  long peakKilobytes;
};

long peakResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::strtol(line.c_str() + 6, nullptr, 10);
    }
  }
  return -1;
}

class PhotographWatch {
 public:
  PhotographWatch(const QImage& photograph, int column, int firstRow)
      : m_column(column), m_screenX(kWindowLeft + 1 + column) {
    for (int row = firstRow; row < firstRow + kStripRows; ++row) {
      m_strip.push_back(photograph.pixel(column, row));
    }
  }

  // True once a strip of the photograph's column shows anywhere below the window's top.
  bool shown(QScreen* screen) const {
    const QImage column = screen->grabWindow(0, m_screenX, kWindowTop, 1, 900)
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    for (int offset = 0; offset + kStripRows <= column.height(); ++offset) {
      if (matchesAt(column, offset)) {
        return true;
      }
    }
    return false;
  }

 private:
  bool matchesAt(const QImage& column, int offset) const {
    for (int row = 0; row < kStripRows; ++row) {
      const QRgb seen = column.pixel(0, offset + row);
      const QRgb wanted = m_strip[static_cast<std::size_t>(row)];
      // Two JPEG decoders may differ by a step or two in a channel.
      if (std::abs(qRed(seen) - qRed(wanted)) > 6 || std::abs(qGreen(seen) - qGreen(wanted)) > 6 ||
          std::abs(qBlue(seen) - qBlue(wanted)) > 6) {
        return false;
      }
    }
    return true;
  }

  int m_column;
  int m_screenX;
  std::vector<QRgb> m_strip;
};

std::optional<Sample> measure(const char* program, const PhotographWatch& watch, QScreen* screen) {
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = 0;
  const Clock::time_point started = Clock::now();
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    std::perror(program);
    return std::nullopt;
  }
  std::optional<Sample> sample;
  while (Clock::now() - started < std::chrono::seconds(20)) {
    if (watch.shown(screen)) {
      const double elapsed =
          std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      sample = Sample{elapsed, peakResidentKilobytes(pid)};
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // The window is gone from the screen before the next program starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  return sample;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s CALENDAR FLOOR PHOTOGRAPH ROUNDS\n", argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  const QImage photograph(QString::fromLocal8Bit(argv[3]));
  if (screen == nullptr || photograph.isNull()) {
    std::fprintf(stderr, "no screen or no photograph\n");
    return 2;
  }
  const int dpi = qRound(screen->logicalDotsPerInch());
  // A column right of every door at this resolution, inside the client area.
  const int clientWidth = qRound(1002 * dpi / 120.0);
  const PhotographWatch watch(photograph, std::min(clientWidth - 19, 990), 200);

  const int rounds = std::atoi(argv[4]);
  std::vector<double> times[2];
  std::vector<double> peaks[2];
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const int which = (round + turn) % 2;  // 0 the calendar, 1 the floor
      const std::optional<Sample> sample = measure(argv[1 + which], watch, screen);
      if (!sample) {
        std::fprintf(stderr, "%s never showed the photograph\n", argv[1 + which]);
        return 1;
      }
      times[which].push_back(sample->milliseconds);
      peaks[which].push_back(static_cast<double>(sample->peakKilobytes));
    }
  }
  const double time[2] = {median(times[0]), median(times[1])};
  const double peak[2] = {median(peaks[0]), median(peaks[1])};
  std::printf("%d dpi, %d rounds, medians\n", dpi, rounds);
  std::printf("%-10s %12s %14s\n", "", "first paint", "peak memory");
  std::printf("%-10s %9.1f ms %11.0f kB\n", "calendar", time[0], peak[0]);
  std::printf("%-10s %9.1f ms %11.0f kB\n", "floor", time[1], peak[1]);
  std::printf("%-10s %12.3f %14.3f   (goal 1.05 each)\n", "ratio", time[0] / time[1],
              peak[0] / peak[1]);
  return 0;
}
