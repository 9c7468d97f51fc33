/*
 * Recognises picture data by its leading bytes, reads the size its header states, and decodes it
 * into a 32-bit bitmap. GIF, PNG and JPEG go through giflib, libpng and libjpeg, BMP and icons
 * through the stream loaders, and metafiles through RenderMetafile. Each decoder checks the size
 * against GraphicSizeAllowed before it allocates pixels. Decoding goes to the installed
 * IPictureBackend, or to the builtin one when none is installed. Scaled decoding fits the header
 * size into a box; for JPEG, libjpeg first decodes at a smaller fraction, and a box filter then
 * resamples the result.
 */
#include "platform/PictureDecoder.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include "Metafiles.h"
#include "platform/Classes.h"

namespace {

// These read unsigned 16- or 32-bit values at offset o, little- or big-endian; the caller makes
// sure the bytes exist.
uint32_t Le16(const std::string& d, size_t o) { return uint32_t(uint8_t(d[o])) | (uint32_t(uint8_t(d[o + 1])) << 8); }
uint32_t Be16(const std::string& d, size_t o) { return (uint32_t(uint8_t(d[o])) << 8) | uint32_t(uint8_t(d[o + 1])); }
uint32_t Le32(const std::string& d, size_t o) { return Le16(d, o) | (Le16(d, o + 2) << 16); }
uint32_t Be32(const std::string& d, size_t o) { return (Be16(d, o) << 16) | Be16(d, o + 2); }

// What the walk to a JPEG's frame header found: the size, data that is no
// JPEG, or the end of the data before the frame header.
enum class TJpegScan { Found, Bad, Short };

// Walks the marker segments after SOI. Each segment is FF, a marker byte and a big-endian length
// that counts itself, so the next marker lies 2 + len further on. Fill bytes and the TEM and RST
// markers carry no length. A SOF marker (C0 to CF except C4, C8 and CC) holds precision, then
// height, then width. For example, FF C0 00 11 08 01 E0 02 80 gives height 480 and width 640.
TJpegScan JpegFrame(const std::string& d, int& w, int& h) {
  size_t p = 2;
  while (p + 4 <= d.size()) {
    if (uint8_t(d[p]) != 0xFF) return TJpegScan::Bad;
    uint8_t m = uint8_t(d[p + 1]);
    if (m == 0xFF) {
      ++p;
      continue;
    }
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
      p += 2;
      continue;
    }
    if (m == 0xD9 || m == 0xDA) return TJpegScan::Bad;  // no frame header before the scan
    size_t len = Be16(d, p + 2);
    if (len < 2) return TJpegScan::Bad;
    bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (len < 7) return TJpegScan::Bad;
      // The frame header is cut off here, so a longer read of the same file may still find the
      // size.
      if (p + 9 > d.size()) return TJpegScan::Short;
      h = int(Be16(d, p + 5));
      w = int(Be16(d, p + 7));
      return TJpegScan::Found;
    }
    p += 2 + len;
  }
  // The data ran out before any frame header. ReadPictureFileDimensions takes this as its cue to
  // read further.
  return TJpegScan::Short;
}

bool JpegSize(const std::string& d, int& w, int& h) { return JpegFrame(d, w, h) == TJpegScan::Found; }

// ---- giflib ----
struct TGifSource {
  const std::string* Data;
  size_t Pos;
};
// giflib read callback that serves bytes from the string. It returns fewer than n bytes near the
// end, 0 once all are consumed, and reads nothing for a negative n.
int GifRead(GifFileType* g, GifByteType* buf, int n) {
  auto* s = static_cast<TGifSource*>(g->UserData);
  size_t k = std::min(size_t(n > 0 ? n : 0), s->Data->size() - s->Pos);
  std::memcpy(buf, s->Data->data() + s->Pos, k);
  s->Pos += k;
  return int(k);
}

