// Start-up as the user waits for it: building the calendar window up to its first paint, beside a
// bare label that shows the same photograph. Runs on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "bench_ratios.h"
#include "temp_dir.h"
#include "tf_advent.h"
#include "window_layout.h"

namespace {

void MainWindowToFirstPaint(benchmark::State& state) {
  // Start-up creates texte/ and bilder/: keep them out of the source tree.
  fp::test::TempDir scratch;
  fp::test::ScopedWorkingDirectory inside(scratch.path());
  for (auto _ : state) {
    fp::TfAdvent window([] { return fp::CapturedDate{16, 12}; }, fp::kDesignedDpi);
    window.show();
    benchmark::DoNotOptimize(window.grab());
  }
}
BENCHMARK(MainWindowToFirstPaint)->Unit(benchmark::kMillisecond);

// The floor: Qt's own JPEG reader and one label, nothing else.
void BareLabelToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    QLabel label;
    // From a QImage: a QPixmap loaded by name would come from Qt's pixmap cache after the first.
    label.setPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/background.jpg"))));
    // The whole photograph, as the window shows it; left alone, the label would take the
    // platform's default size and paint only part of it.
    label.resize(label.pixmap().size());
    label.show();
    benchmark::DoNotOptimize(label.grab());
  }
}
BENCHMARK(BareLabelToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return fp::bench::runWithRatios(argc, argv,
                                  {{"MainWindowToFirstPaint", "BareLabelToFirstPaint", 1.2}});
}
