/*
 * Plays EMF+ records onto the cairo context of a TGdiDevice. PlayEmfPlusRecords splits the byte
 * stream into records and passes each one to TEmfPlusPlayer::Record, which dispatches on the
 * record type. Object records are reassembled when continued, then parsed into the Objects table
 * of brushes, pens, paths, regions, images, fonts and formats, keyed by an 8-bit id. Drawing
 * records look those objects up, build a cairo path between Begin and End, and fill or stroke it.
 * The graphics state in State (world transform, page unit and scale, clip, compositing mode) is
 * snapshotted into Saved by save and container records, and Matrix combines it with the device's
 * base matrix. The device's budget is charged for points, paths, outlines and pixels before each
 * piece of work.
 */
#include <algorithm>
#include <cmath>

#include "EmfPlusPlayer.h"
#include "FontFaces.h"
#include "JpegImage.h"
#include "MetafileReaders.h"
#include "TextCodes.h"
#include "metafile/MetafileFormat.h"
#include "metafile/MetafilePlayer.h"

namespace mfplay {

namespace {

// Converts the degrees used by arc angles and rotations into the radians that cairo expects.
constexpr double kPi = 3.14159265358979323846;
// These are record-flag bits as this file reads them. kFlagS marks a brush given as a literal ARGB
// colour rather than an object id. kFlagC marks 16-bit integer coordinates instead of 32-bit
// floats. kFlagP marks run-length encoded path point types.
constexpr uint16_t kFlagS = 0x8000, kFlagC = 0x4000, kFlagP = 0x0800;

// Accepts a matrix only when its determinant and translation are finite and the determinant's
// magnitude lies strictly between 1e-12 and 1e24. Near-singular matrices and matrices that blow up
// are both refused before cairo uses or inverts them.
bool Invertible(const cairo_matrix_t& m) {
  const double det = m.xx * m.yy - m.yx * m.xy;
  return std::isfinite(det) && std::isfinite(m.x0) && std::isfinite(m.y0) && std::fabs(det) > 1e-12 &&
         std::fabs(det) < 1e24;
}

// Reads six consecutive 32-bit floats at the given offset, in cairo's xx, yx, xy, yy, x0, y0
// order, which is 24 bytes in all. Callers check that the bytes are present when that matters.
cairo_matrix_t MatrixAt(const TByteReader& d, uint64_t at) {
  cairo_matrix_t m{d.F32(at), d.F32(at + 4), d.F32(at + 8), d.F32(at + 12), d.F32(at + 16), d.F32(at + 20)};
  return m;
}

// Splits a 0xAARRGGBB value into its four channels, each scaled to 0..1. For example, 0x80FF0000
// gives red 1.0 at alpha 128/255, about 0.50.
void SetArgb(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        (argb >> 24) / 255.0);
}

// Nested metafiles in images: at most this deep.
thread_local int NestedDepth = 0;

// A bitmap image is decoded whole up to this size, then kept no larger
// than the picture can show.
constexpr int64_t kMaxPngPixels = int64_t(1) << 22;

}  // namespace

// Each record has a 12-byte header: a 16-bit type and flags, a 32-bit total size, and a 32-bit
// data size. Playback stops at the first record whose size is below 12, not a multiple of 4, or
// longer than the remaining bytes. The data handed on is capped at size − 12, so a data size
// larger than the record cannot read into the next one. For example, size 20 with data size 100
// passes only 8 bytes.
void PlayEmfPlusRecords(const TByteReader& d, TEmfPlusPlayer& player) {
  // Records of 12 bytes and more: type, flags, size, data size, data.
  uint64_t p = 0;
  while (d.Has(p, 12)) {
    const uint16_t type = d.U16(p), flags = d.U16(p + 2);
    const uint64_t size = d.U32(p + 4), dataSize = d.U32(p + 8);
    if (size < 12 || size % 4 != 0 || !d.Has(p, size)) break;
    player.Record(type, flags, d.Sub(p + 12, std::min<uint64_t>(dataSize, size - 12)));
    p += size;
  }
}

// Cr is the device's cairo context and is shared with the device. Every drawing call below saves
// and restores around its own changes to it.
TEmfPlusPlayer::TEmfPlusPlayer(TGdiDevice& device) : Dev(device), Cr(device.Cairo()) {}

// ---------------------------------------------------------------- transforms

double TEmfPlusPlayer::UnitScale(uint32_t unit) const {
  // Device pixels per unit, at the file's logical resolution.
  switch (unit) {
    // These are device pixels per unit at DpiX; the vertical resolution is never used here. With
    // DpiX 96, a point gives 96/72 ≈ 1.333, an inch gives 96, and a millimetre gives about 3.78.
    case 3: return DpiX / 72;      // point
    case 4: return DpiX;           // inch
    case 5: return DpiX / 300;     // document
    case 6: return DpiX / 25.4;    // millimetre
    default: return 1;             // world, display, pixel
  }
}

// The order is world transform first, then the uniform page scale, then the device's base matrix
// (cairo_matrix_multiply applies its second argument after its first). For example, page unit inch
// with scale 1 at 96 dpi turns a world-space 1 into 96 before the base matrix applies.
cairo_matrix_t TEmfPlusPlayer::Matrix() const {
  const double s = UnitScale(State.PageUnit) * State.PageScale;
  cairo_matrix_t page{s, 0, 0, s, 0, 0};
  cairo_matrix_t m, base;
  // Applies World before the page scale, so translations in World are measured in page units and
  // get scaled as well.
  cairo_matrix_multiply(&m, &State.World, &page);
  // The EMF's device units to the picture.
  const cairo_matrix_t logical = Dev.LogicalMatrix();
  (void)logical;
  base = Dev.BaseMatrix();
  cairo_matrix_multiply(&m, &m, &base);
  return m;
}

// ---------------------------------------------------------------- objects

const TPlusObject* TEmfPlusPlayer::Find(uint32_t id) const {
  // Object ids live in the low byte. Callers can therefore pass a whole flags word or a 32-bit
  // field, and only bits 0–7 select the object.
  auto it = Objects.find(id & 0xFF);
  return it == Objects.end() ? nullptr : &it->second;
}

// Returns null when the id is unused or holds a different kind of object, so a record that names a
// brush where a pen is expected draws nothing.
const TPlusPen* TEmfPlusPlayer::Pen(uint32_t id) const {
  const TPlusObject* o = Find(id);
  return o ? std::get_if<TPlusPen>(o) : nullptr;
}

// With kFlagS set, value is the colour itself and produces a fresh solid brush. Otherwise value is
// an object id, and a missing or non-brush object makes the caller skip the record. The brush is
// copied, so later changes to the table do not affect a draw in progress.
bool TEmfPlusPlayer::FillBrush(uint16_t flags, uint32_t value, TPlusBrush& brush) const {
  if (flags & kFlagS) {
    brush = TPlusBrush();
    brush.Color = value;
    return true;
  }
  const TPlusObject* o = Find(value);
  if (!o || !std::holds_alternative<TPlusBrush>(*o)) return false;
  brush = std::get<TPlusBrush>(*o);
  return true;
}

// Offset 4 holds the brush type. Each case returns whether its last field lay inside the data; the
// fields are read before that check.
bool TEmfPlusPlayer::ParseBrush(const TByteReader& d, TPlusBrush& b) {
  const uint32_t type = d.U32(4);
  switch (type) {
    // Solid: the colour is at offset 8.
    case 0: b.Kind = TPlusBrush::Solid, b.Color = d.U32(8); return d.Has(8, 4);
    // Hatched: the hatch style, foreground colour and background colour are at 8, 12 and 16. The
    // style is kept, but SetBrush only blends the two colours.
    case 1: b.Kind = TPlusBrush::Hatched, b.Hatch = d.U32(8), b.Color = d.U32(12), b.Back = d.U32(16); return d.Has(16, 4);
    case 4:  // linear gradient: flags, wrap, rectangle, start and end colours
      b.Kind = TPlusBrush::Linear;
      b.X = d.F32(16), b.Y = d.F32(20), b.W = d.F32(24), b.H = d.F32(28);
      b.Color = d.U32(32), b.Back = d.U32(36);
      b.Wrap = d.U32(12);
      // Bit 0x02 of the brush flags adds a 24-byte matrix at offset 48. It is kept only if
      // Invertible accepts it, because SetBrush inverts it.
      if ((d.U32(8) & 0x02) && d.Has(48, 24)) {
        const cairo_matrix_t t = MatrixAt(d, 48);
        if (Invertible(t)) b.Transform = t;
      }
      return d.Has(36, 4);
    case 3: {  // path gradient: from its centre colour out to its surrounding one
      const uint32_t flags = d.U32(8);
      // This is the number of surrounding colours. Capping it at 4096 and checking that every
      // 4-byte colour is present keeps later offsets inside the data.
      const uint64_t colours = d.U32(28);
      if (colours > 4096 || !d.Has(32, colours, 4)) return false;
      b.Color = d.U32(16);
      // Only the first surrounding colour becomes the outer stop. With no surrounding colours, the
      // brush fades from the centre colour to itself.
      b.Back = colours ? d.U32(32) : b.Color;
      b.X = d.F32(20), b.Y = d.F32(24);
      // The boundary's box gives the ellipse the colours spread over.
      uint64_t at = 32 + 4 * colours;
      std::vector<TPt> boundary;
      // Flag bit 1 means the boundary is a size-prefixed path object. Otherwise it is a point
      // count followed by float points. A boundary that fails to parse stays empty.
      if (flags & 1) {
        TPlusPath path;
        const uint64_t size = d.U32(at);
        if (d.Has(at + 4, size) && ParsePath(d.Sub(at + 4, size), path)) boundary = path.Points;
      } else {
        boundary = ReadPoints(d, at + 4, d.U32(at), 0);
      }
      double rx = 0, ry = 0;
      // The half-axes are the largest horizontal and vertical distances of any boundary point from
      // the centre. For example, centre (10,10) with corners (0,0) and (30,15) gives rx 20 and ry
      // 10.
      for (const TPt& p : boundary) rx = std::max(rx, std::fabs(p.X - b.X)), ry = std::max(ry, std::fabs(p.Y - b.Y));
      b.W = rx, b.H = ry;
      // An empty boundary, a flat boundary or a non-finite value leaves rx or ry at zero or
      // invalid. Such a brush is drawn as its centre colour.
      b.Kind = rx > 0 && ry > 0 && std::isfinite(rx + ry + b.X + b.Y) ? TPlusBrush::Radial : TPlusBrush::Solid;
      return true;
    }
    default:  // textures: a middle grey stands in
      b.Kind = TPlusBrush::Solid, b.Color = 0xFF808080u;
      return true;
  }
}

