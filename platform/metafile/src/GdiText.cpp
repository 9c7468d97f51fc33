// Text of the playback device (TGdiDevice::Text): GDI's reference point,
// alignment, escapement, spacing arrays and glyph indices, with the font
// matched by fontconfig and drawn by cairo.
#include <cmath>

#include "FontFaces.h"
#include "GdiDevice.h"
#include "TextCodes.h"

namespace mfplay {

namespace {

// Draws one text run for the playback device. It maps the logical axes into the picture, flips a
// mirrored mapping so glyphs stay upright, and turns them by the escapement. It then builds a font
// matrix from the font's height and width. Characters are shaped one by one through a cairo scaled
// font, each advance coming from the file's spacing array or else from the font plus the character
// extra. The summed advance places the run by its alignment, and the glyphs then go into an open
// path or are painted under the clip.
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kEtoOpaque = 0x2, kEtoClipped = 0x4, kEtoGlyphIndex = 0x10, kEtoPdy = 0x2000;

// A vector in the picture's pixels (or per logical unit, for the axes).
struct TVec {
  double X = 0, Y = 0;
  TVec operator+(TVec o) const { return {X + o.X, Y + o.Y}; }
  TVec operator-(TVec o) const { return {X - o.X, Y - o.Y}; }
  TVec operator*(double k) const { return {X * k, Y * k}; }
  double Length() const { return std::hypot(X, Y); }
};

// Owns one cairo scaled font for the call's lifetime; the font matrix maps glyph space straight to
// the picture, with an identity CTM.
struct TScaledFont {
  cairo_scaled_font_t* Font = nullptr;
  explicit TScaledFont(cairo_font_face_t* face, const cairo_matrix_t& m) {
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* o = cairo_font_options_create();
    // Advances as the outlines say: positions are the file's, not the hinter's.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    // Outlines unhinted as well, so shapes scale smoothly with the matrix.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    Font = cairo_scaled_font_create(face, &m, &identity, o);
    cairo_font_options_destroy(o);
  }
  ~TScaledFont() { cairo_scaled_font_destroy(Font); }
  bool Ok() const { return cairo_scaled_font_status(Font) == CAIRO_STATUS_SUCCESS; }
};

}  // namespace

void TGdiDevice::Text(const TTextRun& run) {
  if (Cost.Spent()) return;
  const cairo_matrix_t L = LogicalMatrix();
  const double det = L.xx * L.yy - L.yx * L.xy;
  // A singular or non-finite mapping gives no usable axes, so nothing, not even the opaque
  // rectangle, is drawn.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return;
  const TGdiFont& f = State.Font;

  // The opaque rectangle first, then the text over it.
  if ((run.Options & kEtoOpaque) && run.HasRect && !PathOpen) {
    TGdiBrush bk;
    bk.Color = State.BkColor;
    const TMetaRect& r = run.Rect;
    FillRegion({{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                 std::max(r.Top, r.Bottom)}},
               bk, true);
  }
  if (run.Text.empty()) return;

  // The logical axes in the picture, turned so that text stands upright
  // whichever way the mapping runs.
  TVec ux{L.xx, L.yx}, uy{L.xy, L.yy};
  // Mirrored mapping, e.g. y up with L = diag(s, -s): uy.Y is -s, so uy becomes (0, s) and rows
  // run down the picture.
  if (det < 0) {
    if (uy.Y < 0)
      uy = uy * -1;
    else
      ux = ux * -1;
  }
  // Escapement is in tenths of a degree; 900 gives along = -uy, pointing up the picture.
  const double theta = f.Escapement / 10.0 * kPi / 180;
  const TVec along = ux * std::cos(theta) - uy * std::sin(theta);
  const TVec down = ux * std::sin(theta) + uy * std::cos(theta);

  cairo_font_face_t* face = FontFace(f.Face, f.Weight >= 600, f.Italic);
  cairo_matrix_t unitMatrix;
  cairo_matrix_init_identity(&unitMatrix);
  TScaledFont unit(face, unitMatrix);
  if (!unit.Ok()) return;
  cairo_font_extents_t ue;
  cairo_scaled_font_extents(unit.Font, &ue);
  // Cell height in em units of the unit-size font; a degenerate font falls back to 1.
  const double cell = ue.ascent + ue.descent > 0 ? ue.ascent + ue.descent : 1;
  // A positive height is the cell's, a negative one the characters'; 0 is
  // the default font's 12 device pixels.
  double em = f.Height < 0 ? -f.Height : f.Height > 0 ? f.Height / cell : 0;
  // 12 device pixels become picture pixels through the base's area scale, then logical units by
  // dividing by the length of uy.
  if (em == 0) em = 12 / std::max(uy.Length(), 1e-9) * std::sqrt(std::fabs(Base.xx * Base.yy - Base.xy * Base.yx));
  double emWidth = em;
  if (f.Width != 0) {
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(unit.Font, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", &te);
    // The font's mean letter advance at this em; the requested width scales the horizontal axis by
    // at most 20 and at least 0.05.
    const double natural = te.x_advance / 52 * em;
    if (natural > 0) emWidth = em * std::min(20.0, std::max(0.05, std::fabs(f.Width) / natural));
  }
  const TVec A = along * emWidth, D = down * em;
  cairo_matrix_t fm{A.X, A.Y, D.X, D.Y, 0, 0};
  const double glyphSize = std::sqrt(std::fabs(fm.xx * fm.yy - fm.yx * fm.xy));
  if (!std::isfinite(glyphSize) || glyphSize > 1e5) return;
  // Glyphs under a third of a pixel are only measured at unit size, with advances scaled by
  // glyphSize; they still move the position but are never drawn.
  const bool tiny = glyphSize < 0.3;
  const bool glyphIndices = run.Options & kEtoGlyphIndex;
  const bool pairs = run.Options & kEtoPdy;
  const size_t n = run.Text.size();
  if (!ChargePoints(n) || !ChargePixels(double(n) * (glyphSize + 1) * (glyphSize + 1))) return;

  std::vector<cairo_glyph_t> glyphs;
  TVec pen;
  {
    TScaledFont scaled(face, tiny ? unitMatrix : fm);
    if (!scaled.Ok()) return;
    for (size_t i = 0; i < n; ++i) {
      const char32_t c = run.Text[i];
      TVec advance;
      if (glyphIndices) {
        cairo_glyph_t g{c, pen.X, pen.Y};
        cairo_text_extents_t ge;
        cairo_scaled_font_glyph_extents(scaled.Font, &g, 1, &ge);
        glyphs.push_back(g);
        advance = {ge.x_advance, ge.y_advance};
      } else if (c != 0) {
        // One character may shape to several glyphs or none; a failed shaping leaves the advance
        // zero.
        const std::string utf8 = ToUtf8(std::u32string_view(&run.Text[i], 1));
        cairo_glyph_t* gs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(scaled.Font, pen.X, pen.Y, utf8.data(), int(utf8.size()), &gs, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
          for (int k = 0; k < count; ++k) glyphs.push_back(gs[k]);
          cairo_text_extents_t te;
          cairo_scaled_font_glyph_extents(scaled.Font, gs, count, &te);
          advance = {te.x_advance, te.y_advance};
        }
        cairo_glyph_free(gs);
      }
      if (tiny) advance = advance * glyphSize;
      // The file's own advances, where it gives them.
      const size_t k = pairs ? 2 * i : i;
      // With ETO_PDY the array holds x,y pairs and the y value counts upward, hence the
      // subtraction along down.
      if (k < run.Dx.size()) {
        advance = along * run.Dx[k];
        if (pairs && k + 1 < run.Dx.size()) advance = advance - down * run.Dx[k + 1];
      } else if (c != 0 || glyphIndices) {
        advance = advance + along * State.CharExtra;
      }
      // pen ends as the whole run's advance in picture pixels, used for alignment, the current
      // position and the bands.
      pen = pen + advance;
    }
  }
  // Where the text starts: the reference point (or the current position),
  // moved by the alignment.
  const bool updateCp = State.TextAlign & 1;
  const TPt ref = updateCp ? State.Position : run.Ref;
  TVec origin{L.xx * ref.X + L.xy * ref.Y + L.x0, L.yx * ref.X + L.yy * ref.Y + L.y0};
  switch (State.TextAlign & 6) {
    case 2: origin = origin - pen; break;        // TA_RIGHT
    case 6: origin = origin - pen * 0.5; break;  // TA_CENTER
    default: break;
  }
  const TVec ascent = down * (em * ue.ascent), descent = down * (em * ue.descent);
  switch (State.TextAlign & 24) {
    // TA_TOP: the reference is the cell's top, so the baseline lies one ascent below it.
    case 0: origin = origin + ascent; break;   // TA_TOP
    case 8: origin = origin - descent; break;  // TA_BOTTOM
    default: break;                            // TA_BASELINE
  }
  if (updateCp) {
    cairo_matrix_t inverse = L;
    if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS) {
      // A right-aligned run leaves the current position where it was; otherwise it moves by the
      // run's advance, mapped back to logical units.
      double dx = (State.TextAlign & 6) == 2 ? 0 : pen.X, dy = (State.TextAlign & 6) == 2 ? 0 : pen.Y;
      cairo_matrix_transform_distance(&inverse, &dx, &dy);
      State.Position = {ref.X + dx, ref.Y + dy};
    }
  }
  if (tiny) return;
  for (cairo_glyph_t& g : glyphs) g.x += origin.X, g.y += origin.Y;

  UseFont(Cr, face, fm);
  if (PathOpen) {
    // Glyph coordinates are already in picture pixels, so the outlines join the open path under an
    // identity matrix.
    cairo_identity_matrix(Cr);
    cairo_glyph_path(Cr, glyphs.data(), int(glyphs.size()));
    return;
  }
  cairo_save(Cr);
  ApplyClip();
  cairo_identity_matrix(Cr);
  // ETO_CLIPPED narrows the device clip further to the logical rectangle.
  if ((run.Options & kEtoClipped) && run.HasRect) {
    cairo_set_matrix(Cr, &L);
    cairo_rectangle(Cr, run.Rect.Left, run.Rect.Top, run.Rect.Width(), run.Rect.Height());
    cairo_identity_matrix(Cr);
    cairo_clip(Cr);
  }
  // Adds a parallelogram starting at from, spanning length along the run and width across it.
  auto band = [&](TVec from, TVec length, TVec width) {
    cairo_move_to(Cr, from.X, from.Y);
    cairo_rel_line_to(Cr, length.X, length.Y);
    cairo_rel_line_to(Cr, width.X, width.Y);
    cairo_rel_line_to(Cr, -length.X, -length.Y);
    cairo_close_path(Cr);
  };
  // The character cells in the background colour, in opaque mode.
  if (State.BkMode == 2 && !(run.Options & kEtoOpaque)) {
    band(origin - ascent, pen, ascent + descent);
    SetSolidSource(Resolve(State.BkColor));
    cairo_fill(Cr);
  }
  SetSolidSource(Resolve(State.TextColor));
  cairo_show_glyphs(Cr, glyphs.data(), int(glyphs.size()));
  // At least one picture pixel thick, so thin underlines do not vanish.
  const TVec thickness = down * std::max(em * 0.06, 1 / std::max(down.Length(), 1e-9));
  if (f.Underline) band(origin + down * (em * 0.12), pen, thickness);
  if (f.StrikeOut) band(origin - down * (em * 0.3), pen, thickness);
  if (f.Underline || f.StrikeOut) cairo_fill(Cr);
  // cairo_restore does not touch the path, so none is left for the next drawing call.
  cairo_new_path(Cr);
  cairo_restore(Cr);
}

}  // namespace mfplay
