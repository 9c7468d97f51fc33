/*
 * Plays GDI drawing calls onto a cairo context. TGdiDevice keeps a TDcState (pen, brush, font,
 * palette, map mode, extents, world transform, clip, recorded path) that Select, the mapping
 * setters and SaveDc/RestoreDc change, and each drawing call turns that state into cairo calls.
 * Coordinates pass through the world transform, then page-to-device from the map mode and extents,
 * then Base into picture pixels; LogicalMatrix composes all three. A drawing call saves cairo,
 * applies the clip, builds its path, charges the shared TPlayBudget, fills and strokes, then
 * restores. Clip parts and recorded paths are held in device space, and between BeginPath and
 * EndPath a figure only adds to cairo's current path.
 */
#include "GdiDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mfplay {

namespace {

constexpr double kPi = 3.14159265358979323846;

// cairo_matrix_multiply applies its first operand and then its second, so the result maps a point
// by first and then by then.
cairo_matrix_t Multiply(const cairo_matrix_t& first, const cairo_matrix_t& then) {
  cairo_matrix_t r;
  cairo_matrix_multiply(&r, &first, &then);
  return r;
}

bool Finite(const cairo_matrix_t& m) {
  return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
         std::isfinite(m.x0) && std::isfinite(m.y0);
}

// Cairo refuses a matrix it cannot invert; such a mapping draws nothing.
bool Invertible(const cairo_matrix_t& m) {
  // A matrix with an infinite or NaN entry is rejected before its determinant is computed.
  if (!Finite(m)) return false;
  const double det = m.xx * m.yy - m.yx * m.xy;
  // A determinant of almost zero collapses the figure and one beyond 1e24 scales it far off the
  // picture, so both are treated as non-invertible.
  return std::isfinite(det) && std::fabs(det) > 1e-12 && std::fabs(det) < 1e24;
}

}  // namespace

// 2^22 = 4194304 device pixels, the limit on figure extents and radii.
const double kFarPixels = double(1 << 22);

// Builds the object for a stock-object index; any index with no case, such as 9 or anything above
// 19, gives an empty std::monostate.
TGdiObject StockObject(uint32_t n) {
  auto brush = [](TColorRef c) {
    TGdiBrush b;
    b.Color = c;
    return TGdiObject(b);
  };
  auto pen = [](TColorRef c, uint32_t style = 0) {
    TGdiPen p;
    p.Color = c;
    p.Style = style;
    return TGdiObject(p);
  };
  switch (n) {
    case 0: return brush(0xFFFFFF);
    case 1: return brush(0xC0C0C0);
    case 2: return brush(0x808080);
    case 3: return brush(0x404040);
    case 4: return brush(0);
    case 5: {
      TGdiBrush b;
      b.Kind = TGdiBrush::Null;
      return b;
    }
    case 6: return pen(0xFFFFFF);
    case 7: return pen(0);
    case 8: return pen(0, 5);
    case 10:
    case 11:
    case 16: {
      TGdiFont f;
      f.Face = "Courier New";
      f.Height = 16;
      return f;
    }
    case 12:
    case 13:
    case 14:
    case 17: {
      TGdiFont f;
      f.Face = "Arial";
      f.Height = n == 17 ? -11 : 16;
      return f;
    }
    case 15: return TGdiPalette{};
    case 18: return brush(0xFFFFFF);
    case 19: return pen(0);
    default: return std::monostate{};
  }
}

// The pen starts black and the brush white; the font is copied from stock object 13.
TGdiDevice::TGdiDevice(cairo_t* cr, int width, int height, TPlayBudget& budget)
    : Cr(cr), Width(width), Height(height), Cost(budget) {
  State.Pen.Color = 0;
  State.Brush.Color = 0xFFFFFF;
  State.Font = std::get<TGdiFont>(StockObject(13));
}

// Leaves no half-built path on the caller's context.
TGdiDevice::~TGdiDevice() { cairo_new_path(Cr); }

// All four values must be positive; otherwise the earlier reference device stays, and SetMapMode
// never divides by a zero extent.
void TGdiDevice::SetReferenceDevice(double pixelsX, double pixelsY, double mmX, double mmY) {
  if (pixelsX > 0 && pixelsY > 0 && mmX > 0 && mmY > 0)
    RefPixelsX = pixelsX, RefPixelsY = pixelsY, RefMmX = mmX, RefMmY = mmY;
}

// ---------------------------------------------------------------- state

void TGdiDevice::SaveDc() {
  // Saved contexts cost memory: a file that only saves is cut off.
  if (Saved.size() >= 4096) return;
  // The whole state is copied, including the clip pointer and recorded path, which are shared
  // until changed.
  Saved.push_back(State);
}

// With 3 saved states, which = -1 gives keep = 2, restores Saved[2] and leaves two; which = 1
// gives keep = 0, restores Saved[0] and empties the stack. Zero or an index out of range changes
// nothing.
void TGdiDevice::RestoreDc(int which) {
  // Negative: that many back; positive: the which-th saved context.
  int64_t keep = which < 0 ? int64_t(Saved.size()) + which : int64_t(which) - 1;
  if (keep < 0 || keep >= int64_t(Saved.size())) return;
  // An open path lives in cairo's current path, not in State, so whether it is open must survive
  // the restore.
  const bool path = PathOpen;
  State = Saved[size_t(keep)];
  Saved.resize(size_t(keep));
  PathOpen = path;
}

void TGdiDevice::SetMapMode(int mode) {
  if (mode < 1 || mode > 8) return;
  State.MapMode = mode;
  // Logical units per millimetre for modes 2 to 6: mode 2 has 10, so a reference of 320 mm by 240
  // mm over 1280 by 960 pixels gives a window of 3200 by 2400 and a viewport of 1280 by -960, y
  // rising upwards.
  const double perMm[] = {0, 0, 10, 100, 100 / 25.4, 1000 / 25.4, 1440 / 25.4};
  if (mode >= 2 && mode <= 6) {
    State.WinExt = {RefMmX * perMm[mode], RefMmY * perMm[mode]};
    State.VpExt = {RefPixelsX, -RefPixelsY};
  }
}

void TGdiDevice::SetWindowExt(double x, double y) {
  // Only modes 7 and 8 take extents from the file; a zero is refused because PageToDevice divides
  // by the window extent.
  if (x == 0 || y == 0 || (State.MapMode != 7 && State.MapMode != 8)) return;
  State.WinExt = {x, y};
}

void TGdiDevice::SetViewportExt(double x, double y) {
  if (x == 0 || y == 0 || (State.MapMode != 7 && State.MapMode != 8)) return;
  State.VpExt = {x, y};
}

// Mode 1 resets to identity, 2 applies m before the current transform, 3 after it, 4 replaces it;
// any other mode is ignored.
void TGdiDevice::ModifyWorldTransform(const cairo_matrix_t& m, uint32_t mode) {
  switch (mode) {
    case 1: cairo_matrix_init_identity(&State.World); break;
    case 2: State.World = Multiply(m, State.World); break;
    case 3: State.World = Multiply(State.World, m); break;
    case 4: State.World = m; break;
    default: break;
  }
}