// Decodes only the first image record, cropped to the logical screen; records after it are never
// read.
bool DecodeGif(const std::string& bytes, TBitmap& out) {
  TGifSource src{&bytes, 0};
  int err = 0;
  GifFileType* g = DGifOpen(&src, GifRead, &err);
  if (!g) return false;
  struct TCloser {
    GifFileType* G;
    ~TCloser() {
      int e = 0;
      DGifCloseFile(G, &e);
    }
  } closer{g};
  // The colour index made transparent by the last graphics control extension, or -1 when there is
  // none.
  int transparent = -1;
  for (;;) {
    GifRecordType rt;
    if (DGifGetRecordType(g, &rt) == GIF_ERROR) return false;
    if (rt == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) return false;
      // In a graphics control block, byte 0 is the block length, bit 0 of byte 1 flags
      // transparency and byte 4 is the transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) transparent = (ext[1] & 1) ? ext[4] : -1;
      // All remaining sub-blocks of an extension must be consumed before giflib can return the
      // next record.
      while (ext)
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) return false;
      continue;
    }
    if (rt != IMAGE_DESC_RECORD_TYPE) return false;
    if (DGifGetImageDesc(g) == GIF_ERROR) return false;
    int w = g->Image.Width, h = g->Image.Height;
    if (!GraphicSizeAllowed(w, h)) return false;
    // What lies outside the logical screen is never shown: only the part
    // of the image inside it gets pixels, and the rows past the screen's
    // foot are not decoded at all.
    const int64_t left = g->Image.Left, top = g->Image.Top;
    // Example: an image at left 300, 200 wide, on a 400-wide screen gives min(500, 400) - 300 =
    // 100 shown columns. An image starting at or past the right edge gives 0, and the decode
    // fails.
    const int shownW = int(std::max<int64_t>(0, std::min<int64_t>(left + w, g->SWidth) - left));
    const int shownH = int(std::max<int64_t>(0, std::min<int64_t>(top + h, g->SHeight) - top));
    if (shownW <= 0 || shownH <= 0) return false;
    ColorMapObject* map = g->Image.ColorMap ? g->Image.ColorMap : g->SColorMap;
    if (!map || !map->Colors) return false;
    // Sized to the full image width because DGifGetLine delivers whole lines, while the bitmap
    // holds only the shown part.
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    TBitmap b(shownW, shownH);
    // Reads the next line from giflib and stores it as row y. Lines at or below shownH are still
    // read, which keeps giflib's position, but they are discarded.
    auto row = [&](int y) -> bool {
      if (DGifGetLine(g, line.data(), w) == GIF_ERROR) return false;
      if (y >= shownH) return true;
      uint32_t* dst = b.ScanLine(y);
      for (int x = 0; x < shownW; ++x) {
        int i = line[size_t(x)];
        // Transparent pixels and indices past the colour map become opaque white, matching the
        // white background PixelOverWhite blends onto.
        if (i == transparent || i >= map->ColorCount) {
          dst[x] = 0xFFFFFFFFu;
        } else {
          const GifColorType& c = map->Colors[i];
          dst[x] = 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
        }
      }
      return true;
    };
    // Interlaced lines arrive in four passes: rows 0, 8, 16 and so on, then 4, 12 and so on, then
    // 2, 6, 10 and so on, then the odd rows. All h lines are read, and row places each one at its
    // true y.
    if (g->Image.Interlace) {
      static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < h; y += step[pass])
          if (!row(y)) return false;
    } else {
      for (int y = 0; y < shownH; ++y)
        if (!row(y)) return false;
    }
    out.Assign(&b);
    return true;
  }
}

// ---- libpng ----
bool DecodePng(const std::string& bytes, TBitmap& out) {
  // In the simplified libpng API, begin_read parses only the header, so the size is checked before
  // the pixel buffer is allocated.
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
  if (!GraphicSizeAllowed(img.width, img.height)) {
    png_image_free(&img);
    return false;
  }
  // libpng converts any colour type and bit depth to 8-bit RGBA, 4 bytes a pixel; stride 0 means
  // the rows are packed with no padding.
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  int w = int(img.width), h = int(img.height);
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = buf.data() + size_t(y) * size_t(w) * 4;
    uint32_t* dst = b.ScanLine(y);
    // Alpha is blended onto white, so the resulting bitmap is fully opaque.
    for (int x = 0; x < w; ++x, s += 4) dst[x] = PixelOverWhite(s[0], s[1], s[2], s[3]);
  }
  out.Assign(&b);
  return true;
}

// ---- libjpeg ----
struct TJpegError {
  jpeg_error_mgr Mgr;
  std::jmp_buf Jump;
};
// Replaces libjpeg's exit on a fatal error with a jump back to the setjmp in DecodeJpegPixels.
// JpegQuiet drops warnings and trace messages.
void JpegFail(j_common_ptr c) { std::longjmp(reinterpret_cast<TJpegError*>(c->err)->Jump, 1); }
void JpegQuiet(j_common_ptr, int) {}

