// GDI objects, regions, the device-context state and the API functions.
#include "platform/Gdi.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include <sys/mman.h>

#include "platform/GraphicsBackend.h"

// ---------------------------------------------------------------------------
// objects

namespace {
// Objects constructed and not yet destroyed, counted by the TGdiObject constructor and destructor
// and reported by LiveCount.
int gLiveObjects = 0;
constexpr int kHuge = 1 << 26;
// Stands for the missing clip: clip operations on a DC without a clip start from this rectangle
// (about 67 million pixels each way from the origin), so intersecting or subtracting needs no
// special case.
const TRect kHugeRect(-kHuge, -kHuge, kHuge, kHuge);

// A pixel buffer filled with one word. Large ones are asked for in huge
// pages before the first touch: faulting a 48 MB photo in page by page
// costs more than decoding it.
std::vector<uint32_t> PixelBuffer(size_t count, uint32_t fill) {
  std::vector<uint32_t> bits;
  // The reserve settles where the pixels will live, so the advice below covers the storage that
  // assign then fills on its first touch.
  bits.reserve(count);
  constexpr size_t kPage = 4096, kLarge = 4u << 20;
  const size_t bytes = count * sizeof(uint32_t);
  // 4 MB is one million pixels, for example 1024 x 1024. Smaller buffers skip the advice.
  if (bytes >= kLarge) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(bits.data());
    // The advice must cover whole pages, so the start is rounded up and the end rounded down to
    // 4096-byte boundaries. A range with no whole page in it is skipped.
    const uintptr_t start = (begin + kPage - 1) & ~uintptr_t(kPage - 1);
    const uintptr_t end = (begin + bytes) & ~uintptr_t(kPage - 1);
    // Only advice: without huge pages the buffer is as good.
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
  bits.assign(count, fill);
  return bits;
}

// Eight pixels a step: the compiler's plain loop stores one at a time, and
// the text area's backgrounds are the most of a paint's pixels.
void FillPixels(uint32_t* p, size_t count, uint32_t pixel) {
  const uint32_t eight[8] = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
  size_t i = 0;
  // Each memcpy stores 32 bytes. For count 19 that is two blocks of eight, and the loop below
  // writes the last 3 pixels.
  for (; i + 8 <= count; i += 8) std::memcpy(p + i, eight, sizeof eight);
  for (; i < count; ++i) p[i] = pixel;
}

// Fills the part of r inside the clip rectangles with one pixel value.
void FillClipped(TGdiBitmap* s, const std::vector<TRect>& clip, const TRect& r, uint32_t pixel) {
  for (const TRect& c : clip) {
    TRect i;
    // Only the part of r inside each clip rectangle is written; clip rectangles that miss r are
    // skipped.
    if (!IntersectRect(i, c, r)) continue;
    for (int y = i.Top; y < i.Bottom; ++y) FillPixels(s->ScanLine(y) + i.Left, size_t(i.Right - i.Left), pixel);
  }
  // Marks the bitmap changed once for the whole fill, not once per row.
  s->Touch();
}
}  // namespace

TGdiObject::TGdiObject(TGdiObjectKind kind) : FKind(kind) { ++gLiveObjects; }
TGdiObject::~TGdiObject() { --gLiveObjects; }
int TGdiObject::LiveCount() { return gLiveObjects; }

// Deletion is deferred while the object is selected into any DC or saved state. The last release
// of an object marked deleted frees it, so no code may touch the object after this call.
void TGdiObject::ReleaseSelection() {
  if (FSelections > 0) --FSelections;
  if (FSelections == 0 && FDeleted) delete this;
}

bool TGdiObject::Delete() {
  // Stock objects are shared by every DC and are never freed; deleting one answers false.
  if (FStock) return false;
  if (FSelections > 0) {
    // Still selected somewhere: the object is only marked, the call reports success, and the last
    // ReleaseSelection frees it.
    FDeleted = true;
    return true;
  }
  delete this;
  return true;
}

void SetLogFontFaceName(LOGFONT& lf, const std::string& name) {
  // Zero-fills the whole field and copies at most LF_FACESIZE - 1 bytes, so the name always ends
  // in a zero; a longer name is cut.
  std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
  size_t n = std::min<size_t>(name.size(), LF_FACESIZE - 1);
  std::memcpy(lf.lfFaceName, name.data(), n);
}

bool IsDbcsCharset(int charset) {
  return charset == SHIFTJIS_CHARSET || charset == HANGUL_CHARSET || charset == JOHAB_CHARSET ||
         charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET;
}

TGdiFont::TGdiFont(const LOGFONT& lf) : TGdiObject(TGdiObjectKind::Font), FLogFont(lf) {}
TGdiFont::~TGdiFont() = default;

TGdiBrush::TGdiBrush(const LOGBRUSH& lb, HBITMAP pattern) : TGdiObject(TGdiObjectKind::Brush), FLogBrush(lb) {
  // The pattern bitmap is copied, so the caller may delete its bitmap after the brush is made; the
  // style becomes BS_PATTERN whatever lb said.
  if (pattern) {
    FPattern = std::make_unique<TGdiBitmap>(pattern->Width(), pattern->Height(), pattern->BitsPerPixel());
    FPattern->CopyFrom(*pattern);
    FLogBrush.lbStyle = BS_PATTERN;
  }
}
TGdiBrush::~TGdiBrush() = default;

TGdiPen::TGdiPen(UINT style, int width, COLORREF color)
    : TGdiObject(TGdiObjectKind::Pen), FStyle(style), FWidth(width < 1 ? 1 : width), FColor(color & 0xFFFFFF) {}
TGdiPen::~TGdiPen() = default;

// Negative sizes become 0. Any depth other than 1 is stored as 32 bits. Every pixel starts opaque
// black (0xFF000000).
TGdiBitmap::TGdiBitmap(int width, int height, int bitsPerPixel)
    : TGdiObject(TGdiObjectKind::Bitmap),
      FWidth(std::max(0, width)),
      FHeight(std::max(0, height)),
      FBitsPerPixel(bitsPerPixel == 1 ? 1 : 32),
      FBits(PixelBuffer(size_t(FWidth) * size_t(FHeight), 0xFF000000u)) {}
TGdiBitmap::~TGdiBitmap() = default;

void TGdiBitmap::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // Same size: nothing changes and the bitmap is not marked touched.
  if (width == FWidth && height == FHeight) return;
  // New area comes out white. The overlapping top-left part is copied row by row: going from 10 x
  // 10 to 20 x 5 keeps the first 10 pixels of each of the first 5 rows.
  std::vector<uint32_t> bits = PixelBuffer(size_t(width) * size_t(height), 0xFFFFFFFFu);
  int w = std::min(width, FWidth), h = std::min(height, FHeight);
  for (int y = 0; y < h; ++y)
    std::copy(FBits.begin() + size_t(y) * FWidth, FBits.begin() + size_t(y) * FWidth + w,
              bits.begin() + size_t(y) * width);
  FBits.swap(bits);
  FWidth = width;
  FHeight = height;
  Touch();
}

COLORREF TGdiBitmap::Pixel(int x, int y) const {
  // Outside the bitmap the answer is CLR_INVALID, not a colour.
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return CLR_INVALID;
  return PixelToColor(FBits[size_t(y) * FWidth + x]);
}

void TGdiBitmap::SetPixel(int x, int y, COLORREF c) {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  uint32_t p = ColorToPixel(c);
  if (Monochrome()) {
    int lum = GetRValue(c) + GetGValue(c) + GetBValue(c);
    // Monochrome pixels are black or white by the sum of the channels: (128, 128, 128) sums to 384
    // and becomes white, while (127, 128, 128) becomes black.
    p = lum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  FBits[size_t(y) * FWidth + x] = p;
  Touch();
}

void TGdiBitmap::CopyFrom(const TGdiBitmap& other) {
  if (&other == this) return;
  FWidth = other.FWidth;
  FHeight = other.FHeight;
  FBitsPerPixel = other.FBitsPerPixel;
  // Only a growing copy allocates, and it does so through PixelBuffer so that large pictures get
  // the huge-page advice; otherwise the existing storage is reused.
  if (FBits.capacity() < other.FBits.size()) FBits = PixelBuffer(other.FBits.size(), 0);
  FBits.assign(other.FBits.begin(), other.FBits.end());
  Touch();
}

// ---------------------------------------------------------------------------
// regions

TGdiRegion::TGdiRegion(const TRect& r) : TGdiObject(TGdiObjectKind::Region) {
  // An empty rectangle gives an empty region (no rectangles), which Complexity reports as
  // NULLREGION.
  if (!IsRectEmpty(r)) Rects.push_back(r);
}

TRect TGdiRegion::Box() const { return RegionOps::Bounds(Rects); }

namespace RegionOps {

// Every pair of rectangles is tested, so the cost is the product of the two list sizes. The result
// holds only the non-empty overlaps.
std::vector<TRect> Intersect(const std::vector<TRect>& a, const std::vector<TRect>& b) {
  std::vector<TRect> out;
  for (const TRect& x : a)
    for (const TRect& y : b) {
      TRect r;
      if (IntersectRect(r, x, y)) out.push_back(r);
    }
  return out;
}

// Cuts b out of a into at most four pieces: full-width bands above and below the overlap, then
// left and right pieces spanning only the overlap's rows. For a = (0, 0, 10, 10) and b = (3, 3, 6,
// 6) the pieces are (0, 0, 10, 3), (0, 6, 10, 10), (0, 3, 3, 6) and (6, 3, 10, 6).
static void SubtractOne(const TRect& a, const TRect& b, std::vector<TRect>& out) {
  TRect i;
  if (!IntersectRect(i, a, b)) {
    out.push_back(a);
    return;
  }
  if (a.Top < i.Top) out.push_back(TRect(a.Left, a.Top, a.Right, i.Top));
  if (i.Bottom < a.Bottom) out.push_back(TRect(a.Left, i.Bottom, a.Right, a.Bottom));
  if (a.Left < i.Left) out.push_back(TRect(a.Left, i.Top, i.Left, i.Bottom));
  if (i.Right < a.Right) out.push_back(TRect(i.Right, i.Top, a.Right, i.Bottom));
}

std::vector<TRect> Subtract(const std::vector<TRect>& a, const std::vector<TRect>& b) {
  std::vector<TRect> cur = a;
  // Each rectangle of b is cut from every piece left so far, so pieces from earlier cuts are cut
  // again by later ones.
  for (const TRect& y : b) {
    std::vector<TRect> next;
    for (const TRect& x : cur) SubtractOne(x, y, next);
    cur.swap(next);
  }
  return cur;
}

std::vector<TRect> Union(const std::vector<TRect>& a, const std::vector<TRect>& b) {
  std::vector<TRect> out = a;
  // Only the parts of b outside a are added, so the result covers each point no more than its
  // inputs did.
  std::vector<TRect> extra = Subtract(b, a);
  out.insert(out.end(), extra.begin(), extra.end());
  // Merge rectangles that line up exactly (keeps lists short for the
  // usual invalidation patterns).
  bool merged = true;
  // After each merge the scan starts over, because the grown rectangle may now line up with one
  // already passed.
  while (merged && out.size() > 1) {
    merged = false;
    for (size_t i = 0; i < out.size() && !merged; ++i)
      for (size_t j = i + 1; j < out.size() && !merged; ++j) {
        TRect& p = out[i];
        const TRect& q = out[j];
        // Rectangles merge only when they share the same column span and touch vertically, or
        // share the same row span and touch horizontally. Overlapping or offset ones stay
        // separate.
        if (p.Left == q.Left && p.Right == q.Right && (p.Bottom == q.Top || q.Bottom == p.Top)) {
          p = TRect(p.Left, std::min(p.Top, q.Top), p.Right, std::max(p.Bottom, q.Bottom));
          merged = true;
        } else if (p.Top == q.Top && p.Bottom == q.Bottom && (p.Right == q.Left || q.Right == p.Left)) {
          p = TRect(std::min(p.Left, q.Left), p.Top, std::max(p.Right, q.Right), p.Bottom);
          merged = true;
        }
        // Removing j while i stays valid is sound because j is always after i.
        if (merged) out.erase(out.begin() + long(j));
      }
  }
  return out;
}

std::vector<TRect> Xor(const std::vector<TRect>& a, const std::vector<TRect>& b) {
  // The symmetric difference is (a - b) plus (b - a). An empty result means both lists cover the
  // same area, which EqualRgn relies on.
  std::vector<TRect> out = Subtract(a, b);
  std::vector<TRect> other = Subtract(b, a);
  out.insert(out.end(), other.begin(), other.end());
  return out;
}

TRect Bounds(const std::vector<TRect>& rects) {
  TRect r;
  // Starts from the default TRect, so an empty list yields it.
  for (const TRect& x : rects) UnionRect(r, r, x);
  return r;
}

bool Contains(const std::vector<TRect>& rects, const TPoint& p) {
  for (const TRect& r : rects)
    if (PtInRect(r, p)) return true;
  return false;
}

void Offset(std::vector<TRect>& rects, int dx, int dy) {
  for (TRect& r : rects) OffsetRect(r, dx, dy);
}

}  // namespace RegionOps

static int Complexity(const std::vector<TRect>& r) {
  // Counts rectangles rather than shape, so two rectangles that together form one still report
  // COMPLEXREGION.
  return r.empty() ? NULLREGION : r.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// ---------------------------------------------------------------------------
// the device context

TDeviceContext::TDeviceContext(TKind kind) : FKind(kind) {
  IGraphicsBackend& backend = GraphicsBackend();
  // A new DC starts with the stock system font, black pen and white brush, and no bitmap. Each
  // gets a selection reference so the ReleaseState in the destructor balances.
  FState.Font = static_cast<HFONT>(backend.StockObject(SYSTEM_FONT));
  FState.Pen = static_cast<HPEN>(backend.StockObject(BLACK_PEN));
  FState.Brush = static_cast<HBRUSH>(backend.StockObject(WHITE_BRUSH));
  FState.Font->AddSelection();
  FState.Pen->AddSelection();
  FState.Brush->AddSelection();
}

TDeviceContext::~TDeviceContext() {
  // Saved levels are released before the current state, and the bitmap is detached from this DC
  // before its reference goes. Otherwise a bitmap deleted while selected would be freed while
  // still marked as selected here.
  for (const TState& s : FSaved) ReleaseState(s);
  FSaved.clear();
  if (FState.Bitmap && FState.Bitmap->SelectedInto() == this) FState.Bitmap->SetSelectedInto(nullptr);
  ReleaseState(FState);
}

void TDeviceContext::ReleaseObject(HGDIOBJ obj) {
  if (obj) obj->ReleaseSelection();
}

// Every saved copy of the state holds its own references. An object deleted while only a saved
// level still names it lives on until that level is restored or dropped.
void TDeviceContext::RetainState(const TState& s) {
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(s.Font), static_cast<HGDIOBJ>(s.Pen), static_cast<HGDIOBJ>(s.Brush),
                    static_cast<HGDIOBJ>(s.Bitmap)})
    if (o) o->AddSelection();
}

