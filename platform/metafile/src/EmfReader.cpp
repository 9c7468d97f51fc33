// EMF records into the playback device; EMF+ records in its comments go to
// the EMF+ player, and while an EMF+ picture is being drawn the EMF records
// it stands for are passed over (GDI+ plays them only after its GetDC).
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "Dib.h"
#include "EmfPlusPlayer.h"
#include "MetafileReaders.h"
#include "TextCodes.h"

namespace mfplay {

namespace {

constexpr uint32_t kEmfPlusSignature = 0x2B464D45u;  // "EMF+"

class TEmfPlayer {
 public:
  TEmfPlayer(const TByteReader& d, TGdiDevice& dev) : D(d), Dev(dev), Plus(dev) {}
  bool Play();

 private:
  void Record(uint32_t type, const TByteReader& r);
  std::vector<TPt> Points(const TByteReader& r, uint64_t at, uint64_t count, bool small) const;
  void PolyRecord(uint32_t type, const TByteReader& r);
  void PolyPolyRecord(uint32_t type, const TByteReader& r);
  bool Dib(const TByteReader& r, uint64_t bmiOffset, uint64_t bmiSize, uint64_t bitsOffset, uint64_t bitsSize,
           uint32_t usage, bool keepAlpha, TDib& out);
  std::vector<TGdiRect> Region(const TByteReader& r, uint64_t at, uint64_t size) const;
  void Text(const TByteReader& r, uint64_t at, bool wide);
  const TGdiObject* Object(uint32_t index) const;

  // Byte reader over the whole metafile; Play walks its records and hands each record body to the
  // other methods as a sub-reader.
  TByteReader D;
  TGdiDevice& Dev;
  // Built on the same device as the EMF playback, so EMF+ drawing and EMF drawing land on one
  // device and share its state.
  TEmfPlusPlayer Plus;
  // Object table keyed by the index each create record names. Creating at an index already in use
  // replaces the entry, and record 40 erases it. A later lookup of an erased index gets the empty
  // default object.
  std::unordered_map<uint32_t, TGdiObject> Objects;
};

// Reads four consecutive signed 32-bit values in record order. Used for bounds, clip rectangles
// and figure boxes.
TMetaRect RectAt(const TByteReader& r, uint64_t at) {
  return {double(r.I32(at)), double(r.I32(at + 4)), double(r.I32(at + 8)), double(r.I32(at + 12))};
}

// Six 32-bit floats go in cairo_matrix_t field order: xx, yx, xy, yy, x0, y0.
cairo_matrix_t XformAt(const TByteReader& r, uint64_t at) {
  cairo_matrix_t m{r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16), r.F32(at + 20)};
  return m;
}

// Transform records pass through this first, so a matrix holding NaN or infinity leaves the
// current transform unchanged.
bool FiniteMatrix(const cairo_matrix_t& m) {
  return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
         std::isfinite(m.x0) && std::isfinite(m.y0);
}

// With the high bit set, the low 31 bits index a table of 20 stock objects: 0x80000005 gives
// stock[5], while 0x80000020 gives n = 32, which is past the table and yields kNone. Any unknown
// index also yields kNone, so callers always get a valid reference to select.
const TGdiObject* TEmfPlayer::Object(uint32_t index) const {
  static const TGdiObject kNone;
  if (index & 0x80000000u) {
    // Built once, on the first stock lookup, and shared by every player.
    static const std::vector<TGdiObject> stock = [] {
      std::vector<TGdiObject> s;
      for (uint32_t i = 0; i < 20; ++i) s.push_back(StockObject(i));
      return s;
    }();
    const uint32_t n = index & 0x7FFFFFFF;
    return n < stock.size() ? &stock[n] : &kNone;
  }
  auto it = Objects.find(index);
  return it == Objects.end() ? &kNone : &it->second;
}

// Each point is a pair of 16-bit values (4 bytes) or 32-bit values (8 bytes). If the whole array
// does not fit, the result is empty, and a count of zero is empty too, so callers treat an empty
// result as nothing to draw.
std::vector<TPt> TEmfPlayer::Points(const TByteReader& r, uint64_t at, uint64_t count, bool small) const {
  std::vector<TPt> pts;
  const uint64_t size = small ? 4 : 8;
  if (!r.Has(at, count, size)) return pts;
  // The reservation comes after the Has check, so count is already bounded by the record's length.
  pts.reserve(size_t(count));
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t o = at + i * size;
    pts.push_back(small ? TPt{double(r.I16(o)), double(r.I16(o + 2))} : TPt{double(r.I32(o)), double(r.I32(o + 4))});
  }
  return pts;
}

