#include "metafile/MetafileFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ByteReader.h"

using mfplay::TByteReader;

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kWmfHeaderSize = 18;
constexpr uint32_t kEmfSignature = 0x464D4520u;  // " EMF"
constexpr uint32_t kEmfHeaderMin = 88;

// Pixels at 96 per inch from a length in units of `perInch`, rounded.
int64_t ToPixels(int64_t length, int64_t perInch) { return (length * 96 + perInch / 2) / perInch; }

bool PlainWmfHeaderAt(const TByteReader& d, size_t o) {
  if (!d.Has(o, kWmfHeaderSize)) return false;
  const uint32_t type = d.U16(o), words = d.U16(o + 2), version = d.U16(o + 4);
  return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

bool Placeable(const TByteReader& d) { return d.U32(0) == kPlaceableKey && d.Has(0, 4); }

enum class TWalk { End, Cut, Broken };

// Calls `each(offset, words, function)` for the records up to the
// end-of-file record (End), or up to a record that runs past the data
// (Cut) or is shorter than a record (Broken). `each` returns false to stop.
template <typename F>
TWalk WalkWmf(const TByteReader& d, F each) {
  size_t p = WmfRecordsStart(std::string_view(d.Bytes(0), d.Length()));
  while (d.Has(p, 6)) {
    const uint64_t words = d.U32(p);
    const uint32_t function = d.U16(p + 4);
    if (words < 3) return TWalk::Broken;
    if (!d.Has(p, words, 2)) return TWalk::Cut;
    if (function == 0) return TWalk::End;
    if (!each(p, words, function)) return TWalk::End;
    p += size_t(words * 2);
  }
  return p == d.Length() ? TWalk::Cut : TWalk::Broken;
}

// The extent of the coordinates a plain WMF draws at, read from the
// records that place something; the text's cells taken as a square of 12
// units a character.
struct TExtent {
  double Left = std::numeric_limits<double>::max(), Top = Left, Right = -Left, Bottom = -Left;
  void Add(double x, double y) {
    Left = std::min(Left, x), Right = std::max(Right, x);
    Top = std::min(Top, y), Bottom = std::max(Bottom, y);
  }
  bool Empty() const { return !(Right > Left && Bottom > Top); }
};

void AddWmfRecordExtent(const TByteReader& d, size_t p, uint64_t words, uint32_t function, TExtent& e) {
  const size_t a = p + 6;  // the parameters, as 16-bit words
  const uint64_t params = words - 3;
  auto w = [&](uint64_t i) { return double(d.I16(a + 2 * i)); };
  auto box = [&](uint64_t first) {  // bottom, right, top, left
    if (params < first + 4) return;
    e.Add(w(first + 3), w(first + 2));
    e.Add(w(first + 1), w(first));
  };
  auto sized = [&](uint64_t first) {  // height, width, y, x
    if (params < first + 4) return;
    e.Add(w(first + 3), w(first + 2));
    e.Add(w(first + 3) + w(first + 1), w(first + 2) + w(first));
  };
  auto points = [&](uint64_t first, uint64_t count) {
    for (uint64_t i = 0; i < count && first + 2 * i + 1 < params; ++i) e.Add(w(first + 2 * i), w(first + 2 * i + 1));
  };
  switch (function) {
    case 0x0213:  // LineTo
    case 0x0214:  // MoveTo
      if (params >= 2) e.Add(w(1), w(0));
      break;
    case 0x041B:  // Rectangle
    case 0x0418:  // Ellipse
      box(0);
      break;
    case 0x061C: box(2); break;  // RoundRect
    case 0x0817:                 // Arc
    case 0x081A:                 // Pie
    case 0x0830:                 // Chord
      box(4);
      break;
    case 0x0324:  // Polygon
    case 0x0325:  // Polyline
      if (params >= 1) points(1, d.U16(a));
      break;
    case 0x0538: {  // PolyPolygon
      const uint64_t polygons = params >= 1 ? d.U16(a) : 0;
      uint64_t total = 0;
      for (uint64_t i = 0; i < polygons && 1 + i < params; ++i) total += d.U16(a + 2 + 2 * i);
      points(1 + polygons, total);
      break;
    }
    case 0x0521: {  // TextOut
      if (params < 1) break;
      const uint64_t count = d.U16(a), at = 1 + (count + 1) / 2;
      if (params >= at + 2) e.Add(w(at + 1), w(at)), e.Add(w(at + 1) + 12.0 * double(count), w(at) + 12);
      break;
    }
    case 0x0A32:  // ExtTextOut
      if (params >= 3) e.Add(w(1), w(0)), e.Add(w(1) + 12.0 * double(d.U16(a + 4)), w(0) + 12);
      break;
    case 0x041F:  // SetPixel
      if (params >= 4) e.Add(w(3), w(2));
      break;
    case 0x061D: sized(2); break;  // PatBlt
    case 0x0F43: sized(7); break;  // StretchDIB
    case 0x0B41: sized(6); break;  // DIBStretchBlt
    case 0x0940: sized(4); break;  // DIBBitBlt
    case 0x0D33: sized(5); break;  // SetDIBitsToDevice
    default: break;
  }
}

// A plain WMF's window: its first SetWindowExt and the origin set before
// it; or, with none and the file whole, the extent of its drawing.
bool PlainWmfWindow(const TByteReader& d, TMetaRect& frame) {
  bool haveExt = false;
  double orgX = 0, orgY = 0, extX = 0, extY = 0;
  TExtent extent;
  const TWalk walk = WalkWmf(d, [&](size_t p, uint64_t words, uint32_t function) {
    if (function == 0x020B && words >= 5) orgY = d.I16(p + 6), orgX = d.I16(p + 8);
    if (function == 0x020C && words >= 5) {
      extY = d.I16(p + 6), extX = d.I16(p + 8);
      haveExt = true;
      return false;
    }
    AddWmfRecordExtent(d, p, words, function, extent);
    return true;
  });
  if (haveExt) {
    frame = {orgX, orgY, orgX + extX, orgY + extY};
    return extX != 0 && extY != 0;
  }
  // Without a window, the drawing's extent: only from the whole file (the
  // end-of-file record, or data as long as the header says).
  const size_t header = Placeable(d) ? kPlaceableSize : 0;
  const bool whole = walk == TWalk::End || (walk == TWalk::Cut && d.Length() >= uint64_t(d.U32(header + 6)) * 2);
  if (!whole || extent.Empty()) return false;
  frame = {extent.Left, extent.Top, extent.Right, extent.Bottom};
  return true;
}

}  // namespace