void TDeviceContext::ReleaseState(const TState& s) {
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(s.Font), static_cast<HGDIOBJ>(s.Pen), static_cast<HGDIOBJ>(s.Brush),
                    static_cast<HGDIOBJ>(s.Bitmap)})
    if (o) o->ReleaseSelection();
}

void TDeviceContext::ReplaceSelection(HGDIOBJ& slot, HGDIOBJ obj) {
  // The new object gains its reference before the old one loses its own. Selecting the object that
  // is already current therefore never lets its count touch zero on the way.
  obj->AddSelection();
  HGDIOBJ old = slot;
  slot = obj;
  if (old) old->ReleaseSelection();
}

HGDIOBJ TDeviceContext::SelectObject(HGDIOBJ obj) {
  // Objects marked for deletion cannot be selected again; the caller gets null as for a failure.
  if (!obj || obj->DeletePending()) return nullptr;
  HGDIOBJ old = nullptr;
  switch (obj->Kind()) {
    case TGdiObjectKind::Font: {
      old = FState.Font;
      HGDIOBJ slot = FState.Font;
      ReplaceSelection(slot, obj);
      FState.Font = static_cast<HFONT>(slot);
      break;
    }
    case TGdiObjectKind::Pen: {
      old = FState.Pen;
      HGDIOBJ slot = FState.Pen;
      ReplaceSelection(slot, obj);
      FState.Pen = static_cast<HPEN>(slot);
      break;
    }
    case TGdiObjectKind::Brush: {
      old = FState.Brush;
      HGDIOBJ slot = FState.Brush;
      ReplaceSelection(slot, obj);
      FState.Brush = static_cast<HBRUSH>(slot);
      break;
    }
    case TGdiObjectKind::Bitmap: {
      // Only memory DCs take bitmaps. A non-stock bitmap already selected into another DC is
      // refused, while the stock bitmap may sit in any number of them.
      if (FKind != TKind::Memory) return nullptr;
      HBITMAP bmp = static_cast<HBITMAP>(obj);
      if (!bmp->IsStock() && bmp->SelectedInto() && bmp->SelectedInto() != this) return nullptr;
      old = FState.Bitmap;
      // The bitmap being replaced forgets this DC only if it still names it. Reselecting the same
      // bitmap keeps its link.
      if (FState.Bitmap && FState.Bitmap != bmp && FState.Bitmap->SelectedInto() == this)
        FState.Bitmap->SetSelectedInto(nullptr);
      HGDIOBJ slot = FState.Bitmap;
      ReplaceSelection(slot, obj);
      FState.Bitmap = static_cast<HBITMAP>(slot);
      if (!bmp->IsStock()) bmp->SetSelectedInto(this);
      BitmapSelected();
      // The visible region belonged to the old surface, so it is dropped and the new bitmap's
      // whole area becomes visible.
      ResetVisibleRegion();
      break;
    }
    case TGdiObjectKind::Region: {
      int c = SelectClipRgn(static_cast<TGdiRegion*>(obj), RGN_COPY);
      // As in GDI, selecting a region returns the resulting clip complexity in the place of a
      // handle.
      return reinterpret_cast<HGDIOBJ>(intptr_t(c));
    }
  }
  return old;
}

COLORREF TDeviceContext::SetTextColor(COLORREF c) {
  COLORREF o = FState.TextColor;
  // System colours are resolved at the moment they are set, so a later change of the system colour
  // table does not recolour this DC.
  FState.TextColor = ColorToRGB(c) & 0xFFFFFF;
  return o;
}
COLORREF TDeviceContext::SetBkColor(COLORREF c) {
  COLORREF o = FState.BkColor;
  FState.BkColor = ColorToRGB(c) & 0xFFFFFF;
  return o;
}
int TDeviceContext::SetBkMode(int mode) {
  // An unknown mode is refused with 0 and leaves the mode unchanged.
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  int o = FState.BkMode;
  FState.BkMode = mode;
  return o;
}
int TDeviceContext::SetCharExtra(int extra) {
  int o = FState.CharExtra;
  FState.CharExtra = extra;
  return o;
}
UINT TDeviceContext::SetTextAlign(UINT align) {
  UINT o = FState.TextAlign;
  FState.TextAlign = align;
  return o;
}
int TDeviceContext::SetRop2(int rop) {
  // Valid mix modes run from R2_BLACK to R2_WHITE; others are refused with 0.
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  int o = FState.Rop2;
  FState.Rop2 = rop;
  return o;
}

int TDeviceContext::SaveDC() {
  FSaved.push_back(FState);
  RetainState(FState);
  // Returns the new depth, 1 after the first save; RestoreDC takes that number to come back to
  // this state.
  return int(FSaved.size());
}

bool TDeviceContext::RestoreDC(int level) {
  int depth = int(FSaved.size());
  // A negative level counts back from the top: with three saves, -1 targets level 3 and -2 targets
  // level 2.
  int target = level < 0 ? depth + level + 1 : level;  // the saved level to go back to
  if (target < 1 || target > depth) return false;
  // Drop the levels above the target.
  while (int(FSaved.size()) > target) {
    ReleaseState(FSaved.back());
    FSaved.pop_back();
  }
  // The target level itself is removed too, becoming the current state, so SaveDC followed by
  // RestoreDC(-1) leaves the depth where it was.
  TState s = FSaved.back();
  FSaved.pop_back();
  // s holds its own references; the current state's go.
  HBITMAP oldBitmap = FState.Bitmap;
  // The current state's references go, while s keeps those it took at save time; after the
  // assignment the counts balance.
  ReleaseState(FState);
  FState = s;
  // A different bitmap means a different surface: the selected-into links, the subclass hook and
  // the visible region follow as in SelectObject.
  if (FState.Bitmap != oldBitmap) {
    if (oldBitmap && oldBitmap->SelectedInto() == this) oldBitmap->SetSelectedInto(nullptr);
    if (FState.Bitmap) FState.Bitmap->SetSelectedInto(this);
    BitmapSelected();
    ResetVisibleRegion();
  }
  // The clip rectangles may differ between the two states even when the bitmap is the same.
  InvalidateClipCache();
  return true;
}

void TDeviceContext::SetVisibleRegion(const std::vector<TRect>& rects) {
  // The visible region is in device pixels. EffectiveClip later cuts it to the surface.
  FVisible = rects;
  FVisibleSet = true;
  InvalidateClipCache();
}

void TDeviceContext::ResetVisibleRegion() {
  FVisibleSet = false;
  FVisible.clear();
  InvalidateClipCache();
}

const std::vector<TRect>& TDeviceContext::EffectiveClip() const {
  if (!FClipValid) {
    TSize sz = SurfaceSize();
    // Without a visible region the whole surface is visible. Either way the result is cut to the
    // surface, then to the DC's own clip when one is set. The result is cached until some step
    // invalidates it.
    std::vector<TRect> vis = FVisibleSet ? FVisible : std::vector<TRect>{TRect(0, 0, sz.cx, sz.cy)};
    vis = RegionOps::Intersect(vis, {TRect(0, 0, sz.cx, sz.cy)});
    FClipCache = FState.HasClip ? RegionOps::Intersect(vis, FState.Clip) : vis;
    FClipValid = true;
  }
  return FClipCache;
}

int TDeviceContext::IntersectClipRect(const TRect& logical) {
  TRect d = ToDevice(logical);
  // Without a clip the base is kHugeRect, so the first call makes the clip exactly the device
  // rectangle d.
  std::vector<TRect> base = FState.HasClip ? FState.Clip : std::vector<TRect>{kHugeRect};
  FState.Clip = RegionOps::Intersect(base, {d});
  FState.HasClip = true;
  InvalidateClipCache();
  return Complexity(EffectiveClip());
}

int TDeviceContext::ExcludeClipRect(const TRect& logical) {
  TRect d = ToDevice(logical);
  std::vector<TRect> base = FState.HasClip ? FState.Clip : std::vector<TRect>{kHugeRect};
  // An empty rectangle excludes nothing, but the DC still gets a clip (kHugeRect when it had
  // none).
  FState.Clip = IsRectEmpty(d) ? base : RegionOps::Subtract(base, {d});
  FState.HasClip = true;
  InvalidateClipCache();
  return Complexity(EffectiveClip());
}

int TDeviceContext::SelectClipRgn(const TGdiRegion* rgn, int mode) {
  // A null region with RGN_COPY removes the clip; with any other mode it is an error and the clip
  // stays.
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    FState.HasClip = false;
    FState.Clip.clear();
  } else {
    std::vector<TRect> cur = FState.HasClip ? FState.Clip : std::vector<TRect>{kHugeRect};
    switch (mode) {
      // The region's rectangles are copied, so the caller may delete the region afterwards without
      // affecting the clip.
      case RGN_COPY: cur = rgn->Rects; break;
      case RGN_AND: cur = RegionOps::Intersect(cur, rgn->Rects); break;
      case RGN_OR: cur = RegionOps::Union(cur, rgn->Rects); break;
      case RGN_XOR: cur = RegionOps::Xor(cur, rgn->Rects); break;
      case RGN_DIFF: cur = RegionOps::Subtract(cur, rgn->Rects); break;
      default: return ERROR;
    }
    FState.Clip = cur;
    FState.HasClip = true;
  }
  InvalidateClipCache();
  return Complexity(EffectiveClip());
}

