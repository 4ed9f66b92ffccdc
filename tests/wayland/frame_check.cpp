// Reads a compositor's screenshot of the running calendar and compares it with what the calendar
// paints for X11 at the same resolution: the same window built here on Qt's offscreen platform,
// whose device pixels are its layout pixels, as on X11.
//
//   frame_check compare SHOT SCALE           the client area's size, the photograph at its size
//                                            for the resolution, door 1, and every pixel
//   frame_check where SHOT SCALE N|verse     prints the screen position of the middle of door N's
//                                            label or of the verse panel
//   frame_check verse SHOT SCALE shown|gone  whether the verse panel shows
//
// SHOT is a PNG of the whole output in device pixels; SCALE is the output's scale, so the
// calendar there runs at SCALE x 96 dpi. Run it in an empty folder: the window made here creates
// its content folders. Exits with 1 when a check fails, 2 on wrong use.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "background_photograph.h"
#include "calendar_application.h"
#include "calendar_area.h"
#include "local_date.h"
#include "qt_convert.h"
#include "tf_advent.h"

namespace fp {
namespace {

// The desktop's colour around the window, as the test's weston.ini sets it.
const QRgb kDesktop = qRgb(0x20, 0x30, 0x40);
constexpr int kPatch = 32;
constexpr int kTolerance = 8;  // per colour channel, for pixels that must be the same

int distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

int failures = 0;

void report(bool passed, const std::string& what) {
  std::printf("%s %s\n", passed ? "  ok  " : "  FAIL", what.c_str());
  if (!passed) {
    ++failures;
  }
}

// The calendar as X11 shows it at `dpi`, with its layout.
struct Reference {
  QImage area;
  WindowLayout layout;
};

// The photograph as the calendar draws it at `dpi`: its own pixels up to 120 dpi, grown with the
// layout from its sharper copy above.
QImage drawnPhotograph(int dpi) {
  const auto decoded = [](const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
      throw std::runtime_error("no " + resource.toStdString());
    }
    const QByteArray bytes = file.readAll();
    return decodeJpeg({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size())});
  };
  BackgroundPhotograph photograph(decoded(QStringLiteral(":/background.jpg")), [&decoded] {
    return decoded(QStringLiteral(":/background@2x.jpg"));
  });
  photograph.follow(dpi);
  const DecodedPicture& picture = photograph.picture();
  return QImage(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width,
                picture.height, qsizetype(picture.width) * 4, QImage::Format_RGB32)
      .copy();
}

Reference paintReference(int dpi) {
  TfAdvent window(localDay, dpi);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    throw std::runtime_error("the reference window was never shown");
  }
  return {window.calendarArea()->grab().toImage().convertToFormat(QImage::Format_RGB32),
          window.surface().layout()};
}

// How much a square of the area varies: a smooth one (the blurred lights, a photograph grown
// smoothly) matches a few pixels beside its place as well as at it.
int detailOf(const QImage& area, QPoint corner) {
  int darkest = 255;
  int brightest = 0;
  for (int dy = 0; dy < kPatch; ++dy) {
    for (int dx = 0; dx < kPatch; ++dx) {
      const int green = qGreen(area.pixel(corner + QPoint(dx, dy)));
      darkest = std::min(darkest, green);
      brightest = std::max(brightest, green);
    }
  }
  return brightest - darkest;
}

// A square of the photograph that no door covers and with detail enough to be found at one place
// only, in area coordinates.
QPoint freePatch(const Reference& reference) {
  const WindowLayout& layout = reference.layout;
  const Rect& photo = layout.background;
  for (int y = photo.top + 8; y + kPatch < photo.top + photo.height; y += 16) {
    for (int x = photo.left + 8; x + kPatch < photo.left + photo.width; x += 16) {
      const Rect patch{x, y, kPatch, kPatch};
      bool free = y + kPatch < layout.clientSize.height && x + kPatch < layout.clientSize.width;
      for (int door = 1; free && door <= kDoorCount; ++door) {
        free = !intersects(patch, layout.circles[door]) && !intersects(patch, layout.labels[door]);
      }
      if (free && detailOf(reference.area, {x, y}) >= 96) {
        return {x, y};
      }
    }
  }
  return {-1, -1};
}

bool patchAt(const QImage& shot, const QImage& reference, QPoint inShot, QPoint inReference) {
  for (int dy = 0; dy < kPatch; ++dy) {
    for (int dx = 0; dx < kPatch; ++dx) {
      if (distance(shot.pixel(inShot + QPoint(dx, dy)),
                   reference.pixel(inReference + QPoint(dx, dy))) > kTolerance) {
        return false;
      }
    }
  }
  return true;
}

// Where the client area's top-left pixel lies in the screenshot.
std::optional<QPoint> locateArea(const QImage& shot, const Reference& reference) {
  const QPoint patch = freePatch(reference);
  if (patch.x() < 0) {
    return std::nullopt;
  }
  const QRgb first = reference.area.pixel(patch);
  for (int y = 0; y + kPatch <= shot.height(); ++y) {
    for (int x = 0; x + kPatch <= shot.width(); ++x) {
      if (distance(shot.pixel(x, y), first) <= kTolerance &&
          patchAt(shot, reference.area, {x, y}, patch)) {
        return QPoint(x, y) - patch;
      }
    }
  }
  return std::nullopt;
}