// The variant holds at most one of these kinds; an object of any other kind changes nothing.
void TGdiDevice::Select(const TGdiObject& object) {
  if (auto* pen = std::get_if<TGdiPen>(&object)) State.Pen = *pen;
  if (auto* brush = std::get_if<TGdiBrush>(&object)) State.Brush = *brush;
  if (auto* font = std::get_if<TGdiFont>(&object)) State.Font = *font;
  if (auto* palette = std::get_if<TGdiPalette>(&object)) State.Palette = *palette;
}

TColorRef TGdiDevice::Resolve(TColorRef c) const {
  // PALETTEINDEX: an entry of the selected palette.
  if ((c >> 24) == 1) {
    const uint32_t i = c & 0xFFFF;
    // A palette index past the end gives black; for example 0x01000003 picks entry 3.
    return i < State.Palette.Entries.size() ? State.Palette.Entries[i] : 0;
  }
  // The top byte is dropped, so any other flags there read as a plain RGB colour.
  return c & 0xFFFFFF;
}

cairo_matrix_t TGdiDevice::PageToDevice() const {
  const TDcState& s = State;
  double sx = 1, sy = 1;
  // Mode 1 maps one logical unit to one device unit, with only the origins applied.
  if (s.MapMode != 1) {
    sx = s.VpExt.X / s.WinExt.X, sy = s.VpExt.Y / s.WinExt.Y;
    // Isotropic: the same scale both ways, the smaller one.
    if (s.MapMode == 7) {
      const double m = std::min(std::fabs(sx), std::fabs(sy));
      // For example viewport (100, -50) over window (10, 10) gives sx = 10 and sy = -5; isotropic
      // makes both magnitude 5, so sx = 5 and sy = -5, keeping the flip.
      sx = std::copysign(m, sx), sy = std::copysign(m, sy);
    }
  }
  cairo_matrix_t m{sx, 0, 0, sy, s.VpOrg.X - s.WinOrg.X * sx, s.VpOrg.Y - s.WinOrg.Y * sy};
  return m;
}

cairo_matrix_t TGdiDevice::LogicalMatrix() const {
  // A logical point goes through the world transform, then page-to-device, then Base into picture
  // pixels.
  return Multiply(Multiply(State.World, PageToDevice()), Base);
}

TPt TGdiDevice::ToPicture(TPt p) const {
  const cairo_matrix_t m = LogicalMatrix();
  cairo_matrix_transform_point(&m, &p.X, &p.Y);
  return p;
}

bool TGdiDevice::RadiusFits(double r) const {
  const cairo_matrix_t m = LogicalMatrix();
  // The larger row sum of the linear part bounds how far a length r can stretch in picture pixels,
  // so r * norm bounds the radius after mapping.
  const double norm = std::max(std::fabs(m.xx) + std::fabs(m.xy), std::fabs(m.yx) + std::fabs(m.yy));
  return std::isfinite(r * norm) && r * norm < kFarPixels;
}

double TGdiDevice::PictureScale() const {
  // The square root of |det| is the mean scale of Base, the side in picture pixels of one device
  // unit.
  const double det = std::fabs(Base.xx * Base.yy - Base.yx * Base.xy);
  return std::sqrt(det);
}

// ---------------------------------------------------------------- cost

bool TGdiDevice::ChargePoints(size_t n) {
  Cost.Points += int64_t(n);
  return !Cost.Spent();
}

bool TGdiDevice::ChargePixels(double n) {
  // The count is capped at 1e15 so the conversion to int64_t stays in range even for infinite
  // input.
  Cost.Pixels += int64_t(std::min(n, 1e15));
  return !Cost.Spent();
}

bool TGdiDevice::ChargePath(double grow) {
  cairo_matrix_t m;
  // Extents are taken under identity so they come out in picture pixels rather than in the current
  // user units.
  cairo_get_matrix(Cr, &m);
  cairo_identity_matrix(Cr);
  double x1, y1, x2, y2;
  cairo_path_extents(Cr, &x1, &y1, &x2, &y2);
  cairo_set_matrix(Cr, &m);
  // Past a few million pixels cairo's fixed-point coordinates fail and its
  // curve flattening runs long: such a figure is no picture's.
  if (!(x1 > -kFarPixels && y1 > -kFarPixels && x2 < kFarPixels && y2 < kFarPixels)) return false;
  // The box is grown by half a pen or so and clipped to the picture; for a 10 by 10 square at (5,
  // 5) with grow 0 that gives 11 * 11 + 64 = 185 pixels charged.
  x1 = std::max(x1 - grow, 0.0), y1 = std::max(y1 - grow, 0.0);
  x2 = std::min(x2 + grow, double(Width)), y2 = std::min(y2 + grow, double(Height));
  // Every figure costs at least a row of pixels: a flood of tiny ones adds up.
  const double area = x2 > x1 && y2 > y1 ? (x2 - x1 + 1) * (y2 - y1 + 1) : 0;
  return ChargePixels(area + 64);
}

// Prices the current path's segments by rows crossed for a fill or by length times width for a
// stroke; returns false when the budget is spent or the path cannot be copied.
bool TGdiDevice::ChargeOutline(bool fill, double width) {
  cairo_matrix_t m;
  cairo_get_matrix(Cr, &m);
  cairo_identity_matrix(Cr);
  cairo_path_t* path = cairo_copy_path(Cr);
  cairo_set_matrix(Cr, &m);
  if (!path) return false;
  double cost = 0, x = 0, y = 0;
  const double side = double(Width) + Height;
  // Each entry's header gives its length, so i steps from one segment's header to the next.
  for (int i = 0; path->status == CAIRO_STATUS_SUCCESS && i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t& d = path->data[i];
    if (d.header.length < 2) continue;
    // The last point of a segment is where it ends; for a curve the control points are skipped and
    // the chord stands in for its length.
    const cairo_path_data_t& to = path->data[i + d.header.length - 1];
    if (d.header.type != CAIRO_PATH_MOVE_TO) {
      // A fill steps each edge down every row it spans, about eight
      // pixels' work a row; a stroke's outline the same along its length
      // (its crossings with itself cost cairo most), times its width.
      cost += fill ? 8 * (std::min(std::fabs(to.point.y - y), double(Height)) + 1)
                   : 8 * (std::min(std::hypot(to.point.x - x, to.point.y - y), side) + 2) * std::max(width, 1.0);
    }
    x = to.point.x, y = to.point.y;
  }
  cairo_path_destroy(path);
  return ChargePixels(cost);
}

