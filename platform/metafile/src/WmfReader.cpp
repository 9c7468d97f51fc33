// WMF records into the playback device. Parameters come last-first in
// most records (bottom, right, top, left); the object table gives each new
// object the lowest free slot.
#include <algorithm>
#include <vector>

#include "Dib.h"
#include "MetafileReaders.h"
#include "TextCodes.h"

namespace mfplay {

namespace {

// Object indexes in the records are 16-bit, so 65536 slots cover every index `u()` can give.
// `Create` drops any object beyond them.
constexpr size_t kMaxObjects = 65536;

// Plays one WMF. `Play` checks the file and sets up the mapping, then `Record` turns each record
// into calls on `Dev`. `Objects` is the object table that the records' 16-bit indexes refer to.
class TWmfPlayer {
 public:
  TWmfPlayer(const TByteReader& d, TGdiDevice& dev) : D(d), Dev(dev) {}
  bool Play();

 private:
  void Record(uint32_t function, const TByteReader& r, uint64_t words);
  void Create(TGdiObject object);
  // Null for an index past the table. A deleted slot comes back as `std::monostate`.
  const TGdiObject* Object(uint32_t index) const {
    return index < Objects.size() ? &Objects[index] : nullptr;
  }
  std::vector<TPt> Points(const TByteReader& r, uint64_t at, uint64_t count) const;
  bool Dib(const TByteReader& r, uint64_t at, uint32_t usage, TDib& out);
  bool Bitmap16(const TByteReader& r, uint64_t at, TDib& out);
  void Blit(double x, double y, double w, double h, const TDib* dib, double sx, double sy, double sw, double sh,
            uint32_t rop, bool fromBottom = false);
  void Text(TPt at, uint32_t options, bool hasRect, TMetaRect rect, std::string_view bytes, const TByteReader& dx,
            uint64_t dxCount);