int TDeviceContext::OffsetClipRgn(int dx, int dy) {
  // The offset is applied in device pixels; without a clip there is nothing to move, and the
  // complexity is still reported.
  if (FState.HasClip) RegionOps::Offset(FState.Clip, dx, dy);
  InvalidateClipCache();
  return Complexity(EffectiveClip());
}

int TDeviceContext::GetClipBox(TRect& logical) const {
  const std::vector<TRect>& c = EffectiveClip();
  logical = ToLogical(RegionOps::Bounds(c));
  // An empty clip reports an empty rectangle, not the logical position of an empty device box.
  if (c.empty()) logical = TRect();
  return Complexity(c);
}

bool TDeviceContext::PtVisible(int x, int y) const {
  return RegionOps::Contains(EffectiveClip(), ToDevice(TPoint(x, y)));
}

bool TDeviceContext::RectVisible(const TRect& logical) const {
  return !RegionOps::Intersect(EffectiveClip(), {ToDevice(logical)}).empty();
}

int TDeviceContext::DeviceCaps(int index) const {
  TSize s = SurfaceSize();
  switch (index) {
    case HORZRES: return s.cx;
    case VERTRES: return s.cy;
    // Only a monochrome bitmap selected into this DC reports 1 bit; every other case reports 32.
    case BITSPIXEL: return FState.Bitmap && FState.Bitmap->Monochrome() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return GraphicsBackend().PixelsPerInch();
    default: return 0;
  }
}

bool TDeviceContext::GetTextMetrics(TEXTMETRIC& tm) { return GraphicsBackend().FontMetrics(FState.Font, tm); }

bool TDeviceContext::GetCharABCWidths(UINT first, UINT last, ABC* abc) {
  if (last < first || !abc) return false;
  // Stops at the first code the backend cannot measure and answers false; entries before it are
  // already filled. abc must hold last - first + 1 entries.
  for (UINT c = first; c <= last; ++c)
    if (!GraphicsBackend().FontCharABC(FState.Font, c, abc[c - first])) return false;
  return true;
}

bool TDeviceContext::GetCharWidths(UINT first, UINT last, int* widths) {
  if (last < first || !widths) return false;
  for (UINT c = first; c <= last; ++c) widths[c - first] = GraphicsBackend().FontCharWidth(FState.Font, c);
  return true;
}

bool TDeviceContext::GetTextExtent(const char* text, int count, TSize& size) {
  TEXTMETRIC tm;
  if (!GetTextMetrics(tm)) return false;
  int w = 0;
  for (int i = 0; i < count; ++i)
    w += GraphicsBackend().FontCharWidth(FState.Font, static_cast<unsigned char>(text[i]));
  // The character extra is added once per character. The height is the font's full cell height
  // whatever the text.
  w += count * FState.CharExtra;
  size = TSize(w, tm.tmHeight);
  return true;
}

DWORD TDeviceContext::FontLanguageInfo() { return GraphicsBackend().FontLanguageInfo(FState.Font); }

int TDeviceContext::TextCharset() { return FState.Font ? FState.Font->LogFont().lfCharSet : DEFAULT_CHARSET; }

bool TDeviceContext::ExtTextOut(int x, int y, UINT options, const TRect* rect, const char* text, int count,
                                const int* dx) {
  if (count < 0) return false;
  if (count > 0 && !text) return false;
  TEXTMETRIC tm;
  GetTextMetrics(tm);
  UINT align = FState.TextAlign;
  // With TA_UPDATECP the given x and y are ignored; the text starts at the current position and
  // moves it past the text.
  if (align & TA_UPDATECP) {
    x = FState.Pos.X;
    y = FState.Pos.Y;
  }
  // The caller's spacing array serves as it is (an editor gives one with
  // every token); else the font's widths.
  std::vector<int> widths;
  if (!dx) {
    widths.resize(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
      widths[size_t(i)] =
          GraphicsBackend().FontCharWidth(FState.Font, static_cast<unsigned char>(text[i])) + FState.CharExtra;
  }
  const int* adv = dx ? dx : widths.data();
  int total = 0;
  for (int i = 0; i < count; ++i) total += adv[i];
  int left = x;
  UINT h = align & (TA_CENTER | TA_RIGHT);
  // Horizontal alignment moves the left edge by the advance total: at x 100 with 40 pixels of
  // text, TA_CENTER starts at 80 and TA_RIGHT at 60.
  if (h == TA_CENTER)
    left = x - total / 2;
  else if (h == TA_RIGHT)
    left = x - total;
  int top = y;
  // TA_BASELINE includes the TA_BOTTOM bit, so it is tested in full first; testing TA_BOTTOM alone
  // first would place baseline text by its bottom.
  if ((align & TA_BASELINE) == TA_BASELINE)
    top = y - tm.tmAscent;
  else if (align & TA_BOTTOM)
    top = y - tm.tmHeight;
  // Right-aligned text moves the current position left by the text's width; any other alignment
  // moves it right.
  if (align & TA_UPDATECP) FState.Pos.X = h == TA_RIGHT ? x - total : x + total;

  TPoint dev = ToDevice(TPoint(left, top));
  TRect devRect;
  if (rect) devRect = ToDevice(*rect);
  const bool opaqueRect = (options & ETO_OPAQUE) && rect;
  // ETO_OPAQUE without a rectangle paints nothing here; the cell background below still follows
  // the background mode.
  if (opaqueRect) DevSolidFill(devRect, FState.BkColor);
  if (FState.BkMode == OPAQUE && count > 0) {
    TRect cells(dev.X, dev.Y, dev.X + total, dev.Y + tm.tmHeight);
    // With ETO_CLIPPED the background is cut to the rectangle as the glyphs are.
    if ((options & ETO_CLIPPED) && rect) IntersectRect(cells, cells, devRect);
    // Cells inside the rectangle just filled have their colour already (an
    // editor's every token is drawn so).
    const bool inside = opaqueRect && cells.Left >= devRect.Left && cells.Top >= devRect.Top &&
                        cells.Right <= devRect.Right && cells.Bottom <= devRect.Bottom;
    if (!IsRectEmpty(cells) && !inside) DevSolidFill(cells, FState.BkColor);
  }
  if (count > 0) DrawGlyphs(dev.X, dev.Y, text, count, adv, (options & ETO_CLIPPED) && rect ? &devRect : nullptr);
  return true;
}

// Returns 1 for any rectangle, empty ones included; only a null brush fails.
int TDeviceContext::FillRect(const TRect& r, HBRUSH brush) {
  if (!brush) return 0;
  DevFillRect(ToDevice(r), brush, PATCOPY);
  return 1;
}

int TDeviceContext::FrameRect(const TRect& r, HBRUSH brush) {
  if (!brush || IsRectEmpty(r)) return 0;
  TRect d = ToDevice(r);
  // Top and bottom strips take the full width and the side strips stop short of them, so each
  // corner pixel is painted once.
  DevFillRect(TRect(d.Left, d.Top, d.Right, d.Top + 1), brush, PATCOPY);
  DevFillRect(TRect(d.Left, d.Bottom - 1, d.Right, d.Bottom), brush, PATCOPY);
  DevFillRect(TRect(d.Left, d.Top + 1, d.Left + 1, d.Bottom - 1), brush, PATCOPY);
  DevFillRect(TRect(d.Right - 1, d.Top + 1, d.Right, d.Bottom - 1), brush, PATCOPY);
  return 1;
}

bool TDeviceContext::InvertRect(const TRect& r) {
  // DSTINVERT uses only the destination, so the brush passed here does not change the result.
  DevFillRect(ToDevice(r), FState.Brush, DSTINVERT);
  return true;
}

bool TDeviceContext::DrawFocusRect(const TRect& r) {
  TRect d = ToDevice(r);
  if (IsRectEmpty(d)) return false;
  // Inverts a pixel and writes it back; pixels outside the clip read CLR_INVALID and stay
  // untouched.
  auto flip = [this](int x, int y) {
    COLORREF c = DevGetPixel(x, y);
    if (c != CLR_INVALID) DevSetPixel(x, y, (~c) & 0xFFFFFF);
  };
  for (int x = d.Left; x < d.Right; ++x) {
    // Only pixels where x + y is even are flipped, giving the dotted look. Drawing the same
    // rectangle twice restores the original pixels.
    if (((x + d.Top) & 1) == 0) flip(x, d.Top);
    // The bottom row is skipped when the rectangle is one pixel high, so that row is not flipped
    // twice and left unchanged.
    if (d.Bottom - 1 > d.Top && ((x + d.Bottom - 1) & 1) == 0) flip(x, d.Bottom - 1);
  }
  for (int y = d.Top + 1; y < d.Bottom - 1; ++y) {
    if (((d.Left + y) & 1) == 0) flip(d.Left, y);
    if (d.Right - 1 > d.Left && ((d.Right - 1 + y) & 1) == 0) flip(d.Right - 1, y);
  }
  return true;
}

bool TDeviceContext::PatBlt(int x, int y, int w, int h, DWORD rop) {
  TRect r(x, y, x + w, y + h);
  // Negative sizes extend left or up from x and y; the swap turns them into an ordinary rectangle.
  if (w < 0) std::swap(r.Left, r.Right);
  if (h < 0) std::swap(r.Top, r.Bottom);
  DevFillRect(ToDevice(r), FState.Brush, rop);
  return true;
}

bool TDeviceContext::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  TRect d = ToDevice(TRect(left, top, right, bottom));
  bool nullPen = FState.Pen->Style() == PS_NULL;
  if (nullPen) {
    // Without a pen the filled area is one pixel smaller each way.
    TPoint pts[4] = {{d.Left, d.Top}, {d.Right - 1, d.Top}, {d.Right - 1, d.Bottom - 1}, {d.Left, d.Bottom - 1}};
    DevPolygonFill(pts, 4);
    return true;
  }
  int w = FState.Pen->Width();
  // The fill is inset by the pen width; for (0, 0, 10, 10) with a 1-pixel pen the polygon runs
  // from 1 to 9 and fills pixels 1 to 8. A rectangle 2 pixels or less across gets only the
  // outline.
  if (d.Right - d.Left > 2 && d.Bottom - d.Top > 2) {
    TPoint pts[4] = {
        {d.Left + w, d.Top + w}, {d.Right - w, d.Top + w}, {d.Right - w, d.Bottom - w}, {d.Left + w, d.Bottom - w}};
    DevPolygonFill(pts, 4);
  }
  TPoint outline[5] = {
      {d.Left, d.Top}, {d.Right - 1, d.Top}, {d.Right - 1, d.Bottom - 1}, {d.Left, d.Bottom - 1}, {d.Left, d.Top}};
  // Outline corners sit on the last pixel inside the rectangle, since right and bottom are
  // exclusive.
  DevPolyline(outline, 5, true);
  return true;
}

bool TDeviceContext::RoundRect(int left, int top, int right, int bottom, int w, int h) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  DevRoundRect(ToDevice(TRect(left, top, right, bottom)), w, h);
  return true;
}

bool TDeviceContext::Ellipse(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  DevEllipse(ToDevice(TRect(left, top, right, bottom)));
  return true;
}

bool TDeviceContext::LineTo(int x, int y) {
  // Both points are mapped to device pixels; the end point itself is left undrawn by DevPolyline,
  // and the current position moves to it.
  TPoint pts[2] = {ToDevice(FState.Pos), ToDevice(TPoint(x, y))};
  DevPolyline(pts, 2, false);
  FState.Pos = TPoint(x, y);
  return true;
}

bool TDeviceContext::Polyline(const TPoint* pts, int count) {
  if (!pts || count < 2) return false;
  std::vector<TPoint> d(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) d[size_t(i)] = ToDevice(pts[i]);
  DevPolyline(d.data(), count, false);
  return true;
}

bool TDeviceContext::Polygon(const TPoint* pts, int count) {
  // Two points are accepted, but the fill needs three, so a two-point polygon draws only its
  // outline.
  if (!pts || count < 2) return false;
  std::vector<TPoint> d(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) d[size_t(i)] = ToDevice(pts[i]);
  DevPolygonFill(d.data(), count);
  // The first point is appended so the outline closes back to where it started.
  d.push_back(d.front());
  DevPolyline(d.data(), int(d.size()), true);
  return true;
}