// Strokes a long path a piece of at most 64 data entries at a time and leaves the whole path in
// place afterwards, as cairo_stroke_preserve would.
void StrokePreserve(cairo_t* cr) {
  constexpr int kPiece = 64;  // path data entries a stroke at a time
  cairo_path_t* path = cairo_copy_path(cr);
  if (!path || path->status != CAIRO_STATUS_SUCCESS || path->num_data <= kPiece) {
    if (path) cairo_path_destroy(path);
    cairo_stroke_preserve(cr);
    return;
  }
  // A dashed line carries its pattern on from piece to piece.
  const int dashCount = cairo_get_dash_count(cr);
  std::vector<double> dashes(size_t(std::max(dashCount, 0)));
  double offset = 0;
  if (dashCount > 0) cairo_get_dash(cr, dashes.data(), &offset);
  bool have = false;
  double lastX = 0, lastY = 0;
  for (int start = 0; start < path->num_data;) {
    int end = start;
    cairo_new_path(cr);
    if (dashCount > 0) cairo_set_dash(cr, dashes.data(), dashCount, offset);
    // Each piece starts where the last ended.
    if (have && path->data[start].header.type != CAIRO_PATH_MOVE_TO) cairo_move_to(cr, lastX, lastY);
    while (end < path->num_data && end - start < kPiece) {
      const cairo_path_data_t& d = path->data[end];
      if (d.header.length < 1) break;
      if (d.header.length >= 2) {
        const cairo_path_data_t& p = path->data[end + d.header.length - 1];
        // The dash offset grows by each drawn segment's straight length, so the next piece takes
        // up the pattern where this one stopped.
        if (have && d.header.type != CAIRO_PATH_MOVE_TO) offset += std::hypot(p.point.x - lastX, p.point.y - lastY);
        lastX = p.point.x, lastY = p.point.y;
        have = true;
      }
      end += d.header.length;
    }
    // A zero-length header ends the loop rather than spinning on it.
    if (end == start) break;
    cairo_path_t piece{CAIRO_STATUS_SUCCESS, path->data + start, end - start};
    cairo_append_path(cr, &piece);
    cairo_stroke(cr);
    start = end;
  }
  // Restores the caller's dash array and whole path; the dash offset comes back as 0, not as the
  // one read at the start.
  if (dashCount > 0) cairo_set_dash(cr, dashes.data(), dashCount, 0);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

// ---------------------------------------------------------------- clipping

void TGdiDevice::ApplyClip() {
  // Clip parts are stored in picture pixels, so the matrix is set to identity while each is
  // applied and restored afterwards.
  cairo_reset_clip(Cr);
  if (!State.Clip) return;
  cairo_matrix_t m;
  cairo_get_matrix(Cr, &m);
  cairo_identity_matrix(Cr);
  const cairo_fill_rule_t rule = cairo_get_fill_rule(Cr);
  // Each part is intersected with what came before, with its own fill rule.
  for (const TClipPart& part : *State.Clip) {
    cairo_new_path(Cr);
    cairo_append_path(Cr, part.Path.get());
    cairo_set_fill_rule(Cr, part.Rule);
    cairo_clip(Cr);
  }
  cairo_set_fill_rule(Cr, rule);
  cairo_set_matrix(Cr, &m);
}

// Copied under identity so the result is in picture pixels, independent of whatever matrix built
// it; null if cairo reports an error.
TPath TGdiDevice::CopyPath() {
  cairo_matrix_t m;
  cairo_get_matrix(Cr, &m);
  cairo_identity_matrix(Cr);
  cairo_path_t* p = cairo_copy_path(Cr);
  cairo_set_matrix(Cr, &m);
  if (!p) return nullptr;
  if (p->status != CAIRO_STATUS_SUCCESS) {
    cairo_path_destroy(p);
    return nullptr;
  }
  return TPath(p, cairo_path_destroy);
}

// Rectangles are mapped by the logical matrix or by Base alone, offset by dx and dy; on return the
// context has no path and an identity matrix.
TPath TGdiDevice::RegionPath(const std::vector<TGdiRect>& rects, bool logical, double dx, double dy) {
  cairo_new_path(Cr);
  cairo_matrix_t m = logical ? LogicalMatrix() : Base;
  if (!Invertible(m)) return nullptr;
  cairo_set_matrix(Cr, &m);
  for (const TGdiRect& r : rects)
    cairo_rectangle(Cr, r.Left + dx, r.Top + dy, r.Right - r.Left, r.Bottom - r.Top);
  TPath p = CopyPath();
  cairo_new_path(Cr);
  cairo_identity_matrix(Cr);
  return p;
}

void TGdiDevice::AddClipPart(TClipPart part, int mode) {
  if (!part.Path) return;
  // A new clip list is made each time because saved states may still share the old one.
  auto clip = std::make_shared<TClip>();
  if (mode != 5 && State.Clip) *clip = *State.Clip;
  switch (mode) {
    case 1:  // AND
    case 5:  // COPY
      clip->push_back(part);
      break;
    // The picture's rectangle, one pixel larger all round, together with the part under even-odd
    // keeps only what lies inside the picture and outside the part.
    case 4: {  // DIFF: inside the picture and outside the part
      cairo_new_path(Cr);
      cairo_identity_matrix(Cr);
      cairo_rectangle(Cr, -1, -1, Width + 2, Height + 2);
      cairo_append_path(Cr, part.Path.get());
      clip->push_back({CopyPath(), CAIRO_FILL_RULE_EVEN_ODD});
      cairo_new_path(Cr);
      break;
    }
    case 2:  // OR
    case 3:  // XOR, taken as OR
      if (!State.Clip) return;  // the whole picture already
      // A single winding part can take the new part's outline too, since winding covers the union;
      // otherwise the new part alone becomes the clip.
      if (clip->size() == 1 && clip->front().Rule == CAIRO_FILL_RULE_WINDING) {
        cairo_new_path(Cr);
        cairo_identity_matrix(Cr);
        cairo_append_path(Cr, clip->front().Path.get());
        cairo_append_path(Cr, part.Path.get());
        clip->front().Path = CopyPath();
        cairo_new_path(Cr);
      } else {
        *clip = {part};
      }
      break;
    default: return;
  }
  State.Clip = clip;
}

void TGdiDevice::IntersectClipRect(TMetaRect r) {
  AddClipPart({RegionPath({{r.Left, r.Top, r.Right, r.Bottom}}, true), CAIRO_FILL_RULE_WINDING}, 1);
}

void TGdiDevice::ExcludeClipRect(TMetaRect r) {
  AddClipPart({RegionPath({{r.Left, r.Top, r.Right, r.Bottom}}, true), CAIRO_FILL_RULE_WINDING}, 4);
}

void TGdiDevice::SelectClipRegion(const std::vector<TGdiRect>& rects, int mode, bool logical) {
  // An empty region with mode 5 clears the clip to the whole picture; with any other mode nothing
  // changes.
  if (rects.empty()) {
    if (mode == 5) State.Clip.reset();
    return;
  }
  AddClipPart({RegionPath(rects, logical), CAIRO_FILL_RULE_WINDING}, mode);
}

void TGdiDevice::SelectClipPath(int mode) {
  if (!State.Path) return;
  // The recorded path is consumed: fill mode 2 clips with the winding rule, anything else with
  // even-odd.
  AddClipPart({State.Path, State.FillMode == 2 ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD}, mode);
  State.Path.reset();
}

void TGdiDevice::OffsetClip(double dx, double dy, bool logical) {
  if (!State.Clip) return;
  if (logical) {
    const cairo_matrix_t m = LogicalMatrix();
    // The offset is mapped to picture pixels once, so each part is moved by a plain translation.
    cairo_matrix_transform_distance(&m, &dx, &dy);
  } else {
    cairo_matrix_transform_distance(&Base, &dx, &dy);
  }
  auto clip = std::make_shared<TClip>(*State.Clip);
  for (TClipPart& part : *clip) {
    cairo_new_path(Cr);
    cairo_identity_matrix(Cr);
    cairo_translate(Cr, dx, dy);
    cairo_append_path(Cr, part.Path.get());
    cairo_identity_matrix(Cr);
    part.Path = CopyPath();
    // If a part cannot be copied, the old clip stays as it was.
    if (!part.Path) return;
  }
  cairo_new_path(Cr);
  State.Clip = clip;
}

// ---------------------------------------------------------------- sources

bool TGdiDevice::SetRop2(TColorRef& c) {
  // The operator is reset first so one call's mode does not carry into the next; the caller resets
  // it to OVER after drawing.
  cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);
  switch (State.Rop2) {
    case 1: c = 0; break;                 // R2_BLACK
    case 16: c = 0xFFFFFF; break;         // R2_WHITE
    // For example 0x0000FF becomes 0xFFFF00.
    case 4: c = ~c & 0xFFFFFF; break;     // R2_NOTCOPYPEN
    // Returns false so the caller draws nothing at all.
    case 11: return false;                // R2_NOP
    case 6:                               // R2_NOT
      // Difference with white inverts each channel of what is underneath.
      c = 0xFFFFFF;
      cairo_set_operator(Cr, CAIRO_OPERATOR_DIFFERENCE);
      break;
    case 7: cairo_set_operator(Cr, CAIRO_OPERATOR_DIFFERENCE); break;  // R2_XORPEN
    case 10:                                                           // R2_NOTXORPEN
      c = ~c & 0xFFFFFF;
      cairo_set_operator(Cr, CAIRO_OPERATOR_DIFFERENCE);
      break;
    case 9: cairo_set_operator(Cr, CAIRO_OPERATOR_MULTIPLY); break;  // R2_MASKPEN
    case 3:                                                          // R2_MASKNOTPEN
      c = ~c & 0xFFFFFF;
      cairo_set_operator(Cr, CAIRO_OPERATOR_MULTIPLY);
      break;
    case 15: cairo_set_operator(Cr, CAIRO_OPERATOR_LIGHTEN); break;  // R2_MERGEPEN
    case 12:                                                         // R2_MERGENOTPEN
      c = ~c & 0xFFFFFF;
      cairo_set_operator(Cr, CAIRO_OPERATOR_LIGHTEN);
      break;
    default: break;
  }
  return true;
}