void TEmfPlayer::PolyRecord(uint32_t type, const TByteReader& r) {
  // Record offsets here start after the type and size words. Types 85 to 89 are the 16-bit forms
  // and map to 32-bit numbers by subtracting 83: 86 becomes 3 (Polygon) and 89 becomes 6.
  const bool small = type >= 85 && type <= 92;
  const uint32_t kind = small ? type - 83 : type;  // the 32-bit record's number
  // Bytes 0 to 15 hold the bounds rectangle; the point count follows at 16 and the points at 20.
  const uint64_t count = r.U32(16);
  // When the device refuses this charge, the record ends before any point is read.
  if (!Dev.ChargePoints(0)) return;
  const std::vector<TPt> pts = Points(r, 20, count, small);
  if (pts.empty()) return;
  switch (kind) {
    case 2: Dev.PolyBezier(pts, false); break;
    case 3: Dev.Polygon(pts); break;
    case 4: Dev.Polyline(pts); break;
    case 5: Dev.PolyBezier(pts, true); break;
    case 6: Dev.Polyline(pts, true); break;
    default: break;
  }
}

// Layout: the polygon count at 16, the total point count at 20, then one 32-bit count per polygon
// from 24, then the points. Example: counts 3 and 4 with total 7 put the points at 32 and split
// them as [0,3) and [3,7).
void TEmfPlayer::PolyPolyRecord(uint32_t type, const TByteReader& r) {
  const bool small = type == 90 || type == 91;
  const uint64_t n = r.U32(16), total = r.U32(20);
  if (!r.Has(24, n, 4)) return;
  const std::vector<TPt> pts = Points(r, 24 + 4 * n, total, small);
  // Every one of the total points must be present, or nothing is drawn.
  if (pts.size() != total) return;
  std::vector<std::vector<TPt>> parts;
  uint64_t at = 0;
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t count = r.U32(24 + 4 * i);
    // A count larger than the points still left stops the split; the parts already built are still
    // drawn.
    if (count > total - at) break;
    parts.emplace_back(pts.begin() + ptrdiff_t(at), pts.begin() + ptrdiff_t(at + count));
    at += count;
  }
  // Types 7 and 90 are the polyline forms; 8 and 91 are the polygon forms.
  if (type == 7 || type == 90)
    Dev.PolyPolyline(parts);
  else
    Dev.PolyPolygon(parts);
}

bool TEmfPlayer::Dib(const TByteReader& r, uint64_t bmiOffset, uint64_t bmiSize, uint64_t bitsOffset,
                     uint64_t bitsSize, uint32_t usage, bool keepAlpha, TDib& out) {
  // The offsets count from the record's start, before its type and size.
  if (bmiOffset < 8 || bitsOffset < 8) return false;
  // Example: a bitmap-info offset of 80 from the record start becomes 72 in r, which starts after
  // the 8-byte header.
  bmiOffset -= 8, bitsOffset -= 8;
  if (bmiSize == 0 || !r.Has(bmiOffset, bmiSize)) return false;
  // Some writers state fewer bytes of rows than they wrote: the record's end bounds them.
  if (!r.Has(bitsOffset, bitsSize)) bitsSize = r.Length() > bitsOffset ? r.Length() - bitsOffset : 0;
  // Decoding uses the current DC palette for palette-indexed usage and the budget's pixel cap.
  if (!DecodeDib(r.Sub(bmiOffset, bmiSize), r.Sub(bitsOffset, bitsSize), usage, Dev.Dc().Palette, keepAlpha,
                 Dev.Budget().MaxBitmapPixels, out))
    return false;
  // The charge counts the decoded sample grid, width over StepX times height over StepY. A refused
  // charge makes the bitmap count as absent.
  return Dev.ChargePixels(double(out.Width / out.StepX) * (out.Height / out.StepY));
}