// Pixels go into a vector first: nothing with a destructor may live across
// the longjmp of a decoding error.
// `denominator` 1, 2, 4 or 8 decodes at that fraction of the size; the
// limit applies to what is decoded.
bool DecodeJpegPixels(const std::string& bytes, std::vector<uint8_t>& rgb, int& w, int& h, unsigned denominator = 1) {
  jpeg_decompress_struct cinfo;
  TJpegError jerr;
  cinfo.err = jpeg_std_error(&jerr.Mgr);
  jerr.Mgr.error_exit = JpegFail;
  jerr.Mgr.emit_message = JpegQuiet;
  jpeg_create_decompress(&cinfo);
  // Any fatal libjpeg error after this point comes back here with a nonzero value; the
  // decompressor is freed before the function fails.
  if (setjmp(jerr.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Asks for 3-byte RGB output whatever the stored colour space is; libjpeg does the conversion.
  cinfo.out_color_space = JCS_RGB;
  cinfo.scale_num = 1;
  cinfo.scale_denom = denominator;
  // Sets output_width and output_height for the chosen scale, rounding up: a 1000x750 image at
  // denominator 4 gives 250x188.
  jpeg_calc_output_dimensions(&cinfo);
  if (!GraphicSizeAllowed(cinfo.output_width, cinfo.output_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  w = int(cinfo.output_width);
  h = int(cinfo.output_height);
  rgb.resize(size_t(w) * size_t(h) * 3);
  // Each call reads one scanline straight into its place in rgb.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rowp = rgb.data() + size_t(cinfo.output_scanline) * size_t(w) * 3;
    jpeg_read_scanlines(&cinfo, &rowp, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool DecodeJpeg(const std::string& bytes, TBitmap& out, unsigned denominator = 1) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!DecodeJpegPixels(bytes, rgb, w, h, denominator) || !GraphicSizeAllowed(w, h)) return false;
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = rgb.data() + size_t(y) * size_t(w) * 3;
    uint32_t* dst = b.ScanLine(y);
    // Packs each RGB triple into an opaque 0xAARRGGBB pixel.
    for (int x = 0; x < w; ++x, s += 3) dst[x] = 0xFF000000u | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
  }
  out.Assign(&b);
  return true;
}

// Created on first use; it serves every call while no backend is installed.
TBuiltinPictureBackend& Builtin() {
  static TBuiltinPictureBackend b;
  return b;
}
IPictureBackend*& Installed() {
  static IPictureBackend* b = nullptr;
  return b;
}

}  // namespace

// Tries the signatures in order and the first match wins: "BM", an icon directory with reserved 0
// and type 1, GIF87a or GIF89a, JPEG's SOI followed by a marker, the 8-byte PNG signature, then
// the two metafile checks.
TPictureFormat SniffPictureFormat(const std::string& d) {
  if (d.size() >= 2 && d[0] == 'B' && d[1] == 'M') return TPictureFormat::Bmp;
  if (d.size() >= 6 && d.compare(0, 4, std::string("\0\0\1\0", 4)) == 0) return TPictureFormat::Ico;
  if (d.size() >= 6 && (d.compare(0, 6, "GIF87a") == 0 || d.compare(0, 6, "GIF89a") == 0)) return TPictureFormat::Gif;
  if (d.size() >= 3 && uint8_t(d[0]) == 0xFF && uint8_t(d[1]) == 0xD8 && uint8_t(d[2]) == 0xFF)
    return TPictureFormat::Jpeg;
  if (d.size() >= 8 && d.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return TPictureFormat::Png;
  if (LooksLikeEmf(d)) return TPictureFormat::Emf;
  if (LooksLikeWmf(d)) return TPictureFormat::Wmf;
  return TPictureFormat::Unknown;
}

namespace {

// The format and the sides as the header states them, unchecked.
bool ParseHeader(const std::string& d, TPictureFormat& format, int64_t& w, int64_t& ht) {
  format = SniffPictureFormat(d);
  w = 0;
  ht = 0;
  switch (format) {
    case TPictureFormat::Bmp: {
      // At offset 14 is the info header size. A 12-byte core header stores 16-bit sides; any other
      // size stores signed 32-bit sides at 18 and 22. A negative height marks a top-down bitmap
      // and is made positive.
      if (d.size() < 26) return false;
      uint32_t hsize = Le32(d, 14);
      if (hsize == 12) {
        w = Le16(d, 18);
        ht = int16_t(Le16(d, 20));
      } else {
        w = int32_t(Le32(d, 18));
        ht = int32_t(Le32(d, 22));
      }
      if (ht < 0) ht = -ht;
      break;
    }
    case TPictureFormat::Ico:
      if (d.size() < 22 || Le16(d, 4) == 0) return false;
      // The size comes from the first directory entry, where a 0 byte means 256. A directory with
      // no entries fails.
      w = uint8_t(d[6]) ? uint8_t(d[6]) : 256;
      ht = uint8_t(d[7]) ? uint8_t(d[7]) : 256;
      break;
    case TPictureFormat::Gif:
      if (d.size() < 10) return false;
      // This is the logical screen size, not the size of any one image.
      w = Le16(d, 6);
      ht = Le16(d, 8);
      break;
    case TPictureFormat::Png:
      if (d.size() < 24 || d.compare(12, 4, "IHDR") != 0) return false;
      // The IHDR width and height follow the signature and the chunk's length and type.
      w = Be32(d, 16);
      ht = Be32(d, 20);
      break;
    case TPictureFormat::Jpeg: {
      int jw = 0, jh = 0;
      if (!JpegSize(d, jw, jh)) return false;
      w = jw;
      ht = jh;
      break;
    }
    case TPictureFormat::Wmf: return ReadWmfSize(d, w, ht);
    case TPictureFormat::Emf: return ReadEmfSize(d, w, ht);
    case TPictureFormat::Unknown: return false;
  }
  return true;
}

// Always returns true, so it can close the && chain in each caller.
bool StoreHeader(TPictureFormat format, int64_t w, int64_t h, TPictureHeader& out) {
  out.Format = format;
  out.Width = int(w);
  out.Height = int(h);
  return true;
}

}  // namespace

// Fails when the stated size is outside GraphicSizeAllowed, so any header that passes can be
// decoded at full size.
bool ReadPictureHeader(const std::string& d, TPictureHeader& out) {
  TPictureFormat format;
  int64_t w, h;
  return ParseHeader(d, format, w, h) && GraphicSizeAllowed(w, h) && StoreHeader(format, w, h, out);
}

// Accepts any positive size that fits an int, even one beyond GraphicSizeAllowed.
// DecodePictureScaled and ReadPictureFileDimensions rely on this.
bool ReadPictureDimensions(const std::string& d, TPictureHeader& out) {
  TPictureFormat format;
  int64_t w, h;
  return ParseHeader(d, format, w, h) && w > 0 && h > 0 && w <= INT32_MAX && h <= INT32_MAX &&
         StoreHeader(format, w, h, out);
}

bool ReadPictureFileDimensions(const std::string& fileName, TPictureHeader& out) {
  try {
    TFileStream file(fileName, fmOpenRead);
    // The header is near the start; a JPEG may put segments of up to 64 KB
    // each before its frame header, and a plain WMF sets its window where
    // it likes, so the piece read grows until the header is whole or the
    // file ends.
    std::string head;
    // Reads 64 KB first, then grows the target to 256 KB, 1 MB and so on; each pass reads only the
    // bytes not yet held.
    for (int64_t want = 64 * 1024;; want *= 4) {
      const int64_t more = want - int64_t(head.size());
      const size_t had = head.size();
      head.resize(size_t(want));
      const int64_t got = file.Read(&head[had], more);
      head.resize(had + size_t(got > 0 ? got : 0));
      if (ReadPictureDimensions(head, out)) return true;
      // Only a JPEG's header, or a plain WMF's window extent, may lie
      // further on.
      int w = 0, h = 0;
      const TPictureFormat format = SniffPictureFormat(head);
      const bool further = format == TPictureFormat::Wmf ||
                           (format == TPictureFormat::Jpeg && JpegFrame(head, w, h) == TJpegScan::Short);
      // A short read means the file has ended, so there is nothing left to try. Otherwise, only a
      // WMF or a JPEG whose walk ran out of data goes round again.
      if (got < more || !further) return false;
    }
  } catch (const Exception&) {
    return false;
  }
}

bool PictureDataComplete(const std::string& d) {
  // Only JPEG is checked; data in any other format counts as complete.
  if (SniffPictureFormat(d) != TPictureFormat::Jpeg) return true;
  // The end-of-image marker, allowing for padding some writers add after it.
  const size_t tail = std::min<size_t>(d.size(), 4096);
  // With 10000 bytes of data, the search starts at offset 5904.
  return d.find("\xFF\xD9", d.size() - tail) != std::string::npos;
}

// Walks the GIF block structure without decoding anything. Extensions and image descriptors follow
// the header, the screen descriptor and any global colour table, up to the trailer byte 0x3B. Each
// image records its descriptor offset, its stated rectangle, and its span, which starts at a
// preceding graphics control extension if there is one. A cut-off or unknown block ends the walk,
// and the images found so far are kept.
std::vector<TGifImage> ScanGifImages(const std::string& d) {
  std::vector<TGifImage> images;
  if (SniffPictureFormat(d) != TPictureFormat::Gif || d.size() < 13) return images;
  size_t p = 13;
  uint8_t flags = uint8_t(d[10]);
  // A colour table holds 2^(n+1) three-byte entries, where n is the low three flag bits; n = 7
  // gives 768 bytes.
  if (flags & 0x80) p += size_t(3) << ((flags & 7) + 1);
  // Skips the data sub-blocks at p; false when they run past the end.
  auto skipSubBlocks = [&](size_t& q) {
    for (;;) {
      if (q >= d.size()) return false;
      size_t n = uint8_t(d[q]);
      ++q;
      if (n == 0) return true;
      // Comparing against size - q keeps the bounds check free of overflow.
      if (n > d.size() - q) return false;
      q += n;
    }
  };
  size_t control = 0;
  bool haveControl = false;
  while (p < d.size()) {
    uint8_t b = uint8_t(d[p]);
    if (b == 0x3B) break;
    if (b == 0x21) {
      if (p + 2 > d.size()) break;
      size_t start = p;
      bool isControl = uint8_t(d[p + 1]) == 0xF9;
      size_t q = p + 2;
      if (!skipSubBlocks(q)) break;
      // A graphics control extension binds only to the next image, and any other extension in
      // between cancels it.
      if (isControl) {
        control = start;
        haveControl = true;
      } else {
        haveControl = false;
      }
      p = q;
      continue;
    }
    if (b != 0x2C || p + 10 > d.size()) break;
    TGifImage img;
    img.Descriptor = p;
    img.HasControl = haveControl;
    img.Start = haveControl ? control : p;
    img.Left = int(Le16(d, p + 1));
    img.Top = int(Le16(d, p + 3));
    img.Width = int(Le16(d, p + 5));
    img.Height = int(Le16(d, p + 7));
    uint8_t f = uint8_t(d[p + 9]);
    size_t q = p + 10;
    // The image's own local colour table, sized like the global one.
    if (f & 0x80) q += size_t(3) << ((f & 7) + 1);
    if (q >= d.size()) break;
    ++q;  // LZW minimum code size
    if (!skipSubBlocks(q)) break;
    img.End = q;
    images.push_back(img);
    haveControl = false;
    p = q;
  }
  return images;
}

// Gives the first image's rectangle as its descriptor states it, in logical screen coordinates.
bool ReadGifFrameRect(const std::string& bytes, TRect& out) {
  std::vector<TGifImage> images = ScanGifImages(bytes);
  if (images.empty()) return false;
  const TGifImage& i = images.front();
  out = TRect(i.Left, i.Top, i.Left + i.Width, i.Top + i.Height);
  return true;
}

// For BMP and icons, the result is true whenever the loader returns, so any failure there can
// surface only as an exception from the loader.
bool TBuiltinPictureBackend::Decode(const std::string& bytes, TPictureFormat format, TBitmap& out) {
  TStringStream s(bytes);
  switch (format) {
    case TPictureFormat::Bmp: {
      TBitmap b;
      b.LoadFromStream(&s);
      out.Assign(&b);
      return true;
    }
    case TPictureFormat::Ico: {
      TIcon icon;
      icon.LoadFromStream(&s);
      out.Assign(icon.Image());
      return true;
    }
    case TPictureFormat::Gif: return DecodeGif(bytes, out);
    case TPictureFormat::Jpeg: return DecodeJpeg(bytes, out);
    case TPictureFormat::Png: return DecodePng(bytes, out);
    case TPictureFormat::Wmf:
    case TPictureFormat::Emf: {
      TPictureHeader h;
      // A metafile is drawn at the size its header states, and only when the header's format
      // matches the one asked for.
      return ReadPictureHeader(bytes, h) && h.Format == format && RenderMetafile(bytes, h.Width, h.Height, out);
    }
    case TPictureFormat::Unknown: return false;
  }
  return false;
}

// Decodes at full size, then resamples to exactly width x height. An empty decode fails.
bool IPictureBackend::DecodeScaled(const std::string& bytes, TPictureFormat format, int width, int height,
                                   TBitmap& out) {
  TBitmap full;
  if (!Decode(bytes, format, full) || full.Empty()) return false;
  ResampleBitmap(full, width, height, out);
  return true;
}

bool TBuiltinPictureBackend::DecodeScaled(const std::string& bytes, TPictureFormat format, int width, int height,
                                          TBitmap& out) {
  // Metafiles are drawn straight at the target size, never through a full-size bitmap.
  if (format == TPictureFormat::Wmf || format == TPictureFormat::Emf) return RenderMetafile(bytes, width, height, out);
  TPictureHeader h;
  if (format != TPictureFormat::Jpeg || !ReadPictureDimensions(bytes, h))
    return IPictureBackend::DecodeScaled(bytes, format, width, height, out);
  // The smallest fraction that still gives at least the size wanted, or
  // failing that the one that fits the limit.
  auto side = [](int64_t n, unsigned d) { return (n + d - 1) / d; };
  unsigned d = 1;
  while (d < 8 && side(h.Width, d * 2) >= width && side(h.Height, d * 2) >= height) d *= 2;
  while (d < 8 && !GraphicSizeAllowed(side(h.Width, d), side(h.Height, d))) d *= 2;
  TBitmap decoded;
  if (!DecodeJpeg(bytes, decoded, d)) return false;
  if (decoded.Width() == width && decoded.Height() == height)
    out.Assign(&decoded);
  else
    ResampleBitmap(decoded, width, height, out);
  return true;
}

// Keeps the aspect ratio and never enlarges. The other side is rounded to nearest and is at least
// 1. Example: 1000x500 into 300x300 gives width 300 and height (150000 + 500) / 1000 = 150.
TSize FitPictureSize(int w, int h, int maxWidth, int maxHeight) {
  if (w <= maxWidth && h <= maxHeight) return TSize(w, h);
  // Whichever side is tighter sets the scale.
  if (int64_t(w) * maxHeight >= int64_t(h) * maxWidth)
    return TSize(maxWidth, int(std::max<int64_t>(1, (int64_t(h) * maxWidth + w / 2) / w)));
  return TSize(int(std::max<int64_t>(1, (int64_t(w) * maxHeight + h / 2) / h)), maxHeight);
}

// Decides whether DecodePictureScaled may go ahead. It allows anything within the limit, any
// metafile, and a JPEG whose 1/8 decode fits (16000 wide becomes 2000).
bool ScaledDecodeAllowed(const TPictureHeader& h) {
  if (GraphicSizeAllowed(h.Width, h.Height)) return true;
  // A metafile is drawn straight at the size asked for, however large its frame.
  if (h.Format == TPictureFormat::Wmf || h.Format == TPictureFormat::Emf) return true;
  return h.Format == TPictureFormat::Jpeg &&
         GraphicSizeAllowed((int64_t(h.Width) + 7) / 8, (int64_t(h.Height) + 7) / 8);
}

// Fails for an empty box or an unreadable header. A picture whose stated size already fits is
// decoded at full size; any other goes to the backend's scaled decode at the fitted size.
bool DecodePictureScaled(const std::string& bytes, int maxWidth, int maxHeight, TBitmap& out) {
  TPictureHeader h;
  if (maxWidth < 1 || maxHeight < 1 || !ReadPictureDimensions(bytes, h)) return false;
  const TSize fit = FitPictureSize(h.Width, h.Height, maxWidth, maxHeight);
  if (fit.cx == h.Width && fit.cy == h.Height) {
    // The pixels may say another size than the header (an icon's directory
    // entry, say): what does not fit the box is shrunk into it.
    TBitmap own;
    // DecodePicture reads the header again through ReadPictureHeader, so a stated size over the
    // limit fails there.
    if (!DecodePicture(bytes, own)) return false;
    const TSize inside = FitPictureSize(own.Width(), own.Height(), maxWidth, maxHeight);
    if (inside.cx == own.Width() && inside.cy == own.Height())
      out.SetHandle(own.ReleaseHandle());
    else
      ResampleBitmap(own, inside.cx, inside.cy, out);
    return true;
  }
  if (!ScaledDecodeAllowed(h)) return false;
  try {
    // EInvalidGraphic from the backend becomes false; other exceptions pass through.
    return PictureBackend().DecodeScaled(bytes, h.Format, fit.cx, fit.cy, out);
  } catch (const EInvalidGraphic&) {
    return false;
  }
}

// A box filter: each target pixel is the rounded mean of the source pixels its rectangle covers,
// at least one row and one column. Alpha is dropped and the output is opaque. When enlarging, each
// box is a single pixel, which gives nearest neighbour. Example: 10 columns into 4 gives bounds 0,
// 2, 5, 7, 10.
void ResampleBitmap(TBitmap& source, int w, int h, TBitmap& out) {
  const int sw = source.Width(), sh = source.Height();
  TBitmap b(w, h);
  // Running R, G and B totals for each target column of the current row, held in 64 bits so that
  // large boxes cannot overflow.
  std::vector<uint64_t> sum(size_t(w) * 3);
  std::vector<uint32_t> count(static_cast<size_t>(w));
  // The source columns each target column covers: [x0[x], x0[x + 1]), at
  // least one.
  std::vector<int> x0(size_t(w) + 1);
  for (int x = 0; x <= w; ++x) x0[size_t(x)] = int(int64_t(x) * sw / w);
  for (int y = 0; y < h; ++y) {
    const int ya = int(int64_t(y) * sh / h);
    // Example: 2 source rows into 4 gives ya = 0 for y = 0 and yb = max(1, 0) = 1, so no box is
    // ever empty.
    const int yb = std::max(ya + 1, int(int64_t(y + 1) * sh / h));
    std::fill(sum.begin(), sum.end(), 0);
    std::fill(count.begin(), count.end(), 0);
    for (int sy = ya; sy < yb; ++sy) {
      const uint32_t* row = source.ScanLine(sy);
      for (int x = 0; x < w; ++x) {
        const int xa = x0[size_t(x)], xb = std::max(xa + 1, x0[size_t(x) + 1]);
        for (int sx = xa; sx < xb; ++sx) {
          const uint32_t p = row[sx];
          sum[size_t(x) * 3] += (p >> 16) & 0xFF;
          sum[size_t(x) * 3 + 1] += (p >> 8) & 0xFF;
          sum[size_t(x) * 3 + 2] += p & 0xFF;
        }
        count[size_t(x)] += uint32_t(xb - xa);
      }
    }
    uint32_t* dst = b.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint64_t n = count[size_t(x)];
      // Adding n / 2 before dividing rounds to the nearest value.
      auto avg = [&](int c) { return uint32_t((sum[size_t(x) * 3 + size_t(c)] + n / 2) / n); };
      dst[x] = 0xFF000000u | (avg(0) << 16) | (avg(1) << 8) | avg(2);
    }
  }
  out.Assign(&b);
}

// Blends onto white with truncating division: a = 0 gives white and a = 255 gives the colour
// itself, while r = 0 at a = 128 gives 32385 / 255 = 127.
uint32_t PixelOverWhite(int r, int g, int b, int a) {
  auto mix = [a](int c) { return uint32_t((c * a + 255 * (255 - a)) / 255); };
  return 0xFF000000u | (mix(r) << 16) | (mix(g) << 8) | mix(b);
}

// Takes no ownership; setting null brings back the builtin backend.
void SetPictureBackend(IPictureBackend* backend) { Installed() = backend; }
IPictureBackend& PictureBackend() { return Installed() ? *Installed() : Builtin(); }

// Full-size decode: the header must pass GraphicSizeAllowed, and EInvalidGraphic from the decoder
// becomes false.
bool DecodePicture(const std::string& bytes, TBitmap& out) {
  TPictureHeader h;
  if (!ReadPictureHeader(bytes, h)) return false;
  try {
    return PictureBackend().Decode(bytes, h.Format, out);
  } catch (const EInvalidGraphic&) {
    return false;
  }
}