  TByteReader D;
  TGdiDevice& Dev;
  std::vector<TGdiObject> Objects;
};

// Reads four signed words starting at parameter `first`, stored bottom, right, top, left, and
// returns them as left, top, right, bottom.
TMetaRect Box(const TByteReader& r, uint64_t first) {  // bottom, right, top, left
  return {double(r.I16(2 * first + 6)), double(r.I16(2 * first + 4)), double(r.I16(2 * first + 2)),
          double(r.I16(2 * first))};
}

// Anything but a region, or no object at all, gives an empty list of rectangles.
std::vector<TGdiRect> RegionRects(const TGdiObject* o) {
  const auto* region = o ? std::get_if<TGdiRegion>(o) : nullptr;
  return region ? region->Rects : std::vector<TGdiRect>();
}

// Objects take the lowest free slot, so the table keeps the numbering the records' indexes expect.
// A deleted slot is reused before the table grows.
void TWmfPlayer::Create(TGdiObject object) {
  for (TGdiObject& slot : Objects)
    if (std::holds_alternative<std::monostate>(slot)) {
      slot = std::move(object);
      return;
    }
  if (Objects.size() < kMaxObjects) Objects.push_back(std::move(object));
}

std::vector<TPt> TWmfPlayer::Points(const TByteReader& r, uint64_t at, uint64_t count) const {
  std::vector<TPt> pts;
  // Too short a record clamps the count to the whole points its bytes hold. Example: `at` 2, a
  // length of 14 and a count of 10 give (14 − 2) / 4 = 3 points.
  if (!r.Has(at, count, 4)) count = (r.Length() > at ? r.Length() - at : 0) / 4;
  pts.reserve(size_t(count));
  for (uint64_t i = 0; i < count; ++i) pts.push_back({double(r.I16(at + 4 * i)), double(r.I16(at + 4 * i + 2))});
  return pts;
}

bool TWmfPlayer::Dib(const TByteReader& r, uint64_t at, uint32_t usage, TDib& out) {
  // The bitmap runs from `at` to the record's end. The decoded pixels are charged to the budget,
  // and a refused charge counts as failure.
  if (!r.Has(at, 0)) return false;
  const TByteReader dib = r.Sub(at, r.Length() - at);
  if (!DecodePackedDib(dib, usage, Dev.Dc().Palette, Dev.Budget().MaxBitmapPixels, out)) return false;
  return Dev.ChargePixels(double(out.Width / out.StepX) * (out.Height / out.StepY));
}

bool TWmfPlayer::Bitmap16(const TByteReader& r, uint64_t at, TDib& out) {
  if (!r.Has(at, 10) || !DecodeBitmap16(r.Sub(at, r.Length() - at), Dev.Budget().MaxBitmapPixels, out)) return false;
  return Dev.ChargePixels(double(out.Width / out.StepX) * (out.Height / out.StepY));
}

void TWmfPlayer::Blit(double x, double y, double w, double h, const TDib* dib, double sx, double sy, double sw,
                      double sh, uint32_t rop, bool fromBottom) {
  TBlit b;
  b.X = x, b.Y = y, b.W = w, b.H = h, b.Source = dib, b.Rop = rop;
  b.SrcX = sx, b.SrcW = sw, b.SrcH = sh;
  // The DIB-drawing records count a bottom-up bitmap's source rectangle
  // from its bottom row; the blits, from the top, as a device's rows run.
  b.SrcY = fromBottom && dib && !dib->TopDown ? dib->Height - sy - sh : sy;
  Dev.Blit(b);
}

void TWmfPlayer::Text(TPt at, uint32_t options, bool hasRect, TMetaRect rect, std::string_view bytes,
                      const TByteReader& dx, uint64_t dxCount) {
  TTextRun run;
  run.Ref = at;
  run.Options = options & ~0x10u;  // WMF text is characters
  run.HasRect = hasRect;
  run.Rect = rect;
  run.Text = DecodeCharSet(bytes, Dev.Dc().Font.CharSet);
  // The spacing array has an entry a byte: for double-byte text the
  // characters take the sum of theirs.
  if (run.Text.size() == bytes.size())
    for (uint64_t i = 0; i < dxCount && dx.Has(2 * i, 2); ++i) run.Dx.push_back(dx.I16(2 * i));
  Dev.Text(run);
}

void TWmfPlayer::Record(uint32_t fn, const TByteReader& r, uint64_t words) {
  // `w` and `u` read parameter word `i`, signed and unsigned; `r` starts at the first parameter.
  auto w = [&](uint64_t i) { return double(r.I16(2 * i)); };
  auto u = [&](uint64_t i) { return uint32_t(r.U16(2 * i)); };
  TDcState& dc = Dev.Dc();
  switch (fn) {
    // ---- state ----
    case 0x0201: dc.BkColor = r.U32(0); break;
    case 0x0209: dc.TextColor = r.U32(0); break;
    case 0x0102: dc.BkMode = int(u(0)); break;
    case 0x0104: dc.Rop2 = int(u(0)); break;
    case 0x0106: dc.FillMode = int(u(0)); break;
    case 0x0108: dc.CharExtra = w(0); break;
    case 0x012E: dc.TextAlign = u(0); break;
    case 0x0103:  // SetMapMode: the picture's frame stays the viewport
      // Only mode 7 is passed on; every other mode is ignored.
      if (u(0) == 7) Dev.SetMapMode(7);
      break;
    // These records store y before x, so `w(1)` is x.
    case 0x020B: Dev.SetWindowOrg(w(1), w(0)); break;
    case 0x020C: Dev.SetWindowExt(w(1), w(0)); break;
    // Moves the window origin by the given amounts instead of setting it.
    case 0x020F: Dev.SetWindowOrg(dc.WinOrg.X + w(1), dc.WinOrg.Y + w(0)); break;
    case 0x0410:  // ScaleWindowExt: yDenom, yNum, xDenom, xNum
      // Example: an extent of 1000×500 with `xNum` 2, `xDenom` 1, `yNum` 1 and `yDenom` 1 becomes
      // 2000×500. A zero denominator leaves the extent as it was.
      if (w(0) != 0 && w(2) != 0) Dev.SetWindowExt(dc.WinExt.X * w(3) / w(2), dc.WinExt.Y * w(1) / w(0));
      break;
    case 0x001E: Dev.SaveDc(); break;
    case 0x0127: Dev.RestoreDc(int(w(0))); break;
    // ---- objects ----
    case 0x02FA: {  // CreatePenIndirect
      TGdiPen pen;
      pen.Style = u(0);
      // The width is the absolute value of the signed word at byte 2. The colour follows at byte
      // 6, past the width's two words.
      pen.Width = std::abs(r.I16(2));
      pen.Color = r.U32(6);
      Create(pen);
      break;
    }
    case 0x02FC: {  // CreateBrushIndirect
      TGdiBrush brush;
      const uint32_t style = u(0);
      brush.Color = r.U32(2);
      brush.Hatch = u(3);
      // Style 1 gives a null brush and style 2 a hatched one; every other style is read as solid.
      brush.Kind = style == 1 ? TGdiBrush::Null : style == 2 ? TGdiBrush::Hatched : TGdiBrush::Solid;
      Create(brush);
      break;
    }
    case 0x0142: {  // DIBCreatePatternBrush
      TGdiBrush brush;
      TDib dib;
      // The colour usage given to the decoder is 0 when word 0 is 3, and word 1 otherwise. A
      // bitmap that fails to decode leaves a plain brush, which still takes its slot so later
      // indexes stay in step.
      if (Dib(r, 4, u(0) == 3 ? 0 : u(1), dib)) {
        brush.Kind = TGdiBrush::Pattern;
        brush.Image = dib.Surface;
      }
      Create(brush);
      break;
    }
    case 0x01F9: {  // CreatePatternBrush of a device bitmap: its colours unknown
      TGdiBrush brush;
      brush.Color = 0x808080;
      Create(brush);
      break;
    }
    case 0x02FB: {  // CreateFontIndirect
      TGdiFont font;
      font.Height = w(0), font.Width = w(1);
      font.Escapement = int(w(2)), font.Orientation = int(w(3)), font.Weight = int(w(4));
      // The face name is read from bytes 18 to 49 and ends at the first zero byte or at the
      // record's end.
      font.Italic = r.U8(10), font.Underline = r.U8(11), font.StrikeOut = r.U8(12), font.CharSet = r.U8(13);
      std::string face;
      for (uint64_t i = 18; i < 50 && r.Has(i, 1) && r.U8(i); ++i) face += char(r.U8(i));
      // For character set 2, the face name is decoded with the default code page instead of byte
      // for byte.
      font.Face = ToUtf8(DecodeCharSet(face, font.CharSet == 2 ? 0 : font.CharSet));
      Create(font);
      break;
    }
    case 0x00F7: {  // CreatePalette
      TGdiPalette palette;
      // Each entry keeps its low 24 bits, dropping the top byte. The loop ends at the record's end
      // even when the count says more.
      for (uint64_t i = 0; i < u(1) && r.Has(4 + 4 * i, 4); ++i) palette.Entries.push_back(r.U32(4 + 4 * i) & 0xFFFFFF);
      Create(palette);
      break;
    }
    case 0x06FF: {  // CreateRegion: its scans of left-right pairs
      TGdiRegion region;
      // Scans begin at byte 22. Each one holds a count, top, bottom, `count` words of left/right
      // pairs and one trailing word, hence the step of 8 + 2·count. Example: a count of 4 gives
      // two rectangles and a step of 16 bytes.
      const uint32_t scans = u(5);
      uint64_t p = 22;
      for (uint32_t s = 0; s < scans && r.Has(p, 6); ++s) {
        const uint32_t count = r.U16(p);
        const double top = r.I16(p + 2), bottom = r.I16(p + 4);
        for (uint32_t k = 0; k + 1 < count && r.Has(p + 6 + 2 * k, 4); k += 2)
          region.Rects.push_back({double(r.I16(p + 6 + 2 * k)), top, double(r.I16(p + 8 + 2 * k)), bottom});
        p += 8 + 2 * uint64_t(count);
      }
      Create(region);
      break;
    }
    case 0x01F0:  // DeleteObject
      // Emptying the slot lets the next `Create` reuse it.
      if (u(0) < Objects.size()) Objects[u(0)] = std::monostate{};
      break;
    case 0x012D:  // SelectObject
      if (const TGdiObject* o = Object(u(0))) {
        // A selected region goes to the clip, like `SelectClipRegion`; any other object is passed
        // to the device.
        if (std::holds_alternative<TGdiRegion>(*o))
          Dev.SelectClipRegion(RegionRects(o), 5, true);
        else
          Dev.Select(*o);
      }
      break;
    case 0x0234:  // SelectPalette
      if (const TGdiObject* o = Object(u(0))) Dev.Select(*o);
      break;
    case 0x012C: Dev.SelectClipRegion(RegionRects(Object(u(0))), 5, true); break;  // SelectClipRegion
    // ---- clipping ----
    case 0x0416: Dev.IntersectClipRect(Box(r, 0)); break;
    case 0x0415: Dev.ExcludeClipRect(Box(r, 0)); break;
    case 0x0220: Dev.OffsetClip(w(1), w(0), true); break;
    // ---- figures ----
    case 0x0214: Dev.MoveTo({w(1), w(0)}); break;
    case 0x0213: Dev.LineTo({w(1), w(0)}); break;
    case 0x041B: Dev.Rectangle(Box(r, 0)); break;
    case 0x0418: Dev.Ellipse(Box(r, 0)); break;
    case 0x061C: Dev.RoundRect(Box(r, 2), w(1), w(0)); break;
    case 0x0817:
    case 0x081A:
    case 0x0830: {
      const auto kind = fn == 0x0817   ? TGdiDevice::TArcKind::Arc
                        : fn == 0x081A ? TGdiDevice::TArcKind::Pie
                                       : TGdiDevice::TArcKind::Chord;
      Dev.Arc(kind, Box(r, 4), {w(3), w(2)}, {w(1), w(0)});
      break;
    }
    case 0x041F: Dev.SetPixel({w(3), w(2)}, r.U32(0)); break;
    case 0x0324: Dev.Polygon(Points(r, 2, u(0))); break;
    case 0x0325: Dev.Polyline(Points(r, 2, u(0))); break;
    case 0x0538: {  // PolyPolygon
      const uint32_t n = u(0);
      // All `n` counts must fit in the record. Polygons are read until one would run past the
      // record's end; the ones before it are still drawn.
      if (!r.Has(2, n, 2)) break;
      std::vector<std::vector<TPt>> polygons;
      uint64_t at = 2 + 2 * uint64_t(n);
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t count = u(1 + i);
        if (!r.Has(at, count, 4)) break;
        polygons.push_back(Points(r, at, count));
        at += 4 * uint64_t(count);
      }
      Dev.PolyPolygon(polygons);
      break;
    }
    // ---- regions ----
    case 0x0228:  // FillRegion
      if (const TGdiObject* b = Object(u(1)))
        if (auto* brush = std::get_if<TGdiBrush>(b)) Dev.FillRegion(RegionRects(Object(u(0))), *brush, true);
      break;
    case 0x0429:  // FrameRegion
      if (const TGdiObject* b = Object(u(1)))
        if (auto* brush = std::get_if<TGdiBrush>(b))
          Dev.FrameRegion(RegionRects(Object(u(0))), *brush, w(3), w(2), true);
      break;
    case 0x012A: Dev.InvertRegion(RegionRects(Object(u(0))), true); break;
    case 0x012B: Dev.FillRegion(RegionRects(Object(u(0))), dc.Brush, true); break;
    // ---- text ----
    case 0x0521: {  // TextOut: count, string, y, x
      const uint32_t count = u(0);
      if (!r.Has(2, count)) break;
      // The string is padded to an even length before y and x. Example: a count of 5 puts y at
      // byte 8 and x at byte 10.
      const uint64_t at = 2 + ((uint64_t(count) + 1) & ~uint64_t(1));
      Text({double(r.I16(at + 2)), double(r.I16(at))}, 0, false, {},
           std::string_view(r.Bytes(2), count), TByteReader(), 0);
      break;
    }
    case 0x0A32: {  // ExtTextOut: y, x, count, options, [rect], string, [dx]
      const uint32_t count = u(2), options = u(3);
      // Some writers set the rectangle flags without one; the record's
      // size says whether it is there.
      const bool hasRect = (options & 0x6) && r.Length() >= 16 + count;
      TMetaRect rect;
      if (hasRect) rect = {w(4), w(5), w(6), w(7)};
      const uint64_t at = hasRect ? 16 : 8;
      if (!r.Has(at, count)) break;
      // The spacing array starts after the padded string.
      const uint64_t dxAt = at + ((uint64_t(count) + 1) & ~uint64_t(1));
      const TByteReader dx = r.Sub(dxAt, r.Length() > dxAt ? r.Length() - dxAt : 0);
      // ETO_PDY: a pair of advances a character.
      const uint64_t entries = (options & 0x2000) ? 2 * uint64_t(count) : count;
      Text({w(1), w(0)}, options, hasRect, rect, std::string_view(r.Bytes(size_t(at)), count), dx,
           dx.Length() / 2 >= entries ? entries : 0);
      break;
    }
    // ---- bitmaps ----
    case 0x061D: Blit(w(5), w(4), w(3), w(2), nullptr, 0, 0, 0, 0, r.U32(0)); break;  // PatBlt
    case 0x0F43: {  // StretchDIB
      TDib dib;
      if (Dib(r, 22, u(2), dib)) Blit(w(10), w(9), w(8), w(7), &dib, w(6), w(5), w(4), w(3), r.U32(0), true);
      break;
    }
    case 0x0B41:  // DIBStretchBlt
      // The high byte of the function, 11 here, plus the 3 header words: a record of exactly 14
      // words carries no bitmap and is blitted without a source.
      if (words == (fn >> 8) + 3) {
        Blit(w(10), w(9), w(8), w(7), nullptr, 0, 0, 0, 0, r.U32(0));
      } else {
        TDib dib;
        if (Dib(r, 20, 0, dib)) Blit(w(9), w(8), w(7), w(6), &dib, w(5), w(4), w(3), w(2), r.U32(0));
      }
      break;
    case 0x0940:  // DIBBitBlt
      if (words == (fn >> 8) + 3) {
        Blit(w(8), w(7), w(6), w(5), nullptr, 0, 0, 0, 0, r.U32(0));
      } else {
        TDib dib;
        // This record has no source size, so the destination's width and height are used for it
        // too.
        if (Dib(r, 16, 0, dib)) Blit(w(7), w(6), w(5), w(4), &dib, w(3), w(2), w(5), w(4), r.U32(0));
      }
      break;
    case 0x0922:  // BitBlt and StretchBlt of device bitmaps (Bitmap16)
      if (words == (fn >> 8) + 3) {
        Blit(w(8), w(7), w(6), w(5), nullptr, 0, 0, 0, 0, r.U32(0));
      } else {
        TDib dib;
        if (Bitmap16(r, 16, dib)) Blit(w(7), w(6), w(5), w(4), &dib, w(3), w(2), w(5), w(4), r.U32(0));
      }
      break;
    case 0x0B23:
      if (words == (fn >> 8) + 3) {
        Blit(w(10), w(9), w(8), w(7), nullptr, 0, 0, 0, 0, r.U32(0));
      } else {
        TDib dib;
        if (Bitmap16(r, 20, dib)) Blit(w(9), w(8), w(7), w(6), &dib, w(5), w(4), w(3), w(2), r.U32(0));
      }
      break;
    case 0x0D33: {  // SetDIBitsToDevice
      TDib dib;
      // Always blitted with raster operation 0x00CC0020, with the source counted from the bitmap's
      // bottom row.
      if (Dib(r, 18, u(0), dib)) Blit(w(8), w(7), w(6), w(5), &dib, w(4), w(3), w(6), w(5), 0x00CC0020, true);
      break;
    }
    default: break;  // escapes, palette animation, flood fills and the rest: passed over
  }
}

bool TWmfPlayer::Play() {
  const std::string_view bytes(D.Bytes(0), D.Length());
  TMetaRect frame;
  // A file whose record sizes break it, or which has no frame, is not played at all.
  if (!WmfRecordsWhole(bytes) || !WmfLogicalFrame(bytes, frame)) return false;
  // The frame fills the picture; the file's own window, once it sets one,
  // takes its place.
  Dev.SetMapMode(8);
  Dev.SetWindowOrg(frame.Left, frame.Top);
  Dev.SetWindowExt(frame.Width(), frame.Height());
  Dev.SetViewportOrg(0, 0);
  Dev.SetViewportExt(Dev.PictureWidth(), Dev.PictureHeight());
  // The 18-byte WMF header ends where the records start. The object count is read from its byte
  // 10, and the reservation is capped at 1024.
  const size_t headerAt = WmfRecordsStart(bytes) - 18;
  Objects.reserve(std::min<size_t>(D.U16(headerAt + 10), 1024));
  TPlayBudget& budget = Dev.Budget();
  size_t p = WmfRecordsStart(bytes);
  while (D.Has(p, 6)) {
    const uint64_t words = D.U32(p);
    const uint32_t function = D.U16(p + 4);
    // A broken record or the end-of-file record ends the playing; what was drawn before stays.
    if (words < 3 || !D.Has(p, words, 2) || function == 0) break;
    ++budget.Records;
    // Each record is counted before it is played, so once the budget is spent the rest is skipped.
    if (budget.Spent()) break;
    // The sub-reader leaves out the 6-byte record header, so word 0 in `Record` is the first
    // parameter.
    Record(function, D.Sub(p + 6, words * 2 - 6), words);
    p += size_t(words * 2);
  }
  // True even when the budget cut the playing short.
  return true;
}

}  // namespace

bool PlayWmfRecords(std::string_view bytes, TGdiDevice& device) {
  TWmfPlayer player(TByteReader(bytes), device);
  return player.Play();
}

}  // namespace mfplay