// Reads region data: the header size at 0 and the rectangle count at 8, then 16-byte rectangles
// after the header. A header under 32 bytes, or rectangles that do not all fit, give an empty
// list.
std::vector<TGdiRect> TEmfPlayer::Region(const TByteReader& r, uint64_t at, uint64_t size) const {
  std::vector<TGdiRect> rects;
  const TByteReader g = r.Sub(at, size);
  const uint64_t headerSize = g.U32(0), count = g.U32(8);
  if (headerSize < 32 || !g.Has(headerSize, count, 16)) return rects;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t o = headerSize + 16 * i;
    rects.push_back({double(g.I32(o)), double(g.I32(o + 4)), double(g.I32(o + 8)), double(g.I32(o + 12))});
  }
  return rects;
}

void TEmfPlayer::Text(const TByteReader& r, uint64_t at, bool wide) {
  // EMRTEXT: reference, characters, their offset, options, rectangle, spacing offset.
  TTextRun run;
  run.Ref = {double(r.I32(at)), double(r.I32(at + 4))};
  // The offsets count from the record's start, before its type and size.
  const uint64_t chars = r.U32(at + 8), offString = uint64_t(r.U32(at + 12)) - 8;
  run.Options = r.U32(at + 16);
  run.Rect = RectAt(r, at + 20);
  run.HasRect = !(run.Options & 0x100);  // ETO_NO_RECT
  // A stored spacing offset below 8 becomes 0, which the spacing step below reads as no array.
  const uint64_t offDx = r.U32(at + 36) >= 8 ? r.U32(at + 36) - 8 : 0;
  if (r.U32(at + 12) < 8 || !r.Has(offString, chars, wide ? 2 : 1)) return;
  if (wide)
    run.Text = DecodeUtf16(r.Bytes(size_t(offString)), size_t(chars));
  else
    run.Text = DecodeCharSet(std::string_view(r.Bytes(size_t(offString)), size_t(chars)), Dev.Dc().Font.CharSet);
  // The glyph-index flag replaces the decoded text with one char32_t per 16-bit index, read from
  // the same offset.
  if (run.Options & 0x10) {  // glyph indices: one 16-bit index each
    run.Text.clear();
    for (uint64_t i = 0; i < chars; ++i) run.Text += char32_t(r.U16(offString + 2 * i));
  }
  // No spacing array (offset 0) is fine: the font's advances serve.
  const uint64_t entries = (run.Options & 0x2000) ? 2 * chars : chars;
  if (offDx != 0 && r.Has(offDx, entries, 4))
    for (uint64_t i = 0; i < entries; ++i) run.Dx.push_back(r.I32(offDx + 4 * i));
  Dev.Text(run);
}

