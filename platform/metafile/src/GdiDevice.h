// One GDI playback device over a cairo image surface: the device context
// state (mapping, world transform, objects, colours, modes, clipping, the
// path, the saved contexts) and the drawing calls the record readers make.
// Coordinates handed in are logical; the device maps them through the
// world transform, the window and viewport, and the base matrix (device
// units to the picture's pixels) that the reader sets for its format.
#pragma once

#include <cairo.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GdiObjects.h"
#include "PlayBudget.h"
#include "metafile/MetafileFormat.h"

namespace mfplay {

// How far from the picture a coordinate may lie, in its pixels.
extern const double kFarPixels;

struct TPt {
  double X = 0, Y = 0;
};

using TPath = std::shared_ptr<cairo_path_t>;
// The clip: the intersection of its parts, each a path in the picture's
// pixels with its fill rule. None: the whole picture.
struct TClipPart {
  TPath Path;
  cairo_fill_rule_t Rule = CAIRO_FILL_RULE_WINDING;
};
using TClip = std::vector<TClipPart>;

struct TDcState {
  int MapMode = 1;  // MM_TEXT
  TPt WinOrg, WinExt{1, 1}, VpOrg, VpExt{1, 1};
  cairo_matrix_t World{1, 0, 0, 1, 0, 0};
  TGdiPen Pen;
  TGdiBrush Brush;
  TGdiFont Font;
  TGdiPalette Palette;
  TColorRef TextColor = 0, BkColor = 0xFFFFFF;
  int BkMode = 2;  // OPAQUE
  uint32_t TextAlign = 0;
  int FillMode = 1;  // ALTERNATE
  int Rop2 = 13;     // R2_COPYPEN
  double CharExtra = 0;
  int ArcDirection = 1;  // AD_COUNTERCLOCKWISE
  double MiterLimit = 10;
  TPt Position;
  std::shared_ptr<const TClip> Clip;
  TPath Path;  // the last path ended, in the picture's pixels
};

// A bitmap to draw: the decoded pixels and the factor by which they were
// thinned while decoding (a huge bitmap drawn small is read every n-th
// pixel).
struct TDib {
  TSurface Surface;
  int Width = 0, Height = 0;  // as the file states them
  double StepX = 1, StepY = 1;
  bool TopDown = false;  // rows from the top (source rectangles of bottom-up bitmaps count from the bottom)
};

struct TBlit {
  double X = 0, Y = 0, W = 0, H = 0;  // destination, logical
  const TDib* Source = nullptr;
  double SrcX = 0, SrcY = 0, SrcW = 0, SrcH = 0;  // in the bitmap's pixels
  uint32_t Rop = 0x00CC0020;                      // SRCCOPY
  double ConstantAlpha = 1;
};

struct TTextRun {
  TPt Ref;
  uint32_t Options = 0;  // ETO_ flags
  bool HasRect = false;
  TMetaRect Rect;          // logical
  std::u32string Text;     // characters, or glyph indices with ETO_GLYPH_INDEX
  std::vector<double> Dx;  // logical advances (pairs with ETO_PDY)
};

struct TGradientVertex {
  double X = 0, Y = 0;
  double R = 0, G = 0, B = 0, A = 1;
};

// Strokes cairo's current path and keeps it. A long path goes in pieces:
// cairo's stroker meets every crossing of the outline with every other,
// and a polyline of many crossing segments would take minutes whole.
void StrokePreserve(cairo_t* cr);

class TGdiDevice {
 public:
  TGdiDevice(cairo_t* cr, int width, int height, TPlayBudget& budget);
  ~TGdiDevice();

  TDcState& Dc() { return State; }
  int PictureWidth() const { return Width; }
  int PictureHeight() const { return Height; }
  TPlayBudget& Budget() { return Cost; }
  // Device units to the picture's pixels.
  void SetBase(const cairo_matrix_t& base) { Base = base; }
  const cairo_matrix_t& BaseMatrix() const { return Base; }
  // The reference device of fixed mapping modes: pixels and millimetres.
  void SetReferenceDevice(double pixelsX, double pixelsY, double mmX, double mmY);

  // ---- State ----
  void SaveDc();
  void RestoreDc(int which);
  void SetMapMode(int mode);
  void SetWindowOrg(double x, double y) { State.WinOrg = {x, y}; }
  void SetWindowExt(double x, double y);
  void SetViewportOrg(double x, double y) { State.VpOrg = {x, y}; }
  void SetViewportExt(double x, double y);
  void SetWorldTransform(const cairo_matrix_t& m) { State.World = m; }
  // ModifyWorldTransform's modes: 1 identity, 2 left multiply, 3 right multiply, 4 set.
  void ModifyWorldTransform(const cairo_matrix_t& m, uint32_t mode);
  void Select(const TGdiObject& object);
  TColorRef Resolve(TColorRef color) const;
  // The logical point's place in the picture.
  TPt ToPicture(TPt p) const;
  cairo_matrix_t LogicalMatrix() const;

