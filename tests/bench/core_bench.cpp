// Speed of the two things a user waits for in the core, each beside its floor: decoding the
// background photograph against bare libjpeg calls, and assembling a picture file against a plain
// file copy of the same body.

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_ratios.h"
#include "content_paths.h"
#include "file_services.h"
#include "picture_assembly.h"
#include "picture_decoder.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> backgroundBytes() {
  std::ifstream in(std::string(FP_SOURCE_DIR) + "/resources/background.jpg", std::ios::binary);
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  if (bytes.empty()) {
    throw std::runtime_error("resources/background.jpg is missing");
  }
  return bytes;
}

// The floor: libjpeg with its default error handling, straight into one buffer of the loader's
// 32-bit pixels, left uninitialised as the loader leaves its own.
std::unique_ptr<std::uint32_t[]> decodeWithPlainLibjpeg(const std::vector<std::uint8_t>& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), bytes.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  jpeg_start_decompress(&info);
  const std::size_t width = info.output_width;
  auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(width * info.output_height);
  while (info.output_scanline < info.output_height) {
    auto row = reinterpret_cast<JSAMPROW>(pixels.get() + width * info.output_scanline);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}

void DecodeBackgroundWithLoader(benchmark::State& state) {
  const auto bytes = backgroundBytes();
  for (auto _ : state) {
    benchmark::DoNotOptimize(fp::decodeJpeg(bytes));
  }
}
BENCHMARK(DecodeBackgroundWithLoader)->Unit(benchmark::kMillisecond);

void DecodeBackgroundWithPlainLibjpeg(benchmark::State& state) {
  const auto bytes = backgroundBytes();
  for (auto _ : state) {
    benchmark::DoNotOptimize(decodeWithPlainLibjpeg(bytes));
  }
}
BENCHMARK(DecodeBackgroundWithPlainLibjpeg)->Unit(benchmark::kMillisecond);

// A working directory with a 50 MB body for picture day 24 and a bilder/ folder.
class BigBody {
 public:
  BigBody() {
    fs::create_directories(m_dir.path() / "res");
    fs::create_directories(m_dir.path() / "bilder");
    std::ofstream out(body(), std::ios::binary);
    const std::string block(1 << 20, '\x5A');
    for (int i = 0; i < 50; ++i) {
      out << block;
    }
  }
  fs::path target() const { return m_dir.path() / "bilder/tag24.jpg"; }
  fs::path body() const { return m_dir.path() / "res/24.dat"; }

 private:
  fp::test::TempDir m_dir;
  fp::test::ScopedWorkingDirectory m_inside{m_dir.path()};
};

void CreateDayPictureFrom50MbBody(benchmark::State& state) {
  BigBody files;
  for (auto _ : state) {
    fp::CreateDayPicture(files.target().string(), 24);
    state.PauseTiming();
    fs::remove(files.target());
    state.ResumeTiming();
  }
}
BENCHMARK(CreateDayPictureFrom50MbBody)->Unit(benchmark::kMillisecond);

void CopyFile50Mb(benchmark::State& state) {
  BigBody files;
  for (auto _ : state) {
    fs::copy_file(files.body(), files.target());
    state.PauseTiming();
    fs::remove(files.target());
    state.ResumeTiming();
  }
}
BENCHMARK(CopyFile50Mb)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return fp::bench::runWithRatios(
      argc, argv,
      {{"DecodeBackgroundWithLoader", "DecodeBackgroundWithPlainLibjpeg", 1.10},
       {"CreateDayPictureFrom50MbBody", "CopyFile50Mb", 2.0}});
}