// The point count is at offset 4, the flags at 8 and the points from 12. ReadPoints reports in end
// where the point data stopped, and the type bytes start there.
bool TEmfPlusPlayer::ParsePath(const TByteReader& d, TPlusPath& path) {
  const uint64_t count = d.U32(4);
  const uint32_t flags = d.U32(8);
  uint64_t end = 0;
  // Only the compressed and relative bits are passed on. They choose between float, 16-bit integer
  // and relative 1–2-byte coordinates.
  path.Points = ReadPoints(d, 12, count, uint16_t(flags & (kFlagC | 0x1000)), &end);
  // A short point array means the data ran out, and the whole path is refused.
  if (path.Points.size() != count) return false;
  if (flags & kFlagP) {  // run-length types: a byte of run (bit 7: ...), then the type
    uint64_t at = end;
    while (path.Types.size() < count && d.Has(at, 2)) {
      // The low six bits give the run length, so one pair can repeat a type at most 63 times. A
      // run of 0 adds nothing and moves on to the next pair.
      const uint32_t run = d.U8(at) & 0x3F;
      for (uint32_t i = 0; i < run && path.Types.size() < count; ++i) path.Types.push_back(d.U8(at + 1));
      at += 2;
    }
  } else {
    // Without run-length encoding, the path has one type byte per point.
    if (!d.Has(end, count)) return false;
    for (uint64_t i = 0; i < count; ++i) path.Types.push_back(d.U8(end + i));
  }
  // A path is kept only if every point got a type. Its point count is then charged to the device
  // budget, so a refused charge discards the path.
  return path.Types.size() == count && Dev.ChargePoints(size_t(count));
}

// Returns an empty TPlusObject for any kind or data it cannot use. Object stores that result too,
// so a bad definition replaces any earlier object with the same id.
TPlusObject TEmfPlusPlayer::ParseObject(uint32_t kind, const TByteReader& d) {
  switch (kind) {
    case 1: {
      TPlusBrush b;
      return ParseBrush(d, b) ? TPlusObject(b) : TPlusObject();
    }
    case 2: {  // pen: version, type, flags, unit, width, optional data, brush
      TPlusPen pen;
      // The pen's layout is: version at 0, type at 4, flags at 8, unit at 12 and width at 16.
      // Optional fields follow at offset 20 in flag-bit order, and each one read or skipped moves
      // at past it.
      const uint32_t flags = d.U32(8);
      pen.Unit = d.U32(12);
      pen.Width = d.F32(16);
      uint64_t at = 20;
      if (flags & 0x01) at += 24;                                   // transform
      if (flags & 0x02) pen.StartCap = d.I32(at), at += 4;
      if (flags & 0x04) pen.EndCap = d.I32(at), at += 4;
      if (flags & 0x08) pen.Join = d.I32(at), at += 4;
      if (flags & 0x10) pen.MiterLimit = d.F32(at), at += 4;
      if (flags & 0x20) pen.Style = d.I32(at), at += 4;
      if (flags & 0x40) at += 4;                                    // dashed line cap
      if (flags & 0x80) at += 4;                                    // dash offset
      if (flags & 0x100) {
        const uint64_t n = d.U32(at);
        // Pens with more than 64 dash entries, or a dash array that runs past the data, are
        // refused entirely.
        if (n > 64 || !d.Has(at + 4, n, 4)) return TPlusObject();
        for (uint64_t i = 0; i < n; ++i) pen.Dashes.push_back(d.F32(at + 4 + 4 * i));
        at += 4 + 4 * n;
      }
      if (flags & 0x200) at += 4;                                   // alignment
      // Skipped blocks advance by their own length prefix. A compound line counts 4-byte entries;
      // custom caps count bytes.
      if (flags & 0x400) at += 4 + 4 * uint64_t(d.U32(at));         // compound line
      if (flags & 0x800) at += 4 + uint64_t(d.U32(at));             // custom start cap
      if (flags & 0x1000) at += 4 + uint64_t(d.U32(at));            // custom end cap
      // The pen's brush follows all optional fields and must have at least 8 bytes, which covers
      // its version and type. It is parsed as a brush object starting at that point.
      if (!d.Has(at, 8) || !ParseBrush(d.Sub(at, d.Length() - at), pen.Brush)) return TPlusObject();
      // A dash array without a line style is a custom dash.
      if (!pen.Dashes.empty() && !(flags & 0x20)) pen.Style = 5;
      return pen;
    }
    case 3: {
      TPlusPath path;
      return ParsePath(d, path) ? TPlusObject(path) : TPlusObject();
    }
    // Region data is kept as raw bytes. RegionParts only turns it into clip paths when a
    // fill-region or clip-region record uses it.
    case 4: return TPlusRegion{std::string(d.Bytes(0), d.Length())};
    case 5: {  // image: a bitmap or a metafile
      TPlusImage image;
      // Image type 2 is a metafile and type 1 is a bitmap; any other type is refused.
      const uint32_t type = d.U32(4);
      if (type == 2) {
        // The rest of the object: a placeable WMF's stated size leaves out
        // its placeable header.
        if (!d.Has(16, 1)) return TPlusObject();
        // Everything after offset 16 is kept as the metafile bytes. DrawImage plays them later at
        // whatever size they cover.
        image.Metafile.assign(d.Bytes(16), d.Length() - 16);
        // GDI+ pads a placeable WMF's 22-byte header to 24.
        if (!LooksLikeWmf(image.Metafile) && image.Metafile.size() > 24 &&
            LooksLikeWmf(image.Metafile.substr(0, 22) + image.Metafile.substr(24, 18)))
          image.Metafile.erase(22, 2);
        return image;
      }
      if (type != 1) return TPlusObject();
      // Width, height and stride are signed 32-bit values widened to 64 bits, so the size checks
      // below cannot overflow.
      const int64_t w = d.I32(8), h = d.I32(12), stride = d.I32(16);
      const uint32_t format = d.U32(20), compressed = d.U32(24);
      image.Width = double(w), image.Height = double(h);
      if (compressed == 1) {
        // PNG through cairo; other compressed kinds are left out.
        struct TSource {
          const char* Data;
          size_t Left;
        } source{d.Bytes(28), d.Length() > 28 ? d.Length() - 28 : 0};
        // Data starting with this 3-byte signature goes to DecodeJpegImage, capped at
        // kMaxPngPixels, and the decoded size is then charged as pixels.
        if (source.Left >= 3 && std::string(source.Data, 3) == "\xFF\xD8\xFF") {
          image.Bitmap = DecodeJpegImage(source.Data, source.Left, kMaxPngPixels);
          if (!image.Bitmap || !Dev.ChargePixels(double(cairo_image_surface_get_width(image.Bitmap.get())) *
                                                 cairo_image_surface_get_height(image.Bitmap.get())))
            return TPlusObject();
          // Its source rectangle is in the file's pixels, whatever size it was read at.
          return Kept(image) ? TPlusObject(image) : TPlusObject();
        }
        // Anything that is neither JPEG nor PNG is refused, as is a PNG shorter than its 8-byte
        // signature.
        if (source.Left < 8 || std::string(source.Data, 4) != "\x89PNG") return TPlusObject();
        // This callback feeds cairo's PNG reader from the byte buffer. Asking for more than
        // remains returns a read error, so truncated data fails instead of reading past the end.
        auto read = [](void* closure, unsigned char* out, unsigned int length) {
          auto* s = static_cast<TSource*>(closure);
          if (length > s->Left) return CAIRO_STATUS_READ_ERROR;
          std::copy(s->Data, s->Data + length, out);
          s->Data += length, s->Left -= length;
          return CAIRO_STATUS_SUCCESS;
        };
        // The PNG's own header says its size: refuse one larger than the budget allows.
        const TByteReader png(source.Data, source.Left);
        // The width and height are read big-endian from bytes 16–23 of the PNG, inside its IHDR
        // chunk. Missing bytes read as whatever U8 gives past the end, and cairo's decoder still
        // validates the file.
        const double pw = (uint64_t(png.U8(16)) << 24) | (png.U8(17) << 16) | (png.U8(18) << 8) | png.U8(19);
        const double ph = (uint64_t(png.U8(20)) << 24) | (png.U8(21) << 16) | (png.U8(22) << 8) | png.U8(23);
        // Images over 2^22 = 4,194,304 pixels are refused before decoding. For example, 2048×2048
        // passes but 2049×2048 does not.
        if (pw * ph > double(kMaxPngPixels) || !Dev.ChargePixels(pw * ph)) return TPlusObject();
        image.Bitmap = AdoptSurface(cairo_image_surface_create_from_png_stream(read, &source));
        if (!image.Bitmap) return TPlusObject();
        // The decoded size replaces the header's values. This keeps DrawImage's rescale ratio at 1
        // unless Kept shrinks the bitmap.
        image.Width = cairo_image_surface_get_width(image.Bitmap.get());
        image.Height = cairo_image_surface_get_height(image.Bitmap.get());
        return Kept(image) ? TPlusObject(image) : TPlusObject();
      }
      // Pixel data: 32-bit (A)RGB and 24-bit RGB rows.
      const int bits = int((format >> 8) & 0xFF);
      // Each row must hold w pixels of bits/8 bytes, all h rows must be present at stride spacing
      // from offset 28, and the pixel count must fit kMaxPngPixels and the budget.
      if (w <= 0 || h <= 0 || (bits != 32 && bits != 24) || stride < w * (bits / 8) ||
          double(w) * double(h) > double(kMaxPngPixels) || !d.Has(28, uint64_t(stride), uint64_t(h)) ||
          !Dev.ChargePixels(double(w) * double(h)))
        return TPlusObject();
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
      if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return TPlusObject();
      }
      // Flushing before writing directly into the surface's memory, and marking it dirty
      // afterwards, is the order cairo requires for writing image data directly.
      cairo_surface_flush(s);
      unsigned char* px = cairo_image_surface_get_data(s);
      const int sstride = cairo_image_surface_get_stride(s);
      // Only these two exact format values read the fourth byte as alpha: the first one is
      // straight alpha and is premultiplied here, the second is already premultiplied. Every other
      // format, including other 32-bit ones, is drawn fully opaque.
      const bool alpha = format == 0x0026200A, premultiplied = format == 0x000E200B;
      for (int64_t y = 0; y < h; ++y) {
        // Rows are addressed with cairo's own stride, which can differ from the file's stride.
        uint32_t* row = reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(sstride));
        for (int64_t x = 0; x < w; ++x) {
          // Source bytes are stored blue, green, red, then alpha when present.
          const uint64_t o = 28 + uint64_t(y) * uint64_t(stride) + uint64_t(x) * uint64_t(bits / 8);
          uint32_t b = d.U8(o), g = d.U8(o + 1), r = d.U8(o + 2), a = bits == 32 && (alpha || premultiplied) ? d.U8(o + 3) : 255;
          // Premultiplies straight alpha with integer rounding down. For example, red 200 at alpha
          // 128 becomes 200·128/255 = 100.
          if (alpha) r = r * a / 255, g = g * a / 255, b = b * a / 255;
          // Clamping each channel to alpha keeps the pixel a valid premultiplied ARGB32 value even
          // when the file's premultiplied data is not.
          r = std::min(r, a), g = std::min(g, a), b = std::min(b, a);
          row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
      }
      cairo_surface_mark_dirty(s);
      image.Bitmap = AdoptSurface(s);
      // Kept can still refuse the image, and then the id holds an empty object.
      return image.Bitmap && Kept(image) ? TPlusObject(image) : TPlusObject();
    }
    case 6: {  // font: version, em size, unit, style, reserved, length, family
      TPlusFont font;
      font.EmSize = d.F32(4), font.Unit = d.U32(8), font.Style = d.U32(12);
      const uint64_t length = d.U32(20);
      // The family name length is in UTF-16 units and must be present at 2 bytes each from offset
      // 24. Names longer than 64 units are refused.
      if (!d.Has(24, length, 2) || length > 64) return TPlusObject();
      font.Family = ToUtf8(DecodeUtf16(d.Bytes(24), size_t(length)));
      return font;
    }
    case 7: {  // string format: version, flags, language, alignment, line alignment
      TPlusFormat f;
      // Offset 8 is skipped. Align and LineAlign use 0 for near, 1 for centre and 2 for far, which
      // is how Text reads them.
      f.Flags = d.U32(4), f.Align = d.U32(12), f.LineAlign = d.U32(16);
      return f;
    }
    default: return TPlusObject();
  }
}

