// EMF+ records (GDI+ drawing kept in EMF comments) into the playback
// device's cairo context: their own object table, world and page
// transforms, saved states and containers, and clip. Coordinates go
// through the world transform, the page unit and scale (at the header's
// logical resolution) and the EMF's base matrix into the picture.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ByteReader.h"
#include "GdiDevice.h"

namespace mfplay {

struct TPlusBrush {
  enum TKind { Solid, Hatched, Linear, Radial, Texture } Kind = Solid;
  uint32_t Color = 0xFF000000u, Back = 0xFFFFFFFFu;  // ARGB
  uint32_t Hatch = 0;
  double X = 0, Y = 0, W = 0, H = 0;  // the linear gradient's rectangle; the radial one's centre and radii
  TSurface Image;
  // A gradient's own transform (its space to the world) and wrap mode.
  cairo_matrix_t Transform{1, 0, 0, 1, 0, 0};
  uint32_t Wrap = 0;
};
struct TPlusPen {
  double Width = 1;
  uint32_t Unit = 0;
  int StartCap = 0, EndCap = 0, Join = 0, Style = 0;
  double MiterLimit = 10;
  std::vector<double> Dashes;
  TPlusBrush Brush;
};
struct TPlusPath {
  std::vector<TPt> Points;
  std::vector<uint8_t> Types;
};
struct TPlusRegion {
  std::string Nodes;  // the region's node tree, evaluated where it is used
};
struct TPlusImage {
  TSurface Bitmap;
  std::string Metafile;  // a WMF or EMF kept whole, played at its size when drawn
  double Width = 0, Height = 0;
};
struct TPlusFont {
  double EmSize = 12;
  uint32_t Unit = 3;
  uint32_t Style = 0;
  std::string Family;
};
struct TPlusFormat {
  uint32_t Align = 0, LineAlign = 0, Flags = 0;
};
using TPlusObject = std::variant<std::monostate, TPlusBrush, TPlusPen, TPlusPath, TPlusRegion, TPlusImage, TPlusFont,
                                 TPlusFormat>;

class TEmfPlusPlayer {
 public:
  explicit TEmfPlusPlayer(TGdiDevice& device);
  // Whether EMF+ records draw the picture now: the EMF records in between
  // are then their stand-ins and are passed over (except after GetDC).
  bool Drawing() const { return Active && !GetDc; }
  void Record(uint16_t type, uint16_t flags, const TByteReader& data);

 private:
  struct TState {
    cairo_matrix_t World{1, 0, 0, 1, 0, 0};
    uint32_t PageUnit = 0;
    double PageScale = 1;
    std::shared_ptr<const TClip> Clip;
    bool Copy = false;  // compositing: source copy
  };

  cairo_matrix_t Matrix() const;
  double UnitScale(uint32_t unit) const;
  void Object(uint16_t flags, const TByteReader& data);
  TPlusObject ParseObject(uint32_t kind, const TByteReader& d);
  bool ParseBrush(const TByteReader& d, TPlusBrush& brush);
  bool ParsePath(const TByteReader& d, TPlusPath& path);
  const TPlusObject* Find(uint32_t id) const;
  // The brush of a fill record: an inline colour (flag S) or an object.
  bool FillBrush(uint16_t flags, uint32_t value, TPlusBrush& brush) const;
  const TPlusPen* Pen(uint32_t id) const;

  bool Begin();  // clip and matrix set, inside cairo_save
  void End();
  void Fill(const TPlusBrush& brush);
  void Stroke(const TPlusPen& pen);
  void SetBrush(const TPlusBrush& brush);
  std::vector<TPt> ReadPoints(const TByteReader& d, uint64_t at, uint64_t count, uint16_t flags, uint64_t* end = nullptr) const;
  bool ReadRect(const TByteReader& d, uint64_t at, bool compressed, TMetaRect& r) const;
  void AddPath(const TPlusPath& path);
  void ArcPath(const TMetaRect& r, double start, double sweep, bool pie);
  void CurvePath(const std::vector<TPt>& pts, double tension, bool closed);
  void SetClip(std::vector<TClipPart> parts, uint32_t mode);
  bool RegionParts(const TByteReader& d, uint64_t& at, std::vector<TClipPart>& parts, int depth);
  // Shrinks a decoded bitmap to what the picture can show; false when the
  // images kept already hold their share of memory.
  bool Kept(TPlusImage& image);
  void DrawImage(const TPlusImage& image, TMetaRect src, const TPt dest[3]);
  void Text(uint16_t flags, const TByteReader& d, bool driver);

  TGdiDevice& Dev;
  cairo_t* Cr;
  bool Active = false;
  bool GetDc = false;
  double DpiX = 96, DpiY = 96;
  TState State;
  std::map<uint32_t, TState> Saved;
  std::map<uint32_t, TPlusObject> Objects;
  double KeptPixels = 0;
  std::string Pending;  // an object continued over several records
  uint32_t PendingId = 0, PendingTotal = 0;
};

}  // namespace mfplay