COLORREF TDeviceContext::SetPixel(int x, int y, COLORREF c) {
  TPoint d = ToDevice(TPoint(x, y));
  // Returns what was actually stored: on a monochrome surface that is black or white, and outside
  // the clip it is CLR_INVALID.
  return DevSetPixel(d.X, d.Y, ColorToRGB(c) & 0xFFFFFF);
}

COLORREF TDeviceContext::GetPixel(int x, int y) {
  TPoint d = ToDevice(TPoint(x, y));
  return DevGetPixel(d.X, d.Y);
}

bool TDeviceContext::StretchBlt(int x, int y, int w, int h, TDeviceContext* src, int sx, int sy, int sw, int sh,
                                DWORD rop) {
  // An empty destination counts as success with nothing drawn.
  if (w == 0 || h == 0) return true;
  TRect d = ToDevice(TRect(x, y, x + w, y + h));
  TRect s;
  // src may be null for raster operations that use no source; the source rectangle then stays
  // empty and DevBlt draws from the pattern and the destination.
  if (src) s = src->ToDevice(TRect(sx, sy, sx + sw, sy + sh));
  DevBlt(d, src, s, rop, nullptr);
  return true;
}

bool TDeviceContext::TransparentBlt(int x, int y, int w, int h, TDeviceContext* src, int sx, int sy, int sw, int sh,
                                    COLORREF transparent) {
  if (!src) return false;
  if (w == 0 || h == 0) return true;
  TRect d = ToDevice(TRect(x, y, x + w, y + h));
  TRect s = src->ToDevice(TRect(sx, sy, sx + sw, sy + sh));
  // The key colour is resolved once and compared against source pixels in DevBlt.
  COLORREF t = ColorToRGB(transparent) & 0xFFFFFF;
  DevBlt(d, src, s, SRCCOPY, &t);
  return true;
}

// A surface that cannot move its pixels answers false here, and ScrollDC then reports failure
// without computing an uncovered area.
bool TDeviceContext::ScrollSurface(int dx, int dy, const TRect& area, const TRect& clip) { return false; }

// ---------------------------------------------------------------------------
// raster DC

namespace {

// A ternary raster operation on whole pixels. Every result is made opaque by setting the alpha
// byte.
uint32_t Rop3(uint8_t code, uint32_t P, uint32_t S, uint32_t D) {
  switch (code) {
    // Common codes take shortcuts: 0xCC copies the source, 0xF0 the pattern, 0xAA keeps the
    // destination, 0x55 inverts it, and 0x66, 0x88 and 0xEE combine source and destination by XOR,
    // AND and OR.
    case 0xCC: return S | 0xFF000000u;
    case 0xF0: return P | 0xFF000000u;
    case 0xAA: return D | 0xFF000000u;
    case 0x00: return 0xFF000000u;
    case 0xFF: return 0xFFFFFFFFu;
    case 0x55: return (~D) | 0xFF000000u;
    case 0x66: return (S ^ D) | 0xFF000000u;
    case 0x88: return (S & D) | 0xFF000000u;
    case 0xEE: return (S | D) | 0xFF000000u;
    case 0x5A: return (P ^ D) | 0xFF000000u;
    default: break;
  }
  uint32_t r = 0;
  // Bit i of the code gives the result for pattern bit (i & 4), source bit (i & 2) and destination
  // bit (i & 1), worked on all 32 bits at once. For 0xCC the set bits are 2, 3, 6 and 7, exactly
  // those with the source bit, so the result is S.
  for (int i = 0; i < 8; ++i)
    if ((code >> i) & 1) r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
  return r | 0xFF000000u;
}

uint32_t ApplyRop2(int code, uint32_t P, uint32_t D) {
  // R2_ codes are the binary truth table plus one. R2_COPYPEN (13) gives table 12, bits 2 and 3,
  // both with the pen bit, so the result is the pen. R2_NOT (6) gives table 5, bits 0 and 2, so
  // the result is the inverted destination.
  int table = code - 1;
  uint32_t r = 0;
  for (int i = 0; i < 4; ++i)
    if ((table >> i) & 1) r |= ((i & 2) ? P : ~P) & ((i & 1) ? D : ~D);
  return r | 0xFF000000u;
}

uint32_t MonoPixel(uint32_t p) {
  int lum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
  // Same threshold as TGdiBitmap::SetPixel: a channel sum of 384 or more is white.
  return lum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
}

bool HatchBit(int hatch, int x, int y) {
  // Hatches repeat every 8 pixels. Each style sets the pixels on row 7, column 7, the diagonal or
  // both diagonals of that 8 x 8 cell.
  int px = x & 7, py = y & 7;
  switch (hatch) {
    case HS_HORIZONTAL: return py == 7;
    case HS_VERTICAL: return px == 7;
    case HS_FDIAGONAL: return px == py;
    case HS_BDIAGONAL: return px == 7 - py;
    case HS_CROSS: return px == 7 || py == 7;
    case HS_DIAGCROSS: return px == py || px == 7 - py;
    default: return false;
  }
}

}  // namespace

TRasterDC::TRasterDC(TKind kind, TGdiBitmap* surface) : TDeviceContext(kind), FSurface(surface) {}
TRasterDC::~TRasterDC() = default;

// A surface given explicitly takes precedence over the selected bitmap; with neither, drawing
// calls find no surface and do nothing.
TGdiBitmap* TRasterDC::Surface() const { return FSurface ? FSurface : Bitmap(); }

void TRasterDC::SetSurface(TGdiBitmap* surface) {
  FSurface = surface;
  // The visible region described the previous surface, so it is dropped.
  ResetVisibleRegion();
}

TSize TRasterDC::SurfaceSize() const {
  TGdiBitmap* s = Surface();
  return s ? TSize(s->Width(), s->Height()) : TSize(0, 0);
}

void TRasterDC::BitmapSelected() { InvalidateClipCache(); }

bool TRasterDC::Visible(int x, int y) const {
  TGdiBitmap* s = Surface();
  // A pixel must lie on the surface and inside the effective clip; every single-pixel write goes
  // through this test.
  if (!s || x < 0 || y < 0 || x >= s->Width() || y >= s->Height()) return false;
  return RegionOps::Contains(EffectiveClip(), TPoint(x, y));
}

void TRasterDC::DrawGlyphs(int, int, const char*, int, const int*, const TRect*) {}

uint32_t TRasterDC::BrushPixel(HBRUSH brush, int x, int y) const {
  TGdiBitmap* s = Surface();
  bool mono = s && s->Monochrome();
  uint32_t p;
  switch (brush->Style()) {
    case BS_HATCHED:
      // Hatch lines take the brush colour and the gaps take the DC's background colour. FillSpan
      // skips the gaps in TRANSPARENT mode before this is reached.
      p = HatchBit(brush->Hatch(), x - BrushOrg().X, y - BrushOrg().Y) ? ColorToPixel(ColorToRGB(brush->Color()))
                                                                       : ColorToPixel(BkColor());
      break;
    case BS_PATTERN: {
      TGdiBitmap* pat = brush->Pattern();
      // A missing or empty pattern paints white instead of dividing by zero below.
      if (!pat || pat->Width() == 0 || pat->Height() == 0) {
        p = 0xFFFFFFFFu;
        break;
      }
      // The double modulo keeps tiling correct left of or above the brush origin: an offset of -3
      // in an 8-pixel pattern gives column 5.
      int px = ((x - BrushOrg().X) % pat->Width() + pat->Width()) % pat->Width();
      int py = ((y - BrushOrg().Y) % pat->Height() + pat->Height()) % pat->Height();
      p = pat->ScanLine(py)[px];
      // On a colour surface a monochrome pattern's white pixels take the background colour and its
      // black pixels the text colour.
      if (pat->Monochrome() && !mono) p = (p & 0xFFFFFF) ? ColorToPixel(BkColor()) : ColorToPixel(TextColor());
      break;
    }
    default: p = ColorToPixel(ColorToRGB(brush->Color()) & 0xFFFFFF); break;
  }
  return mono ? MonoPixel(p) : p;
}

void TRasterDC::FillSpan(int y, int x0, int x1, HBRUSH brush, DWORD rop) {
  TGdiBitmap* s = Surface();
  if (!s || !brush || brush->Style() == BS_NULL) return;
  if (y < 0 || y >= s->Height()) return;
  // A hatch in TRANSPARENT mode leaves the pixels between its lines untouched.
  bool hatchTransparent = brush->Style() == BS_HATCHED && BkMode() == TRANSPARENT;
  // The ternary code sits in bits 16 to 23 of the raster operation.
  uint8_t code = uint8_t((rop >> 16) & 0xFF);
  uint32_t* row = s->ScanLine(y);
  for (const TRect& c : EffectiveClip()) {
    if (y < c.Top || y >= c.Bottom) continue;
    // The span is cut to each clip rectangle on its row. x1 is exclusive.
    int a = std::max(x0, c.Left), b = std::min(x1, c.Right);
    for (int x = a; x < b; ++x) {
      if (hatchTransparent && !HatchBit(brush->Hatch(), x - BrushOrg().X, y - BrushOrg().Y)) continue;
      uint32_t P = BrushPixel(brush, x, y);
      // PATCOPY writes the brush pixel as it is; every other code mixes in the current destination
      // pixel.
      row[x] = code == 0xF0 ? P : Rop3(code, P, 0, row[x]);
      if (s->Monochrome()) row[x] = MonoPixel(row[x]);
    }
  }
}

void TRasterDC::DevFillRect(const TRect& r, HBRUSH brush, DWORD rop) {
  TGdiBitmap* s = Surface();
  if (!s || !brush || IsRectEmpty(r)) return;
  // A null brush with a plain pattern copy draws nothing. With other codes it still runs, as the
  // destination may be changed regardless of the pattern.
  if (brush->Style() == BS_NULL && ((rop >> 16) & 0xFF) == 0xF0) return;
  // A solid brush copied straight takes the eight-at-a-time fill instead of the per-pixel path.
  if (brush->Style() == BS_SOLID && rop == PATCOPY) {
    DevSolidFill(r, brush->Color());
    return;
  }
  HBRUSH b = brush;
  // Rows are cut to the surface here; columns are cut by the clip inside FillSpan.
  for (int y = std::max(0, r.Top); y < std::min(s->Height(), r.Bottom); ++y) FillSpan(y, r.Left, r.Right, b, rop);
  s->Touch();
}

void TRasterDC::DevSolidFill(const TRect& r, COLORREF c) {
  TGdiBitmap* s = Surface();
  if (!s || IsRectEmpty(r)) return;
  // No raster operation applies; the colour simply replaces what is there.
  uint32_t p = ColorToPixel(ColorToRGB(c) & 0xFFFFFF);
  if (s->Monochrome()) p = MonoPixel(p);
  FillClipped(s, EffectiveClip(), r, p);
}

void TRasterDC::PlotPen(int x, int y, uint32_t penPixel) {
  if (!Visible(x, y)) return;
  TGdiBitmap* s = Surface();
  uint32_t& d = s->ScanLine(y)[x];
  // Each pen pixel is mixed with the destination through the DC's current mix mode.
  d = ApplyRop2(Rop2(), penPixel, d);
  if (s->Monochrome()) d = MonoPixel(d);
}

