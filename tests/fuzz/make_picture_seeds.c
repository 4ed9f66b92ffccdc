/* Writes tiny JPEGs of every kind the picture loader meets, each a few hundred bytes, so the
 * fuzzer starts from every frame type, colour space, sampling and scan layout at full speed.
 * Usage: make_picture_seeds OUTPUT_DIR */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

enum Input { GREY, COLOUR, CMYK };

struct Seed {
  const char* name;
  enum Input input;
  int width, height;
  /* Horizontal and vertical sampling of the first component; the others stay 1x1. */
  int h, v;
  J_COLOR_SPACE space; /* JCS_UNKNOWN keeps the default for the input */
  int progressive;
  int arithmetic;
  int restart_rows;   /* restart marker every N MCU rows */
  int restart_mcus;   /* restart marker every N MCUs */
  int extended;       /* a quantisation value above 255 forces an SOF1 frame */
  int separate_scans; /* sequential, one scan per component */
  int no_adobe;       /* leave out the Adobe marker of CMYK and YCCK */
  int markers;        /* a comment and an Exif-like APP1 before the frame */
};

static const struct Seed seeds[] = {
    {"baseline_420.jpg", COLOUR, 16, 16, 2, 2, JCS_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0},
    {"baseline_422.jpg", COLOUR, 16, 8, 2, 1, JCS_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0},
    {"baseline_440.jpg", COLOUR, 8, 16, 1, 2, JCS_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0},
    {"baseline_444.jpg", COLOUR, 8, 8, 1, 1, JCS_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0},
    {"baseline_411.jpg", COLOUR, 32, 8, 4, 1, JCS_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0},
    {"baseline_410.jpg", COLOUR, 32, 16, 4, 2, JCS_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0},
    {"baseline_odd_size.jpg", COLOUR, 13, 7, 2, 2, JCS_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0},
    {"baseline_markers.jpg", COLOUR, 8, 8, 2, 2, JCS_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 1},
    {"baseline_restart_mcus.jpg", COLOUR, 32, 16, 2, 2, JCS_UNKNOWN, 0, 0, 0, 1, 0, 0, 0, 0},
    {"baseline_restart_rows.jpg", COLOUR, 16, 32, 2, 2, JCS_UNKNOWN, 0, 0, 1, 0, 0, 0, 0, 0},
    {"baseline_separate_scans.jpg", COLOUR, 16, 16, 2, 2, JCS_UNKNOWN, 0, 0, 0, 0, 0, 1, 0, 0},
    {"extended_420.jpg", COLOUR, 16, 16, 2, 2, JCS_UNKNOWN, 0, 0, 0, 0, 1, 0, 0, 0},
    {"progressive_420.jpg", COLOUR, 16, 16, 2, 2, JCS_UNKNOWN, 1, 0, 0, 0, 0, 0, 0, 0},
    {"progressive_444_restart.jpg", COLOUR, 16, 8, 1, 1, JCS_UNKNOWN, 1, 0, 0, 1, 0, 0, 0, 0},
    {"progressive_grey.jpg", GREY, 16, 16, 1, 1, JCS_UNKNOWN, 1, 0, 0, 0, 0, 0, 0, 0},
    {"greyscale.jpg", GREY, 16, 16, 1, 1, JCS_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0},
    {"greyscale_restart.jpg", GREY, 16, 16, 1, 1, JCS_UNKNOWN, 0, 0, 0, 1, 0, 0, 0, 0},
    {"rgb.jpg", COLOUR, 8, 8, 1, 1, JCS_RGB, 0, 0, 0, 0, 0, 0, 0, 0},
    {"rgb_progressive.jpg", COLOUR, 8, 8, 1, 1, JCS_RGB, 1, 0, 0, 0, 0, 0, 0, 0},
    {"cmyk_adobe.jpg", CMYK, 8, 8, 1, 1, JCS_CMYK, 0, 0, 0, 0, 0, 0, 0, 0},
    {"cmyk_plain.jpg", CMYK, 8, 8, 1, 1, JCS_CMYK, 0, 0, 0, 0, 0, 0, 1, 0},
    {"cmyk_progressive.jpg", CMYK, 8, 8, 1, 1, JCS_CMYK, 1, 0, 0, 0, 0, 0, 0, 0},
    {"ycck_adobe.jpg", CMYK, 16, 16, 2, 2, JCS_YCCK, 0, 0, 0, 0, 0, 0, 0, 0},
    {"ycck_plain.jpg", CMYK, 8, 8, 1, 1, JCS_YCCK, 0, 0, 0, 0, 0, 0, 1, 0},
    /* Refused by the loader. */
    {"arithmetic.jpg", COLOUR, 16, 16, 2, 2, JCS_UNKNOWN, 0, 1, 0, 0, 0, 0, 0, 0},
    {"arithmetic_progressive.jpg", GREY, 8, 8, 1, 1, JCS_UNKNOWN, 1, 1, 0, 0, 0, 0, 0, 0},
};

