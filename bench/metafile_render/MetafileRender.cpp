// metafile_render FILE OUT.png [MAXSIDE]
// metafile_render --sequence FILE...
//
// Draws FILE as the picture browser does (its header size, ReadPictureHeader
// then DecodePicture); with MAXSIDE, or when the header size is past the
// bitmap limit, as the preview does (DecodePictureScaled into a MAXSIDE
// square, 1024 by default). Prints one line:
//   <format> <header width> <header height> <drawn|scaled|refused|nosize> <ms>
// and writes the PNG when the picture was drawn. Exit code 0 unless the
// arguments or the output file fail. --sequence draws the files one after
// another in this one process (a file must not break the ones after it),
// printing the file's name before each line.
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/PictureDecoder.h"

namespace {

const char* FormatName(TPictureFormat f) {
  switch (f) {
    case TPictureFormat::Wmf: return "wmf";
    case TPictureFormat::Emf: return "emf";
    case TPictureFormat::Bmp: return "bmp";
    case TPictureFormat::Ico: return "ico";
    case TPictureFormat::Gif: return "gif";
    case TPictureFormat::Jpeg: return "jpeg";
    case TPictureFormat::Png: return "png";
    case TPictureFormat::Unknown: break;
  }
  return "unknown";
}

bool WritePng(TBitmap& bitmap, const char* path) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  const int w = bitmap.Width(), h = bitmap.Height();
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    const uint32_t* line = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      row[size_t(x) * 3] = png_byte(line[x] >> 16);
      row[size_t(x) * 3 + 1] = png_byte(line[x] >> 8);
      row[size_t(x) * 3 + 2] = png_byte(line[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

bool ReadFile(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  bytes = buffer.str();
  return true;
}

// Draws the picture as the browser (maxSide 0) or the preview does and
// prints its line.
void Draw(const std::string& bytes, int maxSide, TBitmap& picture) {
  TPictureHeader size;
  const bool sized = ReadPictureDimensions(bytes, size);
  const auto start = std::chrono::steady_clock::now();
  TPictureHeader header;
  const char* how = "refused";
  if (!sized) {
    how = "nosize";
  } else if (maxSide <= 0 && ReadPictureHeader(bytes, header)) {
    if (DecodePicture(bytes, picture) && !picture.Empty()) how = "drawn";
  } else if (DecodePictureScaled(bytes, maxSide > 0 ? maxSide : 1024, maxSide > 0 ? maxSide : 1024, picture) &&
             !picture.Empty()) {
    how = "scaled";
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %d %d %s %.1f\n", FormatName(size.Format), size.Width, size.Height, how, ms);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string bytes;
  if (argc >= 2 && std::string(argv[1]) == "--sequence") {
    for (int i = 2; i < argc; ++i) {
      if (!ReadFile(argv[i], bytes)) return 2;
      std::printf("%s ", argv[i]);
      TBitmap picture;
      Draw(bytes, 0, picture);
    }
    return 0;
  }
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: metafile_render FILE OUT.png [MAXSIDE] | --sequence FILE...\n");
    return 2;
  }
  if (!ReadFile(argv[1], bytes)) return 2;
  TBitmap picture;
  Draw(bytes, argc == 4 ? std::atoi(argv[3]) : 0, picture);
  if (!picture.Empty() && !WritePng(picture, argv[2])) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