void TRasterDC::DevPolyline(const TPoint* pts, int count, bool closed) {
  TGdiBitmap* s = Surface();
  HPEN pen = Pen();
  if (!s || !pen || pen->Style() == PS_NULL || count < 2) return;
  uint32_t penPixel = ColorToPixel(ColorToRGB(pen->Color()) & 0xFFFFFF);
  uint32_t bkPixel = ColorToPixel(BkColor());
  int w = pen->Width();
  // Dash lengths are in pixels: a dash of 18 on and 6 off, dots of 3 on and 3 off, and so on. They
  // apply only to 1-pixel pens; wider pens draw solid.
  static const int kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6}, kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  const int* pattern = nullptr;
  int patLen = 0;
  if (w == 1) switch (pen->Style()) {
      case PS_DASH:
        pattern = kDash;
        patLen = 2;
        break;
      case PS_DOT:
        pattern = kDot;
        patLen = 2;
        break;
      case PS_DASHDOT:
        pattern = kDashDot;
        patLen = 4;
        break;
      case PS_DASHDOTDOT:
        pattern = kDashDotDot;
        patLen = 6;
        break;
      default: break;
    }
  // A solid one-pixel line drawn over what is there is a thin rectangle
  // when it runs straight across or down (a gutter's border, an editor's
  // right edge on every row): filled at once, not plotted point by point.
  const bool plain = w == 1 && !pattern && Rop2() == R2_COPYPEN;
  // The pattern position carries on from one segment to the next, so a dashed polyline's dashes
  // run across its corners.
  int patIndex = 0, patLeft = pattern ? pattern[0] : 0;
  auto plot = [&](int x, int y) {
    bool on = true;
    if (pattern) {
      on = (patIndex % 2) == 0;
      if (--patLeft == 0) {
        patIndex = (patIndex + 1) % patLen;
        patLeft = pattern[patIndex];
      }
    }
    uint32_t p = on ? penPixel : bkPixel;
    // Gaps in a dashed line take the background colour in OPAQUE mode and are skipped in
    // TRANSPARENT mode.
    if (!on && BkMode() == TRANSPARENT) return;
    if (w == 1) {
      PlotPen(x, y, p);
    } else {
      // Wide pens plot a w x w square around each point: a width of 3 covers -1 to 1 and a width
      // of 4 covers -1 to 2.
      int h0 = -(w - 1) / 2;
      for (int dy = 0; dy < w; ++dy)
        for (int dx = 0; dx < w; ++dx) PlotPen(x + h0 + dx, y + h0 + dy, p);
    }
  };
  for (int i = 0; i + 1 < count; ++i) {
    int x0 = pts[i].X, y0 = pts[i].Y, x1 = pts[i + 1].X, y1 = pts[i + 1].Y;
    if (plain && (x0 == x1 || y0 == y1)) {
      // The last point is left out, as below.
      const int left = x0 == x1 ? x0 : x0 < x1 ? x0 : x1 + 1;
      const int top = y0 == y1 ? y0 : y0 < y1 ? y0 : y1 + 1;
      const int right = x0 == x1 ? x0 + 1 : x0 < x1 ? x1 : x0 + 1;
      const int bottom = y0 == y1 ? y0 + 1 : y0 < y1 ? y1 : y0 + 1;
      // A segment whose two points coincide draws nothing, as the line-walking loop would also
      // draw nothing.
      if (x0 != x1 || y0 != y1)
        FillClipped(s, EffectiveClip(), TRect(left, top, right, bottom),
                    s->Monochrome() ? MonoPixel(penPixel) : penPixel);
      continue;
    }
    // An integer line walk where err tracks the distance from the true line; one or both
    // coordinates step each time.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The last point of each segment is not drawn (it starts the next).
    while (!(x0 == x1 && y0 == y1)) {
      plot(x0, y0);
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  (void)closed;
  s->Touch();
}

void TRasterDC::DevPolygonFill(const TPoint* pts, int count) {
  TGdiBitmap* s = Surface();
  HBRUSH brush = Brush();
  if (!s || !brush || brush->Style() == BS_NULL || count < 3) return;
  int minY = INT_MAX, maxY = INT_MIN;
  for (int i = 0; i < count; ++i) {
    minY = std::min(minY, pts[i].Y);
    maxY = std::max(maxY, pts[i].Y);
  }
  // Rows are cut to the surface; each row is sampled at its centre, y + 0.5.
  minY = std::max(minY, 0);
  maxY = std::min(maxY, s->Height());
  std::vector<double> xs;
  for (int y = minY; y < maxY; ++y) {
    double cy = y + 0.5;
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const TPoint& a = pts[i];
      const TPoint& b = pts[(i + 1) % count];
      // An edge counts where it crosses the row centre, lower end included and upper end excluded.
      // A vertex shared by two edges is therefore counted once, and flat edges are never counted.
      if ((a.Y <= cy && b.Y > cy) || (b.Y <= cy && a.Y > cy))
        xs.push_back(a.X + (cy - a.Y) * (b.X - a.X) / double(b.Y - a.Y));
    }
    std::sort(xs.begin(), xs.end());
    // Crossings pair up in sorted order (even-odd fill): the pixels between the first and second
    // are inside, and so on.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // A pixel is inside when its centre is at or right of the crossing: a crossing at 2.3 starts
      // at pixel 2, one at 2.6 at pixel 3.
      int x0 = int(std::ceil(xs[i] - 0.5)), x1 = int(std::ceil(xs[i + 1] - 0.5));
      // The shape's fill follows the ROP2 mix mode.
      if (Rop2() == R2_COPYPEN) {
        FillSpan(y, x0, x1, brush, PATCOPY);
      } else {
        // Other mix modes mix each brush pixel with the destination one by one, and only where
        // visible.
        for (int x = x0; x < x1; ++x)
          if (Visible(x, y)) PlotPen(x, y, BrushPixel(brush, x, y));
      }
    }
  }
  s->Touch();
}

namespace {
// Pixel-centre rasterisation of a shape given as an inside predicate:
// fills the inside with the brush and draws the boundary with the pen.
template <typename Inside>
void RasterShape(TRasterDC& dc, const TRect& r, Inside inside, HPEN pen, HBRUSH brush,
                 const std::function<void(int, int, uint32_t)>& plotPen,
                 const std::function<void(int, int, int)>& fillSpan) {
  uint32_t penPixel = ColorToPixel(ColorToRGB(pen->Color()) & 0xFFFFFF);
  bool drawPen = pen->Style() != PS_NULL;
  // Spans of interior pixels are collected per row and filled in one call each; the pen is plotted
  // on boundary pixels, one pixel wide whatever the pen's width.
  for (int y = r.Top; y < r.Bottom; ++y) {
    int spanStart = INT_MIN;
    // x runs to r.Right inclusive so the span still open at the row's end is filled.
    for (int x = r.Left; x <= r.Right; ++x) {
      bool in = x < r.Right && inside(x, y);
      // A boundary pixel is an inside pixel with at least one of its four neighbours outside. With
      // a null pen there is no boundary and the whole inside takes the brush.
      bool edge = in && drawPen && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
      if (in && !edge) {
        if (spanStart == INT_MIN) spanStart = x;
      } else {
        if (spanStart != INT_MIN) {
          fillSpan(y, spanStart, x);
          spanStart = INT_MIN;
        }
        if (edge) plotPen(x, y, penPixel);
      }
    }
  }
  (void)dc;
  (void)brush;
}
}  // namespace

void TRasterDC::DevEllipse(const TRect& r) {
  TGdiBitmap* s = Surface();
  if (!s || IsRectEmpty(r)) return;
  double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
  double rx = (r.Right - r.Left) / 2.0, ry = (r.Bottom - r.Top) / 2.0;
  auto inside = [&](int x, int y) {
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return false;
    // Pixel centres are tested against the ellipse in normalized coordinates, so an odd-sized
    // rectangle keeps a centre between pixels.
    double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
    return nx * nx + ny * ny <= 1.0;
  };
  HBRUSH brush = Brush();
  RasterShape(
      *this, r, inside, Pen(), brush, [this](int x, int y, uint32_t p) { PlotPen(x, y, p); },
      [this, brush](int y, int x0, int x1) { FillSpan(y, x0, x1, brush, PATCOPY); });
  s->Touch();
}

void TRasterDC::DevRoundRect(const TRect& r, int w, int h) {
  TGdiBitmap* s = Surface();
  if (!s || IsRectEmpty(r)) return;
  // Corner radii are half the given corner size, capped at half the rectangle's width and height.
  double ew = std::min<double>(std::abs(w), r.Width()) / 2.0, eh = std::min<double>(std::abs(h), r.Height()) / 2.0;
  auto inside = [&](int x, int y) {
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return false;
    // A zero corner size makes the shape a plain rectangle.
    if (ew <= 0 || eh <= 0) return true;
    double px = x + 0.5, py = y + 0.5;
    // The pixel centre is measured from the nearest point of the inner rectangle left when the
    // corners are removed. Along the straight edges that distance is zero, so only the corners
    // curve.
    double cx = px < r.Left + ew ? r.Left + ew : px > r.Right - ew ? r.Right - ew : px;
    double cy = py < r.Top + eh ? r.Top + eh : py > r.Bottom - eh ? r.Bottom - eh : py;
    double nx = (px - cx) / ew, ny = (py - cy) / eh;
    return nx * nx + ny * ny <= 1.0;
  };
  HBRUSH brush = Brush();
  RasterShape(
      *this, r, inside, Pen(), brush, [this](int x, int y, uint32_t p) { PlotPen(x, y, p); },
      [this, brush](int y, int x0, int x1) { FillSpan(y, x0, x1, brush, PATCOPY); });
  s->Touch();
}

COLORREF TRasterDC::DevSetPixel(int x, int y, COLORREF c) {
  if (!Visible(x, y)) return CLR_INVALID;
  TGdiBitmap* s = Surface();
  uint32_t p = ColorToPixel(c & 0xFFFFFF);
  // Monochrome surfaces store black or white, and the colour returned is the stored one.
  if (s->Monochrome()) p = MonoPixel(p);
  s->ScanLine(y)[x] = p;
  s->Touch();
  return PixelToColor(p);
}

COLORREF TRasterDC::DevGetPixel(int x, int y) {
  // Outside the surface or the clip the answer is CLR_INVALID.
  if (!Visible(x, y)) return CLR_INVALID;
  return PixelToColor(Surface()->ScanLine(y)[x]);
}

bool TRasterDC::BlitRows(const TRect& dst, const TGdiBitmap* source, const TRect& srcRect, uint8_t code) {
  // The two blits every paint makes, an unscaled copy from another colour
  // bitmap and a solid pattern fill, go row by row; the same pixels as the
  // general path below.
  TGdiBitmap* d = Surface();
  // Answers false whenever the fast path does not apply, and DevBlt then takes the general path.
  if (d->Monochrome() || dst.Right <= dst.Left || dst.Bottom <= dst.Top) return false;
  if (code == 0xCC) {
    // The row copy requires another colour bitmap, equal sizes and a source rectangle wholly on
    // the source. Copies within one surface go through the general path's separate copy.
    if (!source || source == d || source->Monochrome()) return false;
    if (srcRect.Width() != dst.Width() || srcRect.Height() != dst.Height()) return false;
    if (srcRect.Left < 0 || srcRect.Top < 0 || srcRect.Right > source->Width() || srcRect.Bottom > source->Height())
      return false;
    for (const TRect& clip : EffectiveClip()) {
      TRect i;
      if (!IntersectRect(i, clip, dst)) continue;
      for (int y = i.Top; y < i.Bottom; ++y)
        std::memcpy(d->ScanLine(y) + i.Left,
                    source->ScanLine(srcRect.Top + y - dst.Top) + srcRect.Left + (i.Left - dst.Left),
                    size_t(i.Right - i.Left) * sizeof(uint32_t));
    }
    d->Touch();
    return true;
  }
  if (code == 0xF0) {
    HBRUSH brush = Brush();
    if (!brush || brush->Style() != BS_SOLID) return false;
    // Called by its qualified name so the raster fill runs even when a subclass overrides
    // DevSolidFill.
    TRasterDC::DevSolidFill(dst, brush->Color());
    return true;
  }
  return false;
}