int compare(const QImage& shot, const Reference& reference, QPoint origin, int scale) {
  const WindowLayout& layout = reference.layout;
  const QSize client(layout.clientSize.width, layout.clientSize.height);
  std::printf("client area at %d,%d of the screenshot\n", origin.x(), origin.y());

  // Qt sizes the window in its own pixels: the client area is the layout's rounded up to whole
  // ones, and nothing but the desktop lies right of it and below it (the test turns Qt's own
  // title bar and border off).
  const int width = (client.width() + scale - 1) / scale * scale;
  const int height = (client.height() + scale - 1) / scale * scale;
  const int middleY = origin.y() + height / 2;
  const int middleX = origin.x() + width / 2;
  const bool inside = origin.x() + width < shot.width() && origin.y() + height < shot.height();
  report(inside && shot.pixel(origin.x() + width, middleY) == kDesktop &&
             shot.pixel(origin.x() + width - 1, middleY) != kDesktop &&
             shot.pixel(middleX, origin.y() + height) == kDesktop &&
             shot.pixel(middleX, origin.y() + height - 1) != kDesktop,
         "the client area is " + std::to_string(width) + " x " + std::to_string(height) +
             " device pixels");
  if (!inside) {
    return 1;
  }

  // The photograph at its size for the resolution, pixels far apart, so that any stretching
  // shows.
  const QImage photograph = drawnPhotograph(layout.dpi);
  const QPoint photo(layout.background.left, layout.background.top);
  int photoMisses = 0;
  int photoChecked = 0;
  for (int y = 40; y < photograph.height(); y += 97) {
    for (int x = 40; x < photograph.width(); x += 131) {
      const QPoint at = photo + QPoint(x, y);
      if (at.x() >= client.width() || at.y() >= client.height() ||
          reference.area.pixel(at) != photograph.pixel(x, y)) {
        continue;  // cut off, or under a door
      }
      ++photoChecked;
      photoMisses += distance(shot.pixel(origin + at), photograph.pixel(x, y)) > kTolerance;
    }
  }
  report(photoChecked >= 10 && photoMisses == 0,
         "the photograph is drawn " + std::to_string(photograph.width()) + " x " +
             std::to_string(photograph.height()) + " (" +
             std::to_string(photoChecked - photoMisses) + " of " + std::to_string(photoChecked) +
             " pixels)");

  // Door 1's circle where the layout puts it, in the colour X11 shows.
  const QRect circle1 = toQRect(layout.circles[1]);
  const QPoint foot(circle1.center().x(), circle1.bottom() - circle1.height() / 8);
  report(distance(shot.pixel(origin + foot), reference.area.pixel(foot)) <= kTolerance &&
             distance(shot.pixel(origin + circle1.bottomLeft() + QPoint(-2, 2)),
                      reference.area.pixel(circle1.bottomLeft() + QPoint(-2, 2))) <= kTolerance,
         "door 1's circle is painted at " + std::to_string(circle1.x()) + "," +
             std::to_string(circle1.y()) + " in its colour");

  // Every pixel of the area: only the edges of letters may differ a little.
  long differing = 0;
  for (int y = 0; y < client.height(); ++y) {
    for (int x = 0; x < client.width(); ++x) {
      differing += distance(shot.pixel(origin + QPoint(x, y)), reference.area.pixel(x, y)) > 24;
    }
  }
  const long all = long(client.width()) * client.height();
  report(differing * 1000 <= all, "the client area is the one X11 shows (" +
                                      std::to_string(differing) + " of " + std::to_string(all) +
                                      " pixels differ)");
  return failures == 0 ? 0 : 1;
}

int run(int argc, char** argv) {
  if (argc < 4) {
    return 2;
  }
  const std::string command = argv[1];
  const QImage shot = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
  const int scale = std::atoi(argv[3]);
  if (shot.isNull() || scale < 1) {
    std::fprintf(stderr, "no screenshot at %s, or no scale\n", argv[2]);
    return 2;
  }
  const Reference reference = paintReference(96 * scale);
  const std::optional<QPoint> origin = locateArea(shot, reference);
  if (!origin) {
    report(false, "the calendar's photograph is on the screen");
    return 1;
  }
  if (command == "compare") {
    return compare(shot, reference, *origin, scale);
  }
  if (command == "where" && argc == 5) {
    const std::string what = argv[4];
    const int door = std::atoi(argv[4]);
    const WindowLayout& layout = reference.layout;
    if (what != "verse" && (door < 1 || door > kDoorCount)) {
      return 2;
    }
    const Rect target = what == "verse" ? layout.versePanel : layout.labels[door];
    const QPoint centre = *origin + toQRect(target).center();
    std::printf("%d %d\n", centre.x(), centre.y());
    return 0;
  }
  if (command == "verse" && argc == 5) {
    // Inside the panel's border, left of any centred row: blue only while the panel shows.
    const QRect panel = toQRect(reference.layout.versePanel);
    const QPoint inside = *origin + QPoint(panel.left() + panel.width() / 20, panel.center().y());
    const bool blue = distance(shot.pixel(inside), qRgb(0, 0, 255)) <= kTolerance;
    const bool wanted = std::string(argv[4]) == "shown";
    report(blue == wanted, wanted ? "the verse panel shows" : "the verse panel is gone");
    return failures == 0 ? 0 : 1;
  }
  return 2;
}

}  // namespace
}  // namespace fp

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  fp::CalendarApplication::prepareResolution();
  fp::CalendarApplication application(argc, argv);
  return fp::run(argc, argv);
}
