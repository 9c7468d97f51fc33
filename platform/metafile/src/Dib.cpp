/*
 * Decodes device-independent bitmaps into cairo ARGB32 image surfaces. ReadHeader turns a header
 * into THeader: sides, depth, compression, bit-field masks, and where the colour table starts and
 * ends. DecodeDib builds the colour table, picks a sampling step from maxPixels, and writes RLE or
 * plain rows through one put lambda that drops pixels off the step grid. DecodePackedDib and
 * DecodeBitmap16 reduce their input to the header-and-rows pair DecodeDib takes. ClearColor works
 * on a finished surface.
 */
#include "Dib.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mfplay {

namespace {

struct THeader {
  int64_t Width = 0, Height = 0;
  bool TopDown = false;
  uint32_t Bits = 0, Compression = 0;
  uint32_t Masks[4] = {0, 0, 0, 0};
  size_t ColorsAt = 0, ColorSize = 4;
  uint64_t Colors = 0;
  size_t End = 0;  // where the colours end (a packed DIB's rows start)
};

// A first field of 12 is a core header, with 16-bit sides and 3-byte entries; 40 or more is an
// info header or a later one. Bit-field masks sit inside headers of 52 bytes or more; otherwise
// they follow the header and push the colour table back 12 bytes (16 for compression 6). It fails
// for sides outside 1..2^20, other depths, compressions other than 0-3 or 6, or more than 65536
// colours.
bool ReadHeader(const TByteReader& d, uint32_t usage, THeader& h) {
  const uint32_t size = d.U32(0);
  if (size == 12) {
    if (!d.Has(0, 12)) return false;
    h.Width = d.U16(4), h.Height = d.I16(6), h.Bits = d.U16(10);
    h.ColorsAt = 12, h.ColorSize = 3;
    h.Colors = h.Bits <= 8 ? (uint64_t(1) << h.Bits) : 0;
  } else if (size >= 40) {
    if (!d.Has(0, 40)) return false;
    h.Width = d.I32(4), h.Height = d.I32(8), h.Bits = d.U16(14), h.Compression = d.U32(16);
    h.Colors = d.U32(32);
    h.ColorsAt = size;
    if (h.Compression == 3 || h.Compression == 6) {
      const bool inside = size >= 52;
      const size_t at = inside ? 40 : size;
      // Four masks, alpha included, are read for compression 6 or a header of at least 56 bytes;
      // otherwise three.
      for (int i = 0; i < (h.Compression == 6 || size >= 56 ? 4 : 3); ++i) h.Masks[i] = d.U32(at + 4 * size_t(i));
      if (!inside) h.ColorsAt += h.Compression == 6 ? 16 : 12;
    }
    if (h.Colors == 0 && h.Bits <= 8) h.Colors = uint64_t(1) << h.Bits;
    if (h.Bits > 8 && h.Colors > 256) h.Colors = 0;
  } else {
    return false;
  }
  // With usage 1 each entry is a 16-bit palette index, so it takes 2 bytes.
  if (usage == 1) h.ColorSize = 2;
  if (h.Height < 0) h.TopDown = true, h.Height = -h.Height;
  if (h.Colors > 65536) return false;
  // For example, a 40-byte header at 8 bits gives End = 40 + 256 * 4 = 1064.
  h.End = h.ColorsAt + size_t(h.Colors) * h.ColorSize;
  const bool bitsKnown = h.Bits == 1 || h.Bits == 4 || h.Bits == 8 || h.Bits == 16 || h.Bits == 24 || h.Bits == 32;
  return h.Width > 0 && h.Height > 0 && h.Width <= (1 << 20) && h.Height <= (1 << 20) && bitsKnown &&
         (h.Compression <= 3 || h.Compression == 6);
}

// 0xAARRGGBB of an opaque colour.
uint32_t Opaque(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

// Shifts the field down to the mask's lowest set bit and scales it by the mask's maximum. For mask
// 0x7C00 that maximum is 31: a field of 31 gives 255, and 16 gives 16*255/31 = 131. The loop ends
// because the mask is nonzero.
uint8_t Channel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t m = mask >> shift;
  return uint8_t(uint64_t((v & mask) >> shift) * 255 / m);
}

}  // namespace