void TRasterDC::DevBlt(const TRect& dst, TDeviceContext* src, const TRect& srcRect, DWORD rop,
                       const COLORREF* transparent) {
  TGdiBitmap* d = Surface();
  if (!d) return;
  uint8_t code = uint8_t((rop >> 16) & 0xFF);
  // True when the code gives different results for source bits 1 and 0: bits 0xCC shifted down are
  // compared with bits 0x33. For 0xF0 both give 0x30 and no source is needed; for 0xCC they give
  // 0x33 and 0x00.
  bool needSource = ((code >> 2) & 0x33) != (code & 0x33);
  TRasterDC* rs = dynamic_cast<TRasterDC*>(src);
  TGdiBitmap* sb = rs ? rs->Surface() : nullptr;
  // A code that needs a source does nothing without a raster source.
  if (needSource && !sb) return;
  int dw = dst.Right - dst.Left, dh = dst.Bottom - dst.Top;
  int sw = srcRect.Right - srcRect.Left, sh = srcRect.Bottom - srcRect.Top;
  if (dw == 0 || dh == 0) return;
  if (!transparent && BlitRows(dst, sb, srcRect, code)) return;
  // A copy of the source part, so overlapping blits within one surface work.
  std::vector<uint32_t> copy;
  int cw = 0, ch = 0;
  if (needSource) {
    cw = std::abs(sw);
    ch = std::abs(sh);
    if (cw == 0 || ch == 0) return;
    // Source pixels beyond the source bitmap read white in the copy.
    copy.assign(size_t(cw) * size_t(ch), 0xFFFFFFFFu);
    int sx0 = std::min(srcRect.Left, srcRect.Right), sy0 = std::min(srcRect.Top, srcRect.Bottom);
    for (int y = 0; y < ch; ++y) {
      int yy = sy0 + y;
      if (yy < 0 || yy >= sb->Height()) continue;
      for (int x = 0; x < cw; ++x) {
        int xx = sx0 + x;
        if (xx < 0 || xx >= sb->Width()) continue;
        copy[size_t(y) * cw + x] = sb->ScanLine(yy)[xx];
      }
    }
  }
  bool srcMono = sb && sb->Monochrome();
  bool dstMono = d->Monochrome();
  uint32_t fore = ColorToPixel(TextColor()), back = ColorToPixel(BkColor());
  uint32_t srcBk = rs ? ColorToPixel(rs->BkColor()) : 0xFFFFFFFFu;
  uint32_t transPixel = transparent ? ColorToPixel(*transparent) : 0;
  HBRUSH brush = Brush();
  int dl = std::min(dst.Left, dst.Right), dt = std::min(dst.Top, dst.Bottom);
  int adw = std::abs(dw), adh = std::abs(dh);
  TRect area(dl, dt, dl + adw, dt + adh);
  for (const TRect& clip : EffectiveClip()) {
    TRect i;
    if (!IntersectRect(i, clip, area)) continue;
    for (int y = i.Top; y < i.Bottom; ++y) {
      uint32_t* row = d->ScanLine(y);
      int ry = y - dt;
      if (dh < 0) ry = adh - 1 - ry;
      for (int x = i.Left; x < i.Right; ++x) {
        uint32_t S = 0;
        if (needSource) {
          int rx = x - dl;
          if (dw < 0) rx = adw - 1 - rx;
          // Nearest-neighbour stretching: destination column rx maps to source column rx * cw /
          // adw, worked in 64 bits. Four destination columns over two source columns map 0 and 1
          // to 0, 2 and 3 to 1.
          int cx = int(int64_t(rx) * cw / adw), cy = int(int64_t(ry) * ch / adh);
          // Negative sizes mirror: a negative source width reads the copy right to left, and a
          // negative destination width writes it so.
          if (sw < 0) cx = cw - 1 - cx;
          if (sh < 0) cy = ch - 1 - cy;
          S = copy[size_t(cy) * cw + cx];
          // Source pixels matching the key colour leave the destination as it is.
          if (transparent && (S & 0xFFFFFF) == (transPixel & 0xFFFFFF)) continue;
          if (srcMono && !dstMono)
            S = (S & 0xFFFFFF) ? back : fore;
          else if (!srcMono && dstMono)
            S = (S & 0xFFFFFF) == (srcBk & 0xFFFFFF) ? 0xFFFFFFFFu : 0xFF000000u;
        }
        // Without a brush, or with a null one, the pattern reads as white.
        uint32_t P = (brush && brush->Style() != BS_NULL) ? BrushPixel(brush, x, y) : 0xFFFFFFFFu;
        uint32_t r = Rop3(code, P, S, row[x]);
        row[x] = dstMono ? MonoPixel(r) : r;
      }
    }
  }
  d->Touch();
}

// ---------------------------------------------------------------------------
// API: objects

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  // Only the font is made here; the installed backend builds it from the LOGFONT.
  return GraphicsBackend().CreateFont(*lf);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charset, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = uint8_t(italic);
  lf.lfUnderline = uint8_t(underline);
  lf.lfStrikeOut = uint8_t(strikeOut);
  lf.lfCharSet = uint8_t(charset);
  lf.lfOutPrecision = uint8_t(outPrecision);
  lf.lfClipPrecision = uint8_t(clipPrecision);
  lf.lfQuality = uint8_t(quality);
  lf.lfPitchAndFamily = uint8_t(pitchAndFamily);
  // A null face name becomes an empty one.
  SetLogFontFaceName(lf, face ? face : "");
  return CreateFontIndirect(&lf);
}

HBRUSH CreateSolidBrush(COLORREF c) {
  LOGBRUSH lb;
  lb.lbStyle = BS_SOLID;
  lb.lbColor = c;
  return new TGdiBrush(lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF c) {
  LOGBRUSH lb;
  lb.lbStyle = BS_HATCHED;
  lb.lbColor = c;
  lb.lbHatch = uintptr_t(hatch);
  return new TGdiBrush(lb);
}

HBRUSH CreatePatternBrush(HBITMAP bmp) {
  if (!bmp) return nullptr;
  LOGBRUSH lb;
  lb.lbStyle = BS_PATTERN;
  return new TGdiBrush(lb, bmp);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  // For BS_PATTERN the lbHatch field carries the bitmap, which is copied into the new brush.
  if (lb->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
  return new TGdiBrush(*lb);
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= SYS_COLOR_COUNT) return nullptr;
  // Stock indices from 1000 up hold one brush per system colour, so these brushes are shared and
  // DeleteObject refuses them.
  return static_cast<HBRUSH>(GraphicsBackend().StockObject(1000 + index));
}

HPEN CreatePen(int style, int width, COLORREF c) { return new TGdiPen(UINT(style), width, c); }

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  // Only the X part of lopnWidth gives the width.
  return new TGdiPen(lp->lopnStyle, lp->lopnWidth.X, lp->lopnColor);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width < 0 || height < 0) return nullptr;
  // Only one plane of one bit is monochrome; every other combination makes a 32-bit bitmap.
  bool mono = planes * bitsPerPixel == 1;
  auto* b = new TGdiBitmap(width, height, mono ? 1 : 32);
  if (bits) {
    if (mono) {
      // Rows of 16-bit words, most significant bit first; 1 is white.
      const uint8_t* p = static_cast<const uint8_t*>(bits);
      // Monochrome source rows are padded to whole 16-bit words: a width of 20 needs 3 bytes and
      // takes 4.
      int stride = ((width + 15) / 16) * 2;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          bool white = (p[size_t(y) * stride + x / 8] >> (7 - x % 8)) & 1;
          b->ScanLine(y)[x] = white ? 0xFFFFFFFFu : 0xFF000000u;
        }
    } else if (bitsPerPixel == 32) {
      const uint32_t* p = static_cast<const uint32_t*>(bits);
      // The source is taken as width x height packed 32-bit pixels, and alpha is forced opaque.
      for (size_t i = 0; i < size_t(width) * size_t(height); ++i) b->Bits()[i] = p[i] | 0xFF000000u;
    } else if (bitsPerPixel == 24) {
      const uint8_t* p = static_cast<const uint8_t*>(bits);
      // 24-bit rows hold blue, green and red bytes and are padded to an even byte count: a width
      // of 3 needs 9 bytes and takes 10.
      int stride = ((width * 3 + 1) / 2) * 2;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const uint8_t* q = p + size_t(y) * stride + size_t(x) * 3;
          b->ScanLine(y)[x] = 0xFF000000u | (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
        }
    }
  } else if (mono) {
    std::fill(b->Bits(), b->Bits() + size_t(width) * size_t(height), 0xFF000000u);
  }
  return b;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!dc || width < 0 || height < 0) return nullptr;
  // A memory DC makes bitmaps like the one it has selected (a fresh memory
  // DC has a monochrome one).
  bool mono = dc->Kind() == TDeviceContext::TKind::Memory && dc->Bitmap() && dc->Bitmap()->Monochrome();
  auto* b = new TGdiBitmap(width, height, mono ? 1 : 32);
  return b;
}

HGDIOBJ GetStockObject(int index) { return GraphicsBackend().StockObject(index); }

bool DeleteObject(HGDIOBJ obj) {
  if (!obj) return false;
  // Returns false for stock objects; an object still selected is only marked and freed on its last
  // release.
  return obj->Delete();
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
  if (!dc) return nullptr;
  return dc->SelectObject(obj);
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->Pen();
    case OBJ_BRUSH: return dc->Brush();
    case OBJ_FONT: return dc->Font();
    case OBJ_BITMAP: return dc->Bitmap();
    default: return nullptr;
  }
}

int GetObject(HGDIOBJ obj, int size, void* buffer) {
  if (!obj) return 0;
  // With no buffer, the size needed is returned. Otherwise at most size bytes are copied, and the
  // count copied is returned.
  auto put = [&](const void* data, int n) {
    if (!buffer) return n;
    int m = std::min(n, size);
    if (m <= 0) return 0;
    std::memcpy(buffer, data, size_t(m));
    return m;
  };
  switch (obj->Kind()) {
    case TGdiObjectKind::Font: {
      const LOGFONT& lf = static_cast<TGdiFont*>(obj)->LogFont();
      return put(&lf, int(sizeof(LOGFONT)));
    }
    case TGdiObjectKind::Brush: {
      LOGBRUSH lb = static_cast<TGdiBrush*>(obj)->LogBrush();
      return put(&lb, int(sizeof(LOGBRUSH)));
    }
    case TGdiObjectKind::Pen: {
      auto* p = static_cast<TGdiPen*>(obj);
      LOGPEN lp;
      lp.lopnStyle = p->Style();
      lp.lopnWidth = TPoint(p->Width(), 0);
      lp.lopnColor = p->Color();
      return put(&lp, int(sizeof(LOGPEN)));
    }
    case TGdiObjectKind::Bitmap: {
      auto* b = static_cast<TGdiBitmap*>(obj);
      BITMAP bm;
      bm.bmWidth = b->Width();
      bm.bmHeight = b->Height();
      bm.bmBitsPixel = uint16_t(b->BitsPerPixel());
      // Monochrome rows are reported with the same 16-bit padding CreateBitmap reads. bmBits
      // points at the bitmap's live 32-bit pixels.
      bm.bmWidthBytes = b->Monochrome() ? ((b->Width() + 15) / 16) * 2 : b->Width() * 4;
      bm.bmBits = b->Bits();
      return put(&bm, int(sizeof(BITMAP)));
    }
    case TGdiObjectKind::Region: return 0;
  }
  return 0;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Reversed corners are swapped, so a rectangle given right to left describes the same area.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return new TGdiRegion(TRect(left, top, right, bottom));
}
HRGN CreateRectRgnIndirect(const TRect* r) { return r ? CreateRectRgn(r->Left, r->Top, r->Right, r->Bottom) : nullptr; }

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  auto* rgn = new TGdiRegion;
  int width = right - left, height = bottom - top;
  // An empty rectangle gives an empty region, which is still a new object the caller must delete.
  if (width <= 0 || height <= 0) return rgn;
  double rx = std::min(std::abs(w), width) / 2.0, ry = std::min(std::abs(h), height) / 2.0;
  // One rectangle per row inside the corner ellipses; rows that match the
  // one before are merged.
  for (int y = 0; y < height; ++y) {
    double inset = 0;
    double cy = y + 0.5;
    // dy is the distance of the row centre into the top or bottom corner band; rows between the
    // bands have no inset.
    double dy = cy < ry ? ry - cy : cy > height - ry ? cy - (height - ry) : 0;
    // The inset is where the corner ellipse crosses the row. With a 10 x 10 rectangle and corner
    // size 10, row 0 gives dy 4.5 and an inset of 2.82, rounded to 3, so the row spans columns 3
    // to 7.
    if (dy > 0 && ry > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
    int in = int(std::lround(inset));
    TRect row(left + in, top + y, right - in, top + y + 1);
    if (row.Left >= row.Right) continue;
    // A row with the same columns as the previous rectangle and directly below it extends that
    // rectangle, so the straight middle part becomes a single rectangle.
    if (!rgn->Rects.empty() && rgn->Rects.back().Left == row.Left && rgn->Rects.back().Right == row.Right &&
        rgn->Rects.back().Bottom == row.Top)
      rgn->Rects.back().Bottom = row.Bottom;
    else
      rgn->Rects.push_back(row);
  }
  return rgn;
}

bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  if (!rgn) return false;
  rgn->Rects.clear();
  TRect r(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
  if (!IsRectEmpty(r)) rgn->Rects.push_back(r);
  return true;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  // Only RGN_COPY may omit b. dst may be a or b, since the result is built before it is stored.
  if (!dst || !a || (mode != RGN_COPY && !b)) return ERROR;
  std::vector<TRect> r;
  switch (mode) {
    case RGN_COPY: r = a->Rects; break;
    case RGN_AND: r = RegionOps::Intersect(a->Rects, b->Rects); break;
    case RGN_OR: r = RegionOps::Union(a->Rects, b->Rects); break;
    case RGN_XOR: r = RegionOps::Xor(a->Rects, b->Rects); break;
    case RGN_DIFF: r = RegionOps::Subtract(a->Rects, b->Rects); break;
    default: return ERROR;
  }
  dst->Rects = std::move(r);
  return dst->Complexity();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  if (!rgn) return ERROR;
  RegionOps::Offset(rgn->Rects, dx, dy);
  return rgn->Complexity();
}

int GetRgnBox(HRGN rgn, TRect* r) {
  if (!rgn || !r) return ERROR;
  *r = rgn->Box();
  return rgn->Complexity();
}

bool PtInRegion(HRGN rgn, int x, int y) { return rgn && RegionOps::Contains(rgn->Rects, TPoint(x, y)); }

bool RectInRegion(HRGN rgn, const TRect* r) { return rgn && r && !RegionOps::Intersect(rgn->Rects, {*r}).empty(); }

bool EqualRgn(HRGN a, HRGN b) {
  if (!a || !b) return false;
  // Regions are equal when they cover the same area, even if made of different rectangles.
  return RegionOps::Xor(a->Rects, b->Rects).empty();
}

bool FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
  if (!dc || !rgn || !brush) return false;
  // Region rectangles are device pixels; they are turned logical here because FillRect maps back
  // to device.
  for (const TRect& r : rgn->Rects) dc->FillRect(dc->ToLogical(r), brush);
  return true;
}

// ---------------------------------------------------------------------------
// API: device contexts

HDC CreateCompatibleDC(HDC) { return GraphicsBackend().CreateMemoryDC(); }

// The DC argument is ignored; every memory DC comes from the backend the same way.
bool DeleteDC(HDC dc) {
  if (!dc) return false;
  // The screen DC belongs to the backend and is never deleted here.
  if (dc == GraphicsBackend().ScreenDC()) return false;
  delete dc;
  return true;
}

int GetDeviceCaps(HDC dc, int index) { return dc ? dc->DeviceCaps(index) : 0; }
COLORREF GetNearestColor(HDC dc, COLORREF c) {
  if (!dc) return CLR_INVALID;
  c &= 0xFFFFFF;
  // On a 1-bit DC the nearest colour is black or white by the monochrome threshold.
  if (dc->DeviceCaps(BITSPIXEL) == 1) return PixelToColor(MonoPixel(ColorToPixel(c))) & 0xFFFFFF;
  return c;
}
int SaveDC(HDC dc) { return dc ? dc->SaveDC() : 0; }
bool RestoreDC(HDC dc, int level) { return dc && dc->RestoreDC(level); }
COLORREF SetTextColor(HDC dc, COLORREF c) { return dc ? dc->SetTextColor(c) : CLR_INVALID; }
COLORREF GetTextColor(HDC dc) { return dc ? dc->TextColor() : CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF c) { return dc ? dc->SetBkColor(c) : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return dc ? dc->BkColor() : CLR_INVALID; }
int SetBkMode(HDC dc, int mode) { return dc ? dc->SetBkMode(mode) : 0; }
int GetBkMode(HDC dc) { return dc ? dc->BkMode() : 0; }
// 0x80000000 is the error value for a null DC, as in GDI.
int SetTextCharacterExtra(HDC dc, int extra) { return dc ? dc->SetCharExtra(extra) : int(0x80000000); }
int GetTextCharacterExtra(HDC dc) { return dc ? dc->CharExtra() : int(0x80000000); }
UINT SetTextAlign(HDC dc, UINT align) { return dc ? dc->SetTextAlign(align) : UINT(GDI_ERROR); }
UINT GetTextAlign(HDC dc) { return dc ? dc->TextAlign() : UINT(GDI_ERROR); }
int SetROP2(HDC dc, int rop) { return dc ? dc->SetRop2(rop) : 0; }
int GetROP2(HDC dc) { return dc ? dc->Rop2() : 0; }

bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return false;
  if (old) *old = dc->BrushOrg();
  dc->SetBrushOrg(TPoint(x, y));
  return true;
}
bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return false;
  if (old) *old = dc->WindowOrg();
  dc->SetWindowOrg(TPoint(x, y));
  return true;
}
bool GetWindowOrgEx(HDC dc, TPoint* p) {
  if (!dc || !p) return false;
  *p = dc->WindowOrg();
  return true;
}
bool OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* old) {
  if (!dc) return false;
  TPoint o = dc->WindowOrg();
  if (old) *old = o;
  dc->SetWindowOrg(TPoint(o.X + dx, o.Y + dy));
  return true;
}
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return false;
  if (old) *old = dc->ViewportOrg();
  dc->SetViewportOrg(TPoint(x, y));
  return true;
}
bool GetViewportOrgEx(HDC dc, TPoint* p) {
  if (!dc || !p) return false;
  *p = dc->ViewportOrg();
  return true;
}
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old) {
  if (!dc) return false;
  TPoint o = dc->ViewportOrg();
  if (old) *old = o;
  dc->SetViewportOrg(TPoint(o.X + dx, o.Y + dy));
  return true;
}
bool MoveToEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return false;
  if (old) *old = dc->CurrentPos();
  dc->MoveTo(x, y);
  return true;
}
bool GetCurrentPositionEx(HDC dc, TPoint* p) {
  if (!dc || !p) return false;
  *p = dc->CurrentPos();
  return true;
}

// clipping
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return dc ? dc->IntersectClipRect(TRect(left, top, right, bottom)) : ERROR;
}
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return dc ? dc->ExcludeClipRect(TRect(left, top, right, bottom)) : ERROR;
}
int SelectClipRgn(HDC dc, HRGN rgn) { return dc ? dc->SelectClipRgn(rgn, RGN_COPY) : ERROR; }
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) { return dc ? dc->SelectClipRgn(rgn, mode) : ERROR; }
int OffsetClipRgn(HDC dc, int dx, int dy) { return dc ? dc->OffsetClipRgn(dx, dy) : ERROR; }
int GetClipBox(HDC dc, TRect* r) {
  if (!dc || !r) return ERROR;
  return dc->GetClipBox(*r);
}
int GetClipRgn(HDC dc, HRGN rgn) {
  if (!dc || !rgn) return -1;
  // Without a clip the region is left as it is and 0 is returned; with one it receives the clip's
  // device rectangles.
  if (!dc->HasClipRegion()) return 0;
  rgn->Rects = dc->ClipRegion();
  return 1;
}
bool PtVisible(HDC dc, int x, int y) { return dc && dc->PtVisible(x, y); }
bool RectVisible(HDC dc, const TRect* r) { return dc && r && dc->RectVisible(*r); }

// text
bool GetTextMetrics(HDC dc, TEXTMETRIC* tm) { return dc && tm && dc->GetTextMetrics(*tm); }
bool GetCharABCWidths(HDC dc, UINT first, UINT last, ABC* abc) { return dc && dc->GetCharABCWidths(first, last, abc); }
bool GetCharWidth32(HDC dc, UINT first, UINT last, int* widths) { return dc && dc->GetCharWidths(first, last, widths); }
bool GetCharWidth(HDC dc, UINT first, UINT last, int* widths) { return GetCharWidth32(dc, first, last, widths); }
bool GetTextExtentPoint32(HDC dc, const char* text, int count, TSize* size) {
  if (!dc || !size || count < 0 || (count > 0 && !text)) return false;
  return dc->GetTextExtent(text, count, *size);
}
bool GetTextExtentPoint(HDC dc, const char* text, int count, TSize* size) {
  return GetTextExtentPoint32(dc, text, count, size);
}
int GetTextFace(HDC dc, int size, char* face) {
  if (!dc || !dc->Font()) return 0;
  const char* name = dc->Font()->LogFont().lfFaceName;
  int n = int(strnlen(name, LF_FACESIZE));
  // With no buffer the answer is the length plus its terminating zero. Otherwise at most size - 1
  // characters are copied, and the count copied is returned.
  if (!face) return n + 1;
  int m = std::min(n, size - 1);
  if (m < 0) return 0;
  std::memcpy(face, name, size_t(m));
  face[m] = 0;
  return m;
}
int GetTextCharset(HDC dc) { return dc ? dc->TextCharset() : DEFAULT_CHARSET; }
int GetTextCharsetInfo(HDC dc, FONTSIGNATURE* sig, DWORD) {
  // The signature is always cleared; only the charset comes from the font.
  if (sig) *sig = FONTSIGNATURE();
  return GetTextCharset(dc);
}
DWORD GetFontLanguageInfo(HDC dc) { return dc ? dc->FontLanguageInfo() : DWORD(GDI_ERROR); }

bool TextOut(HDC dc, int x, int y, const char* text, int count) {
  return dc && dc->ExtTextOut(x, y, 0, nullptr, text, count, nullptr);
}

bool ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* rect, const char* text, UINT count, const INT* dx) {
  return dc && dc->ExtTextOut(x, y, options, rect, text, int(count), dx);
}

namespace {

struct TDrawLine {
  std::string Text;
  // Prefixes are removed from Text, and Underline indexes into the text after removal; -1 means no
  // underline.
  int Underline = -1;  // index of the prefixed character
};

// Measures a line with tabs moved to the next multiple of tabWidth counted from the line start.
// With "ab" 14 pixels wide and stops every 32, "ab\tc" measures 32 plus the width of "c".
int TabbedWidth(HDC dc, const std::string& s, bool expandTabs, int tabWidth) {
  int w = 0;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || (expandTabs && s[i] == '\t')) {
      TSize sz;
      dc->GetTextExtent(s.data() + start, int(i - start), sz);
      w += sz.cx;
      if (i < s.size() && tabWidth > 0) w = (w / tabWidth + 1) * tabWidth;
      start = i + 1;
    }
  }
  return w;
}

}  // namespace