// The low byte of flags is the object id and bits 8–14 are the object kind.
void TEmfPlusPlayer::Object(uint16_t flags, const TByteReader& d) {
  const uint32_t id = flags & 0xFF, kind = (flags >> 8) & 0x7F;
  if (flags & 0x8000) {
    // Continued: the total size first, then the pieces in the records
    // that follow, each with the same flag until the last.
    const uint32_t total = d.U32(0);
    // A continued piece for a new id, or with nothing pending, starts a fresh buffer and records
    // the total stated in that piece.
    if (Pending.empty() || PendingId != id) Pending.clear(), PendingId = id, PendingTotal = total;
    // A continued object is kept whole in memory: bounded by the file itself.
    if (total != PendingTotal || d.Length() < 4) {
      Pending.clear();
      return;
    }
    Pending.append(d.Bytes(4), d.Length() - 4);
    // The object stays pending until enough bytes have arrived. Data beyond the total is passed to
    // the parser along with the rest.
    if (Pending.size() < PendingTotal) return;
  }
  const std::string whole = (flags & 0x8000) ? Pending : std::string();
  const TByteReader data = (flags & 0x8000) ? TByteReader(whole) : d;
  // A piece without the flag whose id matches the pending buffer completes it. For example, pieces
  // of 30000 and 20000 bytes followed by an unflagged 500-byte piece parse as one 50500-byte
  // object.
  if (!(flags & 0x8000) && !Pending.empty() && PendingId == id) {
    // The last piece of a continued object comes without the flag.
    Pending.append(d.Bytes(0), d.Length());
    const std::string all = Pending;
    Pending.clear();
    Objects[id] = ParseObject(kind, TByteReader(all));
    return;
  }
  // An unrelated object record discards any half-gathered one, so continued pieces must not be
  // interleaved with other objects.
  Pending.clear();
  Objects[id] = ParseObject(kind, data);
}

// Shrinks a bitmap larger than the budget's MaxBitmapPixels, then counts it against a running
// total capped at four times that limit. A false return drops the image, and KeptPixels is never
// lowered here.
bool TEmfPlusPlayer::Kept(TPlusImage& image) {
  cairo_surface_t* s = image.Bitmap.get();
  const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const double most = double(Dev.Budget().MaxBitmapPixels);
  if (w * h > most) {
    // The scale factor k is the square root of the pixel ratio, so both sides shrink equally. For
    // example, four times the limit gives k = 0.5, halving width and height.
    const double k = std::sqrt(most / (w * h));
    // Each side is kept at least 1 pixel, so very thin images still produce a surface.
    const int sw = std::max(1, int(w * k)), sh = std::max(1, int(h * k));
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
    cairo_t* c = cairo_create(small);
    cairo_scale(c, sw / w, sh / h);
    cairo_set_source_surface(c, s, 0, 0);
    // Filtering smooths the downscale instead of picking the nearest pixels.
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
    cairo_paint(c);
    cairo_destroy(c);
    image.Bitmap = AdoptSurface(small);
    if (!image.Bitmap) return false;
  }
  // The images kept at once stay within a few pictures' worth of pixels.
  const double kept = double(cairo_image_surface_get_width(image.Bitmap.get())) *
                      cairo_image_surface_get_height(image.Bitmap.get());
  // For example, with a limit of 1,000,000 pixels, images totalling 3.5 million accept one more of
  // up to 0.5 million pixels.
  if (KeptPixels + kept > 4 * most) return false;
  KeptPixels += kept;
  return true;
}

// ---------------------------------------------------------------- drawing