void TGdiDevice::SetSolidSource(TColorRef c, double alpha) {
  cairo_set_source_rgba(Cr, RedOf(c), GreenOf(c), BlueOf(c), alpha);
}

void TGdiDevice::SetBrushSource(const TGdiBrush& brush) {
  TColorRef c = Resolve(brush.Color);
  // Rop2 13 is set by Blit to draw the brush as it is, with no mix mode applied.
  const bool copy = State.Rop2 == 13;
  if (brush.Kind == TGdiBrush::Pattern && brush.Image) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(brush.Image.get());
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    // The tile is in device pixels.
    cairo_matrix_t m = Base;
    if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS) {
      cairo_matrix_t cur;
      cairo_get_matrix(Cr, &cur);
      // pattern space = user space mapped back to device units
      cairo_matrix_t user = cur;
      cairo_matrix_t toDevice;
      cairo_matrix_multiply(&toDevice, &user, &m);
      cairo_pattern_set_matrix(p, &toDevice);
    }
    cairo_set_source(Cr, p);
    cairo_pattern_destroy(p);
    if (!copy) SetRop2(c);
    return;
  }
  if (brush.Kind == TGdiBrush::Hatched) {
    // An 8 x 8 tile of the hatch in the brush's colour over the background
    // colour (or nothing, when the background is transparent).
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* t = cairo_create(tile);
    // Background mode 2 paints the tile's background first; otherwise the untouched pixels stay
    // transparent.
    if (State.BkMode == 2) {
      const TColorRef bk = Resolve(State.BkColor);
      cairo_set_source_rgb(t, RedOf(bk), GreenOf(bk), BlueOf(bk));
      cairo_paint(t);
    }
    cairo_set_source_rgb(t, RedOf(c), GreenOf(c), BlueOf(c));
    // Hatch 0 draws row 3 and 1 column 3, both for 4; 2 and 3 draw the two diagonals, both for 5.
    // Any other value leaves the tile without lines.
    const uint32_t h = brush.Hatch;
    for (int i = 0; i < 8; ++i) {
      if (h == 0 || h == 4) cairo_rectangle(t, i, 3, 1, 1);              // horizontal
      if (h == 1 || h == 4) cairo_rectangle(t, 3, i, 1, 1);              // vertical
      if (h == 2 || h == 5) cairo_rectangle(t, i, i, 1, 1);              // \ (forward diagonal)
      if (h == 3 || h == 5) cairo_rectangle(t, i, 7 - i, 1, 1);          // /
    }
    cairo_fill(t);
    cairo_destroy(t);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_matrix_t cur;
    cairo_get_matrix(Cr, &cur);
    // Setting the current matrix here as the pattern matrix makes one tile pixel one picture
    // pixel.
    cairo_pattern_set_matrix(p, &cur);  // tile in the picture's pixels
    cairo_set_source(Cr, p);
    cairo_pattern_destroy(p);
    return;
  }
  SetRop2(c);
  SetSolidSource(c);
}

void TGdiDevice::FillCurrent(const TGdiBrush& brush) {
  if (brush.Kind == TGdiBrush::Null) return;
  // R2_NOP draws nothing, and a spent budget skips the fill.
  if (State.Rop2 == 11 || !ChargeOutline(true)) return;
  SetBrushSource(brush);
  // Fill mode 2 fills with the winding rule; any other value fills with even-odd.
  cairo_set_fill_rule(Cr, State.FillMode == 2 ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill_preserve(Cr);
  // cairo_fill_preserve keeps the path so StrokeCurrent can outline the same figure.
  cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);
}