size_t WmfRecordsStart(std::string_view bytes) {
  return (Placeable(TByteReader(bytes)) ? kPlaceableSize : 0) + kWmfHeaderSize;
}

size_t EmfRecordsStart(std::string_view bytes) { return TByteReader(bytes).U32(4); }

bool LooksLikeWmf(std::string_view bytes) {
  const TByteReader d(bytes);
  return Placeable(d) ? PlainWmfHeaderAt(d, kPlaceableSize) : PlainWmfHeaderAt(d, 0);
}

bool LooksLikeEmf(std::string_view bytes) {
  const TByteReader d(bytes);
  return d.Has(0, kEmfHeaderMin) && d.U32(0) == 1 && d.U32(40) == kEmfSignature;
}

bool WmfLogicalFrame(std::string_view bytes, TMetaRect& frame) {
  const TByteReader d(bytes);
  if (!LooksLikeWmf(bytes)) return false;
  if (Placeable(d)) {
    frame = {double(d.I16(6)), double(d.I16(8)), double(d.I16(10)), double(d.I16(12))};
    return frame.Width() != 0 && frame.Height() != 0;
  }
  return PlainWmfWindow(d, frame);
}

bool ReadWmfSize(std::string_view bytes, int64_t& width, int64_t& height) {
  const TByteReader d(bytes);
  TMetaRect frame;
  if (!WmfLogicalFrame(bytes, frame)) return false;
  // The placeable header's units per inch; a plain file's logical units
  // are taken as pixels.
  const int64_t inch = Placeable(d) ? d.U16(14) : 96;
  if (inch == 0) return false;
  width = ToPixels(int64_t(std::fabs(frame.Width())), inch);
  height = ToPixels(int64_t(std::fabs(frame.Height())), inch);
  return width > 0 && height > 0;
}

