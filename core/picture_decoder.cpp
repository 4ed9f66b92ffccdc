#include "picture_decoder.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <new>

// Needs FILE and size_t from <cstdio> and <cstddef> above.
#include <jpeglib.h>

#include "file_services.h"

namespace fp {

namespace {

// Limits that keep a hostile or absurd file from taking the machine: every buffer the decoder
// needs grows with the pixel count, and every scan of a progressive file is one more pass over
// the picture's blocks.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// A fuzzer's few hundred bytes can declare a huge picture that then decodes as blank blocks for
// seconds. The fuzz builds refuse above a megapixel, so each input takes milliseconds and the
// fuzzer spends its time on new inputs; the refusal is the same branch either way.
constexpr std::uint64_t kMaxPixels = 1'000'000;
#else
constexpr std::uint64_t kMaxPixels = 100'000'000;
#endif
constexpr int kMaxScans = 500;
// Blocks decoded over all scans together, well under a second's work: 40 million at the full
// pixel limit. A 100-megapixel colour picture without subsampling needs 22 million with the usual
// ten-scan progression.
constexpr std::uint64_t kMaxScanBlocks = kMaxPixels / 10 * 4;
// The largest legitimate need below the pixel limit is a progressive four-component picture
// without subsampling (two bytes per sample and component, about 800 MB); this is only a backstop.
constexpr long kMaxDecoderMemory = 1024L * 1024 * 1024;

bool isJpegExtension(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos) {
    return false;
  }
  // A dot in a folder's name leaves a separator in this text, which then matches no extension.
  std::string extension = fileName.substr(dot + 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return extension == "jpg" || extension == "jpeg" || extension == "jpe" || extension == "jfif";
}

std::vector<std::uint8_t> readPictureFile(const std::string& fileName) {
  try {
    File file = File::openForReading(fileName);
    return file.readAll();
  } catch (const IoError& error) {
    // A folder under a picture's name opens on POSIX and fails on the first read; for the user
    // both are the same: the file cannot be opened.
    throw PictureError("Unable to open file \"" + fileName + "\": " + error.systemText());
  }
}

// libjpeg reports fatal errors through error_exit and must not get control back afterwards. A C++
// exception may not pass through the library's C frames, so error_exit jumps back to decodeInto.
struct ErrorManager {
  jpeg_error_mgr pub;  // first, so the library's pointer to it also points to the whole struct
  std::jmp_buf jumpBack;
};

[[noreturn]] void jumpBackOnError(j_common_ptr decoder) {
  std::longjmp(reinterpret_cast<ErrorManager*>(decoder->err)->jumpBack, 1);
}

// Warnings (a file cut short, corrupt data the decoder worked around) still leave a picture worth
// showing, and the library must never write to the console.
void ignoreMessage(j_common_ptr, int) {}
void ignoreOutput(j_common_ptr) {}

// Counts the work of a progressive file's scans. A small file that repeats one scan thousands of
// times would otherwise keep the decoder busy for minutes.
struct ScanLimiter {
  jpeg_progress_mgr pub;  // first, like the error manager's
  int countedScan;        // the last scan whose blocks are in `blocks`
  std::uint64_t blocks;
};

// Called before every step of the decoder's input, so before any data of a new scan is decoded;
// input_scan_number counts the scan headers read so far.
void limitScans(j_common_ptr common) {
  const auto* decoder = reinterpret_cast<j_decompress_ptr>(common);
  auto* limiter = reinterpret_cast<ScanLimiter*>(decoder->progress);
  if (decoder->input_scan_number != limiter->countedScan) {
    limiter->countedScan = decoder->input_scan_number;
    for (int i = 0; i < decoder->comps_in_scan; ++i) {
      const jpeg_component_info* component = decoder->cur_comp_info[i];
      limiter->blocks += std::uint64_t{component->width_in_blocks} * component->height_in_blocks;
    }
  }
  if (decoder->input_scan_number > kMaxScans || limiter->blocks > kMaxScanBlocks) {
    (*common->err->error_exit)(common);
  }
}

// The byte order in which the library writes 0xFFRRGGBB values; the alpha variant, because the
// plain X byte is left undefined and a window system may take it for transparency.
constexpr J_COLOR_SPACE kNativePixelSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Adobe's programs store CMYK inverted, 255 meaning no ink, and mark their files with the Adobe
// marker; other writers store the amount of ink.
void cmykRowToPixels(const std::uint8_t* cmyk, std::uint32_t* pixels, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4) {
    const std::uint32_t keyLight = inverted ? cmyk[3] : 255u - cmyk[3];
    std::uint32_t pixel = 0xFFu;
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t light = inverted ? cmyk[i] : 255u - cmyk[i];
      pixel = (pixel << 8) | (light * keyLight / 255);
    }
    pixels[x] = pixel;
  }
}

