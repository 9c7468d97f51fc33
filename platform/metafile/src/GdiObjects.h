// The GDI objects a metafile creates and selects: pens, brushes, fonts,
// regions and palettes, as the playback device keeps them.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace mfplay {

// A cairo surface shared by the objects that use it (a pattern brush and
// its copies in saved device contexts).
using TSurface = std::shared_ptr<cairo_surface_t>;
inline TSurface AdoptSurface(cairo_surface_t* s) {
  if (!s) return nullptr;
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return TSurface(s, cairo_surface_destroy);
}

// A COLORREF: 0x00BBGGRR.
using TColorRef = uint32_t;
inline double RedOf(TColorRef c) { return (c & 0xFF) / 255.0; }
inline double GreenOf(TColorRef c) { return ((c >> 8) & 0xFF) / 255.0; }
inline double BlueOf(TColorRef c) { return ((c >> 16) & 0xFF) / 255.0; }

struct TGdiPen {
  uint32_t Style = 0;  // PS_ style, end cap, join and type bits
  double Width = 0;    // logical units; 0 is one device pixel
  TColorRef Color = 0;
  std::vector<double> Dashes;  // PS_USERSTYLE lengths, logical units
  bool Null() const { return (Style & 0xF) == 5; }
  bool Geometric() const { return (Style & 0xF0000) == 0x10000; }
};

struct TGdiBrush {
  enum TKind { Solid, Null, Hatched, Pattern } Kind = Solid;
  TColorRef Color = 0xFFFFFF;
  uint32_t Hatch = 0;
  TSurface Image;  // Pattern: the tile; a monochrome one takes the text and background colours
  bool Monochrome = false;
};

struct TGdiFont {
  double Height = 0, Width = 0;
  int Escapement = 0, Orientation = 0, Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  uint8_t CharSet = 1;
  std::string Face;  // UTF-8
};

// Rectangles in the picture's pixels.
struct TGdiRect {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct TGdiRegion {
  std::vector<TGdiRect> Rects;  // logical units until selected
};

struct TGdiPalette {
  std::vector<TColorRef> Entries;
};

using TGdiObject = std::variant<std::monostate, TGdiPen, TGdiBrush, TGdiFont, TGdiRegion, TGdiPalette>;

// The stock objects of GDI, by their numbers (WHITE_BRUSH 0 ... DC_PEN 19).
TGdiObject StockObject(uint32_t number);

}  // namespace mfplay