/* Smooth ramps with a little texture, so that every block has some AC coefficients. */
static unsigned char sample(int x, int y, int channel) {
  return (unsigned char)((x * 37 + y * 23 + channel * 71 + ((x ^ y) & 3) * 19) & 0xFF);
}

static void write_seed(const char* dir, const struct Seed* seed) {
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", dir, seed->name);
  FILE* out = fopen(path, "wb");
  if (out == NULL) {
    perror(path);
    exit(1);
  }
  struct jpeg_compress_struct cinfo;
  struct jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = (JDIMENSION)seed->width;
  cinfo.image_height = (JDIMENSION)seed->height;
  cinfo.input_components = seed->input == GREY ? 1 : seed->input == CMYK ? 4 : 3;
  cinfo.in_color_space = seed->input == GREY   ? JCS_GRAYSCALE
                         : seed->input == CMYK ? JCS_CMYK
                                               : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  if (seed->space != JCS_UNKNOWN) {
    jpeg_set_colorspace(&cinfo, seed->space);
  }
  jpeg_set_quality(&cinfo, 75, TRUE);
  cinfo.comp_info[0].h_samp_factor = seed->h;
  cinfo.comp_info[0].v_samp_factor = seed->v;
  for (int i = 1; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  if (seed->input == CMYK && seed->space == JCS_YCCK && seed->h == 2) {
    /* Y and K full size, the two chroma components halved. */
    cinfo.comp_info[3].h_samp_factor = 2;
    cinfo.comp_info[3].v_samp_factor = 2;
  }
  if (seed->extended) {
    unsigned int table[DCTSIZE2];
    for (int i = 0; i < DCTSIZE2; ++i) {
      table[i] = i == 0 ? 2 : i == DCTSIZE2 - 1 ? 300 : 16;
    }
    jpeg_add_quant_table(&cinfo, 0, table, 100, FALSE);
  }
  if (seed->no_adobe) {
    cinfo.write_Adobe_marker = FALSE;
  }
  cinfo.arith_code = seed->arithmetic ? TRUE : FALSE;
  cinfo.optimize_coding = seed->arithmetic ? FALSE : TRUE;
  cinfo.restart_in_rows = seed->restart_rows;
  cinfo.restart_interval = (unsigned int)seed->restart_mcus;
  if (seed->progressive) {
    jpeg_simple_progression(&cinfo);
  }
  static jpeg_scan_info separate[MAX_COMPONENTS];
  if (seed->separate_scans) {
    for (int i = 0; i < cinfo.num_components; ++i) {
      separate[i].comps_in_scan = 1;
      separate[i].component_index[0] = i;
      separate[i].Ss = 0;
      separate[i].Se = DCTSIZE2 - 1;
      separate[i].Ah = 0;
      separate[i].Al = 0;
    }
    cinfo.scan_info = separate;
    cinfo.num_scans = cinfo.num_components;
  }
  jpeg_start_compress(&cinfo, TRUE);
  if (seed->markers) {
    static const char comment[] = "Flockenpforte";
    static const char exif[] = "Exif\0\0MM\0*\0\0\0\x08\0\0";
    jpeg_write_marker(&cinfo, JPEG_COM, (const JOCTET*)comment, sizeof comment - 1);
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, (const JOCTET*)exif, sizeof exif - 1);
  }
  unsigned char row[64 * 4];
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = (int)cinfo.next_scanline;
    for (int x = 0; x < seed->width; ++x) {
      for (int c = 0; c < cinfo.input_components; ++c) {
        row[x * cinfo.input_components + c] = sample(x, y, c);
      }
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  fclose(out);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  for (size_t i = 0; i < sizeof seeds / sizeof seeds[0]; ++i) {
    write_seed(argv[1], &seeds[i]);
  }
  return 0;
}