bool DecodeDib(const TByteReader& info, const TByteReader& bits, uint32_t usage, const TGdiPalette& palette,
               bool keepAlpha, int64_t maxPixels, TDib& out) {
  THeader h;
  if (!ReadHeader(info, usage, h)) return false;
  // The colour table, as pixels.
  std::vector<uint32_t> colors(size_t(h.Colors), 0xFF000000u);
  // Entries the header does not hold stay opaque black. Palette entries keep red in the low byte,
  // hence the swapped channel order.
  for (size_t i = 0; i < colors.size(); ++i) {
    const size_t at = h.ColorsAt + i * h.ColorSize;
    if (usage == 1) {
      const uint32_t index = info.U16(at);
      const uint32_t c = index < palette.Entries.size() ? palette.Entries[index] : 0;
      colors[i] = Opaque(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    } else if (info.Has(at, h.ColorSize)) {
      colors[i] = Opaque(info.U8(at + 2), info.U8(at + 1), info.U8(at));
    }
  }
  const int64_t w = h.Width, ht = h.Height;
  // Rows the record does not hold draw nothing: with none, there is no bitmap.
  const uint64_t rowBytes = (uint64_t(w) * h.Bits + 31) / 32 * 4;
  // RLE needs at least one byte pair; plain rows need at least one whole row.
  if ((h.Compression == 1 || h.Compression == 2) ? bits.Length() < 2 : bits.Length() < rowBytes) return false;
  const double pixels = double(w) * double(ht);
  // For example, 4000x3000 is 12M pixels; with maxPixels 1M, ceil(sqrt(12)) gives 4, so the
  // surface is 1000x750.
  const int64_t step = pixels > double(maxPixels) ? int64_t(std::ceil(std::sqrt(pixels / double(maxPixels)))) : 1;
  const int ow = int((w + step - 1) / step), oh = int((ht + step - 1) / step);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ow, oh);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto put = [&](int64_t x, int64_t y, uint32_t argb) {  // y from the top, in the file's pixels
    if (x % step || y % step) return;
    reinterpret_cast<uint32_t*>(data + size_t(y / step) * size_t(stride))[x / step] = argb;
  };
  // An index past the table gives opaque black.
  auto index = [&](uint32_t i) { return i < colors.size() ? colors[i] : 0xFF000000u; };

  if (h.Compression == 1 || h.Compression == 2) {
    // Run-length encoded rows, bottom up; pixels not written stay clear.
    const bool four = h.Compression == 2;
    int64_t x = 0, y = 0;
    size_t p = 0;
    auto emit = [&](uint32_t i) {
      if (x < w && y < ht) put(x, ht - 1 - y, index(i));
      ++x;
    };
    // Each pair is (n, v). When n is nonzero, it is a run of n copies of v; in RLE4 the run
    // alternates v's high and low nibbles. When n is 0, v is an escape: 0 ends the line, 1 ends
    // the bitmap, 2 moves by the next two bytes, and any other value starts a literal run of v
    // indices. Here y counts from the bottom, which emit flips.
    while (bits.Has(p, 2) && y < ht) {
      const uint8_t n = bits.U8(p), v = bits.U8(p + 1);
      p += 2;
      if (n) {
        // A run stops at the row's end, and the rest of it is dropped.
        for (int i = 0; i < n && x < w; ++i) emit(four ? (i % 2 ? v & 0xF : v >> 4) : v);
      } else if (v == 0) {
        x = 0, ++y;
      } else if (v == 1) {
        break;
      } else if (v == 2) {
        x += bits.U8(p), y += bits.U8(p + 1);
        p += 2;
      } else {
        const size_t bytes = four ? (v + 1) / 2 : v;
        if (!bits.Has(p, bytes)) break;
        for (int i = 0; i < v; ++i) emit(four ? (i % 2 ? bits.U8(p + i / 2) & 0xF : bits.U8(p + i / 2) >> 4) : bits.U8(p + i));
        // Literal runs are padded to an even byte count: RLE4 with v=5 takes 3 bytes, and p
        // advances 4.
        p += (bytes + 1) & ~size_t(1);
      }
    }
  } else {
    uint32_t masks[4] = {h.Masks[0], h.Masks[1], h.Masks[2], h.Masks[3]};
    // At 16 bits without bit fields, the layout is 5-5-5.
    if (h.Compression == 0 && h.Bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
    const bool fields = h.Compression == 3 || h.Compression == 6;
    // Only rows and columns on the step grid are read. y counts from the top, and TopDown picks
    // the matching file row.
    for (int64_t y = 0; y < ht; y += step) {
      const uint64_t row = uint64_t(h.TopDown ? y : ht - 1 - y) * rowBytes;
      // A row lying past the data is skipped and stays clear.
      if (!bits.Has(row, rowBytes)) continue;
      for (int64_t x = 0; x < w; x += step) {
        uint32_t argb = 0;
        switch (h.Bits) {
          // At 1 bit, the leftmost pixel is the byte's high bit.
          case 1: argb = index((bits.U8(row + uint64_t(x) / 8) >> (7 - x % 8)) & 1); break;
          case 4: argb = index((bits.U8(row + uint64_t(x) / 2) >> (x % 2 ? 0 : 4)) & 0xF); break;
          case 8: argb = index(bits.U8(row + uint64_t(x))); break;
          case 16: {
            const uint32_t v = bits.U16(row + uint64_t(x) * 2);
            argb = Opaque(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]));
            break;
          }
          case 24: {
            const uint64_t o = row + uint64_t(x) * 3;
            argb = Opaque(bits.U8(o + 2), bits.U8(o + 1), bits.U8(o));
            break;
          }
          case 32: {
            const uint32_t v = bits.U32(row + uint64_t(x) * 4);
            if (fields)
              argb = Opaque(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]));
            else
              argb = 0xFF000000u | (v & 0xFFFFFF);
            if (keepAlpha) {
              // Premultiplied, as AlphaBlend takes it; kept so for cairo.
              const uint32_t a = v >> 24;
              uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
              // Clamping each channel to alpha keeps the value a valid premultiplied pixel.
              r = std::min(r, a), g = std::min(g, a), b = std::min(b, a);
              argb = (a << 24) | (r << 16) | (g << 8) | b;
            }
            break;
          }
          default: break;
        }
        put(x, y, argb);
      }
    }
  }
  cairo_surface_mark_dirty(s);
  out.Surface = AdoptSurface(s);
  out.Width = int(w), out.Height = int(ht);
  // The step is stored so the caller can scale the smaller surface back to the stated width and
  // height.
  out.StepX = out.StepY = double(step);
  out.TopDown = h.TopDown;
  return out.Surface != nullptr;
}