bool TEmfPlusPlayer::Begin() {
  // Begin returns false without saving the cairo state when the current transform is degenerate or
  // the budget is spent. Callers must then skip End, and every caller here does.
  const cairo_matrix_t m = Matrix();
  if (!Invertible(m) || Dev.Budget().Spent()) return false;
  cairo_save(Cr);
  // The clip is rebuilt from State.Clip on every draw. Clip parts are device-space paths, so they
  // are applied under the identity matrix.
  cairo_reset_clip(Cr);
  cairo_identity_matrix(Cr);
  if (State.Clip)
    for (const TClipPart& part : *State.Clip) {
      cairo_new_path(Cr);
      cairo_append_path(Cr, part.Path.get());
      cairo_set_fill_rule(Cr, part.Rule);
      // Clipping by each part in turn intersects the parts. Union and exclusion are therefore
      // encoded inside single paths by SetClip and RegionParts.
      cairo_clip(Cr);
    }
  // The path is cleared before the record's geometry is built. This is why drawing records call
  // Begin before adding any path.
  cairo_new_path(Cr);
  cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_matrix(Cr, &m);
  // When State.Copy is set, the source replaces the destination, including its alpha; otherwise
  // the source is blended over it.
  cairo_set_operator(Cr, State.Copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  return true;
}

// Undoes Begin's cairo_save and drops any path left over from fill_preserve or stroke_preserve.
void TEmfPlusPlayer::End() {
  cairo_new_path(Cr);
  cairo_restore(Cr);
}

void TEmfPlusPlayer::SetBrush(const TPlusBrush& b) {
  // The linear gradient runs horizontally from X to X + W in brush space, and the rectangle's
  // height is not used. A zero width falls through to a solid fill in the start colour.
  if (b.Kind == TPlusBrush::Linear && b.W != 0) {
    cairo_pattern_t* p = cairo_pattern_create_linear(b.X, b.Y, b.X + b.W, b.Y);
    auto stop = [&](double at, uint32_t c) {
      cairo_pattern_add_color_stop_rgba(p, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                        (c & 0xFF) / 255.0, (c >> 24) / 255.0);
    };
    stop(0, b.Color);
    stop(1, b.Back);
    // Tile, tile flipped (in x, y or both), or clamp.
    cairo_pattern_set_extend(p, b.Wrap == 0 ? CAIRO_EXTEND_REPEAT : b.Wrap == 4 ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_REFLECT);
    cairo_matrix_t toBrush = b.Transform;
    // A cairo pattern matrix maps user space to pattern space, so the brush transform is inverted
    // first. If inversion fails, the pattern is left untransformed.
    if (cairo_matrix_invert(&toBrush) == CAIRO_STATUS_SUCCESS) cairo_pattern_set_matrix(p, &toBrush);
    cairo_set_source(Cr, p);
    cairo_pattern_destroy(p);
    return;
  }
  if (b.Kind == TPlusBrush::Radial) {
    // The gradient is built on the unit circle around the origin, and the pattern matrix below
    // stretches it onto the brush's ellipse.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    auto stop = [&](double at, uint32_t c) {
      cairo_pattern_add_color_stop_rgba(p, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                        (c & 0xFF) / 255.0, (c >> 24) / 255.0);
    };
    stop(0, b.Color);
    stop(1, b.Back);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    // World units to the unit circle of the gradient.
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 1 / b.W, 1 / b.H);
    // cairo_matrix_translate prepends, so a point is first shifted by −centre and then scaled. For
    // example, centre (10,10) with W = 20 sends (30,10) to (1,0), the outer stop.
    cairo_matrix_translate(&m, -b.X, -b.Y);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(Cr, p);
    cairo_pattern_destroy(p);
    return;
  }
  if (b.Kind == TPlusBrush::Hatched) {
    // Hatches blend their two colours at this size.
    const uint32_t f = b.Color, k = b.Back;
    // Averages each channel of the two colours, rounding down. For example, 0xFF000000 and
    // 0xFFFFFFFF give 0xFF7F7F7F.
    auto mix = [&](int shift) { return ((((f >> shift) & 0xFF) + ((k >> shift) & 0xFF)) / 2) << shift; };
    SetArgb(Cr, mix(24) | mix(16) | mix(8) | mix(0));
    return;
  }
  SetArgb(Cr, b.Color);
}

void TEmfPlusPlayer::Fill(const TPlusBrush& brush) {
  // Nothing is drawn if the device refuses to charge the path or its filled outline.
  if (!Dev.ChargePath() || !Dev.ChargeOutline(true)) return;
  SetBrush(brush);
  // The path is preserved for End to clear. A caller could stroke the same path after filling it.
  cairo_fill_preserve(Cr);
}

void TEmfPlusPlayer::Stroke(const TPlusPen& pen) {
  const cairo_matrix_t m = Matrix();
  // The square root of the determinant's magnitude is the average linear scale of the transform.
  // For example, a uniform scale of 2 gives 2.
  const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.yx * m.xy));
  // A world-unit width goes through the transforms; one in fixed units
  // through the page's resolution and the picture's scale.
  double width = pen.Unit <= 2 ? pen.Width * scale
                                : pen.Width * UnitScale(pen.Unit) / (UnitScale(State.PageUnit) * State.PageScale) * scale;
  // Widths are clamped to at least one device pixel and at most four times the picture's width
  // plus height.
  width = std::min(std::max(width, 1.0), 4.0 * (Dev.PictureWidth() + Dev.PictureHeight()));
  if (!std::isfinite(width) || !Dev.ChargePath(width)) return;
  // The identity matrix is in place while ChargeOutline runs, and m is restored straight after.
  cairo_identity_matrix(Cr);
  const bool within = Dev.ChargeOutline(false, width);
  cairo_set_matrix(Cr, &m);
  if (!within) return;
  SetBrush(pen.Brush);
  // cairo applies line width and dashes in the user space current at stroke time. Stroking under
  // the identity makes width a device-pixel size while the path keeps the coordinates it was built
  // with.
  cairo_identity_matrix(Cr);
  cairo_set_line_width(Cr, width);
  const auto cap = [](int c) {
    return c == 1 ? CAIRO_LINE_CAP_SQUARE : c == 2 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT;
  };
  // The pen's start cap is applied to both ends of the stroke.
  cairo_set_line_cap(Cr, cap(pen.StartCap));
  cairo_set_line_join(Cr, pen.Join == 1 ? CAIRO_LINE_JOIN_BEVEL : pen.Join == 2 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(Cr, std::max(1.0, pen.MiterLimit));
  std::vector<double> dashes;
  switch (pen.Style) {
    // Preset styles 1–4 are dash patterns in units of the line width; style 5 uses the pen's own
    // array.
    case 1: dashes = {3, 1}; break;
    case 2: dashes = {1, 1}; break;
    case 3: dashes = {3, 1, 1, 1}; break;
    case 4: dashes = {3, 1, 1, 1, 1, 1}; break;
    case 5: dashes = pen.Dashes; break;
    default: break;
  }
  double total = 0;
  // Each entry is scaled by the width, with negatives set to 0. A pattern with no positive length,
  // or one that overflows, is left solid, because cairo rejects an all-zero dash array.
  for (double& dash : dashes) total += (dash = std::max(0.0, dash) * width);
  if (total > 0 && std::isfinite(total)) cairo_set_dash(Cr, dashes.data(), int(dashes.size()), 0);
  StrokePreserve(Cr);
  // The dash is cleared and the matrix restored so the next draw starts from Begin's defaults.
  cairo_set_dash(Cr, nullptr, 0, 0);
  cairo_set_matrix(Cr, &m);
}

std::vector<TPt> TEmfPlusPlayer::ReadPoints(const TByteReader& d, uint64_t at, uint64_t count, uint16_t flags,
                                            uint64_t* end) const {
  std::vector<TPt> pts;
  // Counts above 2^24 return no points, which callers treat as an empty or failed read.
  if (count > (uint64_t(1) << 24)) return pts;
  if (flags & 0x1000) {  // relative points, each 1 or 2 bytes a coordinate
    TPt cur;
    // Reads one relative coordinate. With the top bit clear, bits 0–6 form a 7-bit signed value:
    // 0x05 is 5 and 0x7F is −1. With it set, the next byte joins to form a 15-bit signed value:
    // 0x80,0x10 is 16 and 0xFF,0xFF is −1.
    auto value = [&](uint64_t& p) {
      const uint8_t b = d.U8(p);
      if (b & 0x80) {
        const int v = int(((b & 0x7F) << 8) | d.U8(p + 1));
        p += 2;
        return double(v & 0x4000 ? v - 0x8000 : v);
      }
      p += 1;
      return double(b & 0x40 ? int(b) - 0x80 : int(b));
    };
    // Each point is checked for only two bytes, so a truncated stream gives fewer points than
    // count. ParsePath and the image-points record treat that as failure.
    for (uint64_t i = 0; i < count && d.Has(at, 2); ++i) {
      // Offsets add up from (0,0), so each point is relative to the one before.
      cur.X += value(at);
      cur.Y += value(at);
      pts.push_back(cur);
    }
  } else {
    const bool compressed = flags & kFlagC;
    const uint64_t size = compressed ? 4 : 8;
    // Fixed-size points are all-or-nothing: if the whole array does not fit, no points are
    // returned.
    if (!d.Has(at, count, size)) return pts;
    pts.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i, at += size)
      pts.push_back(compressed ? TPt{double(d.I16(at)), double(d.I16(at + 2))} : TPt{d.F32(at), d.F32(at + 4)});
  }
  // On a fixed-size read that fails, end is left unchanged.
  if (end) *end = at;
  return pts;
}

// The four values are x, y, width and height. Right and Bottom are computed from them, so negative
// sizes give inverted rectangles.
bool TEmfPlusPlayer::ReadRect(const TByteReader& d, uint64_t at, bool compressed, TMetaRect& r) const {
  if (compressed) {
    if (!d.Has(at, 8)) return false;
    r = {double(d.I16(at)), double(d.I16(at + 2)), 0, 0};
    r.Right = r.Left + d.I16(at + 4), r.Bottom = r.Top + d.I16(at + 6);
  } else {
    if (!d.Has(at, 16)) return false;
    r = {d.F32(at), d.F32(at + 4), 0, 0};
    r.Right = r.Left + d.F32(at + 8), r.Bottom = r.Top + d.F32(at + 12);
  }
  // Any infinite or NaN value makes the rectangle unusable for the caller.
  return std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) && std::isfinite(r.Bottom);
}