// Everything between setjmp and the jumps back to it happens here. Only plain C data lives in
// this frame and the library's, so leaving them through longjmp skips no destructor; nothing
// changed after setjmp is read after a jump. Returns false on every fatal decoder error.
bool decodeInto(jpeg_decompress_struct& decoder, ErrorManager& errors, ScanLimiter& scanLimiter,
                std::span<const std::uint8_t> bytes, DecodedPicture& picture) {
  decoder.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = jumpBackOnError;
  errors.pub.emit_message = ignoreMessage;
  errors.pub.output_message = ignoreOutput;
  if (setjmp(errors.jumpBack) != 0) {
    return false;
  }

  jpeg_create_decompress(&decoder);
  decoder.mem->max_memory_to_use = kMaxDecoderMemory;
  scanLimiter.pub.progress_monitor = limitScans;
  decoder.progress = &scanLimiter.pub;
  if (bytes.size() > std::numeric_limits<unsigned long>::max()) {  // 32-bit long on Windows
    return false;
  }
  jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&decoder, TRUE);

  // hasDecodableFrame has refused arithmetic coding already, by the frame marker; the library's own
  // view is checked as well. Other precisions the library refuses itself, or would need an API of
  // their own.
  const std::uint64_t pixels =
      std::uint64_t{decoder.image_width} * std::uint64_t{decoder.image_height};
  if (decoder.arith_code || decoder.data_precision != 8 || pixels > kMaxPixels) {
    return false;
  }
  // Four components are CMYK or YCCK; the library turns YCCK into CMYK, the rest is done here.
  // Greyscale, YCbCr and RGB the library writes straight into the pixels.
  const bool cmyk = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
  decoder.out_color_space = cmyk ? JCS_CMYK : kNativePixelSpace;
  jpeg_start_decompress(&decoder);

  const int width = static_cast<int>(decoder.output_width);
  const int height = static_cast<int>(decoder.output_height);
  picture.pixels.resize(std::size_t(width) * std::size_t(height));
  picture.width = width;
  picture.height = height;
  JSAMPARRAY cmykRow = cmyk ? (*decoder.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decoder),
                                                           JPOOL_IMAGE, JDIMENSION(width) * 4, 1)
                            : nullptr;
  while (decoder.output_scanline < decoder.output_height) {
    std::uint32_t* pixelRow = picture.pixels.data() + std::size_t(decoder.output_scanline) * width;
    JSAMPROW target = cmyk ? cmykRow[0] : reinterpret_cast<JSAMPROW>(pixelRow);
    if (jpeg_read_scanlines(&decoder, &target, 1) != 1) {
      return false;
    }
    if (cmyk) {
      cmykRowToPixels(cmykRow[0], pixelRow, width, decoder.saw_Adobe_marker);
    }
  }
  // jpeg_finish_decompress is left out on purpose: it would only read what follows the last
  // row, and damage there must not cost a picture that is already complete.
  return true;
}

// Destroys the decompressor on every way out of decodeJpeg, exceptions included.
class DecompressorGuard {
 public:
  explicit DecompressorGuard(jpeg_decompress_struct& decoder) : m_decoder(decoder) {}
  DecompressorGuard(const DecompressorGuard&) = delete;
  DecompressorGuard& operator=(const DecompressorGuard&) = delete;
  ~DecompressorGuard() { jpeg_destroy_decompress(&m_decoder); }

 private:
  jpeg_decompress_struct& m_decoder;
};

// Marker codes, the byte after 0xFF.
constexpr std::uint8_t kStartOfFrameBaseline = 0xC0;
constexpr std::uint8_t kStartOfFrameExtended = 0xC1;
constexpr std::uint8_t kStartOfFrameProgressive = 0xC2;
constexpr std::uint8_t kTemporary = 0x01;
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr std::uint8_t kLastRestart = 0xD7;
constexpr std::uint8_t kFirstApplication = 0xE0;
constexpr std::uint8_t kLastApplication = 0xEF;