// Dispatches one record body by type. Offsets start after the type and size words, so offset 0 is
// the first parameter. Types without a case are passed over.
void TEmfPlayer::Record(uint32_t type, const TByteReader& r) {
  TDcState& dc = Dev.Dc();
  auto i32 = [&](uint64_t at) { return double(r.I32(at)); };
  switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89: PolyRecord(type, r); break;
    case 7:
    case 8:
    case 90:
    case 91: PolyPolyRecord(type, r); break;
    case 56:
    // PolyDraw stores its points first, then one type byte per point. Example: 3 points in the
    // 32-bit form put the type bytes at 20 + 24 = 44.
    case 92: {  // PolyDraw (16)
      const bool small = type == 92;
      const uint64_t count = r.U32(16);
      const std::vector<TPt> pts = Points(r, 20, count, small);
      const uint64_t typesAt = 20 + count * (small ? 4 : 8);
      if (pts.empty() || !r.Has(typesAt, count)) break;
      std::vector<uint8_t> kinds(r.Bytes(size_t(typesAt)), r.Bytes(size_t(typesAt + count)));
      Dev.PolyDraw(pts, kinds);
      break;
    }
    // ---- mapping ----
    case 9: Dev.SetWindowExt(i32(0), i32(4)); break;
    case 10: Dev.SetWindowOrg(i32(0), i32(4)); break;
    case 11: Dev.SetViewportExt(i32(0), i32(4)); break;
    case 12: Dev.SetViewportOrg(i32(0), i32(4)); break;
    case 17: Dev.SetMapMode(int(r.U32(0))); break;
    // Each extent is scaled by its numerator over its denominator: an extent of 100 with 3 over 2
    // becomes 150. A zero denominator skips the record.
    case 31:  // ScaleViewportExtEx: xNum, xDenom, yNum, yDenom
    case 32:
      if (i32(4) != 0 && i32(12) != 0) {
        const TPt ext = type == 31 ? dc.VpExt : dc.WinExt;
        const double x = ext.X * i32(0) / i32(4), y = ext.Y * i32(8) / i32(12);
        type == 31 ? Dev.SetViewportExt(x, y) : Dev.SetWindowExt(x, y);
      }
      break;
    case 35:
      if (FiniteMatrix(XformAt(r, 0))) Dev.SetWorldTransform(XformAt(r, 0));
      break;
    case 36:
      // The combining mode follows the six floats, at offset 24.
      if (FiniteMatrix(XformAt(r, 0))) Dev.ModifyWorldTransform(XformAt(r, 0), r.U32(24));
      break;
    case 33: Dev.SaveDc(); break;
    case 34: Dev.RestoreDc(r.I32(0)); break;
    // ---- modes and colours ----
    case 18: dc.BkMode = int(r.U32(0)); break;
    case 19: dc.FillMode = int(r.U32(0)); break;
    case 20: dc.Rop2 = int(r.U32(0)); break;
    case 22: dc.TextAlign = r.U32(0); break;
    case 24: dc.TextColor = r.U32(0); break;
    case 25: dc.BkColor = r.U32(0); break;
    case 57: dc.ArcDirection = int(r.U32(0)); break;
    case 58: dc.MiterLimit = r.F32(0); break;
    case 120: break;  // SetTextJustification
    case 27: Dev.MoveTo({i32(0), i32(4)}); break;
    // ---- objects ----
    case 37:  // SelectObject
      // An unknown index selects the empty default object.
      Dev.Select(*Object(r.U32(0)));
      break;
    case 40: Objects.erase(r.U32(0)); break;
    case 38: {  // CreatePen: style, width (a point), colour
      TGdiPen pen;
      // The pen width comes from the x part of the point at offset 8, made positive; the y part at
      // 12 is not read.
      pen.Style = r.U32(4), pen.Width = std::abs(r.I32(8)), pen.Color = r.U32(16);
      Objects[r.U32(0)] = pen;
      break;
    }
    case 95: {  // ExtCreatePen
      TGdiPen pen;
      pen.Style = r.U32(20), pen.Width = r.U32(24), pen.Color = r.U32(32);
      // Brush style 1 replaces only the low four style bits with 5, keeping the other style bits.
      if (r.U32(28) == 1) pen.Style = (pen.Style & ~0xFu) | 5;  // a hollow brush draws no line
      const uint64_t entries = r.U32(40);
      // With more than 64 entries, or entries that do not fit, the pen is still stored, just
      // without dashes.
      if (entries <= 64 && r.Has(44, entries, 4))
        for (uint64_t i = 0; i < entries; ++i) pen.Dashes.push_back(r.U32(44 + 4 * i));
      Objects[r.U32(0)] = pen;
      break;
    }
    case 39: {  // CreateBrushIndirect
      TGdiBrush brush;
      const uint32_t style = r.U32(4);
      brush.Color = r.U32(8), brush.Hatch = r.U32(12);
      // Style 1 is null, style 2 is hatched, and every other style becomes solid.
      brush.Kind = style == 1 ? TGdiBrush::Null : style == 2 ? TGdiBrush::Hatched : TGdiBrush::Solid;
      Objects[r.U32(0)] = brush;
      break;
    }
    case 93:
    case 94: {  // CreateMonoBrush, CreateDIBPatternBrushPt
      TGdiBrush brush;
      TDib dib;
      // Fields: usage at 4, bitmap info offset and size at 8 and 12, bits offset and size at 16
      // and 20. If decoding fails, the default brush is still stored, so the index stays taken.
      if (Dib(r, r.U32(8), r.U32(12), r.U32(16), r.U32(20), r.U32(4), false, dib)) {
        brush.Kind = TGdiBrush::Pattern;
        brush.Image = dib.Surface;
      }
      Objects[r.U32(0)] = brush;
      break;
    }
    case 82: {  // ExtCreateFontIndirectW: LOGFONTW
      TGdiFont font;
      font.Height = i32(4), font.Width = i32(8);
      font.Escapement = r.I32(12), font.Orientation = r.I32(16), font.Weight = r.I32(20);
      font.Italic = r.U8(24), font.Underline = r.U8(25), font.StrikeOut = r.U8(26), font.CharSet = r.U8(27);
      size_t units = 0;
      while (units < 32 && r.Has(32 + 2 * units, 2) && r.U16(32 + 2 * units)) ++units;
      font.Face = ToUtf8(DecodeUtf16(r.Bytes(32), units));
      Objects[r.U32(0)] = font;
      break;
    }
    case 49: {  // CreatePalette
      TGdiPalette palette;
      // The entry count is the 16-bit value at 6. Each entry keeps only its low 24 bits, dropping
      // the flags byte.
      const uint64_t n = r.U16(6);
      if (r.Has(8, n, 4))
        for (uint64_t i = 0; i < n; ++i) palette.Entries.push_back(r.U32(8 + 4 * i) & 0xFFFFFF);
      Objects[r.U32(0)] = palette;
      break;
    }
    case 48: Dev.Select(*Object(r.U32(0))); break;  // SelectPalette
    // ---- figures ----
    case 15: Dev.SetPixel({i32(0), i32(4)}, r.U32(8)); break;
    case 54: Dev.LineTo({i32(0), i32(4)}); break;
    case 42: Dev.Ellipse(RectAt(r, 0)); break;
    case 43: Dev.Rectangle(RectAt(r, 0)); break;
    case 44: Dev.RoundRect(RectAt(r, 0), i32(16), i32(20)); break;
    case 45:
    case 46:
    case 47:
    case 55: {
      // Type 55 is the only remaining case, so it becomes ArcTo.
      const auto kind = type == 45   ? TGdiDevice::TArcKind::Arc
                        : type == 46 ? TGdiDevice::TArcKind::Chord
                        : type == 47 ? TGdiDevice::TArcKind::Pie
                                     : TGdiDevice::TArcKind::ArcTo;
      Dev.Arc(kind, RectAt(r, 0), {i32(16), i32(20)}, {i32(24), i32(28)});
      break;
    }
    // Centre, radius, then start and sweep angles as 32-bit floats.
    case 41: Dev.AngleArc({i32(0), i32(4)}, r.U32(8), r.F32(12), r.F32(16)); break;
    // ---- paths ----
    case 59: Dev.BeginPath(); break;
    case 60: Dev.EndPath(); break;
    case 61: Dev.CloseFigure(); break;
    case 62: Dev.FillPath(); break;
    case 63: Dev.StrokeAndFillPath(); break;
    case 64: Dev.StrokePath(); break;
    case 67: Dev.SelectClipPath(int(r.U32(0))); break;
    case 68: Dev.AbortPath(); break;
    case 65:  // FlattenPath, WidenPath: the path stays as it is
    case 66: break;
    // ---- clipping and regions ----
    case 29: Dev.ExcludeClipRect(RectAt(r, 0)); break;
    case 30: Dev.IntersectClipRect(RectAt(r, 0)); break;
    case 26: Dev.OffsetClip(i32(0), i32(4), true); break;
    case 75: {  // ExtSelectClipRgn: size, mode, region
      const uint64_t size = r.U32(0);
      // A size of 0 passes an empty rectangle list together with the mode.
      Dev.SelectClipRegion(size ? Region(r, 8, size) : std::vector<TGdiRect>(), int(r.U32(4)), false);
      break;
    }
    case 71: {  // FillRgn: bounds, size, brush, region
      // Object returns a variant; get_if is null when the index holds a pen, font or palette, and
      // then nothing is filled. The region starts at 24 and its size is at 16.
      if (auto* brush = std::get_if<TGdiBrush>(Object(r.U32(20)))) Dev.FillRegion(Region(r, 24, r.U32(16)), *brush, false);
      break;
    }
    case 72:  // FrameRgn: bounds, size, brush, stroke size, region
      if (auto* brush = std::get_if<TGdiBrush>(Object(r.U32(20))))
        Dev.FrameRegion(Region(r, 32, r.U32(16)), *brush, i32(24), i32(28), false);
      break;
    case 73: Dev.InvertRegion(Region(r, 20, r.U32(16)), false); break;
    // The current DC brush fills the region, not an indexed one.
    case 74: Dev.FillRegion(Region(r, 20, r.U32(16)), dc.Brush, false); break;
    // ---- text ----
    case 83:
    // The EMRTEXT starts at 28, after the bounds (16 bytes), the graphics mode (4) and two float
    // scales (8).
    case 84: Text(r, 28, type == 84); break;
    case 96:
    case 97: {  // PolyTextOut: bounds, mode, scales, count, then EMRTEXTs of 40 bytes
      const uint64_t n = r.U32(28);
      // The loop stops at the first EMRTEXT that is not fully present; each one's strings are
      // found through its own offsets.
      for (uint64_t i = 0; i < n && r.Has(32 + 40 * i, 40); ++i) Text(r, 32 + 40 * i, type == 97);
      break;
    }
    case 108: {  // SmallTextOut: x, y, count, options, mode, scales, [rect], text
      TTextRun run;
      run.Ref = {i32(0), i32(4)};
      const uint64_t chars = r.U32(8);
      run.Options = r.U32(12);
      uint64_t at = 28;
      // Fixed fields take 28 bytes: x, y, count, options, mode and two scales. The rectangle is
      // present only when 0x100 is clear.
      if (!(run.Options & 0x100)) run.Rect = RectAt(r, at), run.HasRect = true, at += 16;
      // The 0x200 option marks 8-bit characters; otherwise the text is UTF-16.
      if (run.Options & 0x200) {
        if (!r.Has(at, chars)) break;
        run.Text = DecodeCharSet(std::string_view(r.Bytes(size_t(at)), size_t(chars)), dc.Font.CharSet);
      } else {
        if (!r.Has(at, chars, 2)) break;
        run.Text = DecodeUtf16(r.Bytes(size_t(at)), size_t(chars));
      }
      Dev.Text(run);
      break;
    }
    // ---- bitmaps ----
    case 76:
    case 77:
    case 114:
    case 116: {  // BitBlt, StretchBlt, AlphaBlend, TransparentBlt
      TBlit b;
      // The bounds take 0 to 15 and the destination 16 to 31; the operation is at 32 and the
      // source origin at 36. Bytes 44 to 71 are not read; the usage is at 72 and the bitmap fields
      // start at 76.
      b.X = i32(16), b.Y = i32(20), b.W = i32(24), b.H = i32(28);
      const uint32_t op = r.U32(32);
      b.SrcX = i32(36), b.SrcY = i32(40);
      const uint64_t bmiOff = r.U32(76), bmiSize = r.U32(80), bitsOff = r.U32(84), bitsSize = r.U32(88);
      TDib dib;
      // For AlphaBlend the operation field holds a blend function: byte 2 is the constant alpha
      // and bit 24 the per-pixel alpha flag. Example: 0x01FF0000 sets the flag and a constant
      // alpha of 1.0.
      const bool alpha = type == 114 && ((op >> 24) & 1);  // AC_SRC_ALPHA
      // A bitmap info size of zero leaves no source, and the blit then runs on its raster
      // operation alone.
      const bool has = bmiSize && Dib(r, bmiOff, bmiSize, bitsOff, bitsSize, r.U32(72), alpha, dib);
      // BitBlt stores no source size, so the source takes the destination's size.
      b.SrcW = type == 76 ? b.W : i32(92);
      b.SrcH = type == 76 ? b.H : i32(96);
      if (type == 114) {
        // 0x00CC0020 is the GDI source-copy raster code.
        b.Rop = 0x00CC0020;
        b.ConstantAlpha = ((op >> 16) & 0xFF) / 255.0;
      } else if (type == 116) {
        b.Rop = 0x00CC0020;  // the transparent colour is drawn too
      } else {
        b.Rop = op;
      }
      // ClearColor gets the 32-bit value at offset 32, which TransparentBlt stores in the
      // operation slot.
      if (has && type == 116) ClearColor(dib, op);
      // The source points at the local dib, so it is valid only for the Blit call that follows.
      b.Source = has ? &dib : nullptr;
      Dev.Blit(b);
      break;
    }
    case 78: {  // MaskBlt: drawn as its BitBlt, without the mask
      TBlit b;
      // Only the low 24 bits of the operation are kept as the raster code.
      b.X = i32(16), b.Y = i32(20), b.W = i32(24), b.H = i32(28), b.Rop = r.U32(32) & 0x00FFFFFF;
      b.SrcX = i32(36), b.SrcY = i32(40), b.SrcW = b.W, b.SrcH = b.H;
      TDib dib;
      if (Dib(r, r.U32(76), r.U32(80), r.U32(84), r.U32(88), r.U32(72), false, dib)) b.Source = &dib;
      Dev.Blit(b);
      break;
    }
    case 80:    // SetDIBitsToDevice: source and destination of one size
    case 81: {  // StretchDIBits
      TBlit b;
      // Fields are destination x and y, then the source rectangle, then the bitmap fields from 40
      // and the usage at 56.
      b.X = i32(16), b.Y = i32(20), b.SrcX = i32(24), b.SrcY = i32(28), b.SrcW = i32(32), b.SrcH = i32(36);
      b.Rop = type == 81 ? r.U32(60) : 0x00CC0020;
      b.W = type == 81 ? i32(64) : b.SrcW, b.H = type == 81 ? i32(68) : b.SrcH;
      TDib dib;
      if (Dib(r, r.U32(40), r.U32(44), r.U32(48), r.U32(52), r.U32(56), false, dib)) {
        b.Source = &dib;
        // A bottom-up bitmap's source rows count from its bottom.
        if (!dib.TopDown) b.SrcY = dib.Height - b.SrcY - b.SrcH;
      }
      // Without its bitmap, StretchDIBits is its raster operation alone.
      if (b.Source || type == 81) Dev.Blit(b);
      break;
    }
    case 118: {  // GradientFill: bounds, vertices, parts, mode
      const uint64_t nv = r.U32(16), np = r.U32(20), mode = r.U32(24);
      if (!r.Has(28, nv, 16)) break;
      std::vector<TGradientVertex> v;
      for (uint64_t i = 0; i < nv; ++i) {
        const uint64_t o = 28 + 16 * i;
        // Each 16-bit channel is divided by 65280, so 0xFF00 maps to 1.0 and 0x8000 to about
        // 0.502. The alpha channel at 14 is not read; alpha is set to 1.
        v.push_back({i32(o), i32(o + 4), r.U16(o + 8) / 65280.0, r.U16(o + 10) / 65280.0, r.U16(o + 12) / 65280.0, 1});
      }
      const uint64_t at = 28 + 16 * nv;
      // Mode 2 is triangles; modes 0 and 1 are horizontal and vertical rectangles. Vertex indices
      // are passed on as they are.
      if (mode == 2) {
        std::vector<std::array<uint32_t, 3>> tris;
        // Reading stops at the first part that is not fully present.
        for (uint64_t i = 0; i < np && r.Has(at + 12 * i, 12); ++i)
          tris.push_back({r.U32(at + 12 * i), r.U32(at + 12 * i + 4), r.U32(at + 12 * i + 8)});
        Dev.GradientTriangles(v, tris);
      } else {
        std::vector<std::pair<uint32_t, uint32_t>> rects;
        for (uint64_t i = 0; i < np && r.Has(at + 8 * i, 8); ++i) rects.push_back({r.U32(at + 8 * i), r.U32(at + 8 * i + 4)});
        Dev.GradientRects(v, rects, mode == 1);
      }
      break;
    }
    default: break;  // colour management, layout and the rest: passed over
  }
}