bool EmfDeviceFrame(std::string_view bytes, TMetaRect& frame) {
  const TByteReader d(bytes);
  if (!LooksLikeEmf(bytes)) return false;
  const double devX = d.I32(72), devY = d.I32(76), mmX = d.I32(80), mmY = d.I32(84);
  const double left = d.I32(24), top = d.I32(28), right = d.I32(32), bottom = d.I32(36);
  if (right > left && bottom > top && devX > 0 && devY > 0 && mmX > 0 && mmY > 0) {
    // The frame is in 0.01 mm, and inclusive.
    const double sx = devX / (mmX * 100), sy = devY / (mmY * 100);
    frame = {left * sx, top * sy, right * sx, bottom * sy};
    return true;
  }
  // The bounds, inclusive device pixels.
  frame = {double(d.I32(8)), double(d.I32(12)), double(d.I32(16)) + 1, double(d.I32(20)) + 1};
  return frame.Width() > 0 && frame.Height() > 0;
}

bool ReadEmfSize(std::string_view bytes, int64_t& width, int64_t& height) {
  const TByteReader d(bytes);
  if (!LooksLikeEmf(bytes)) return false;
  const int64_t left = d.I32(24), top = d.I32(28), right = d.I32(32), bottom = d.I32(36);
  if (right > left && bottom > top) {
    width = ToPixels(right - left, 2540);
    height = ToPixels(bottom - top, 2540);
  } else {
    // No frame: the bounds, in the reference device's pixels.
    TMetaRect frame;
    const double devX = d.I32(72), mmX = d.I32(80), devY = d.I32(76), mmY = d.I32(84);
    if (devX <= 0 || mmX <= 0 || devY <= 0 || mmY <= 0 || !EmfDeviceFrame(bytes, frame)) return false;
    // Pixels at 96 per inch, kept within what a 64-bit size holds.
    const double w = frame.Width() * mmX / devX * 96 / 25.4, h = frame.Height() * mmY / devY * 96 / 25.4;
    width = int64_t(std::min(w + 0.5, 1e15));
    height = int64_t(std::min(h + 0.5, 1e15));
  }
  return width > 0 && height > 0;
}

bool WmfRecordsWhole(std::string_view bytes) {
  const TByteReader d(bytes);
  if (!LooksLikeWmf(bytes)) return false;
  const size_t end = d.Length();
  size_t last = 0;
  const TWalk walk = WalkWmf(d, [&](size_t p, uint64_t words, uint32_t) {
    last = p + size_t(words * 2);
    return true;
  });
  // Cut: the walk stopped at a record past the data, unless the data ends
  // right after a whole record (a file without its end-of-file record).
  return walk == TWalk::End || (walk == TWalk::Cut && last == end);
}

bool EmfRecordsWhole(std::string_view bytes) {
  const TByteReader d(bytes);
  if (!LooksLikeEmf(bytes)) return false;
  const uint64_t size = d.U32(4);
  if (size < kEmfHeaderMin || size % 4 != 0 || !d.Has(0, size)) return false;
  const uint64_t chars = d.U32(60), description = d.U32(64);
  if (chars != 0 && (description < kEmfHeaderMin || description + chars * 2 > size)) return false;
  // The pixel format fields follow the 88 bytes of the first header; a
  // description may start right there instead.
  if (size >= 100 && (chars == 0 || description >= 100)) {
    const uint64_t formatSize = d.U32(88), format = d.U32(92);
    if (formatSize != 0 && (format < kEmfHeaderMin || format + formatSize > size)) return false;
  }
  uint64_t p = size;
  while (d.Has(p, 8)) {
    const uint32_t type = d.U32(p), length = d.U32(p + 4);
    if (length < 8 || length % 4 != 0 || !d.Has(p, length)) return false;
    if (type == 14) return true;
    p += length;
  }
  return p == d.Length();
}