void TGdiDevice::StrokeCurrent() {
  const TGdiPen& pen = State.Pen;
  if (pen.Null()) return;
  TColorRef c = Resolve(pen.Color);
  if (!SetRop2(c)) return;
  SetSolidSource(c);
  const cairo_matrix_t logical = LogicalMatrix();
  const double det = std::fabs(logical.xx * logical.yy - logical.yx * logical.xy);
  // The mean scale of the whole logical mapping turns a logical pen width into picture pixels.
  const double scale = std::sqrt(det);
  // GDI never draws a line thinner than a pixel.
  double width = pen.Width > 0 && (pen.Geometric() || pen.Width > 1) ? pen.Width * scale : PictureScale();
  // The width is held between 1 pixel and four times the picture's width plus height.
  width = std::min(std::max(width, 1.0), 4.0 * (Width + Height));
  cairo_matrix_t m;
  cairo_get_matrix(Cr, &m);
  // The line width and dashes below are set in picture pixels, so the matrix is identity while
  // stroking.
  cairo_identity_matrix(Cr);
  cairo_set_line_width(Cr, width);
  // Bits 0xF00 choose the end cap and 0xF000 the join; any other value there gives round.
  const uint32_t cap = pen.Style & 0xF00, join = pen.Style & 0xF000;
  cairo_set_line_cap(Cr, cap == 0x100 ? CAIRO_LINE_CAP_SQUARE : cap == 0x200 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(Cr, join == 0x1000   ? CAIRO_LINE_JOIN_BEVEL
                          : join == 0x2000 ? CAIRO_LINE_JOIN_MITER
                                           : CAIRO_LINE_JOIN_ROUND);
  cairo_set_miter_limit(Cr, std::max(1.0, State.MiterLimit));
  // Charged after the width is known because the cost grows with it; on failure the matrix and
  // operator are put back before returning.
  if (!ChargeOutline(false, width)) {
    cairo_set_matrix(Cr, &m);
    cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);
    return;
  }
  // Cosmetic pens keep GDI's butt ends: a one-pixel line ends where it ends.
  if (!pen.Geometric()) cairo_set_line_cap(Cr, CAIRO_LINE_CAP_BUTT), cairo_set_line_join(Cr, CAIRO_LINE_JOIN_MITER);
  // Dash patterns: a cosmetic pen's in device pixels, a geometric pen's in
  // its widths.
  std::vector<double> dashes;
  const bool geometric = pen.Geometric();
  const double unit = geometric ? std::max(width, 1.0) : std::max(PictureScale(), 1.0);
  switch (pen.Style & 0xF) {
    case 1: dashes = geometric ? std::vector<double>{3, 1} : std::vector<double>{18, 6}; break;
    case 2: dashes = geometric ? std::vector<double>{1, 1} : std::vector<double>{3, 3}; break;
    case 3: dashes = geometric ? std::vector<double>{3, 1, 1, 1} : std::vector<double>{9, 6, 3, 6}; break;
    case 4: dashes = geometric ? std::vector<double>{3, 1, 1, 1, 1, 1} : std::vector<double>{9, 3, 3, 3, 3, 3}; break;
    case 8: dashes = {1, 1}; break;
    case 7:
      // User dash lengths are logical; mapped by scale and divided by unit, they come out right
      // after the loop below multiplies by unit again.
      for (double d : pen.Dashes) dashes.push_back(std::max(0.0, d) * scale / unit);
      break;
    default: break;
  }
  double total = 0;
  // Each length is scaled in place: a cosmetic style 1 at PictureScale 2 becomes {36, 12}, a
  // geometric style 1 at width 4 becomes {12, 4}.
  for (double& d : dashes) total += (d *= unit);
  // A pattern of zero total length or more than 32 entries leaves the line solid.
  if (total > 0 && dashes.size() <= 32) cairo_set_dash(Cr, dashes.data(), int(dashes.size()), 0);
  // GDI's one-pixel line covers the pixels right and below its points;
  // centred on them it would blur over two.
  if (width < 1.5) {
    cairo_path_t* path = cairo_copy_path(Cr);
    if (path && path->status == CAIRO_STATUS_SUCCESS) {
      cairo_new_path(Cr);
      // The path is appended again under a half-pixel shift, then the unshifted path is restored
      // for later use.
      cairo_translate(Cr, 0.5, 0.5);
      cairo_append_path(Cr, path);
      StrokePreserve(Cr);
      cairo_new_path(Cr);
      cairo_identity_matrix(Cr);
      cairo_append_path(Cr, path);
    } else {
      StrokePreserve(Cr);
    }
    if (path) cairo_path_destroy(path);
  } else {
    StrokePreserve(Cr);
  }
  // The dashes are cleared so they do not affect later strokes.
  cairo_set_dash(Cr, nullptr, 0, 0);
  cairo_set_matrix(Cr, &m);
  cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);
}

// ---------------------------------------------------------------- figures

void TGdiDevice::Figure(bool fill, bool stroke, const std::function<void()>& build) {
  // A spent budget or a mapping cairo cannot use stops the figure before any state changes.
  if (Cost.Spent()) return;
  const cairo_matrix_t m = LogicalMatrix();
  if (!Invertible(m)) return;
  // Inside BeginPath the figure is only added to cairo's current path in picture pixels; nothing
  // is drawn or charged.
  if (PathOpen) {
    cairo_set_matrix(Cr, &m);
    build();
    return;
  }
  cairo_save(Cr);
  ApplyClip();
  cairo_new_path(Cr);
  cairo_set_matrix(Cr, &m);
  build();
  // The extent charged for a stroke grows by the pen's width in pixels, at least 1.
  const double penGrow = stroke && !State.Pen.Null() ? std::max(1.0, State.Pen.Width * PictureScale()) : 0;
  if (ChargePath(penGrow)) {
    if (fill) FillCurrent(State.Brush);
    if (stroke) StrokeCurrent();
  }
  cairo_new_path(Cr);
  cairo_restore(Cr);
}

// The current position is logical; while a path is open the move also starts a new subpath in it.
void TGdiDevice::MoveTo(TPt p) {
  State.Position = p;
  if (PathOpen) {
    const cairo_matrix_t m = LogicalMatrix();
    if (!Invertible(m)) return;
    cairo_set_matrix(Cr, &m);
    cairo_move_to(Cr, p.X, p.Y);
  }
}

void TGdiDevice::LineTo(TPt p) {
  const TPt from = State.Position;
  Figure(false, true, [&] {
    // Outside a path the line always starts at the current position; inside one it goes on from
    // cairo's current point if there is one.
    if (!PathOpen || !cairo_has_current_point(Cr)) cairo_move_to(Cr, from.X, from.Y);
    cairo_line_to(Cr, p.X, p.Y);
  });
  State.Position = p;
}

void TGdiDevice::Polyline(const std::vector<TPt>& pts, bool fromPosition) {
  // Empty input draws nothing and leaves the position as it is.
  if (pts.empty() || !ChargePoints(pts.size())) return;
  Figure(false, true, [&] {
    if (fromPosition) {
      if (!PathOpen || !cairo_has_current_point(Cr)) cairo_move_to(Cr, State.Position.X, State.Position.Y);
    } else {
      cairo_move_to(Cr, pts[0].X, pts[0].Y);
    }
    // From the current position every point is a line end; otherwise the first point is the start.
    for (size_t i = fromPosition ? 0 : 1; i < pts.size(); ++i) cairo_line_to(Cr, pts[i].X, pts[i].Y);
  });
  if (fromPosition) State.Position = pts.back();
}

void TGdiDevice::PolyPolyline(const std::vector<std::vector<TPt>>& lines) {
  // Each polyline is drawn, clipped and charged as a figure of its own.
  for (const auto& l : lines) Polyline(l);
}

void TGdiDevice::PolyPolygon(const std::vector<std::vector<TPt>>& polygons) {
  size_t n = 0;
  for (const auto& p : polygons) n += p.size();
  if (!ChargePoints(n)) return;
  Figure(true, true, [&] {
    for (const auto& poly : polygons) {
      // Empty polygons are skipped; each other polygon becomes a closed subpath of one figure, so
      // the fill rule works across them.
      if (poly.empty()) continue;
      cairo_move_to(Cr, poly[0].X, poly[0].Y);
      for (size_t i = 1; i < poly.size(); ++i) cairo_line_to(Cr, poly[i].X, poly[i].Y);
      cairo_close_path(Cr);
    }
  });
}