// The whole record chain and the device frame must check out before anything is drawn. The frame
// is mapped onto the picture size, so every later record is drawn through this base transform.
bool TEmfPlayer::Play() {
  const std::string_view bytes(D.Bytes(0), D.Length());
  TMetaRect frame;
  if (!EmfRecordsWhole(bytes) || !EmfDeviceFrame(bytes, frame)) return false;
  // Example: a frame 2000 wide at left 100 on a 500-wide picture gives sx 0.25 and x0 -25.
  const double sx = Dev.PictureWidth() / frame.Width(), sy = Dev.PictureHeight() / frame.Height();
  // A frame of zero width or height gives a non-finite scale and fails playback.
  if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
  cairo_matrix_t base{sx, 0, 0, sy, -frame.Left * sx, -frame.Top * sy};
  Dev.SetBase(base);
  // Reads the header's reference device size in pixels (72, 76) and in millimetres (80, 84).
  Dev.SetReferenceDevice(D.I32(72), D.I32(76), D.I32(80), D.I32(84));
  TPlayBudget& budget = Dev.Budget();
  uint64_t p = EmfRecordsStart(bytes);
  while (D.Has(p, 8)) {
    const uint32_t type = D.U32(p), size = D.U32(p + 4);
    // Playback stops on a size under 8, a size that is not a multiple of 4, a record running past
    // the end, or the end-of-file record (type 14). The records drawn so far stay and the result
    // is still true.
    if (size < 8 || size % 4 != 0 || !D.Has(p, size) || type == 14) break;
    // Every record, drawn or skipped, counts against the budget before it is handled.
    ++budget.Records;
    if (budget.Spent()) break;
    const TByteReader record = D.Sub(p + 8, size - 8);
    // A comment's data holds its byte count and then the signature. The EMF+ records start at 8,
    // and the count is clamped to the bytes actually present. Example: a count of 100 yields 96
    // bytes of EMF+ records.
    if (type == 70 && record.U32(4) == kEmfPlusSignature && record.U32(0) >= 4) {
      const uint64_t length = std::min<uint64_t>(record.U32(0), record.Length() - 4);
      PlayEmfPlusRecords(record.Sub(8, length - 4), Plus);
    } else if (type != 1 && !Plus.Drawing()) {
      Record(type, record);
    }
    // Records are laid end to end, so the next one starts size bytes on.
    p += size;
  }
  return true;
}

}  // namespace

// Returns false only when the header, frame or record chain is rejected before drawing begins.
bool PlayEmfRecords(std::string_view bytes, TGdiDevice& device) {
  TEmfPlayer player(TByteReader(bytes), device);
  return player.Play();
}

}  // namespace mfplay