void TEmfPlusPlayer::AddPath(const TPlusPath& path) {
  for (size_t i = 0; i < path.Points.size(); ++i) {
    const TPt& p = path.Points[i];
    const uint8_t t = path.Types[i];
    // The low three bits of a type give the point's role. Type 0 starts a subpath. A first point
    // that is not type 0 also starts one, because cairo needs a current point before line_to.
    if ((t & 7) == 0 || !cairo_has_current_point(Cr)) {
      cairo_move_to(Cr, p.X, p.Y);
    } else if ((t & 7) == 3 && i + 2 < path.Points.size()) {
      cairo_curve_to(Cr, p.X, p.Y, path.Points[i + 1].X, path.Points[i + 1].Y, path.Points[i + 2].X,
                     path.Points[i + 2].Y);
      i += 2;
      // The close bit is taken from the curve's last point, the one the loop index now rests on.
      if (path.Types[i] & 0x80) cairo_close_path(Cr);
      continue;
    } else {
      cairo_line_to(Cr, p.X, p.Y);
    }
    // Bit 0x80 closes the subpath after this point.
    if (t & 0x80) cairo_close_path(Cr);
  }
}

void TEmfPlusPlayer::ArcPath(const TMetaRect& r, double start, double sweep, bool pie) {
  const double cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  const double rx = std::fabs(r.Width()) / 2, ry = std::fabs(r.Height()) / 2;
  // Degenerate boxes and non-finite angles add nothing to the path. Callers still fill or stroke
  // whatever path is there, which after Begin is empty.
  if (rx <= 0 || ry <= 0 || !std::isfinite(start) || !std::isfinite(sweep)) return;
  const cairo_matrix_t m = Matrix();
  // This is the larger absolute row sum of the transform's linear part, an upper bound on how much
  // it stretches a length. Arcs whose radius would exceed kFarPixels in device space are skipped.
  const double norm = std::max(std::fabs(m.xx) + std::fabs(m.xy), std::fabs(m.yx) + std::fabs(m.yy));
  if (!(std::max(rx, ry) * norm < kFarPixels)) return;
  // Sweeps beyond one full turn either way are treated as a full turn.
  sweep = std::max(-360.0, std::min(360.0, sweep));
  // GDI+ angles run clockwise on the screen, from the x axis.
  const double a1 = start * kPi / 180, a2 = (start + sweep) * kPi / 180;
  // Scaling to a unit circle turns cairo's circular arc into the ellipse of the box. The save and
  // restore drop that scale while keeping the path, which is already stored in device space.
  cairo_save(Cr);
  cairo_translate(Cr, cx, cy);
  cairo_scale(Cr, rx, ry);
  // A pie starts at the centre and closes back to it. A plain arc or ellipse opens a new subpath
  // so no line joins it to earlier geometry.
  if (pie)
    cairo_move_to(Cr, 0, 0);
  else
    cairo_new_sub_path(Cr);
  if (sweep >= 0)
    cairo_arc(Cr, 0, 0, 1, a1, a2);
  else
    cairo_arc_negative(Cr, 0, 0, 1, a1, a2);
  if (pie) cairo_close_path(Cr);
  cairo_restore(Cr);
}

void TEmfPlusPlayer::CurvePath(const std::vector<TPt>& p, double tension, bool closed) {
  const size_t n = p.size();
  if (n < 2) return;
  // A cardinal spline as Bézier pieces: each control point a third of the
  // tension along the neighbours' chord.
  const double t = (std::isfinite(tension) ? tension : 0.5) / 3;
  auto at = [&](long i) -> const TPt& {
    // Closed curves wrap their indices around, while open curves repeat the end points. An open
    // curve's first and last tangents therefore use the end point itself as the missing neighbour.
    if (closed) return p[size_t((i % long(n) + long(n)) % long(n))];
    return p[size_t(std::max(0L, std::min(long(n) - 1, i)))];
  };
  cairo_move_to(Cr, p[0].X, p[0].Y);
  // A closed curve with n points has n segments, ending back at p[0]. An open curve has n − 1.
  const long segments = closed ? long(n) : long(n) - 1;
  for (long i = 0; i < segments; ++i) {
    const TPt &p0 = at(i - 1), &p1 = at(i), &p2 = at(i + 1), &p3 = at(i + 2);
    cairo_curve_to(Cr, p1.X + t * (p2.X - p0.X), p1.Y + t * (p2.Y - p0.Y), p2.X - t * (p3.X - p1.X),
                   p2.Y - t * (p3.Y - p1.Y), p2.X, p2.Y);
  }
  if (closed) cairo_close_path(Cr);
}

// ---------------------------------------------------------------- clipping

void TEmfPlusPlayer::SetClip(std::vector<TClipPart> parts, uint32_t mode) {
  // A new TClip is always built rather than editing the shared one. States stored in Saved that
  // share the old pointer keep their clip unchanged.
  auto clip = std::make_shared<TClip>();
  switch (mode) {
    case 0: *clip = std::move(parts); break;  // replace
    case 1:                                  // intersect
      // Intersect copies the current parts and appends the new ones, and Begin clips by each part
      // in turn.
      if (State.Clip) *clip = *State.Clip;
      for (auto& p : parts) clip->push_back(p);
      break;
    case 4: {  // exclude: each part's outside
      if (State.Clip) *clip = *State.Clip;
      // Each excluded part becomes a rectangle one pixel larger than the picture with the part
      // inside it, filled even-odd. What is left is the picture minus that part.
      for (auto& p : parts) {
        cairo_save(Cr);
        cairo_new_path(Cr);
        cairo_identity_matrix(Cr);
        cairo_rectangle(Cr, -1, -1, Dev.PictureWidth() + 2, Dev.PictureHeight() + 2);
        cairo_append_path(Cr, p.Path.get());
        cairo_path_t* path = cairo_copy_path(Cr);
        cairo_new_path(Cr);
        cairo_restore(Cr);
        // Paths that cairo failed to copy are dropped, so a failed exclusion has no effect.
        if (path && path->status == CAIRO_STATUS_SUCCESS)
          clip->push_back({TPath(path, cairo_path_destroy), CAIRO_FILL_RULE_EVEN_ODD});
        else if (path)
          cairo_path_destroy(path);
      }
      break;
    }
    default:  // union, xor, complement: the union where the clip is whole, else the new parts
      // With no clip, the whole picture is already inside, and union, xor and complement leave it
      // unchanged.
      if (!State.Clip) return;
      *clip = std::move(parts);
      break;
  }
  State.Clip = clip;
}

// Reads one region node at at, moving at past it, and appends device-space clip parts whose
// intersection stands for the node. Depth above 32 fails, and each node charges one point to the
// budget.
bool TEmfPlusPlayer::RegionParts(const TByteReader& d, uint64_t& at, std::vector<TClipPart>& parts, int depth) {
  if (depth > 32 || !d.Has(at, 4) || !Dev.ChargePoints(1)) return false;
  const uint32_t type = d.U32(at);
  at += 4;
  // Copies the current path in device space by switching to the identity matrix, restores the
  // matrix, and clears the path. A failed copy returns null, which makes the caller's node fail.
  auto copy = [&]() -> TPath {
    cairo_matrix_t m;
    cairo_get_matrix(Cr, &m);
    cairo_identity_matrix(Cr);
    cairo_path_t* p = cairo_copy_path(Cr);
    cairo_set_matrix(Cr, &m);
    cairo_new_path(Cr);
    if (p && p->status != CAIRO_STATUS_SUCCESS) cairo_path_destroy(p), p = nullptr;
    return p ? TPath(p, cairo_path_destroy) : nullptr;
  };
  const cairo_matrix_t m = Matrix();
  switch (type) {
    case 0x10000000: {  // rectangle
      TMetaRect r;
      // Rectangle nodes use float coordinates only.
      if (!ReadRect(d, at, false, r)) return false;
      at += 16;
      cairo_new_path(Cr);
      cairo_set_matrix(Cr, &m);
      cairo_rectangle(Cr, r.Left, r.Top, r.Width(), r.Height());
      parts.push_back({copy(), CAIRO_FILL_RULE_WINDING});
      return parts.back().Path != nullptr;
    }
    case 0x10000001: {  // path
      const uint64_t size = d.U32(at);
      TPlusPath path;
      // A path node is a size-prefixed path object, filled even-odd like the path records.
      if (!d.Has(at + 4, size) || !ParsePath(d.Sub(at + 4, size), path)) return false;
      at += 4 + size;
      cairo_new_path(Cr);
      cairo_set_matrix(Cr, &m);
      AddPath(path);
      parts.push_back({copy(), CAIRO_FILL_RULE_EVEN_ODD});
      return parts.back().Path != nullptr;
    }
    case 0x10000002:  // empty: nothing inside
      cairo_new_path(Cr);
      cairo_identity_matrix(Cr);
      // A 1×1 square at (−10,−10) in device space lies outside any picture, so clipping to it
      // hides everything.
      cairo_rectangle(Cr, -10, -10, 1, 1);
      parts.push_back({copy(), CAIRO_FILL_RULE_WINDING});
      return parts.back().Path != nullptr;
    // An infinite region contributes no parts and so does not restrict the clip. In a replace-mode
    // clip record this clears the clip.
    case 0x10000003: return true;  // infinite: no part
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
      // Both children are parsed, consuming their bytes in order, before the combination is
      // chosen. A failing child fails the whole region.
      std::vector<TClipPart> left, right;
      if (!RegionParts(d, at, left, depth + 1) || !RegionParts(d, at, right, depth + 1)) return false;
      if (type == 1) {  // intersection
        parts.insert(parts.end(), left.begin(), left.end());
        parts.insert(parts.end(), right.begin(), right.end());
      } else if (type == 2 && left.size() == 1 && right.size() == 1) {  // union of two simple parts
        cairo_new_path(Cr);
        cairo_identity_matrix(Cr);
        cairo_append_path(Cr, left[0].Path.get());
        cairo_append_path(Cr, right[0].Path.get());
        parts.push_back({copy(), CAIRO_FILL_RULE_WINDING});
      } else if (type == 4 && right.size() == 1) {  // left without right
        parts.insert(parts.end(), left.begin(), left.end());
        cairo_new_path(Cr);
        cairo_identity_matrix(Cr);
        cairo_rectangle(Cr, -1, -1, Dev.PictureWidth() + 2, Dev.PictureHeight() + 2);
        cairo_append_path(Cr, right[0].Path.get());
        parts.push_back({copy(), CAIRO_FILL_RULE_EVEN_ODD});
      } else {
        // Any other combination keeps only the left operand's parts.
        parts.insert(parts.end(), left.begin(), left.end());
      }
      return true;
    }
    default: return false;
  }
}