// The rows start at h.End. It fails when the header and colours run past the data.
bool DecodePackedDib(const TByteReader& dib, uint32_t usage, const TGdiPalette& palette, int64_t maxPixels,
                     TDib& out) {
  THeader h;
  if (!ReadHeader(dib, usage, h) || !dib.Has(0, h.End)) return false;
  return DecodeDib(dib, dib.Sub(h.End, dib.Length() - h.End), usage, palette, false, maxPixels, out);
}

// Reads the width at 2, the height at 4, the bytes per row at 6, and the bits per pixel at 9, with
// rows from 10. It rejects rows too short for the width, and rows that run past the data.
bool DecodeBitmap16(const TByteReader& b, int64_t maxPixels, TDib& out) {
  const int64_t w = b.I16(2), h = b.I16(4), rowBytes = b.I16(6);
  const int bits = b.U8(9);
  if (w <= 0 || h <= 0 || (bits != 1 && bits != 24 && bits != 32) || rowBytes * 8 < w * bits ||
      !b.Has(10, uint64_t(rowBytes), uint64_t(h)))
    return false;
  // As a DIB of the same rows (top-down) and a black-and-white table.
  std::string info;
  auto le32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) info += char((v >> (8 * i)) & 0xFF);
  };
  // The header has 40 bytes, a negative height for top-down rows, and one word packing 1 plane
  // with the bit count; compression and the rest are 0.
  le32(40), le32(uint32_t(w)), le32(uint32_t(-h)), le32(1 | (uint32_t(bits) << 16)), le32(0);
  for (int i = 0; i < 6; ++i) le32(0);
  if (bits == 1) le32(0), le32(0xFFFFFF);
  // DIB rows are padded to 4 bytes, a Bitmap16's to 2: copied row by row.
  const uint64_t dibRow = (uint64_t(w) * uint64_t(bits) + 31) / 32 * 4;
  std::string rows;
  for (int64_t y = 0; y < h; ++y) {
    // Each row copies at most dibRow bytes and is zero-padded up to it. For example, at width 10
    // and 24 bits with 30-byte rows, 30 bytes are copied and 2 are added.
    std::string row(b.Bytes(size_t(10 + uint64_t(y) * uint64_t(rowBytes))), size_t(std::min<uint64_t>(dibRow, uint64_t(rowBytes))));
    row.resize(size_t(dibRow), '\0');
    rows += row;
  }
  return DecodeDib(TByteReader(info), TByteReader(rows), 0, TGdiPalette(), false, maxPixels, out);
}

void ClearColor(TDib& dib, TColorRef color) {
  cairo_surface_t* s = dib.Surface.get();
  cairo_surface_flush(s);
  // The COLORREF's red and blue bytes swap into an opaque 0xFFRRGGBB key, so only exactly matching
  // opaque pixels become fully transparent.
  const uint32_t key = 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x)
      if (row[x] == key) row[x] = 0;
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace mfplay