  // ---- Lines and figures (into the path while one is open) ----
  void MoveTo(TPt p);
  void LineTo(TPt p);
  void Polyline(const std::vector<TPt>& points, bool fromPosition = false);
  void Polygon(const std::vector<TPt>& points) { PolyPolygon({points}); }
  void PolyPolygon(const std::vector<std::vector<TPt>>& polygons);
  void PolyPolyline(const std::vector<std::vector<TPt>>& lines);
  void PolyBezier(const std::vector<TPt>& points, bool fromPosition);
  void PolyDraw(const std::vector<TPt>& points, const std::vector<uint8_t>& types);
  void Rectangle(TMetaRect r);
  void RoundRect(TMetaRect r, double cornerW, double cornerH);
  void Ellipse(TMetaRect r);
  // Arc (open), Chord (closed by a chord), Pie (closed through the centre),
  // ArcTo (joined to the position, which moves to the arc's end).
  enum class TArcKind { Arc, Chord, Pie, ArcTo };
  void Arc(TArcKind kind, TMetaRect r, TPt start, TPt end);
  void AngleArc(TPt centre, double radius, double startDeg, double sweepDeg);
  void SetPixel(TPt p, TColorRef color);

  // ---- Paths ----
  void BeginPath();
  void EndPath();
  void AbortPath();
  void CloseFigure();
  void FillPath() { PathDraw(true, false); }
  void StrokePath() { PathDraw(false, true); }
  void StrokeAndFillPath() { PathDraw(true, true); }
  bool InPath() const { return PathOpen; }

  // ---- Clipping ----
  void IntersectClipRect(TMetaRect r);
  void ExcludeClipRect(TMetaRect r);
  // RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5. `rects` in
  // device units (EMF) or logical units (`logical`, WMF); none with
  // RGN_COPY is no clip.
  void SelectClipRegion(const std::vector<TGdiRect>& rects, int mode, bool logical);
  void SelectClipPath(int mode);
  void OffsetClip(double dx, double dy, bool logical);

  // ---- Regions, in device units (EMF) or logical ones (WMF) ----
  void FillRegion(const std::vector<TGdiRect>& rects, const TGdiBrush& brush, bool logical);
  void FrameRegion(const std::vector<TGdiRect>& rects, const TGdiBrush& brush, double w, double h, bool logical);
  void InvertRegion(const std::vector<TGdiRect>& rects, bool logical);

  // ---- Bitmaps and gradients ----
  void Blit(const TBlit& blit);
  void GradientRects(const std::vector<TGradientVertex>& v, const std::vector<std::pair<uint32_t, uint32_t>>& rects,
                     bool vertical);
  void GradientTriangles(const std::vector<TGradientVertex>& v, const std::vector<std::array<uint32_t, 3>>& tris);

  // ---- Text ----
  void Text(const TTextRun& run);

  // Cairo's context, for the EMF+ reader that draws with it directly.
  cairo_t* Cairo() { return Cr; }
  // Counts the picture pixels of the current path (its box within the
  // picture) against the budget; false when the budget is spent.
  bool ChargePath(double grow = 0);
  // A figure's cost beyond its box: a fill's edges by the rows each spans
  // (cairo's scan conversion steps every edge down every row), a stroke's
  // segments by their length and the width (in the picture's pixels).
  bool ChargeOutline(bool fill, double width = 1);
  bool ChargePoints(size_t n);
  // Whether an arc of radius r (logical) stays within kFarPixels.
  bool RadiusFits(double r) const;
  bool ChargePixels(double n);
  // Clips cairo to the device clip (in the picture's pixels).
  void ApplyClip();
  void SetSolidSource(TColorRef color, double alpha = 1);

 private:
  void Figure(bool fill, bool stroke, const std::function<void()>& build);
  void PathDraw(bool fill, bool stroke);
  void FillCurrent(const TGdiBrush& brush);
  void StrokeCurrent();
  bool SetRop2(TColorRef& color);
  void SetBrushSource(const TGdiBrush& brush);
  void AddClipPart(TClipPart part, int mode);
  TPath RegionPath(const std::vector<TGdiRect>& rects, bool logical, double dx = 0, double dy = 0);
  TPath CopyPath();
  cairo_matrix_t PageToDevice() const;
  void ArcPath(TMetaRect r, TPt start, TPt end, bool lineToStart);
  double PictureScale() const;

  cairo_t* Cr;
  int Width, Height;
  TPlayBudget& Cost;
  cairo_matrix_t Base{1, 0, 0, 1, 0, 0};
  double RefPixelsX = 96, RefPixelsY = 96, RefMmX = 25.4, RefMmY = 25.4;
  TDcState State;
  std::vector<TDcState> Saved;
  bool PathOpen = false;
};

}  // namespace mfplay