// ---------------------------------------------------------------- images and text

void TEmfPlusPlayer::DrawImage(const TPlusImage& image, TMetaRect src, const TPt dest[3]) {
  // The bitmap is a shared handle, so a metafile rendering can replace it here without touching
  // the stored image.
  TSurface bitmap = image.Bitmap;
  double sx = src.Left, sy = src.Top, sw = src.Width(), sh = src.Height();
  const cairo_matrix_t m = Matrix();
  if (!image.Metafile.empty()) {
    // A metafile image: played at the size it covers in the picture.
    if (NestedDepth >= 2) return;
    TPt corner[3];
    for (int i = 0; i < 3; ++i) {
      corner[i] = dest[i];
      cairo_matrix_transform_point(&m, &corner[i].X, &corner[i].Y);
    }
    // The target size is the device-space lengths of the parallelogram's two sides. For example,
    // points (0,0), (200,0) and (0,100) under a scale of 2 give a 400×200 surface.
    const double w = std::hypot(corner[1].X - corner[0].X, corner[1].Y - corner[0].Y);
    const double h = std::hypot(corner[2].X - corner[0].X, corner[2].Y - corner[0].Y);
    // Areas under one pixel on either side, or larger than the bitmap limit or the budget allows,
    // are not rendered.
    if (!(w >= 1 && h >= 1) || w * h > double(Dev.Budget().MaxBitmapPixels) || !Dev.ChargePixels(w * h)) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(std::ceil(w)), int(std::ceil(h)));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return;
    }
    cairo_surface_flush(s);
    ++NestedDepth;
    // PlayMetafile draws into the surface's own pixel buffer between the flush and mark_dirty
    // calls. The depth counter is raised around the call so nested images see it.
    const bool ok = PlayMetafile(image.Metafile, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                                 reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)));
    --NestedDepth;
    cairo_surface_mark_dirty(s);
    bitmap = AdoptSurface(s);
    if (!ok || !bitmap) return;
    // A rendered metafile is then drawn whole: its source rectangle becomes the full surface.
    sx = 0, sy = 0, sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  }
  if (bitmap && image.Metafile.empty() && image.Width > 0 && image.Height > 0) {
    // The kept bitmap may be smaller than the file's: its source rectangle shrinks alike.
    const double kx = cairo_image_surface_get_width(bitmap.get()) / image.Width;
    const double ky = cairo_image_surface_get_height(bitmap.get()) / image.Height;
    sx *= kx, sw *= kx, sy *= ky, sh *= ky;
  }
  if (!bitmap || sw == 0 || sh == 0 || !Begin()) return;
  // Source rectangle onto the parallelogram of the three points.
  cairo_matrix_t placed{(dest[1].X - dest[0].X) / sw, (dest[1].Y - dest[0].Y) / sw, (dest[2].X - dest[0].X) / sh,
                        (dest[2].Y - dest[0].Y) / sh, dest[0].X, dest[0].Y};
  // Inverting gives destination-to-source coordinates. The shift is applied afterwards so the
  // point dest[0] lands on (sx, sy) in the bitmap.
  cairo_matrix_t toSource = placed;
  if (Invertible(toSource) && cairo_matrix_invert(&toSource) == CAIRO_STATUS_SUCCESS) {
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, sx, sy);
    cairo_matrix_multiply(&toSource, &toSource, &shift);
    // The fill covers the parallelogram; its fourth corner is dest[1] + dest[2] − dest[0].
    cairo_move_to(Cr, dest[0].X, dest[0].Y);
    cairo_line_to(Cr, dest[1].X, dest[1].Y);
    cairo_line_to(Cr, dest[1].X + dest[2].X - dest[0].X, dest[1].Y + dest[2].Y - dest[0].Y);
    cairo_line_to(Cr, dest[2].X, dest[2].Y);
    cairo_close_path(Cr);
    if (Dev.ChargePath()) {
      cairo_pattern_t* p = cairo_pattern_create_for_surface(bitmap.get());
      cairo_pattern_set_matrix(p, &toSource);
      // A source rectangle past the image shows nothing there.
      cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
      cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
      cairo_set_source(Cr, p);
      cairo_fill(Cr);
      cairo_pattern_destroy(p);
    }
  }
  End();
}

void TEmfPlusPlayer::Text(uint16_t flags, const TByteReader& d, bool driver) {
  // The font id is the low byte of the flags. The brush is in the first 4 bytes of the data, or is
  // the colour itself when kFlagS is set.
  const TPlusObject* fo = Find(flags & 0xFF);
  const TPlusFont* font = fo ? std::get_if<TPlusFont>(fo) : nullptr;
  TPlusBrush brush;
  if (!font || !FillBrush(flags, d.U32(0), brush)) return;
  cairo_font_face_t* face = FontFace(font->Family, font->Style & 1, font->Style & 2);
  // The em size in world units (or in its own unit, through the page).
  // The em size in world units: pixels count as those, as GDI+ draws them.
  const double em = font->EmSize * (font->Unit <= 2 ? 1 : UnitScale(font->Unit) / (UnitScale(State.PageUnit) * State.PageScale));
  // Em sizes that are non-positive, not finite or above 1e6 draw nothing.
  if (!std::isfinite(em) || em <= 0 || em > 1e6) return;
  std::vector<cairo_glyph_t> glyphs;
  cairo_matrix_t fm;
  cairo_matrix_init_scale(&fm, em, em);
  if (!Begin()) return;
  // The font matrix scales by em in user space. Begin has already set the transform, so glyph
  // outlines follow the world, page and base matrices.
  UseFont(Cr, face, fm);
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(Cr);
  if (driver) {
    // Glyphs (or characters, with the map-lookup option) at their own positions.
    const uint32_t options = d.U32(4), count = d.U32(12);
    // End() returns void, so this closes the Begin and leaves the function in one statement.
    if (!d.Has(16, count, 10) || !Dev.ChargePoints(count)) return End();
    const uint64_t positions = 16 + 2 * uint64_t(count);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t g = d.U16(16 + 2 * i);
      const double x = d.F32(positions + 8 * i), y = d.F32(positions + 8 * i + 4);
      // Option bit 1 means the codes are characters. Each one is converted to UTF-8 and mapped to
      // glyphs by the font at its position. Otherwise the codes are glyph indices used directly.
      if (options & 1) {
        const std::string utf8 = ToUtf8(std::u32string(1, char32_t(g)));
        cairo_glyph_t* gs = nullptr;
        int n = 0;
        if (cairo_scaled_font_text_to_glyphs(scaled, x, y, utf8.data(), int(utf8.size()), &gs, &n, nullptr, nullptr,
                                             nullptr) == CAIRO_STATUS_SUCCESS)
          for (int k = 0; k < n; ++k) glyphs.push_back(gs[k]);
        cairo_glyph_free(gs);
      } else {
        glyphs.push_back({g, x, y});
      }
    }
    // When the word at 8 is non-zero and 24 more bytes follow the positions, that matrix is
    // applied before the current transform. It is used only if the product is invertible.
    if (d.U32(8) && d.Has(positions + 8 * uint64_t(count), 24)) {
      const cairo_matrix_t extra = MatrixAt(d, positions + 8 * uint64_t(count));
      cairo_matrix_t both;
      const cairo_matrix_t m = Matrix();
      cairo_matrix_multiply(&both, &extra, &m);
      if (Invertible(both)) cairo_set_matrix(Cr, &both);
    }
  } else {
    // A string laid out in its rectangle, by its format's alignment.
    const uint32_t formatId = d.U32(4), length = d.U32(8);
    TMetaRect r;
    if (!ReadRect(d, 12, false, r) || !d.Has(28, length, 2) || !Dev.ChargePoints(length)) return End();
    const std::string utf8 = ToUtf8(DecodeUtf16(d.Bytes(28), length));
    const TPlusObject* fmt = Find(formatId);
    // A missing or wrong-kind format falls back to a default TPlusFormat.
    const TPlusFormat format = fmt && std::holds_alternative<TPlusFormat>(*fmt) ? std::get<TPlusFormat>(*fmt) : TPlusFormat();
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(scaled, &fe);
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(scaled, utf8.c_str(), &te);
    // Extents come in user space: the world's units here.
    double x = r.Left, y = r.Top + fe.ascent;
    if (r.Width() > 0) {
      // Centring uses the string's advance on a single line, with no wrapping. For example, a
      // 100-wide box and 40 units of text start at Left + 30.
      if (format.Align == 1) x = r.Left + (r.Width() - te.x_advance) / 2;
      if (format.Align == 2) x = r.Right - te.x_advance;
    }
    if (r.Height() > 0) {
      if (format.LineAlign == 1) y = r.Top + (r.Height() - fe.ascent - fe.descent) / 2 + fe.ascent;
      if (format.LineAlign == 2) y = r.Bottom - fe.descent;
    }
    cairo_glyph_t* gs = nullptr;
    int n = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled, x, y, utf8.data(), int(utf8.size()), &gs, &n, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS)
      glyphs.assign(gs, gs + n);
    cairo_glyph_free(gs);
  }
  // This is the em size in device pixels. Each glyph is charged as an (em + 1)² square, and text
  // under 0.3 pixels is skipped without drawing.
  double pxSize = em * std::sqrt(std::fabs(Matrix().xx * Matrix().yy - Matrix().xy * Matrix().yx));
  if (Dev.ChargePixels(double(glyphs.size()) * (pxSize + 1) * (pxSize + 1)) && pxSize >= 0.3) {
    SetBrush(brush);
    cairo_show_glyphs(Cr, glyphs.data(), int(glyphs.size()));
  }
  End();
}