int DrawText(HDC dc, const char* text, int count, TRect* rect, UINT format) {
  if (!dc || !rect) return 0;
  if (!text) count = 0;
  // A negative count means the text runs to its terminating zero.
  if (count < 0) count = int(std::strlen(text));
  std::string src(text ? text : "", size_t(count));
  TEXTMETRIC tm;
  dc->GetTextMetrics(tm);
  int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int tabWidth = 8 * std::max(1, tm.tmAveCharWidth);
  // With DT_TABSTOP, bits 8 to 15 of the format give the stop interval in average character widths
  // instead of 8.
  if (format & DT_TABSTOP) tabWidth = int((format >> 8) & 0xFF) * std::max(1, tm.tmAveCharWidth);
  bool expand = (format & DT_EXPANDTABS) != 0;
  bool prefix = !(format & DT_NOPREFIX);
  int width = rect->Right - rect->Left;

  // Split into hard lines, strip prefixes.
  std::vector<TDrawLine> hard;
  {
    TDrawLine cur;
    for (size_t i = 0; i < src.size(); ++i) {
      char c = src[i];
      if (!(format & DT_SINGLELINE) && (c == '\r' || c == '\n')) {
        hard.push_back(cur);
        cur = TDrawLine();
        // CR LF counts as one break; a lone CR or LF also breaks.
        if (c == '\r' && i + 1 < src.size() && src[i + 1] == '\n') ++i;
        continue;
      }
      if (prefix && c == '&') {
        // "&&" stands for one "&". "&x" drops the "&" and marks x for underlining, and a trailing
        // "&" stays as it is.
        if (i + 1 < src.size() && src[i + 1] == '&') {
          cur.Text += '&';
          ++i;
          continue;
        }
        if (i + 1 < src.size()) {
          cur.Underline = int(cur.Text.size());
          continue;
        }
      }
      // In single-line mode line breaks are dropped, not drawn.
      if ((format & DT_SINGLELINE) && (c == '\r' || c == '\n')) continue;
      cur.Text += c;
    }
    hard.push_back(cur);
  }

  // Word breaking.
  std::vector<TDrawLine> lines;
  for (TDrawLine& h : hard) {
    // Lines that fit, or all lines when not breaking words, pass through whole.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || TabbedWidth(dc, h.Text, expand, tabWidth) <= width) {
      lines.push_back(h);
      continue;
    }
    const std::string& s = h.Text;
    size_t pos = 0;
    while (pos < s.size()) {
      // The longest run of whole words that fits; a word wider than the
      // rectangle stands alone.
      size_t best = std::string::npos, scan = pos;
      for (;;) {
        size_t next = s.find(' ', scan);
        if (next == std::string::npos) next = s.size();
        if (TabbedWidth(dc, s.substr(pos, next - pos), expand, tabWidth) > width) break;
        best = next;
        if (next == s.size()) break;
        scan = next + 1;
      }
      // When not even the first word fits, or the line starts with a space, the piece runs up to
      // the next space. A space at the very start gives a one-character piece, so the loop always
      // moves forward.
      if (best == std::string::npos || best == pos) {
        best = s.find(' ', pos);
        if (best == std::string::npos) best = s.size();
        if (best == pos) best = pos + 1;
      }
      TDrawLine l;
      l.Text = s.substr(pos, best - pos);
      // The underline follows its character into the piece that holds it, with its index made
      // relative to that piece.
      if (h.Underline >= int(pos) && h.Underline < int(best)) l.Underline = h.Underline - int(pos);
      lines.push_back(l);
      pos = best;
      while (pos < s.size() && s[pos] == ' ') ++pos;
    }
    // An empty hard line still takes a line of height.
    if (s.empty()) lines.push_back(h);
  }

  // Ellipsis.
  if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
    for (TDrawLine& l : lines) {
      if (TabbedWidth(dc, l.Text, expand, tabWidth) <= width) continue;
      // The longest head that fits with the dots after it. Widths grow with
      // the head, so a doubling search bounds it and halving finds it: the
      // work follows the part that shows, never the whole line again.
      const std::string& s = l.Text;
      auto fits = [&](size_t n) { return TabbedWidth(dc, s.substr(0, n) + "...", expand, tabWidth) <= width; };
      // The search keeps lo as a length that fits (or 0) and hi as one that does not (or the whole
      // line). For a 10-character line whose first 6 characters fit with the dots, hi doubles 1,
      // 2, 4 and stops at 8; halving then tries 6 and 7 and ends at lo 6.
      size_t lo = 0, hi = 1;  // fits(lo) or lo == 0; !fits(hi) or hi == size
      while (hi < s.size() && fits(hi)) {
        lo = hi;
        hi = std::min(s.size(), hi * 2);
      }
      if (hi == s.size() && fits(hi)) lo = hi;
      while (hi - lo > 1) {
        size_t mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
      }
      // An underline on a character cut away by the ellipsis is dropped.
      if (l.Underline >= int(lo)) l.Underline = -1;
      l.Text = s.substr(0, lo) + "...";
    }
  }

  int maxWidth = 0;
  for (const TDrawLine& l : lines) maxWidth = std::max(maxWidth, TabbedWidth(dc, l.Text, expand, tabWidth));
  int total = int(lines.size()) * lineHeight;
  // DT_CALCRECT draws nothing: the rectangle is set to the widest line and the total height, which
  // is also returned.
  if (format & DT_CALCRECT) {
    rect->Right = rect->Left + maxWidth;
    rect->Bottom = rect->Top + total;
    return total;
  }

  int y = rect->Top;
  // Vertical centring and bottom placement apply only to single-line text.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rect->Top + (rect->Bottom - rect->Top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = rect->Bottom - lineHeight;
  }
  UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (const TDrawLine& l : lines) {
    int w = TabbedWidth(dc, l.Text, expand, tabWidth);
    int x = rect->Left;
    if (format & DT_CENTER)
      x = rect->Left + (width - w) / 2;
    else if (format & DT_RIGHT)
      x = rect->Right - w;
    // Draw segment by segment so tabs land on their stops.
    int cx = x;
    size_t start = 0;
    for (size_t i = 0; i <= l.Text.size(); ++i) {
      if (i == l.Text.size() || (expand && l.Text[i] == '\t')) {
        int n = int(i - start);
        if (n > 0) dc->ExtTextOut(cx, y, options, rect, l.Text.data() + start, n, nullptr);
        TSize sz;
        dc->GetTextExtent(l.Text.data() + start, n, sz);
        cx += sz.cx;
        // After a tab the pen moves to the next stop measured from the line's left edge, matching
        // TabbedWidth.
        if (i < l.Text.size()) cx = x + ((cx - x) / tabWidth + 1) * tabWidth;
        start = i + 1;
      }
    }
    if (l.Underline >= 0 && !(format & DT_HIDEPREFIX)) {
      TSize before, ch;
      dc->GetTextExtent(l.Text.data(), l.Underline, before);
      dc->GetTextExtent(l.Text.data() + l.Underline, 1, ch);
      // The underline is a line one pixel below the baseline, the width of the prefixed character,
      // drawn with a temporary pen in the text colour. The previous pen and current position are
      // put back afterwards.
      HPEN pen = CreatePen(PS_SOLID, 1, dc->TextColor());
      HGDIOBJ old = dc->SelectObject(pen);
      TPoint oldPos = dc->CurrentPos();
      dc->MoveTo(x + before.cx, y + tm.tmAscent + 1);
      dc->LineTo(x + before.cx + ch.cx, y + tm.tmAscent + 1);
      dc->MoveTo(oldPos.X, oldPos.Y);
      dc->SelectObject(old);
      DeleteObject(pen);
    }
    y += lineHeight;
  }
  // Single-line text returns the distance from the rectangle's top to the bottom of the line,
  // counting any vertical placement; multi-line text returns the total height.
  if (format & DT_SINGLELINE) return (y - rect->Top);
  return total;
}

// drawing
int FillRect(HDC dc, const TRect* r, HBRUSH brush) { return dc && r ? dc->FillRect(*r, brush) : 0; }
int FrameRect(HDC dc, const TRect* r, HBRUSH brush) { return dc && r ? dc->FrameRect(*r, brush) : 0; }
bool InvertRect(HDC dc, const TRect* r) { return dc && r && dc->InvertRect(*r); }
bool DrawFocusRect(HDC dc, const TRect* r) { return dc && r && dc->DrawFocusRect(*r); }

bool DrawEdge(HDC dc, TRect* rc, UINT edge, UINT flags) {
  if (!dc || !rc) return false;
  TRect r = *rc;
  struct TLayer {
    UINT Raised, Sunken;
    int RaisedTL, RaisedBR, SunkenTL, SunkenBR;
  };
  // The outer layer is drawn first and the inner one inside it. Each layer has its own system
  // colours for the top-left and bottom-right edges when raised or sunken.
  const TLayer layers[2] = {
      {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
      {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
  };
  for (const TLayer& layer : layers) {
    int tl, br;
    if (edge & layer.Raised) {
      tl = layer.RaisedTL;
      br = layer.RaisedBR;
    } else if (edge & layer.Sunken) {
      tl = layer.SunkenTL;
      br = layer.SunkenBR;
    } else {
      continue;
    }
    // BF_MONO is checked after BF_FLAT, so when both are set the window frame colour wins.
    if (flags & BF_FLAT) tl = br = COLOR_BTNSHADOW;
    if (flags & BF_MONO) tl = br = COLOR_WINDOWFRAME;
    HBRUSH btl = CreateSolidBrush(GetSysColor(tl)), bbr = CreateSolidBrush(GetSysColor(br));
    if (flags & BF_TOP) {
      TRect t(r.Left, r.Top, r.Right, r.Top + 1);
      dc->FillRect(t, btl);
    }
    if (flags & BF_LEFT) {
      TRect t(r.Left, r.Top, r.Left + 1, r.Bottom);
      dc->FillRect(t, btl);
    }
    if (flags & BF_BOTTOM) {
      TRect t(r.Left, r.Bottom - 1, r.Right, r.Bottom);
      dc->FillRect(t, bbr);
    }
    if (flags & BF_RIGHT) {
      TRect t(r.Right - 1, r.Top, r.Right, r.Bottom);
      dc->FillRect(t, bbr);
    }
    DeleteObject(btl);
    DeleteObject(bbr);
    // Each drawn side moves the rectangle in by one pixel, so the inner layer and the middle fill
    // land inside the outer layer.
    if (flags & BF_TOP) ++r.Top;
    if (flags & BF_LEFT) ++r.Left;
    if (flags & BF_BOTTOM) --r.Bottom;
    if (flags & BF_RIGHT) --r.Right;
  }
  if (flags & BF_MIDDLE) {
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    dc->FillRect(r, face);
    DeleteObject(face);
  }
  // With BF_ADJUST the caller gets the area left inside the edges.
  if (flags & BF_ADJUST) *rc = r;
  return true;
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return dc && dc->Rectangle(left, top, right, bottom);
}
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int w, int h) {
  return dc && dc->RoundRect(left, top, right, bottom, w, h);
}
bool Ellipse(HDC dc, int left, int top, int right, int bottom) { return dc && dc->Ellipse(left, top, right, bottom); }
bool LineTo(HDC dc, int x, int y) { return dc && dc->LineTo(x, y); }
bool Polyline(HDC dc, const TPoint* pts, int count) { return dc && dc->Polyline(pts, count); }
bool Polygon(HDC dc, const TPoint* pts, int count) { return dc && dc->Polygon(pts, count); }
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c) { return dc ? dc->SetPixel(x, y, c) : CLR_INVALID; }
// Succeeds when a pixel was written, which is not the case when it falls outside the surface or
// the clip.
bool SetPixelV(HDC dc, int x, int y, COLORREF c) { return dc && dc->SetPixel(x, y, c) != CLR_INVALID; }
COLORREF GetPixel(HDC dc, int x, int y) { return dc ? dc->GetPixel(x, y) : CLR_INVALID; }

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  // BitBlt is a stretch with equal source and destination sizes, which StretchBlt's fast copy path
  // recognizes.
  return dst && dst->StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}
bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  return dst && dst->StretchBlt(x, y, w, h, src, sx, sy, sw, sh, rop);
}
bool PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) { return dc && dc->PatBlt(x, y, w, h, rop); }
bool TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT transparent) {
  return dst && dst->TransparentBlt(x, y, w, h, src, sx, sy, sw, sh, transparent);
}

bool ScrollDC(HDC dc, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update, TRect* updateRect) {
  if (!dc) return false;
  TSize sz = dc->SurfaceSize();
  TRect area = scroll ? dc->ToDevice(*scroll) : TRect(0, 0, sz.cx, sz.cy);
  // Without a clip rectangle, the scrolled area is also the clip.
  TRect c = clip ? dc->ToDevice(*clip) : area;
  if (!dc->ScrollSurface(dx, dy, area, c)) return false;
  // The uncovered part.
  TRect moved = area;
  OffsetRect(moved, dx, dy);
  TRect visibleMoved;
  IntersectRect(visibleMoved, moved, c);
  // The uncovered part is the area inside the clip minus where the moved content lands inside the
  // clip. It is reported as device rectangles in the region and as a logical bounding box in
  // updateRect.
  std::vector<TRect> unc = RegionOps::Subtract(RegionOps::Intersect({area}, {c}), {visibleMoved});
  if (update) update->Rects = unc;
  if (updateRect) *updateRect = dc->ToLogical(RegionOps::Bounds(unc));
  return true;
}