void TGdiDevice::PolyBezier(const std::vector<TPt>& pts, bool fromPosition) {
  if (pts.empty() || !ChargePoints(pts.size())) return;
  Figure(false, true, [&] {
    size_t i = 0;
    if (fromPosition) {
      if (!PathOpen || !cairo_has_current_point(Cr)) cairo_move_to(Cr, State.Position.X, State.Position.Y);
    } else {
      cairo_move_to(Cr, pts[0].X, pts[0].Y);
      i = 1;
    }
    // Curves are taken three points at a time while three remain: with 7 points not from the
    // position, i = 1 draws 1 to 3, i = 4 draws 4 to 6, and i = 7 stops. Leftover points are
    // ignored.
    for (; i + 2 < pts.size() + 0 && i + 2 <= pts.size() - 1; i += 3)
      cairo_curve_to(Cr, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
  });
  if (fromPosition) State.Position = pts.back();
}

void TGdiDevice::PolyDraw(const std::vector<TPt>& pts, const std::vector<uint8_t>& types) {
  if (pts.empty() || !ChargePoints(pts.size())) return;
  Figure(false, true, [&] {
    if (!PathOpen || !cairo_has_current_point(Cr)) cairo_move_to(Cr, State.Position.X, State.Position.Y);
    for (size_t i = 0; i < pts.size() && i < types.size(); ++i) {
      // Masked type 6 is a curve of three points, 2 a line, anything else a move.
      const uint8_t t = types[i] & 0x6;
      if (t == 6 && i + 2 < pts.size()) {  // PT_BEZIERTO: three points
        cairo_curve_to(Cr, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
        i += 2;
      } else if (t == 2) {
        cairo_line_to(Cr, pts[i].X, pts[i].Y);
      } else {
        cairo_move_to(Cr, pts[i].X, pts[i].Y);
      }
      // After a curve, i points at its last point, so the close flag is read from there.
      if (types[i] & 1) cairo_close_path(Cr);
    }
  });
  // The position becomes the last point given, even when some were not drawn.
  State.Position = pts.back();
}

void TGdiDevice::Rectangle(TMetaRect r) {
  Figure(true, true, [&] {
    // Corners in either order give the same rectangle.
    cairo_rectangle(Cr, std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::fabs(r.Width()),
                    std::fabs(r.Height()));
  });
}

void TGdiDevice::RoundRect(TMetaRect r, double cw, double ch) {
  const double l = std::min(r.Left, r.Right), t = std::min(r.Top, r.Bottom);
  const double w = std::fabs(r.Width()), h = std::fabs(r.Height());
  // The corner ellipse's radii are half of cw and ch, capped at half the rectangle; a 100 by 40
  // rectangle with cw = ch = 60 gets rx = 30 and ry = 20.
  const double rx = std::min(std::fabs(cw) / 2, w / 2), ry = std::min(std::fabs(ch) / 2, h / 2);
  if (!RadiusFits(std::max(rx, ry))) return;
  Figure(true, true, [&] {
    if (rx <= 0 || ry <= 0) {
      cairo_rectangle(Cr, l, t, w, h);
      return;
    }
    // Each corner is a quarter of a unit circle scaled to rx by ry about its centre; save and
    // restore undo the scaling but keep the path.
    auto corner = [&](double cx, double cy, double a1) {
      cairo_save(Cr);
      cairo_translate(Cr, cx, cy);
      cairo_scale(Cr, rx, ry);
      cairo_arc(Cr, 0, 0, 1, a1, a1 + kPi / 2);
      cairo_restore(Cr);
    };
    cairo_new_sub_path(Cr);
    // Corners go clockwise in y-down coordinates, from the top right (−π/2 to 0) round to the top
    // left (π to 3π/2).
    corner(l + w - rx, t + ry, -kPi / 2);
    corner(l + w - rx, t + h - ry, 0);
    corner(l + rx, t + h - ry, kPi / 2);
    corner(l + rx, t + ry, kPi);
    cairo_close_path(Cr);
  });
}

void TGdiDevice::Ellipse(TMetaRect r) {
  const double cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  const double rx = std::fabs(r.Width()) / 2, ry = std::fabs(r.Height()) / 2;
  // A flat ellipse or a radius too large for the picture draws nothing.
  if (rx <= 0 || ry <= 0 || !RadiusFits(std::max(rx, ry))) return;
  Figure(true, true, [&] {
    cairo_new_sub_path(Cr);
    cairo_save(Cr);
    cairo_translate(Cr, cx, cy);
    cairo_scale(Cr, rx, ry);
    cairo_arc(Cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(Cr);
    cairo_close_path(Cr);
  });
}

// Adds an arc of the ellipse bounded by r, from the radial through start to the one through end,
// to the current path; with lineToStart a line joins the current point to the arc's start.
void TGdiDevice::ArcPath(TMetaRect r, TPt start, TPt end, bool lineToStart) {
  const double cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  const double rx = std::fabs(r.Width()) / 2, ry = std::fabs(r.Height()) / 2;
  if (rx <= 0 || ry <= 0 || !RadiusFits(std::max(rx, ry))) return;
  // The angles of the radials through the points, on the unit circle the
  // ellipse is scaled from.
  const double a1 = std::atan2((start.Y - cy) / ry, (start.X - cx) / rx);
  double a2 = std::atan2((end.Y - cy) / ry, (end.X - cx) / rx);
  // Counter-clockwise as seen in the picture: in y-down coordinates the
  // angle falls, unless the mapping mirrors the picture.
  const cairo_matrix_t m = LogicalMatrix();
  const bool mirrored = m.xx * m.yy - m.yx * m.xy < 0;
  // ArcDirection 2 turns the direction round; a mirroring mapping turns it round again.
  const bool ccw = (State.ArcDirection != 2) != mirrored;
  cairo_save(Cr);
  cairo_translate(Cr, cx, cy);
  cairo_scale(Cr, rx, ry);
  if (lineToStart)
    cairo_line_to(Cr, std::cos(a1), std::sin(a1));
  else
    cairo_new_sub_path(Cr);
  if (ccw) {
    // Equal angles make a full turn: a1 = a2 = 0 counter-clockwise gives an arc from 0 down to
    // −2π.
    if (a2 >= a1) a2 -= 2 * kPi;
    cairo_arc_negative(Cr, 0, 0, 1, a1, a2);
  } else {
    if (a2 <= a1) a2 += 2 * kPi;
    cairo_arc(Cr, 0, 0, 1, a1, a2);
  }
  cairo_restore(Cr);
}

// Chord and pie close and fill; arc and arc-to only stroke. Arc-to and pie join their starting
// point to the arc with a line.
void TGdiDevice::Arc(TArcKind kind, TMetaRect r, TPt start, TPt end) {
  const bool closed = kind == TArcKind::Chord || kind == TArcKind::Pie;
  Figure(closed, true, [&] {
    if (kind == TArcKind::ArcTo && (!PathOpen || !cairo_has_current_point(Cr)))
      cairo_move_to(Cr, State.Position.X, State.Position.Y);
    // A pie starts at the centre, so its line and closing edge are the two radii.
    if (kind == TArcKind::Pie) cairo_move_to(Cr, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ArcPath(r, start, end, kind == TArcKind::ArcTo || kind == TArcKind::Pie);
    if (closed) cairo_close_path(Cr);
  });
  if (kind == TArcKind::ArcTo) {
    const double cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    const double rx = std::fabs(r.Width()) / 2, ry = std::fabs(r.Height()) / 2;
    // The new position is where the end radial meets the ellipse; the 1e-9 floor avoids dividing
    // by zero for a flat ellipse, which ArcPath skipped.
    const double a = std::atan2((end.Y - cy) / std::max(ry, 1e-9), (end.X - cx) / std::max(rx, 1e-9));
    State.Position = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
  }
}

void TGdiDevice::AngleArc(TPt c, double radius, double startDeg, double sweepDeg) {
  if (!std::isfinite(startDeg) || !std::isfinite(sweepDeg) || radius <= 0 || !RadiusFits(radius)) return;
  // The sweep is held to ten turns either way.
  sweepDeg = std::max(-3600.0, std::min(3600.0, sweepDeg));
  // Angles count counter-clockwise from the x axis, y down in the picture.
  const double a1 = -startDeg * kPi / 180, a2 = -(startDeg + sweepDeg) * kPi / 180;
  const TPt from = State.Position;
  Figure(false, true, [&] {
    // A line always joins the current position to the arc's start.
    if (!PathOpen || !cairo_has_current_point(Cr)) cairo_move_to(Cr, from.X, from.Y);
    if (sweepDeg >= 0)
      cairo_arc_negative(Cr, c.X, c.Y, radius, a1, a2);
    else
      cairo_arc(Cr, c.X, c.Y, radius, a1, a2);
  });
  // The position moves to the arc's end even when Figure drew nothing.
  State.Position = {c.X + radius * std::cos(a2), c.Y + radius * std::sin(a2)};
}

void TGdiDevice::SetPixel(TPt p, TColorRef color) {
  if (PathOpen || Cost.Spent()) return;
  const TPt q = ToPicture(p);
  if (!std::isfinite(q.X) || !std::isfinite(q.Y)) return;
  cairo_save(Cr);
  ApplyClip();
  cairo_identity_matrix(Cr);
  const double s = std::max(1.0, PictureScale());
  // The square starts at the picture pixel below and left of the point and is at least one pixel,
  // or one device unit when that is larger, on each side.
  cairo_rectangle(Cr, std::floor(q.X), std::floor(q.Y), std::ceil(s), std::ceil(s));
  SetSolidSource(Resolve(color));
  if (ChargePath()) cairo_fill(Cr);
  cairo_new_path(Cr);
  cairo_restore(Cr);
}

// ---------------------------------------------------------------- paths

void TGdiDevice::BeginPath() {
  cairo_new_path(Cr);
  // Later figures only add to cairo's current path until EndPath or AbortPath.
  PathOpen = true;
}

void TGdiDevice::EndPath() {
  if (!PathOpen) return;
  PathOpen = false;
  // The path is kept in picture pixels in State, so SaveDc and RestoreDc carry it, and cairo's own
  // path is cleared.
  State.Path = CopyPath();
  cairo_new_path(Cr);
}

void TGdiDevice::AbortPath() {
  PathOpen = false;
  State.Path.reset();
  cairo_new_path(Cr);
}

void TGdiDevice::CloseFigure() {
  if (PathOpen) cairo_close_path(Cr);
}

void TGdiDevice::PathDraw(bool fill, bool stroke) {
  // An open path is closed first; either way the recorded path is used once and dropped.
  if (PathOpen) EndPath();
  TPath path = State.Path;
  State.Path.reset();
  const cairo_matrix_t m = LogicalMatrix();
  if (!path || Cost.Spent() || !Invertible(m)) return;
  cairo_save(Cr);
  ApplyClip();
  cairo_new_path(Cr);
  cairo_identity_matrix(Cr);
  cairo_append_path(Cr, path.get());
  // The path is already in picture pixels; the logical matrix is set only for FillCurrent and
  // StrokeCurrent that follow.
  cairo_set_matrix(Cr, &m);
  if (ChargePath(stroke ? std::max(1.0, State.Pen.Width * PictureScale()) : 0)) {
    if (fill) FillCurrent(State.Brush);
    if (stroke) StrokeCurrent();
  }
  cairo_new_path(Cr);
  cairo_restore(Cr);
}

// ---------------------------------------------------------------- regions

void TGdiDevice::FillRegion(const std::vector<TGdiRect>& rects, const TGdiBrush& brush, bool logical) {
  // Each rectangle is charged as four points.
  if (PathOpen || Cost.Spent() || rects.empty() || !ChargePoints(rects.size() * 4)) return;
  TPath p = RegionPath(rects, logical);
  if (!p) return;
  cairo_save(Cr);
  ApplyClip();
  cairo_new_path(Cr);
  cairo_identity_matrix(Cr);
  cairo_append_path(Cr, p.get());
  const cairo_matrix_t m = LogicalMatrix();
  if (Invertible(m)) cairo_set_matrix(Cr, &m);
  if (ChargePath()) {
    const int mode = State.FillMode;
    // Winding is forced so overlapping rectangles, like the corners of FrameRegion's strips, are
    // filled rather than cancelled as even-odd would leave them.
    State.FillMode = 2;
    FillCurrent(brush);
    State.FillMode = mode;
  }
  cairo_new_path(Cr);
  cairo_restore(Cr);
}

void TGdiDevice::FrameRegion(const std::vector<TGdiRect>& rects, const TGdiBrush& brush, double w, double h,
                             bool logical) {
  // Each rectangle's border, w by h wide, inside it.
  std::vector<TGdiRect> border;
  for (const TGdiRect& r : rects) {
    // For (0, 0, 10, 10) with w = 1 and h = 2 the strips are (0, 0, 10, 2), (0, 8, 10, 10), (0, 0,
    // 1, 10) and (9, 0, 10, 10).
    border.push_back({r.Left, r.Top, r.Right, r.Top + h});
    border.push_back({r.Left, r.Bottom - h, r.Right, r.Bottom});
    border.push_back({r.Left, r.Top, r.Left + w, r.Bottom});
    border.push_back({r.Right - w, r.Top, r.Right, r.Bottom});
  }
  FillRegion(border, brush, logical);
}

void TGdiDevice::InvertRegion(const std::vector<TGdiRect>& rects, bool logical) {
  TGdiBrush white;
  white.Color = 0xFFFFFF;
  const int rop = State.Rop2;
  // R2_NOT turns the fill into a difference with white, inverting the pixels under the region.
  State.Rop2 = 6;  // R2_NOT
  FillRegion(rects, white, logical);
  State.Rop2 = rop;
}

// ---------------------------------------------------------------- bitmaps

void TGdiDevice::Blit(const TBlit& b) {
  if (PathOpen || Cost.Spent()) return;
  const cairo_matrix_t m = LogicalMatrix();
  if (!Invertible(m) || !std::isfinite(b.W) || !std::isfinite(b.H) || b.W == 0 || b.H == 0) return;
  // The high word of the raster operation is its index into the three-input truth table.
  const uint32_t rop = b.Rop >> 16;
  // Raster operations: which use the source, and how each combines.
  const bool usesSource = ((rop >> 2) & 0x33) != (rop & 0x33);
  cairo_save(Cr);
  ApplyClip();
  cairo_new_path(Cr);
  cairo_set_matrix(Cr, &m);
  cairo_rectangle(Cr, b.X, b.Y, b.W, b.H);
  if (!ChargePath()) {
    cairo_new_path(Cr);
    cairo_restore(Cr);
    return;
  }
  cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_WINDING);
  // With no source in use, or none decoded, the operation is played from the pattern or constants
  // alone.
  if (!usesSource || !b.Source || !b.Source->Surface) {
    switch (rop) {
      case 0x00: SetSolidSource(0); cairo_fill(Cr); break;                  // BLACKNESS
      case 0xFF: SetSolidSource(0xFFFFFF); cairo_fill(Cr); break;           // WHITENESS
      case 0x55:                                                            // DSTINVERT
        cairo_set_operator(Cr, CAIRO_OPERATOR_DIFFERENCE);
        SetSolidSource(0xFFFFFF);
        cairo_fill(Cr);
        break;
      case 0x5A:  // PATINVERT
        cairo_set_operator(Cr, CAIRO_OPERATOR_DIFFERENCE);
        SetSolidSource(Resolve(State.Brush.Color));
        cairo_fill(Cr);
        break;
      case 0xAA: break;  // the destination as it is
      default:           // PATCOPY and the rest that use the brush
        if (State.Brush.Kind != TGdiBrush::Null) {
          const int rop2 = State.Rop2;
          // Rop2 13 makes SetBrushSource draw the brush as it is, whatever the mix mode.
          State.Rop2 = 13;
          SetBrushSource(State.Brush);
          State.Rop2 = rop2;
          cairo_fill(Cr);
        }
        break;
    }
  } else {
    const TDib& dib = *b.Source;
    cairo_pattern_t* p = cairo_pattern_create_for_surface(dib.Surface.get());
    // Logical destination to the decoded bitmap's pixels.
    const double sw = b.SrcW != 0 ? b.SrcW : dib.Width, sh = b.SrcH != 0 ? b.SrcH : dib.Height;
    cairo_matrix_t pm;
    cairo_matrix_init_translate(&pm, -b.X, -b.Y);
    cairo_matrix_t scale;
    // The pattern matrix takes a logical destination point to bitmap pixels: with W = 200 and SrcW
    // = 100 at step 1, X + 200 maps to SrcX + 100.
    cairo_matrix_init_scale(&scale, sw / b.W / dib.StepX, sh / b.H / dib.StepY);
    cairo_matrix_multiply(&pm, &pm, &scale);
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, b.SrcX / dib.StepX, b.SrcY / dib.StepY);
    cairo_matrix_multiply(&pm, &pm, &shift);
    if (Invertible(pm)) {
      cairo_pattern_set_matrix(p, &pm);
      // Pad extends the edge pixels so the edges of the destination rectangle are not blended with
      // transparency.
      cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
      // Enlarged pixels stay sharp, as GDI's stretching keeps them.
      const double grow = std::fabs(m.xx * b.W) / std::max(1.0, sw / dib.StepX);
      cairo_pattern_set_filter(p, grow >= 2 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
      cairo_set_source(Cr, p);
      switch (rop) {
        case 0x88: cairo_set_operator(Cr, CAIRO_OPERATOR_MULTIPLY); break;    // SRCAND
        case 0xEE: cairo_set_operator(Cr, CAIRO_OPERATOR_LIGHTEN); break;     // SRCPAINT
        case 0x66: cairo_set_operator(Cr, CAIRO_OPERATOR_DIFFERENCE); break;  // SRCINVERT
        case 0x33:                                                            // NOTSRCCOPY
        case 0x11:                                                            // NOTSRCERASE
          cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);
          // The source is drawn first and then differenced with white over the same area, giving
          // the inverted source.
          cairo_fill_preserve(Cr);
          cairo_set_operator(Cr, CAIRO_OPERATOR_DIFFERENCE);
          SetSolidSource(0xFFFFFF);
          break;
        case 0xBB:  // MERGEPAINT: the inverted source over the destination
          cairo_set_operator(Cr, CAIRO_OPERATOR_LIGHTEN);
          break;
        default: cairo_set_operator(Cr, CAIRO_OPERATOR_OVER); break;
      }
      if (b.ConstantAlpha < 1) {
        // Clipping to the rectangle lets the paint apply the constant alpha inside it only; a
        // negative alpha paints nothing.
        cairo_clip(Cr);
        cairo_paint_with_alpha(Cr, std::max(0.0, b.ConstantAlpha));
      } else {
        cairo_fill(Cr);
      }
    }
    cairo_pattern_destroy(p);
  }
  cairo_new_path(Cr);
  cairo_restore(Cr);
}

void TGdiDevice::GradientRects(const std::vector<TGradientVertex>& v,
                               const std::vector<std::pair<uint32_t, uint32_t>>& rects, bool vertical) {
  const cairo_matrix_t m = LogicalMatrix();
  if (PathOpen || Cost.Spent() || !Invertible(m)) return;
  for (const auto& r : rects) {
    // A rectangle naming a vertex out of range is skipped.
    if (r.first >= v.size() || r.second >= v.size()) continue;
    const TGradientVertex &a = v[r.first], &b = v[r.second];
    cairo_save(Cr);
    ApplyClip();
    cairo_new_path(Cr);
    cairo_set_matrix(Cr, &m);
    cairo_rectangle(Cr, std::min(a.X, b.X), std::min(a.Y, b.Y), std::fabs(b.X - a.X), std::fabs(b.Y - a.Y));
    if (ChargePath()) {
      // The gradient runs from a's colour to b's along one axis only.
      cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(0, a.Y, 0, b.Y) : cairo_pattern_create_linear(a.X, 0, b.X, 0);
      cairo_pattern_add_color_stop_rgb(p, 0, a.R, a.G, a.B);
      cairo_pattern_add_color_stop_rgb(p, 1, b.R, b.G, b.B);
      cairo_set_source(Cr, p);
      cairo_fill(Cr);
      cairo_pattern_destroy(p);
    }
    cairo_new_path(Cr);
    cairo_restore(Cr);
  }
}

void TGdiDevice::GradientTriangles(const std::vector<TGradientVertex>& v,
                                   const std::vector<std::array<uint32_t, 3>>& tris) {
  const cairo_matrix_t m = LogicalMatrix();
  if (PathOpen || Cost.Spent() || !Invertible(m)) return;
  for (const auto& t : tris) {
    // A triangle naming a vertex out of range is skipped.
    if (t[0] >= v.size() || t[1] >= v.size() || t[2] >= v.size()) continue;
    cairo_save(Cr);
    ApplyClip();
    cairo_new_path(Cr);
    cairo_set_matrix(Cr, &m);
    cairo_move_to(Cr, v[t[0]].X, v[t[0]].Y);
    cairo_line_to(Cr, v[t[1]].X, v[t[1]].Y);
    cairo_line_to(Cr, v[t[2]].X, v[t[2]].Y);
    cairo_close_path(Cr);
    if (ChargePath()) {
      cairo_pattern_t* p = cairo_pattern_create_mesh();
      cairo_mesh_pattern_begin_patch(p);
      // A patch of three sides makes a triangle, so the three corner colours are blended across
      // it.
      cairo_mesh_pattern_move_to(p, v[t[0]].X, v[t[0]].Y);
      cairo_mesh_pattern_line_to(p, v[t[1]].X, v[t[1]].Y);
      cairo_mesh_pattern_line_to(p, v[t[2]].X, v[t[2]].Y);
      for (unsigned i = 0; i < 3; ++i) cairo_mesh_pattern_set_corner_color_rgb(p, i, v[t[i]].R, v[t[i]].G, v[t[i]].B);
      cairo_mesh_pattern_end_patch(p);
      cairo_set_source(Cr, p);
      cairo_fill(Cr);
      cairo_pattern_destroy(p);
    }
    cairo_new_path(Cr);
    cairo_restore(Cr);
  }
}

}  // namespace mfplay