// ---------------------------------------------------------------- records

void TEmfPlusPlayer::Record(uint16_t type, uint16_t flags, const TByteReader& d) {
  // GetDc stays set only until the next record of any other type.
  if (type != 0x4004) GetDc = false;
  TPlusBrush brush;
  TMetaRect r;
  const bool compressed = flags & kFlagC;
  switch (type) {
    case 0x4001:  // header: its logical resolution
      Active = true;
      // Resolutions outside 1–99999 are ignored, and the previous value is kept.
      if (d.U32(8) > 0 && d.U32(8) < 100000) DpiX = d.U32(8);
      if (d.U32(12) > 0 && d.U32(12) < 100000) DpiY = d.U32(12);
      break;
    case 0x4004: GetDc = true; break;
    case 0x4008: Object(flags, d); break;
    case 0x4009:  // clear
      if (Begin()) {
        // Clear paints the whole picture in device space with the colour at offset 0, through the
        // current clip and compositing mode.
        cairo_identity_matrix(Cr);
        cairo_rectangle(Cr, 0, 0, Dev.PictureWidth(), Dev.PictureHeight());
        brush.Color = d.U32(0);
        Fill(brush);
        End();
      }
      break;
    case 0x400A:    // fill rects
    case 0x400B: {  // draw rects
      const bool fill = type == 0x400A;
      // Fill records carry a brush at 0 and the count at 4. Draw records take the pen id from the
      // flags and have the count at 0. Rectangles are 8 bytes compressed or 16 otherwise.
      const uint64_t count = d.U32(fill ? 4 : 0), at = fill ? 8 : 4;
      const TPlusPen* pen = fill ? nullptr : Pen(flags);
      if ((fill && !FillBrush(flags, d.U32(0), brush)) || (!fill && !pen)) break;
      // Every rectangle must be present before any is drawn, and each one is charged as four
      // points.
      if (!d.Has(at, count, compressed ? 8 : 16) || !Dev.ChargePoints(size_t(count) * 4) || !Begin()) break;
      // Rectangles whose values are not finite are left out. The others are filled or stroked
      // together as one path.
      for (uint64_t i = 0; i < count; ++i)
        if (ReadRect(d, at + i * (compressed ? 8 : 16), compressed, r))
          cairo_rectangle(Cr, r.Left, r.Top, r.Width(), r.Height());
      fill ? Fill(brush) : Stroke(*pen);
      End();
      break;
    }
    case 0x400C: {  // fill polygon
      if (!FillBrush(flags, d.U32(0), brush)) break;
      const std::vector<TPt> pts = ReadPoints(d, 8, d.U32(4), flags);
      if (pts.empty() || !Dev.ChargePoints(pts.size()) || !Begin()) break;
      cairo_move_to(Cr, pts[0].X, pts[0].Y);
      // The loop draws a zero-length line back to the first point, then closes the path.
      for (const TPt& p : pts) cairo_line_to(Cr, p.X, p.Y);
      cairo_close_path(Cr);
      // Even-odd filling means self-overlapping polygons leave holes where they cross.
      cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
      Fill(brush);
      End();
      break;
    }
    case 0x400D:    // draw lines
    case 0x4019: {  // draw Béziers
      const TPlusPen* pen = Pen(flags);
      const std::vector<TPt> pts = ReadPoints(d, 4, d.U32(0), flags);
      if (!pen || pts.size() < 2 || !Dev.ChargePoints(pts.size()) || !Begin()) break;
      cairo_move_to(Cr, pts[0].X, pts[0].Y);
      if (type == 0x400D) {
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(Cr, pts[i].X, pts[i].Y);
        // Flag 0x2000 closes the line back to its first point.
        if (flags & 0x2000) cairo_close_path(Cr);
      } else {
        // Cubic pieces start at point 1 and take three points each. Trailing points that do not
        // make a full piece are ignored.
        for (size_t i = 1; i + 2 < pts.size() + 0 && i + 2 <= pts.size() - 1; i += 3)
          cairo_curve_to(Cr, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
      }
      Stroke(*pen);
      End();
      break;
    }
    case 0x400E:    // fill ellipse
    case 0x400F:    // draw ellipse
    case 0x4010:    // fill pie
    case 0x4011:    // draw pie
    case 0x4012: {  // draw arc
      const bool fill = type == 0x400E || type == 0x4010;
      const bool angles = type >= 0x4010;
      // The rectangle follows an optional 4-byte brush and optional 8 bytes of start and sweep
      // angles. For example, fill pie puts the angles at 4 and 8 and the rectangle at 12.
      const uint64_t at = (fill ? 4 : 0) + (angles ? 8 : 0);
      const TPlusPen* pen = fill ? nullptr : Pen(flags);
      if ((fill && !FillBrush(flags, d.U32(0), brush)) || (!fill && !pen)) break;
      if (!ReadRect(d, at, compressed, r) || !Begin()) break;
      const double start = angles ? d.F32(at - 8) : 0, sweep = angles ? d.F32(at - 4) : 360;
      ArcPath(r, start, sweep, type == 0x4010 || type == 0x4011);
      // Ellipses are closed subpaths. Pies close inside ArcPath, and arcs stay open.
      if (!angles) cairo_close_path(Cr);
      fill ? Fill(brush) : Stroke(*pen);
      End();
      break;
    }
    case 0x4013: {  // fill region
      const TPlusObject* o = Find(flags);
      // The region id is in the flags and the brush in the data. The region's nodes start 8 bytes
      // into its stored bytes.
      if (!FillBrush(flags, d.U32(0), brush) || !o || !std::holds_alternative<TPlusRegion>(*o)) break;
      const TByteReader nodes(std::get<TPlusRegion>(*o).Nodes);
      std::vector<TClipPart> parts;
      uint64_t at = 8;
      if (!RegionParts(nodes, at, parts, 0)) break;
      // Filled as the clip of a picture-wide rectangle.
      auto saved = State.Clip;
      SetClip(parts, 1);
      if (Begin()) {
        cairo_identity_matrix(Cr);
        cairo_rectangle(Cr, 0, 0, Dev.PictureWidth(), Dev.PictureHeight());
        Fill(brush);
        End();
      }
      State.Clip = saved;
      break;
    }
    case 0x4014:    // fill path
    case 0x4015: {  // draw path
      const TPlusObject* o = Find(flags);
      const TPlusPath* path = o ? std::get_if<TPlusPath>(o) : nullptr;
      const bool fill = type == 0x4014;
      // A filled path takes its brush from offset 0; a drawn path takes its pen id from the same
      // place.
      const TPlusPen* pen = fill ? nullptr : Pen(d.U32(0));
      if (!path || (fill && !FillBrush(flags, d.U32(0), brush)) || (!fill && !pen) || !Begin()) break;
      AddPath(*path);
      cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
      fill ? Fill(brush) : Stroke(*pen);
      End();
      break;
    }
    case 0x4016:    // fill closed curve: brush, tension, count, points
    case 0x4017:    // draw closed curve: tension, count, points
    case 0x4018: {  // draw curve: tension, offset, segments, count, points
      const bool fill = type == 0x4016;
      const uint64_t at = fill ? 4 : 0;
      const double tension = d.F32(at);
      // Open curves carry an offset and a segment count before the point count, both of which are
      // skipped, so their count sits 8 bytes later.
      const uint64_t countAt = type == 0x4018 ? at + 12 : at + 4;
      const TPlusPen* pen = fill ? nullptr : Pen(flags);
      if ((fill && !FillBrush(flags, d.U32(0), brush)) || (!fill && !pen)) break;
      const std::vector<TPt> pts = ReadPoints(d, countAt + 4, d.U32(countAt), flags);
      if (pts.size() < 2 || !Dev.ChargePoints(pts.size()) || !Begin()) break;
      // Fill and draw of closed curves both pass closed = true. Only 0x4018 draws an open spline.
      CurvePath(pts, tension, type != 0x4018);
      fill ? Fill(brush) : Stroke(*pen);
      End();
      break;
    }
    case 0x401A:    // draw image: attributes, source unit, source rectangle, destination
    case 0x401B: {  // draw image points: ..., count, three points
      const TPlusObject* o = Find(flags);
      const TPlusImage* image = o ? std::get_if<TPlusImage>(o) : nullptr;
      TMetaRect src;
      // The image id is in the flags. The source rectangle is always float, at offset 8 after the
      // attributes and source unit.
      if (!image || !ReadRect(d, 8, false, src)) break;
      TPt dest[3];
      if (type == 0x401A) {
        if (!ReadRect(d, 24, compressed, r)) break;
        dest[0] = {r.Left, r.Top}, dest[1] = {r.Right, r.Top}, dest[2] = {r.Left, r.Bottom};
      } else {
        const std::vector<TPt> pts = ReadPoints(d, 28, 3, flags);
        // The image-points record must say exactly three points and supply them: top-left,
        // top-right and bottom-left.
        if (d.U32(24) != 3 || pts.size() != 3) break;
        std::copy(pts.begin(), pts.end(), dest);
      }
      DrawImage(*image, src, dest);
      break;
    }
    case 0x401C: Text(flags, d, false); break;
    case 0x4036: Text(flags, d, true); break;
    // The compositing mode is in the low byte, and only value 1 selects copy.
    case 0x4023: State.Copy = (flags & 0xFF) == 1; break;
    case 0x4025:  // save
    case 0x4028:  // begin container without parameters
      // The state is stored under the id from the record. At most 4096 are kept, and a repeated id
      // overwrites its state.
      if (Saved.size() < 4096) Saved[d.U32(0)] = State;
      break;
    case 0x4027: {  // begin container: destination and source rectangles in a unit
      TMetaRect dst, src;
      if (Saved.size() < 4096) Saved[d.U32(32)] = State;
      // The state is saved before the rectangles are checked, so an invalid container still pairs
      // with its end record.
      if (!ReadRect(d, 0, false, dst) || !ReadRect(d, 16, false, src) || src.Width() == 0 || src.Height() == 0) break;
      // The container's unit is converted into the current page's world units. For example, equal
      // units with a 50-wide source in a 100-wide destination give sx = 2.
      const double unit = UnitScale(flags & 0xFF) / (UnitScale(State.PageUnit) * State.PageScale);
      const double sx = dst.Width() / src.Width() * unit, sy = dst.Height() / src.Height() * unit;
      cairo_matrix_t c{sx, 0, 0, sy, dst.Left * unit - src.Left * sx, dst.Top * unit - src.Top * sy};
      // c is applied before the existing world transform, so contents drawn in source coordinates
      // land on the destination rectangle.
      cairo_matrix_multiply(&State.World, &c, &State.World);
      break;
    }
    case 0x4026:    // restore
    case 0x4029: {  // end container
      // Unknown ids are ignored. A found state is restored, and the erase removes that entry and
      // every entry after it in Saved's iteration order.
      auto it = Saved.find(d.U32(0));
      if (it == Saved.end()) break;
      State = it->second;
      Saved.erase(it, Saved.end());
      break;
    }
    case 0x402A: State.World = MatrixAt(d, 0); break;
    case 0x402B: cairo_matrix_init_identity(&State.World); break;
    case 0x402C:  // multiply: after the world's (flag A) or before it
    case 0x402D:
    case 0x402E:
    case 0x402F: {
      cairo_matrix_t m;
      if (type == 0x402C) m = MatrixAt(d, 0);
      if (type == 0x402D) cairo_matrix_init_translate(&m, d.F32(0), d.F32(4));
      if (type == 0x402E) cairo_matrix_init_scale(&m, d.F32(0), d.F32(4));
      if (type == 0x402F) cairo_matrix_init_rotate(&m, d.F32(0) * kPi / 180);
      // With flag 0x2000, m is applied after the current world transform; otherwise before it.
      if (flags & 0x2000)
        cairo_matrix_multiply(&State.World, &State.World, &m);
      else
        cairo_matrix_multiply(&State.World, &m, &State.World);
      break;
    }
    case 0x4030:  // page transform: unit in the flags, scale
      State.PageUnit = flags & 0xFF;
      // A scale that is not finite, or is zero or less, resets to 1, so Matrix never multiplies by
      // it.
      State.PageScale = std::isfinite(d.F32(0)) && d.F32(0) > 0 ? d.F32(0) : 1;
      break;
    case 0x4031: State.Clip.reset(); break;
    case 0x4032:  // set clip rectangle
    case 0x4033:  // set clip path
    case 0x4034: {  // set clip region
      // Bits 8–11 of the flags select the combine mode used by SetClip: 0 replace, 1 intersect, 4
      // exclude, and the rest union-like.
      const uint32_t mode = (flags >> 8) & 0xF;
      std::vector<TClipPart> parts;
      const cairo_matrix_t m = Matrix();
      // A degenerate transform leaves the clip as it was.
      if (!Invertible(m)) break;
      cairo_save(Cr);
      if (type == 0x4032) {
        if (!ReadRect(d, 0, false, r)) {
          cairo_restore(Cr);
          break;
        }
        cairo_new_path(Cr);
        cairo_set_matrix(Cr, &m);
        cairo_rectangle(Cr, r.Left, r.Top, r.Width(), r.Height());
        // Switching to the identity matrix before copying stores the path in device coordinates.
        // Begin and later records can then replay it under any transform.
        cairo_identity_matrix(Cr);
        cairo_path_t* p = cairo_copy_path(Cr);
        if (p && p->status == CAIRO_STATUS_SUCCESS) parts.push_back({TPath(p, cairo_path_destroy), CAIRO_FILL_RULE_WINDING});
        else if (p) cairo_path_destroy(p);
      } else if (type == 0x4033) {
        const TPlusObject* o = Find(flags);
        const TPlusPath* path = o ? std::get_if<TPlusPath>(o) : nullptr;
        if (path) {
          cairo_new_path(Cr);
          cairo_set_matrix(Cr, &m);
          AddPath(*path);
          cairo_identity_matrix(Cr);
          cairo_path_t* p = cairo_copy_path(Cr);
          if (p && p->status == CAIRO_STATUS_SUCCESS) parts.push_back({TPath(p, cairo_path_destroy), CAIRO_FILL_RULE_EVEN_ODD});
          else if (p) cairo_path_destroy(p);
        }
      } else {
        const TPlusObject* o = Find(flags);
        if (o && std::holds_alternative<TPlusRegion>(*o)) {
          const TByteReader nodes(std::get<TPlusRegion>(*o).Nodes);
          uint64_t at = 8;
          // A malformed region gives no parts. With replace mode, that clears the clip.
          if (!RegionParts(nodes, at, parts, 0)) parts.clear();
        }
      }
      cairo_new_path(Cr);
      cairo_restore(Cr);
      // A rectangle or path that produced nothing leaves the clip alone. Only an empty region can
      // reach the reset or combine below.
      if (parts.empty() && type != 0x4034) break;
      if (parts.empty() && mode == 0) {
        State.Clip.reset();  // an infinite region
        break;
      }
      SetClip(parts, mode);
      break;
    }
    case 0x4035: {  // offset clip
      if (!State.Clip) break;
      // The offset is in world units. It is converted to a device-space distance, without
      // translation, before being applied to the stored device paths.
      double dx = d.F32(0), dy = d.F32(4);
      const cairo_matrix_t m = Matrix();
      cairo_matrix_transform_distance(&m, &dx, &dy);
      auto clip = std::make_shared<TClip>();
      cairo_save(Cr);
      for (const TClipPart& part : *State.Clip) {
        cairo_new_path(Cr);
        cairo_identity_matrix(Cr);
        // Each part is redrawn shifted by the offset and copied again under the identity, so the
        // stored paths move in device space.
        cairo_translate(Cr, dx, dy);
        cairo_append_path(Cr, part.Path.get());
        cairo_identity_matrix(Cr);
        cairo_path_t* p = cairo_copy_path(Cr);
        if (p && p->status == CAIRO_STATUS_SUCCESS) clip->push_back({TPath(p, cairo_path_destroy), part.Rule});
        else if (p) cairo_path_destroy(p);
      }
      cairo_new_path(Cr);
      cairo_restore(Cr);
      // This is a new TClip, so states kept in Saved keep their unshifted clip.
      State.Clip = clip;
      break;
    }
    default: break;  // rendering hints, comments, the end of file and the rest: nothing to draw
  }
}

}  // namespace mfplay
