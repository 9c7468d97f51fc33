/*
 * Keeps process-wide cursor tables: named bitmap resources, each with a painter and a hot spot;
 * cursor images the program makes, addressed by handles counted up from kFirstProgramCursor; and
 * the screen's cursor handle for each index. LoadCursorResource paints a registered resource once,
 * turns the bitmap into an image with ImageOf, registers that image through CreateProgramCursor
 * and caches the handle it gets back. Registering a name again drops that cache. CursorToIdc maps
 * the built-in cursor indexes to IDC values and looks other indexes up in the screen table,
 * falling back to the arrow.
 */
#include "platform/Cursors.h"

#include <algorithm>
#include <map>

#include "platform/SysUtils.h"

namespace {

// One registered resource; Loaded is the cached program cursor handle, or 0 until a load succeeds.
struct TCursorResource {
  TBitmapResourcePainter Painter;
  TPoint HotSpot;
  HCURSOR Loaded = 0;
};

struct TCursorTables {
  std::map<std::string, TCursorResource> Resources;  // by upper-case name
  std::vector<TCursorImage> Images;                  // handle - kFirstProgramCursor
  std::map<TCursor, HCURSOR> Screen;
};

TCursorTables& Tables() {
  static TCursorTables* t = new TCursorTables();  // lives as long as the program
  return *t;
}

// Builds one pixel value per bitmap pixel, row by row, so Pixels.size() equals Width * Height. An
// empty picture gives back a default-constructed image.
TCursorImage ImageOf(TBitmap& picture, TPoint hotSpot) {
  TCursorImage image;
  if (picture.Empty()) return image;
  image.Width = picture.Width();
  image.Height = picture.Height();
  image.HotSpot = hotSpot;
  // The bottom-left pixel picks the colour treated as clear, and every pixel equal to it is stored
  // as 0.
  const TColor clear = ColorToRGB(picture.Pixel(0, image.Height - 1));
  image.Pixels.reserve(size_t(image.Width) * size_t(image.Height));
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      TColor c = picture.Pixel(x, y);
      uint32_t rgb = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
      // Other pixels pack as the top byte set plus 0xRRGGBB, so pure red becomes 0xFFFF0000.
      image.Pixels.push_back(c == clear ? 0u : 0xFF000000u | rgb);
    }
  return image;
}

}  // namespace

void RegisterCursorResource(const std::string& name, TBitmapResourcePainter painter, TPoint hotSpot) {
  // operator[] creates the entry or overwrites an existing one with the same upper-cased name.
  // Loaded is reset so the next load paints the new picture.
  TCursorResource& r = Tables().Resources[UpperCase(name)];
  r.Painter = std::move(painter);
  r.HotSpot = hotSpot;
  r.Loaded = 0;
}

bool CursorResourceExists(const std::string& name) { return Tables().Resources.count(UpperCase(name)) != 0; }

HCURSOR LoadCursorResource(const std::string& name) {
  auto it = Tables().Resources.find(UpperCase(name));
  // An unknown name, or an entry without a painter, gives handle 0.
  if (it == Tables().Resources.end() || !it->second.Painter) return 0;
  TCursorResource& r = it->second;
  if (r.Loaded) return r.Loaded;
  TBitmap picture;
  r.Painter(picture);
  // If CreateProgramCursor refuses the image, Loaded stays 0 and the next call paints and tries
  // again.
  r.Loaded = CreateProgramCursor(ImageOf(picture, r.HotSpot));
  return r.Loaded;
}

HCURSOR CreateProgramCursor(TCursorImage image) {
  // Rejects an empty size or a pixel count that does not match it. A 32x32 image needs exactly
  // 1024 pixels.
  if (image.Width <= 0 || image.Height <= 0 || image.Pixels.size() != size_t(image.Width) * size_t(image.Height))
    return 0;
  // The hot spot is clamped into the image, so (40, -3) on a 32x32 image becomes (31, 0).
  image.HotSpot.X = std::clamp(image.HotSpot.X, 0, image.Width - 1);
  image.HotSpot.Y = std::clamp(image.HotSpot.Y, 0, image.Height - 1);
  std::vector<TCursorImage>& images = Tables().Images;
  images.push_back(std::move(image));
  // The handle is the base plus the vector index. Images are never removed, so a handle stays
  // valid for the life of the program.
  return kFirstProgramCursor + HCURSOR(images.size() - 1);
}

bool IsProgramCursor(HCURSOR cursor) { return ProgramCursorImage(cursor) != nullptr; }

const TCursorImage* ProgramCursorImage(HCURSOR cursor) {
  const std::vector<TCursorImage>& images = Tables().Images;
  // Handles below the base, or past the last image, are not program cursors.
  if (cursor < kFirstProgramCursor || cursor - kFirstProgramCursor >= HCURSOR(images.size())) return nullptr;
  return &images[size_t(cursor - kFirstProgramCursor)];
}

HCURSOR ScreenCursorHandle(TCursor index) {
  const std::map<TCursor, HCURSOR>& screen = Tables().Screen;
  auto it = screen.find(index);
  return it == screen.end() ? 0 : it->second;
}

void SetScreenCursorHandle(TCursor index, HCURSOR cursor) {
  // A zero handle erases the entry, so ScreenCursorHandle returns 0 for it and CursorToIdc shows
  // the arrow.
  if (cursor)
    Tables().Screen[index] = cursor;
  else
    Tables().Screen.erase(index);
}

intptr_t CursorToIdc(TCursor cursor) {
  switch (cursor) {
    case crNone: return 0;
    case crArrow: return IDC_ARROW;
    case crCross: return IDC_CROSS;
    case crIBeam: return IDC_IBEAM;
    case crSizeNESW: return IDC_SIZENESW;
    case crSizeNS: return IDC_SIZENS;
    case crSizeNWSE: return IDC_SIZENWSE;
    case crSizeWE: return IDC_SIZEWE;
    case crUpArrow: return IDC_UPARROW;
    case crHourGlass: return IDC_WAIT;
    case crDrag: return IDC_DRAG;
    case crNoDrop: return IDC_NODROP;
    case crHSplit: return IDC_HSPLIT;
    case crVSplit: return IDC_VSPLIT;
    case crMultiDrag: return IDC_MULTIDRAG;
    case crSQLWait: return IDC_SQLWAIT;
    case crNo: return IDC_NO;
    case crAppStart: return IDC_APPSTARTING;
    case crHelp: return IDC_HELP;
    case crHandPoint: return IDC_HAND;
    case crSizeAll: return IDC_SIZEALL;
    default: {
      // The program's own cursors (Screen->Cursors[n]); an empty slot
      // shows the arrow.
      HCURSOR own = ScreenCursorHandle(cursor);
      return own ? own : IDC_ARROW;
    }
  }
}