// What the library does with a segment before the frame.
enum class Segment { Table, Skipped, Other };

Segment segmentBeforeFrame(std::uint8_t marker) {
  switch (marker) {
    case 0xC4:  // Huffman tables
    case 0xCC:  // arithmetic conditioning
    case 0xDB:  // quantisation tables
    case 0xDD:  // restart interval
      return Segment::Table;
    case 0xDC:  // number of lines
    case 0xFE:  // comment
      return Segment::Skipped;
    default:
      return marker >= kFirstApplication && marker <= kLastApplication ? Segment::Skipped
                                                                       : Segment::Other;
  }
}

}  // namespace

bool hasDecodableFrame(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
    return false;
  }
  const std::size_t size = bytes.size();
  std::size_t at = 2;
  for (;;) {
    // The library takes the next 0xFF not followed by 0x00 or another 0xFF as a marker and skips
    // whatever lies before it; anything else here would let stray bytes hide a frame from this
    // test.
    int marker = -1;
    while (marker < 0 && at < size) {
      if (bytes[at++] != 0xFF) {
        continue;
      }
      while (at < size && bytes[at] == 0xFF) {
        ++at;
      }
      if (at < size && bytes[at++] != 0) {
        marker = bytes[at - 1];
      }
    }
    if (marker < 0) {
      return false;  // no frame at all
    }
    const auto code = static_cast<std::uint8_t>(marker);
    if (code == kStartOfFrameBaseline || code == kStartOfFrameExtended ||
        code == kStartOfFrameProgressive) {
      return true;
    }
    if (code == kTemporary || (code >= kFirstRestart && code <= kLastRestart)) {
      continue;  // markers without a segment
    }
    const Segment segment = segmentBeforeFrame(code);
    if (segment == Segment::Other) {
      // Every other frame type, the hierarchical markers, a scan or the end before any frame,
      // and the reserved codes the library refuses anyway.
      return false;
    }
    if (size - at < 2) {
      return false;
    }
    const std::size_t length = std::size_t{bytes[at]} << 8 | bytes[at + 1];
    if (length > size - at) {
      return false;
    }
    if (length < 2 && segment == Segment::Table) {
      return false;  // an error for the library as well
    }
    // Any other segment shorter than its own length field the library takes as empty.
    at += std::max<std::size_t>(length, 2);
  }
}

DecodedPicture loadPicture(const std::string& fileName) {
  if (!isJpegExtension(fileName)) {
    throw PictureError("Unknown picture extension");
  }
  const std::vector<std::uint8_t> bytes = readPictureFile(fileName);
  DecodedPicture picture = decodeJpeg(bytes);
  picture.sourceDigest = fileDigest(bytes);
  return picture;
}

std::uint64_t fileDigest(std::span<const std::uint8_t> bytes) {
  std::uint64_t digest = 0xCBF29CE484222325u;
  for (const std::uint8_t byte : bytes) {
    digest = (digest ^ byte) * 0x100000001B3u;
  }
  return digest;
}

DecodedPicture decodeJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    return {};
  }
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
    throw PictureError("Wrong image format");
  }
  if (!hasDecodableFrame(bytes)) {
    throw PictureError("JPEG error");
  }

  DecodedPicture picture;
  jpeg_decompress_struct decoder{};
  ErrorManager errors{};
  ScanLimiter scanLimiter{};
  DecompressorGuard guard(decoder);
  bool decoded = false;
  try {
    decoded = decodeInto(decoder, errors, scanLimiter, bytes, picture);
  } catch (const std::bad_alloc&) {
    // No room for the pixels counts like the library running out of memory.
    throw PictureError("JPEG error");
  }
  if (!decoded) {
    throw PictureError("JPEG error");
  }
  return picture;
}

DecodedPicture decodeBuiltInBackground(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    throw std::runtime_error("the built-in background photograph is missing");
  }
  DecodedPicture picture = decodeJpeg(bytes);
  if (picture.isEmpty()) {
    throw std::runtime_error("the built-in background photograph is empty");
  }
  return picture;
}

}  // namespace fp
