// Fonts, pens, brushes, canvas, bitmaps, icons, pictures and image lists.
#include "platform/Graphics.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/CodePage.h"
#include "platform/GraphicsBackend.h"
#include "platform/PictureDecoder.h"
#include "platform/ReplaceFileStream.h"
#include "platform/SysUtils.h"

// Wraps a handle-based drawing backend in objects that keep their own description and build native
// handles only when asked. Fonts, brushes and pens create a handle on first use and drop it on any
// change that affects it, then tell their owner through OnChange. A canvas marks which of its
// font, pen and brush are selected into its device context, and RequiredState reselects them
// before each drawing call. A bitmap owns one TGdiBitmap and may lend it to a memory-DC canvas;
// that DC is freed before the image is handed out, replaced or drawn. The file also reads and
// writes BMP and ICO data, and holds pictures and fixed-size image lists built from these
// graphics.
int ScreenPixelsPerInch() {
  return GraphicsBackendInstalled() ? GraphicsBackend().PixelsPerInch() : DefaultPixelsPerInch;
}

namespace {
// Deletes a handle only while a backend is installed; with none installed, or for a null handle,
// nothing is called.
void SafeDelete(HGDIOBJ obj) {
  if (obj && GraphicsBackendInstalled()) DeleteObject(obj);
}

// Fonts of one description share one handle while any of them holds it:
// the labels and buttons of the windows ask for a few fonts between them,
// and each handle keeps its character tables. The drawing backend is part
// of the description, so a handle never outlives the backend that made it.
struct TSharedFont {
  // Created by the first acquire of a description; shared by every later acquire with the same
  // key.
  HFONT Handle = nullptr;
  // Counts successful acquires not yet released; the handle is deleted when this drops to zero.
  int Users = 0;
};
// Guards the shared font map, since fonts may be acquired and released from several threads.
std::mutex gSharedFontsLock;
std::map<std::string, TSharedFont>& SharedFonts() {
  // The map is allocated once and never deleted, so releases that run late in shutdown still find
  // it.
  static auto* fonts = new std::map<std::string, TSharedFont>;
  return *fonts;
}

// The key is the raw bytes of the backend pointer followed by the raw LOGFONT bytes, so two fonts
// share a handle only when both byte runs are identical.
std::string SharedFontKey(const LOGFONT& lf) {
  const void* backend = GraphicsBackendInstalled() ? &GraphicsBackend() : nullptr;
  std::string key(reinterpret_cast<const char*>(&backend), sizeof backend);
  key.append(reinterpret_cast<const char*>(&lf), sizeof lf);
  return key;
}

// operator[] inserts an empty entry for a new key; the handle is created only then, and a count is
// added only if creation succeeded, so a failed create returns null and a later call retries.
HFONT AcquireSharedFont(const LOGFONT& lf) {
  std::lock_guard<std::mutex> hold(gSharedFontsLock);
  TSharedFont& f = SharedFonts()[SharedFontKey(lf)];
  if (!f.Handle) f.Handle = CreateFontIndirect(&lf);
  if (f.Handle) ++f.Users;
  return f.Handle;
}

// A release whose key is unknown or whose handle differs from the stored one is ignored. Example:
// two fonts acquire, Users is 2; the first release leaves 1 and frees nothing; the second reaches
// 0, erases the entry and deletes the handle.
void ReleaseSharedFont(HFONT font, const LOGFONT& lf) {
  std::lock_guard<std::mutex> hold(gSharedFontsLock);
  auto& fonts = SharedFonts();
  auto it = fonts.find(SharedFontKey(lf));
  if (it == fonts.end() || it->second.Handle != font) return;
  if (--it->second.Users > 0) return;
  fonts.erase(it);
  SafeDelete(font);
}
}  // namespace

// Both sides must be positive and within MaxGraphicSide before the area is compared with
// MaxGraphicPixels; a zero side is rejected.
bool GraphicSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= MaxGraphicSide && height <= MaxGraphicSide &&
         width * height <= MaxGraphicPixels;
}

// ---------------------------------------------------------------------------

void TGraphicsObject::Changed() {
  // Runs the owner's callback only when one is set; subclasses call this after dropping or keeping
  // their handle.
  if (OnChange) OnChange(this);
}

// ---- TFont ----
TFont::TFont() = default;
// Gives back this font's share of the handle so the last owner deletes it.
TFont::~TFont() { FreeHandle(); }

// Releases with FHandleLogFont, the description captured at acquire time, because the current
// fields may already differ and would give another key.
void TFont::FreeHandle() {
  if (FHandle) ReleaseSharedFont(FHandle, FHandleLogFont);
  FHandle = nullptr;
}

// Dropping the handle first means the next Handle() rebuilds it from the fields as they are now.
void TFont::Changed() {
  FreeHandle();
  TGraphicsObject::Changed();
}

// Copies the description but not the resolution. Heights are copied as they are when both
// resolutions match, else converted through points: source height -16 at 96 pixels per inch gives
// Size 12, and a target at 120 gets -MulDiv(12, 120, 72) = -20.
void TFont::Assign(TPersistent* source) {
  if (auto* f = dynamic_cast<TFont*>(source)) {
    if (f == this) return;
    FName = f->FName;
    FHeight = FPixelsPerInch == f->FPixelsPerInch ? f->FHeight : -MulDiv(f->Size(), FPixelsPerInch, 72);
    FStyle = f->FStyle;
    FColor = f->FColor;
    FCharset = f->FCharset;
    FPitch = f->FPitch;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

// An empty name is ignored, so the face name is never cleared through this setter.
void TFont::SetName(const std::string& name) {
  if (name.empty() || name == FName) return;
  FName = name;
  Changed();
}

// A negative height is a character height in pixels; at 96 pixels per inch a height of -16 gives
// -MulDiv(-16, 72, 96) = 12 points, and SetSize(12) gives back -16.
int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, FPixelsPerInch, 72)); }

void TFont::SetHeight(int height) {
  if (height == FHeight) return;
  FHeight = height;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  // The colour is not part of the font handle.
  TGraphicsObject::Changed();
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == FCharset) return;
  FCharset = charset;
  Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == FPitch) return;
  FPitch = pitch;
  Changed();
}

// Builds the full description from the fields: bold maps to FW_BOLD, each other style to its flag,
// and the pitch to the matching LOGFONT pitch constant.
LOGFONT TFont::MakeLogFont() const {
  LOGFONT lf;
  lf.lfHeight = FHeight;
  lf.lfWidth = 0;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = FCharset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = FPitch == fpVariable ? VARIABLE_PITCH : FPitch == fpFixed ? FIXED_PITCH : DEFAULT_PITCH;
  SetLogFontFaceName(lf, FName);
  return lf;
}

// The description is stored before acquiring so that FreeHandle later releases under the same key.
HFONT TFont::Handle() {
  if (!FHandle) {
    FHandleLogFont = MakeLogFont();
    FHandle = AcquireSharedFont(FHandleLogFont);
  }
  return FHandle;
}

// Reads the description from the given handle and copies it in; the handle itself is not kept, and
// a null handle or a short read leaves the font unchanged.
void TFont::SetHandle(HFONT font) {
  if (!font) return;
  LOGFONT lf;
  if (GetObject(font, sizeof(lf), &lf) != int(sizeof(lf))) return;
  SetLogFont(lf);
}

// The face name is cut at the first zero or at LF_FACESIZE characters, whichever comes first; any
// weight of FW_BOLD or above counts as bold.
void TFont::SetLogFont(const LOGFONT& lf) {
  FName = std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  FHeight = lf.lfHeight;
  TFontStyles st;
  if (lf.lfWeight >= FW_BOLD) st.Include(fsBold);
  if (lf.lfItalic) st.Include(fsItalic);
  if (lf.lfUnderline) st.Include(fsUnderline);
  if (lf.lfStrikeOut) st.Include(fsStrikeOut);
  FStyle = st;
  FCharset = lf.lfCharSet;
  // Only the low two bits of lfPitchAndFamily hold the pitch; the family bits are dropped.
  int pitch = lf.lfPitchAndFamily & 3;
  FPitch = pitch == VARIABLE_PITCH ? fpVariable : pitch == FIXED_PITCH ? fpFixed : fpDefault;
  Changed();
}

// ---- TBrush ----
TBrush::TBrush() = default;
// Deletes this brush's own handle; brushes are not shared like fonts.
TBrush::~TBrush() { FreeHandle(); }

void TBrush::FreeHandle() {
  SafeDelete(FHandle);
  FHandle = nullptr;
}

void TBrush::Changed() {
  FreeHandle();
  TGraphicsObject::Changed();
}

// Copies the bitmap pointer, so both brushes use the same TBitmap; no brush deletes it.
void TBrush::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TBrush*>(source)) {
    if (b == this) return;
    FColor = b->FColor;
    FStyle = b->FStyle;
    FBitmap = b->FBitmap;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

// Also turns a clear brush solid, so setting the same colour on a clear brush still changes it and
// notifies.
void TBrush::SetColor(TColor color) {
  if (color == FColor && FStyle != bsClear) return;
  FColor = color;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

// Always notifies, even when the same bitmap is set again.
void TBrush::SetBitmap(TBitmap* bitmap) {
  FBitmap = bitmap;
  Changed();
}

HBRUSH TBrush::Handle() {
  if (!FHandle) {
    // A non-empty bitmap takes precedence over the style and gives a pattern brush.
    if (FBitmap && !FBitmap->Empty()) {
      FHandle = CreatePatternBrush(FBitmap->Handle());
    } else {
      switch (FStyle) {
        case bsSolid: FHandle = CreateSolidBrush(ColorToRGB(FColor)); break;
        case bsClear: {
          LOGBRUSH lb;
          lb.lbStyle = BS_NULL;
          FHandle = CreateBrushIndirect(&lb);
          break;
        }
        default: {
          static const int hatch[] = {0,        0,           HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL,
                                      HS_CROSS, HS_DIAGCROSS};
          // The hatch table is indexed directly by the style value.
          FHandle = CreateHatchBrush(hatch[FStyle], ColorToRGB(FColor));
          break;
        }
      }
    }
  }
  return FHandle;
}

// ---- TPen ----
int PenModeToRop2(TPenMode mode) {
  // Indexed by the mode value, so the order of this table must follow the order of TPenMode.
  static const int map[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,        R2_COPYPEN,  R2_NOTCOPYPEN,
                            R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                            R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  return map[mode];
}

TPen::TPen() = default;
TPen::~TPen() { FreeHandle(); }

// Deletes the pen's own handle; the next Handle() creates a new one.
void TPen::FreeHandle() {
  SafeDelete(FHandle);
  FHandle = nullptr;
}

void TPen::Changed() {
  FreeHandle();
  TGraphicsObject::Changed();
}

void TPen::Assign(TPersistent* source) {
  if (auto* p = dynamic_cast<TPen*>(source)) {
    if (p == this) return;
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

void TPen::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}
void TPen::SetWidth(int width) {
  // Negative widths are ignored, leaving the old width.
  if (width < 0 || width == FWidth) return;
  FWidth = width;
  Changed();
}
void TPen::SetStyle(TPenStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}
void TPen::SetMode(TPenMode mode) {
  if (mode == FMode) return;
  FMode = mode;
  // The mode is DC state, not part of the pen handle.
  TGraphicsObject::Changed();
}

// The style table is indexed by the style value; width and colour come from the fields at creation
// time.
HPEN TPen::Handle() {
  if (!FHandle) {
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle = CreatePen(styles[FStyle], FWidth, ColorToRGB(FColor));
  }
  return FHandle;
}

// ---- TCanvas ----
TCanvas::TCanvas() : FFont(new TFont), FBrush(new TBrush), FPen(new TPen) {
  // A change to the font, brush or pen only clears the matching valid flag; the canvas reselects
  // it at its next drawing call.
  FFont->OnChange = [this](TObject* s) { FontChanged(s); };
  FBrush->OnChange = [this](TObject* s) { BrushChanged(s); };
  FPen->OnChange = [this](TObject* s) { PenChanged(s); };
}

TCanvas::~TCanvas() {
  // Stock objects are selected back before the canvas goes, so the DC no longer holds this
  // canvas's objects; skipped without a backend.
  if (FHandle && GraphicsBackendInstalled()) DeselectHandles();
  // Clearing the callbacks stops a later change to the child objects from calling into this
  // canvas.
  FFont->OnChange = nullptr;
  FBrush->OnChange = nullptr;
  FPen->OnChange = nullptr;
}

void TCanvas::FontChanged(TObject*) { FState.Exclude(csFontValid); }
void TCanvas::PenChanged(TObject*) { FState.Exclude(csPenValid); }
void TCanvas::BrushChanged(TObject*) { FState.Exclude(csBrushValid); }

// The handle given out carries the canvas's font, pen and brush (and the
// brush's background mode), so text drawn on it directly, as DrawText does,
// looks like the canvas's own.
HDC TCanvas::Handle() {
  // Asks for every flag so the DC handed out has all three objects and the text and background
  // settings in place.
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC dc) {
  // Setting the same DC again is a no-op and keeps its valid flags.
  if (dc == FHandle) return;
  // The old DC gets stock objects back before it is dropped, so it keeps nothing of this canvas.
  if (FHandle) DeselectHandles();
  FHandle = dc;
  // A new DC counts only as a valid handle; font, pen and brush are selected on first use. A null
  // DC clears every flag.
  FState = dc ? TCanvasState{csHandleValid} : TCanvasState{};
}

// Stock objects replace ours only on a live DC; the three valid flags are cleared in any case so
// the next drawing call reselects.
void TCanvas::DeselectHandles() {
  if (FHandle && FState.Contains(csHandleValid)) {
    ::SelectObject(FHandle, GetStockObject(BLACK_PEN));
    ::SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
    ::SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  }
  FState -= TCanvasState{csFontValid, csPenValid, csBrushValid};
}

// Forces reselection of font, pen and brush before the next drawing call.
void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::RequiredState(TCanvasState required) {
  // Only the flags not yet set are handled; if none are missing and a DC exists, nothing is done.
  TCanvasState need = required - FState;
  if (need.Empty() && FHandle) return;
  if (!FHandle || need.Contains(csHandleValid)) {
    // CreateHandle is virtual; a canvas that cannot make a DC leaves FHandle null and the call
    // throws.
    if (!FHandle) CreateHandle();
    if (!FHandle) throw EInvalidGraphicOperation("Canvas does not allow drawing");
    FState.Include(csHandleValid);
  }
  // Selecting the font also sets the text colour, since the colour is not part of the font handle.
  if (need.Contains(csFontValid)) {
    ::SelectObject(FHandle, FFont->Handle());
    ::SetTextColor(FHandle, ColorToRGB(FFont->Color()));
    FState.Include(csFontValid);
  }
  // The pen mode is DC state, so it is set here as a raster operation next to the pen.
  if (need.Contains(csPenValid)) {
    ::SelectObject(FHandle, FPen->Handle());
    ::SetROP2(FHandle, PenModeToRop2(FPen->Mode()));
    FState.Include(csPenValid);
  }
  if (need.Contains(csBrushValid)) {
    ::SelectObject(FHandle, FBrush->Handle());
    // A solid brush makes text backgrounds opaque in the brush colour; any other style makes them
    // transparent, with the background set to the inverse colour, e.g. red 0x0000FF gives
    // 0xFFFF00.
    if (FBrush->Style() == bsSolid) {
      ::SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
      ::SetBkMode(FHandle, OPAQUE);
    } else {
      ::SetBkColor(FHandle, ~ColorToRGB(FBrush->Color()) & 0xFFFFFF);
      ::SetBkMode(FHandle, TRANSPARENT);
    }
    FState.Include(csBrushValid);
  }
}

// Fired before each drawing call that changes pixels, before the DC is prepared.
void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

// Reads the current position from the DC; needs no font, pen or brush.
TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  TPoint p;
  GetCurrentPositionEx(FHandle, &p);
  return p;
}

// Moves the position without firing the change events, since no pixels change.
void TCanvas::MoveTo(int x, int y) {
  RequiredState({csHandleValid});
  MoveToEx(FHandle, x, y, nullptr);
}

// Each drawing method follows the same order: Changing, then RequiredState, then the backend call,
// then Changed.
void TCanvas::LineTo(int x, int y) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(FHandle, x, y);
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(FHandle, x1, y1, x2, y2);
  Changed();
}

// An empty list draws nothing but still fires both change events.
void TCanvas::Polyline(const std::vector<TPoint>& points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  if (!points.empty()) ::Polyline(FHandle, points.data(), int(points.size()));
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  if (!points.empty()) ::Polygon(FHandle, points.data(), int(points.size()));
  Changed();
}

// The brush handle is passed in directly; the brush selected into the DC is still made valid
// first.
void TCanvas::FillRect(const TRect& r) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(FHandle, &r, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(FHandle, &r, FBrush->Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::DrawFocusRect(FHandle, &r);
  Changed();
}

// After drawing, the current position moves to the end of the text measured in the same font, so
// PenPos then returns x plus the text width. The length is in bytes of the string.
void TCanvas::TextOut(int x, int y, const std::string& text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ::ExtTextOut(FHandle, x, y, UINT(FTextFlags), nullptr, text.data(), UINT(text.size()), nullptr);
  TSize sz;
  GetTextExtentPoint32(FHandle, text.data(), int(text.size()), &sz);
  MoveToEx(FHandle, x + sz.cx, y, nullptr);
  Changed();
}

// Text is clipped to r; the whole of r is filled with the background colour unless the brush is
// clear.
void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  UINT options = ETO_CLIPPED | UINT(FTextFlags);
  if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
  ::ExtTextOut(FHandle, x, y, options, &r, text.data(), UINT(text.size()), nullptr);
  Changed();
}

// Measures only, so no change events fire; the brush is not needed.
TSize TCanvas::TextExtent(const std::string& text) {
  RequiredState({csHandleValid, csFontValid});
  TSize sz;
  GetTextExtentPoint32(FHandle, text.data(), int(text.size()), &sz);
  return sz;
}

// With DT_CALCRECT only r is updated and no pixels change, so the change events are skipped.
int TCanvas::DrawText(TRect& r, const std::string& text, UINT format) {
  if (!(format & DT_CALCRECT)) Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  int height = ::DrawText(FHandle, text.data(), int(text.size()), &r, format);
  if (!(format & DT_CALCRECT)) Changed();
  return height;
}

// A null or empty graphic returns before any event; otherwise the graphic draws itself at its
// natural size.
void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  graphic->Draw(this, TRect(x, y, x + graphic->Width(), y + graphic->Height()));
  Changed();
}

// Like Draw, but the graphic is scaled into r.
void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  graphic->Draw(this, r);
  Changed();
}

// Both canvases are prepared; the copy stretches when the two rectangles differ in size and uses
// this canvas's copy mode.
void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  if (!canvas) return;
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  canvas->RequiredState({csHandleValid, csBrushValid});
  ::StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->FHandle, source.Left, source.Top,
               source.Width(), source.Height(), FCopyMode);
  Changed();
}

// The target is filled with the brush unless it is clear, then bitmap pixels of the given colour
// are left out of the copy.
void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color) {
  if (!bitmap || bitmap->Empty()) return;
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  if (FBrush->Style() != bsClear) ::FillRect(FHandle, &dest, FBrush->Handle());
  HDC mem = CreateCompatibleDC(nullptr);
  // Handle() frees the bitmap's own canvas DC first, so the image can be selected into this
  // temporary DC.
  HBITMAP bmp = bitmap->Handle();
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::TransparentBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), mem, source.Left, source.Top,
                   source.Width(), source.Height(), ColorToRGB(color));
  ::SelectObject(mem, old);
  DeleteDC(mem);
  Changed();
}

// Reads the colour straight from the DC.
TColor TCanvas::Pixels(int x, int y) {
  RequiredState({csHandleValid});
  return ::GetPixel(FHandle, x, y);
}

// Pixels are set with the given colour, not the pen colour.
void TCanvas::SetPixels(int x, int y, TColor color) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  ::SetPixel(FHandle, x, y, ColorToRGB(color));
  Changed();
}

// The bounding box of the DC's current clipping area.
TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  TRect r;
  GetClipBox(FHandle, &r);
  return r;
}

// Locking only counts; Unlock never takes the count below zero.
void TCanvas::Lock() { ++FLockCount; }
void TCanvas::Unlock() {
  if (FLockCount > 0) --FLockCount;
}
// Always succeeds after counting one more lock.
bool TCanvas::TryLock() {
  ++FLockCount;
  return true;
}

// ---- TGraphic ----
void TGraphic::SetTransparent(bool t) {
  // Unchanged values do not notify.
  if (t == FTransparent) return;
  FTransparent = t;
  Changed();
}

void TGraphic::Changed() {
  // The modified flag is set before the callback, so the callback already sees it.
  FModified = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& fileName) {
  // Opened read-only; errors from opening pass to the caller.
  TFileStream s(fileName, fmOpenRead);
  LoadFromStream(&s);
}

void TGraphic::SaveToFile(const std::string& fileName) {
  // Commit is reached only when SaveToStream returns without throwing.
  TReplaceFileStream s(fileName);
  SaveToStream(&s);
  s.Commit();
}

// ---- masked drawing ----
void DrawMaskedImage(HDC dc, int x, int y, int w2, int h2, TGdiBitmap* image, TGdiBitmap* mask) {
  // The whole image is drawn into a w2 by h2 target; a null DC, a null image or a zero-sized image
  // draws nothing.
  if (!dc || !image) return;
  int w = image->Width(), h = image->Height();
  if (w == 0 || h == 0) return;
  HDC mem = CreateCompatibleDC(nullptr);
  // Without a mask the image is copied as it is, with no transparent pixels.
  if (!mask) {
    HGDIOBJ old = ::SelectObject(mem, image);
    ::StretchBlt(dc, x, y, w2, h2, mem, 0, 0, w, h, SRCCOPY);
    ::SelectObject(mem, old);
    DeleteDC(mem);
    return;
  }
  // Destination AND mask (white keeps it, black clears it), then OR the
  // image blacked out where transparent.
  COLORREF oldText = ::SetTextColor(dc, 0x000000), oldBk = ::SetBkColor(dc, 0xFFFFFF);
  // A 1-bit copy of the mask is blitted with black text and white background colours so set mask
  // bits keep the destination.
  auto* mono = new TGdiBitmap(mask->Width(), mask->Height(), 1);
  mono->CopyFrom(*mask);
  HGDIOBJ old = ::SelectObject(mem, mono);
  ::StretchBlt(dc, x, y, w2, h2, mem, 0, 0, w, h, SRCAND);
  ::SelectObject(mem, old);
  // A transparent pixel becomes opaque black in the ink copy, so the OR pass adds nothing there;
  // pixels outside a smaller mask count as opaque.
  auto* ink = new TGdiBitmap(w, h);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      bool transparent = yy < mask->Height() && xx < mask->Width() && (mask->ScanLine(yy)[xx] & 0xFFFFFF) != 0;
      ink->ScanLine(yy)[xx] = transparent ? 0xFF000000u : image->ScanLine(yy)[xx];
    }
  old = ::SelectObject(mem, ink);
  ::StretchBlt(dc, x, y, w2, h2, mem, 0, 0, w, h, SRCPAINT);
  ::SelectObject(mem, old);
  // Temporary DC and bitmaps are freed and the DC's text and background colours restored.
  DeleteDC(mem);
  DeleteObject(mono);
  DeleteObject(ink);
  ::SetTextColor(dc, oldText);
  ::SetBkColor(dc, oldBk);
}

// ---- TBitmap ----
class TBitmapCanvas : public TCanvas {
 public:
  // The owner outlives its canvas, since TBitmap destroys the canvas first.
  explicit TBitmapCanvas(TBitmap* owner) : FOwner(owner) {}
  ~TBitmapCanvas() override { FreeContext(); }
  const char* ClassName() const override { return "TBitmapCanvas"; }
  // SetHandle(nullptr) runs first so stock objects are selected into the still-live DC; then the
  // first selected object goes back and the DC is deleted, leaving the image in no DC.
  void FreeContext() {
    if (!FDC) return;
    HDC dc = FDC;
    SetHandle(nullptr);
    FDC = nullptr;
    if (GraphicsBackendInstalled()) {
      ::SelectObject(dc, FOld);
      DeleteDC(dc);
    }
  }

 protected:
  // The image is made to exist first so even an empty bitmap gets a DC; the object it displaces is
  // kept for FreeContext.
  void CreateHandle() override {
    FOwner->EnsureImage();
    FDC = CreateCompatibleDC(nullptr);
    FOld = ::SelectObject(FDC, FOwner->FImage);
    SetHandle(FDC);
  }

 private:
  TBitmap* FOwner;
  // Memory DC holding the owner's image while the canvas is in use; null when none.
  HDC FDC = nullptr;
  // Object that was selected into FDC before the image, put back when the DC is freed.
  HGDIOBJ FOld = nullptr;
};

TBitmap::TBitmap() = default;
// Builds the image through SetSize, so negative sides become zero.
TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() {
  // The canvas is destroyed before the image, so its DC lets go of the image before the image is
  // deleted.
  FCanvas.reset();
  SafeDelete(FImage);
}

void TBitmap::EnsureImage() {
  // An image of zero size stands for a bitmap that has never been sized.
  if (!FImage) FImage = new TGdiBitmap(0, 0);
}

// Safe to call when no canvas or no DC exists.
void TBitmap::FreeContext() {
  if (FCanvas) static_cast<TBitmapCanvas*>(FCanvas.get())->FreeContext();
}

void TBitmap::Changed() { TGraphic::Changed(); }

void TBitmap::Assign(TPersistent* source) {
  // A null source empties the bitmap and notifies.
  if (!source) {
    FreeContext();
    SafeDelete(FImage);
    FImage = nullptr;
    Changed();
    return;
  }
  // Pixels are copied into this bitmap's own image, together with the transparency settings and
  // pixel format.
  if (auto* b = dynamic_cast<TBitmap*>(source)) {
    if (b == this) return;
    FreeContext();
    if (b->FImage) {
      EnsureImage();
      FImage->CopyFrom(*b->FImage);
    } else {
      SafeDelete(FImage);
      FImage = nullptr;
    }
    FTransparent = b->FTransparent;
    FTransparentColor = b->FTransparentColor;
    FTransparentMode = b->FTransparentMode;
    FPixelFormat = b->FPixelFormat;
    Changed();
    return;
  }
  // The icon is drawn onto a button-face background at the icon's size.
  if (auto* i = dynamic_cast<TIcon*>(source)) {
    // The icon on the button face.
    SetSize(i->Width(), i->Height());
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, Width(), Height()));
    c->Draw(0, 0, i);
    return;
  }
  TGraphic::Assign(source);
}

void TBitmap::SetSize(int w, int h) {
  // Negative sides become zero; the same size again does nothing.
  w = std::max(0, w);
  h = std::max(0, h);
  if (FImage && FImage->Width() == w && FImage->Height() == h) return;
  EnsureImage();
  FImage->Resize(w, h);
  // The canvas DC keeps pointing at the same bitmap object; its clip
  // follows the new size.
  if (FCanvas && FCanvas->HandleAllocated()) {
    static_cast<TBitmapCanvas*>(FCanvas.get())->FreeContext();
  }
  Changed();
}

// Rebuilds the image at 1 or 32 bits per pixel and copies every pixel; the DC is freed first
// because the old image is deleted.
void TBitmap::SetMonochrome(bool mono) {
  if (mono == Monochrome()) return;
  FreeContext();
  EnsureImage();
  auto* n = new TGdiBitmap(FImage->Width(), FImage->Height(), mono ? 1 : 32);
  for (int y = 0; y < n->Height(); ++y)
    for (int x = 0; x < n->Width(); ++x) n->SetPixel(x, y, FImage->Pixel(x, y));
  SafeDelete(FImage);
  FImage = n;
  Changed();
}

// Only pf1bit changes the image depth; other formats give a 32-bit image but are still recorded
// for SaveToStream.
void TBitmap::SetPixelFormat(TPixelFormat pf) {
  if (pf == FPixelFormat) return;
  FPixelFormat = pf;
  SetMonochrome(pf == pf1bit);
}

// A fixed colour wins when set; otherwise the bottom-left pixel is used, e.g. pixel (0, 15) of a
// 16 by 16 image. An empty bitmap gives clDefault.
TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (!FImage || FImage->Width() == 0 || FImage->Height() == 0) return clDefault;
  return FImage->Pixel(0, FImage->Height() - 1);
}

// Setting clDefault switches to automatic mode; any other colour fixes it.
void TBitmap::SetTransparentColor(TColor c) {
  FTransparentColor = c;
  FTransparentMode = c == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode m) {
  if (m == FTransparentMode) return;
  FTransparentMode = m;
  // Automatic mode forgets any fixed colour.
  if (m == tmAuto) FTransparentColor = clDefault;
  Changed();
}

TCanvas* TBitmap::Canvas() {
  // The canvas is made on first request and kept until the bitmap is destroyed.
  if (!FCanvas) FCanvas.reset(new TBitmapCanvas(this));
  return FCanvas.get();
}

HBITMAP TBitmap::Handle() {
  // The DC is freed so the returned image is not selected anywhere; the bitmap keeps ownership.
  FreeContext();
  EnsureImage();
  return FImage;
}

void TBitmap::SetHandle(HBITMAP bmp) {
  // The bitmap takes ownership of bmp and deletes the image it held before.
  if (bmp == FImage) return;
  FreeContext();
  SafeDelete(FImage);
  FImage = bmp;
  Changed();
}

// The caller takes ownership of the returned image; the bitmap is left with none.
HBITMAP TBitmap::ReleaseHandle() {
  FreeContext();
  EnsureImage();
  HBITMAP b = FImage;
  FImage = nullptr;
  return b;
}

// Returns a new 1-bit image the caller owns: white where a pixel equals the colour after
// PixelToColor, black elsewhere. Alpha is dropped from the compared colour.
HBITMAP TBitmap::MakeMask(TColor transparent) {
  EnsureImage();
  auto* m = new TGdiBitmap(FImage->Width(), FImage->Height(), 1);
  COLORREF t = ColorToRGB(transparent) & 0xFFFFFF;
  for (int y = 0; y < m->Height(); ++y)
    for (int x = 0; x < m->Width(); ++x)
      m->ScanLine(y)[x] = PixelToColor(FImage->ScanLine(y)[x]) == t ? 0xFFFFFFFFu : 0xFF000000u;
  return m;
}

// Without an image the result is CLR_INVALID.
TColor TBitmap::Pixel(int x, int y) { return FImage ? FImage->Pixel(x, y) : CLR_INVALID; }

void TBitmap::SetPixel(int x, int y, TColor c) {
  EnsureImage();
  FImage->SetPixel(x, y, ColorToRGB(c));
}

// Rows outside the image throw; the returned pointer addresses this bitmap's own pixels.
uint32_t* TBitmap::ScanLine(int y) {
  EnsureImage();
  if (y < 0 || y >= FImage->Height()) throw EInvalidGraphicOperation("Scan line index out of range");
  FImage->Touch();
  return FImage->ScanLine(y);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
  if (Empty()) return;
  // The own DC is freed so FImage can be selected into the temporary DC below.
  FreeContext();
  HDC dst = canvas->Handle();
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(mem, FImage);
  // Transparent bitmaps skip pixels of TransparentColor(); others are stretched with the canvas
  // copy mode.
  if (FTransparent) {
    ::TransparentBlt(dst, r.Left, r.Top, r.Width(), r.Height(), mem, 0, 0, Width(), Height(),
                     ColorToRGB(TransparentColor()));
  } else {
    ::StretchBlt(dst, r.Left, r.Top, r.Width(), r.Height(), mem, 0, 0, Width(), Height(), canvas->CopyMode());
  }
  ::SelectObject(mem, old);
  DeleteDC(mem);
}

namespace {

// Little-endian reads that give 0 past the end of the data, so a short header reads as zeros and
// fails the size checks later.
uint16_t Rd16(const std::string& d, size_t o) {
  return o + 2 <= d.size() ? uint16_t(uint8_t(d[o]) | (uint8_t(d[o + 1]) << 8)) : 0;
}
uint32_t Rd32(const std::string& d, size_t o) {
  return o + 4 <= d.size() ? uint32_t(uint8_t(d[o])) | (uint32_t(uint8_t(d[o + 1])) << 8) |
                                 (uint32_t(uint8_t(d[o + 2])) << 16) | (uint32_t(uint8_t(d[o + 3])) << 24)
                           : 0;
}
// Little-endian writes that append to the string.
void Wr16(std::string& d, uint16_t v) {
  d += char(v & 0xFF);
  d += char(v >> 8);
}
void Wr32(std::string& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d += char((v >> (8 * i)) & 0xFF);
}

// Reads from the current position to the end; the string is cut to the count actually read.
std::string ReadAll(TStream* s) {
  std::string data;
  int64_t left = s->Size() - s->Position();
  if (left > 0) {
    data.resize(size_t(left));
    data.resize(size_t(s->Read(&data[0], left)));
  }
  return data;
}

// Number of set bits in a colour mask.
int CountBits(uint32_t m) {
  int n = 0;
  for (; m; m >>= 1) n += int(m & 1);
  return n;
}
// Position of the lowest set bit; 0 for an empty mask.
int LowBit(uint32_t m) {
  if (!m) return 0;
  int n = 0;
  while (!(m & 1)) {
    m >>= 1;
    ++n;
  }
  return n;
}
// Scales a masked field to 8 bits. A 5-bit field of 16 gives 16 * 255 / 31 = 131; a 10-bit field
// of 1023 keeps its top 8 bits, 255.
uint8_t Channel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  uint32_t x = (v & mask) >> LowBit(mask);
  int bits = CountBits(mask);
  if (bits >= 8) return uint8_t(x >> (bits - 8));
  return uint8_t((x * 255) / ((1u << bits) - 1));
}

// Decodes a DIB (info header at `hdr`, bits at `bits`); `heightOverride`
// for icon images (whose header height counts the mask too). Returns null
// for bad data; sets `monochrome` for black-and-white 1-bit pictures.
TGdiBitmap* DecodeDib(const std::string& d, size_t hdr, size_t bits, int heightOverride, bool& monochrome,
                      std::vector<uint8_t>* alphaOut) {
  // The header size picks the layout: 12 for the core header with 16-bit sides and 3-byte palette
  // entries, 40 or more for the info header with 4-byte entries; other sizes are rejected.
  uint32_t hsize = Rd32(d, hdr);
  int w, h, bpp;
  uint32_t comp = 0, clrUsed = 0;
  size_t palOff, palEntry;
  uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
  if (hsize == 12) {
    w = Rd16(d, hdr + 4);
    h = int16_t(Rd16(d, hdr + 6));
    bpp = Rd16(d, hdr + 10);
    palOff = hdr + 12;
    palEntry = 3;
  } else if (hsize >= 40) {
    w = int32_t(Rd32(d, hdr + 4));
    h = int32_t(Rd32(d, hdr + 8));
    bpp = Rd16(d, hdr + 14);
    comp = Rd32(d, hdr + 16);
    clrUsed = Rd32(d, hdr + 32);
    palOff = hdr + hsize;
    palEntry = 4;
    // Bit-field masks sit in the header when it has room, else in three words after it, which
    // moves the palette start past them.
    if (comp == 3 || comp == 6) {
      if (hsize >= 52) {
        rMask = Rd32(d, hdr + 40);
        gMask = Rd32(d, hdr + 44);
        bMask = Rd32(d, hdr + 48);
        if (hsize >= 56) aMask = Rd32(d, hdr + 52);
      } else {
        rMask = Rd32(d, palOff);
        gMask = Rd32(d, palOff + 4);
        bMask = Rd32(d, palOff + 8);
        palOff += 12;
      }
    }
  } else {
    return nullptr;
  }
  // Icon images pass the real height, since their header height also counts the mask rows.
  if (heightOverride) h = heightOverride;
  // A negative height means rows are stored top row first.
  bool topDown = h < 0;
  // In 64 bits: the negation of INT32_MIN does not fit an int.
  int64_t rows = topDown ? -int64_t(h) : int64_t(h);
  if (!GraphicSizeAllowed(w, rows)) return nullptr;
  h = int(rows);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  // RLE8 only with 8 bits, RLE4 with 4, bit fields with 16 or 32.
  if ((comp == 1 && bpp != 8) || (comp == 2 && bpp != 4) || ((comp == 3 || comp == 6) && bpp != 16 && bpp != 32))
    return nullptr;
  if (comp > 3 && comp != 6) return nullptr;
  // The pixel offset must lie inside the data before any subtraction from the size.
  if (bits > d.size()) return nullptr;
  // Rows are padded to 4 bytes: 10 pixels at 24 bits need 240 bits, giving (240 + 31) / 32 * 4 =
  // 32 bytes.
  size_t stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
  // Uncompressed rows must all be there before the pixels are allocated;
  // RLE data needs at least its end code.
  if ((comp == 1 || comp == 2) ? d.size() - bits < 2 : stride * size_t(h) > d.size() - bits) return nullptr;
  // The palette has clrUsed entries or 2 to the power of bpp, at most 256, and each entry must be
  // present; the bytes are blue, green, red.
  std::vector<uint32_t> pal;
  if (bpp <= 8) {
    size_t n = clrUsed ? clrUsed : (1u << bpp);
    if (n > 256) return nullptr;
    for (size_t i = 0; i < n; ++i) {
      size_t o = palOff + i * palEntry;
      if (o + 3 > d.size()) return nullptr;
      pal.push_back(0xFF000000u | (uint32_t(uint8_t(d[o + 2])) << 16) | (uint32_t(uint8_t(d[o + 1])) << 8) |
                    uint8_t(d[o]));
    }
  }
  // Uncompressed 16-bit pixels use five bits each for red, green and blue.
  if (bpp == 16 && comp == 0) {
    rMask = 0x7C00;
    gMask = 0x03E0;
    bMask = 0x001F;
  }
  // Only a 1-bit picture with a black then white palette is kept at 1 bit per pixel.
  monochrome = bpp == 1 && pal.size() == 2 && (pal[0] & 0xFFFFFF) == 0 && (pal[1] & 0xFFFFFF) == 0xFFFFFF;
  auto* b = new TGdiBitmap(w, h, monochrome ? 1 : 32);
  // An index beyond the palette gives opaque black instead of reading past the palette.
  auto palColor = [&](size_t i) { return i < pal.size() ? pal[i] : 0xFF000000u; };
  // Alpha starts fully opaque, which stays for all non-32-bit and run-length pictures.
  if (alphaOut) alphaOut->assign(size_t(w) * size_t(h), 255);
  if (comp == 1 || comp == 2) {
    // RLE8 / RLE4
    std::fill(b->Bits(), b->Bits() + size_t(w) * size_t(h), palColor(0));
    size_t p = bits;
    int x = 0, y = 0;
    auto put = [&](int idx) {
      // Pixels outside the image are dropped but still move x forward.
      if (x < w && y < h) b->ScanLine(topDown ? y : h - 1 - y)[x] = palColor(size_t(idx));
      ++x;
    };
    // Escape pairs: 0 0 ends a line, 0 1 ends the picture, 0 2 moves by the next two bytes, 0 n
    // copies n literal pixels.
    while (p + 1 < d.size() && y < h) {
      uint8_t n = uint8_t(d[p]), v = uint8_t(d[p + 1]);
      p += 2;
      if (n) {
        // In 4-bit runs the two nibbles of the value alternate, high nibble first.
        for (int i = 0; i < n; ++i) put(comp == 1 ? v : (i % 2 == 0 ? v >> 4 : v & 15));
      } else if (v == 0) {
        x = 0;
        ++y;
      } else if (v == 1) {
        break;
      } else if (v == 2) {
        if (p + 1 >= d.size()) break;
        x += uint8_t(d[p]);
        y += uint8_t(d[p + 1]);
        p += 2;
      } else {
        for (int i = 0; i < v; ++i) {
          size_t q = comp == 1 ? p + size_t(i) : p + size_t(i / 2);
          if (q >= d.size()) break;
          uint8_t c = uint8_t(d[q]);
          put(comp == 1 ? c : (i % 2 == 0 ? c >> 4 : c & 15));
        }
        // Literal data is padded to two bytes: RLE8 with 3 pixels uses 3 bytes and skips 4; RLE4
        // with 3 pixels uses 2.
        size_t used = comp == 1 ? v : (v + 1) / 2;
        p += (used + 1) & ~size_t(1);
      }
    }
    return b;
  }
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = reinterpret_cast<const uint8_t*>(d.data()) + bits + stride * size_t(row);
    // Bottom-up rows are flipped so row 0 of the image is the top.
    int y = topDown ? row : h - 1 - row;
    uint32_t* dst = b->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      uint32_t px;
      switch (bpp) {
        // The highest bit of each byte is the leftmost pixel.
        case 1: px = palColor((src[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: px = palColor((x % 2 == 0) ? src[x / 2] >> 4 : src[x / 2] & 15); break;
        case 8: px = palColor(src[x]); break;
        case 16: {
          uint32_t v = uint32_t(src[2 * x]) | (uint32_t(src[2 * x + 1]) << 8);
          px = 0xFF000000u | (uint32_t(Channel(v, rMask)) << 16) | (uint32_t(Channel(v, gMask)) << 8) |
               Channel(v, bMask);
          break;
        }
        case 24:
          px = 0xFF000000u | (uint32_t(src[3 * x + 2]) << 16) | (uint32_t(src[3 * x + 1]) << 8) | src[3 * x];
          break;
        // 32-bit pixels are stored opaque; their alpha goes only to alphaOut, from the alpha mask
        // or else the top byte.
        default: {
          uint32_t v = uint32_t(src[4 * x]) | (uint32_t(src[4 * x + 1]) << 8) | (uint32_t(src[4 * x + 2]) << 16) |
                       (uint32_t(src[4 * x + 3]) << 24);
          if (comp == 3 || comp == 6)
            px = 0xFF000000u | (uint32_t(Channel(v, rMask)) << 16) | (uint32_t(Channel(v, gMask)) << 8) |
                 Channel(v, bMask);
          else
            px = 0xFF000000u | (v & 0xFFFFFF);
          if (alphaOut) (*alphaOut)[size_t(y) * w + x] = aMask ? Channel(v, aMask) : uint8_t(v >> 24);
          break;
        }
      }
      dst[x] = px;
    }
  }
  return b;
}

// Writes a bottom-up BMP at 1, 24 or 32 bits per pixel with a 40-byte info header; 1-bit files get
// a black and white palette.
std::string EncodeBmp(const TGdiBitmap& b, int bpp) {
  int w = b.Width(), h = b.Height();
  size_t stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
  uint32_t palSize = bpp == 1 ? 8 : 0;
  // The pixel offset follows the 14-byte file header, the info header and the palette: 62 for 1
  // bit, 54 otherwise.
  uint32_t offset = 14 + 40 + palSize;
  std::string out;
  out += "BM";
  Wr32(out, uint32_t(offset + stride * size_t(h)));
  Wr32(out, 0);
  Wr32(out, offset);
  Wr32(out, 40);
  Wr32(out, uint32_t(w));
  Wr32(out, uint32_t(h));
  Wr16(out, 1);
  Wr16(out, uint16_t(bpp));
  Wr32(out, 0);
  Wr32(out, uint32_t(stride * size_t(h)));
  Wr32(out, 3780);
  Wr32(out, 3780);
  Wr32(out, bpp == 1 ? 2 : 0);
  Wr32(out, 0);
  if (bpp == 1) {
    Wr32(out, 0x00000000);
    Wr32(out, 0x00FFFFFF);
  }
  for (int row = h - 1; row >= 0; --row) {
    std::string line(stride, '\0');
    const uint32_t* src = b.ScanLine(row);
    for (int x = 0; x < w; ++x) {
      uint32_t p = src[x];
      if (bpp == 1) {
        // Any pixel whose colour is not black sets its bit, which selects the white palette entry.
        if (p & 0xFFFFFF) line[size_t(x / 8)] = char(uint8_t(line[size_t(x / 8)]) | (0x80 >> (x % 8)));
      } else if (bpp == 24) {
        line[size_t(3 * x)] = char(p & 0xFF);
        line[size_t(3 * x + 1)] = char((p >> 8) & 0xFF);
        line[size_t(3 * x + 2)] = char((p >> 16) & 0xFF);
      } else {
        // 32-bit rows keep the stored alpha byte.
        line[size_t(4 * x)] = char(p & 0xFF);
        line[size_t(4 * x + 1)] = char((p >> 8) & 0xFF);
        line[size_t(4 * x + 2)] = char((p >> 16) & 0xFF);
        line[size_t(4 * x + 3)] = char((p >> 24) & 0xFF);
      }
    }
    out += line;
  }
  return out;
}

}  // namespace

void TBitmap::LoadFromStream(TStream* stream) {
  std::string d = ReadAll(stream);
  // The canvas DC is freed before decoding; a failed decode leaves the old image in place.
  FreeContext();
  if (d.size() >= 14 && d[0] == 'B' && d[1] == 'M') {
    bool mono = false;
    // The pixel offset comes from the file header; the info header starts at byte 14.
    TGdiBitmap* b = DecodeDib(d, 14, Rd32(d, 10), 0, mono, nullptr);
    if (!b) throw EInvalidGraphic("Bitmap image is not valid");
    SafeDelete(FImage);
    FImage = b;
    FPixelFormat = mono ? pf1bit : pfDevice;
    Changed();
    return;
  }
  TBitmap tmp;
  // Data without the BMP signature goes through the picture decoders, except data sniffed as BMP.
  if (SniffPictureFormat(d) != TPictureFormat::Bmp && DecodePicture(d, tmp) && !tmp.Empty()) {
    Assign(&tmp);
    return;
  }
  throw EInvalidGraphic("Bitmap image is not valid");
}

void TBitmap::SaveToStream(TStream* stream) {
  EnsureImage();
  // Monochrome bitmaps save at 1 bit, pf32bit at 32, everything else at 24.
  int bpp = Monochrome() ? 1 : FPixelFormat == pf32bit ? 32 : 24;
  std::string out = EncodeBmp(*FImage, bpp);
  stream->WriteBuffer(out.data(), int64_t(out.size()));
}

// ---- TIcon ----
TIcon::TIcon() = default;
TIcon::~TIcon() = default;

// Image and mask are copied into this icon's own bitmaps.
void TIcon::Assign(TPersistent* source) {
  if (auto* i = dynamic_cast<TIcon*>(source)) {
    if (i == this) return;
    FImage.Assign(&i->FImage);
    FMask.Assign(&i->FMask);
    Changed();
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(source)) {
    AssignBitmap(b);
    return;
  }
  TGraphic::Assign(source);
}

// Image and mask are resized together so they stay the same size.
void TIcon::SetWidth(int w) {
  FImage.SetWidth(w);
  FMask.SetWidth(w);
}
void TIcon::SetHeight(int h) {
  FImage.SetHeight(h);
  FMask.SetHeight(h);
}

void TIcon::AssignBitmap(TBitmap* bitmap) {
  FImage.Assign(bitmap);
  // The mask comes from the bitmap's transparent colour, fixed or taken from the bottom-left
  // pixel.
  HBITMAP m = bitmap->MakeMask(bitmap->TransparentColor());
  FMask.SetHandle(m);
  Changed();
}

void TIcon::Draw(TCanvas* canvas, const TRect& r) {
  if (Empty()) return;
  // An empty mask draws the image as a plain copy.
  DrawMaskedImage(canvas->Handle(), r.Left, r.Top, r.Width(), r.Height(), FImage.Handle(),
                  FMask.Empty() ? nullptr : FMask.Handle());
}

void TIcon::LoadFromStream(TStream* stream) {
  std::string d = ReadAll(stream);
  // Accepts an icon directory with reserved word 0, type 1 or 2 and at least one entry.
  if (d.size() >= 6 && Rd16(d, 0) == 0 && (Rd16(d, 2) == 1 || Rd16(d, 2) == 2) && Rd16(d, 4) > 0) {
    int count = Rd16(d, 4);
    // The largest image up to 32 pixels, else the first.
    int best = -1, bestW = -1;
    // The first entry is always taken; a later one replaces it only when it is at most 32 wide and
    // wider than the best so far. Widths 16, 48, 32 pick 32; widths 48, 64 keep 48.
    for (int i = 0; i < count; ++i) {
      size_t e = 6 + size_t(i) * 16;
      if (e + 16 > d.size()) break;
      // A width byte of 0 means 256.
      int w = uint8_t(d[e]) ? uint8_t(d[e]) : 256;
      if ((w <= 32 && w > bestW) || best < 0) {
        if (best < 0 || w <= 32) {
          best = i;
          bestW = w;
        }
      }
    }
    if (best >= 0) {
      size_t e = 6 + size_t(best) * 16;
      size_t size = Rd32(d, e + 8), off = Rd32(d, e + 12);
      // The image must lie wholly inside the data and be at least 8 bytes long.
      if (off <= d.size() && size <= d.size() - off && size >= 8) {
        std::string img = d.substr(off, size);
        if (img.compare(0, 4, "\x89PNG") == 0) {
          TBitmap tmp;
          if (SniffPictureFormat(img) == TPictureFormat::Png && DecodePicture(img, tmp) && !tmp.Empty()) {
            FImage.Assign(&tmp);
            // PNG images get a fresh 1-bit mask of the same size.
            FMask.SetHandle(new TGdiBitmap(tmp.Width(), tmp.Height(), 1));
            Changed();
            return;
          }
        } else {
          // The header height covers colour and mask rows, so half of it is the image height.
          int hh = int(int64_t(int32_t(Rd32(img, 8))) / 2);
          int w = int32_t(Rd32(img, 4));
          int bpp = Rd16(img, 14);
          bool mono = false;
          std::vector<uint8_t> alpha;
          uint32_t hsize = Rd32(img, 0);
          uint32_t clr = Rd32(img, 32);
          // Palette entries are 4 bytes; the pixel bits follow the header and palette.
          size_t pal = bpp <= 8 ? (clr ? clr : (1u << bpp)) * 4 : 0;
          size_t bits = hsize + pal;
          // The header height counts the colour rows and the mask rows.
          TGdiBitmap* color = hh > 0 ? DecodeDib(img, 0, bits, hh, mono, bpp == 32 ? &alpha : nullptr) : nullptr;
          if (color) {
            // The AND mask follows the colour bits.
            size_t stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
            // The AND mask follows the colour rows at 1 bit per pixel, rows padded to 4 bytes and
            // stored bottom-up.
            size_t maskOff = bits + stride * size_t(hh);
            size_t mstride = ((size_t(w) + 31) / 32) * 4;
            auto* mask = new TGdiBitmap(w, hh, 1);
            // If any alpha value lies strictly between 0 and 255, alpha below 128 decides
            // transparency; otherwise the AND mask does.
            bool anyAlpha = false;
            for (uint8_t a : alpha)
              if (a != 255 && a != 0) anyAlpha = true;
            for (int y = 0; y < hh; ++y)
              for (int x = 0; x < w; ++x) {
                bool t = false;
                size_t o = maskOff + mstride * size_t(hh - 1 - y) + size_t(x / 8);
                // Mask bytes past the end of the data leave the pixel opaque.
                if (o < img.size()) t = (uint8_t(img[o]) >> (7 - x % 8)) & 1;
                if (bpp == 32 && (anyAlpha || !alpha.empty())) {
                  uint8_t a = alpha[size_t(y) * w + x];
                  if (anyAlpha) t = a < 128;
                }
                mask->ScanLine(y)[x] = t ? 0xFFFFFFFFu : 0xFF000000u;
              }
            FImage.SetHandle(color);
            FMask.SetHandle(mask);
            Changed();
            return;
          }
        }
      }
    }
  }
  TBitmap tmp;
  // Other formats go through the picture decoders, except data sniffed as ICO.
  if (SniffPictureFormat(d) != TPictureFormat::Ico && DecodePicture(d, tmp) && !tmp.Empty()) {
    FImage.Assign(&tmp);
    FMask.SetHandle(new TGdiBitmap(tmp.Width(), tmp.Height(), 1));
    Changed();
    return;
  }
  throw EInvalidGraphic("Icon image is not valid");
}

// Writes a one-image icon at 32 bits per pixel followed by its AND mask. For 16 by 16 the image
// data is 40 + 1024 + 64 = 1128 bytes.
void TIcon::SaveToStream(TStream* stream) {
  int w = FImage.Width(), h = FImage.Height();
  TGdiBitmap* img = FImage.Handle();
  TGdiBitmap* mask = FMask.Empty() ? nullptr : FMask.Handle();
  size_t stride = size_t(w) * 4, mstride = ((size_t(w) + 31) / 32) * 4;
  uint32_t dataSize = uint32_t(40 + stride * size_t(h) + mstride * size_t(h));
  std::string out;
  Wr16(out, 0);
  Wr16(out, 1);
  Wr16(out, 1);
  // Sides of 256 or more are written as 0 in the directory bytes.
  out += char(w >= 256 ? 0 : w);
  out += char(h >= 256 ? 0 : h);
  out += char(0);
  out += char(0);
  Wr16(out, 1);
  Wr16(out, 32);
  Wr32(out, dataSize);
  // The image starts after the 6-byte header and one 16-byte entry.
  Wr32(out, 22);
  Wr32(out, 40);
  Wr32(out, uint32_t(w));
  // The header height counts colour and mask rows together.
  Wr32(out, uint32_t(h * 2));
  Wr16(out, 1);
  Wr16(out, 32);
  Wr32(out, 0);
  Wr32(out, uint32_t(stride * size_t(h) + mstride * size_t(h)));
  Wr32(out, 0);
  Wr32(out, 0);
  Wr32(out, 0);
  Wr32(out, 0);
  auto transparent = [&](int x, int y) {
    return mask && y < mask->Height() && x < mask->Width() && (mask->ScanLine(y)[x] & 0xFFFFFF) != 0;
  };
  // Transparent pixels are written as all zeros; opaque ones get full alpha.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = img->ScanLine(y)[x];
      if (transparent(x, y))
        p = 0;
      else
        p |= 0xFF000000u;
      Wr32(out, p);
    }
  // Set mask bits mark transparent pixels.
  for (int y = h - 1; y >= 0; --y) {
    std::string line(mstride, '\0');
    for (int x = 0; x < w; ++x)
      if (transparent(x, y)) line[size_t(x / 8)] = char(uint8_t(line[size_t(x / 8)]) | (0x80 >> (x % 8)));
    out += line;
  }
  stream->WriteBuffer(out.data(), int64_t(out.size()));
}

// ---- TPicture ----
TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Forwards changes of the held graphic to the picture's owner.
void TPicture::GraphicChanged(TObject*) {
  if (OnChange) OnChange(this);
}

void TPicture::Assign(TPersistent* source) {
  // Null empties the picture.
  if (!source) {
    SetGraphic(nullptr);
    return;
  }
  if (auto* p = dynamic_cast<TPicture*>(source)) {
    SetGraphic(p->Graphic());
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(source)) {
    SetGraphic(g);
    return;
  }
  TPersistent::Assign(source);
}

// A new graphic of the same kind receives a copy, so the caller keeps its own object. Classes
// other than TBitmap and TIcon throw before the current graphic is replaced; null clears it.
void TPicture::SetGraphic(TGraphic* graphic) {
  std::unique_ptr<TGraphic> n;
  if (graphic) {
    if (dynamic_cast<TBitmap*>(graphic))
      n.reset(new TBitmap);
    else if (dynamic_cast<TIcon*>(graphic))
      n.reset(new TIcon);
    else
      throw EInvalidGraphic("Unsupported graphic class");
    n->Assign(graphic);
    n->OnChange = [this](TObject* s) { GraphicChanged(s); };
  }
  FGraphic = std::move(n);
  GraphicChanged(this);
}

// Any other graphic is replaced by an empty bitmap and discarded, without a change event.
TBitmap* TPicture::Bitmap() {
  auto* b = dynamic_cast<TBitmap*>(FGraphic.get());
  if (!b) {
    b = new TBitmap;
    b->OnChange = [this](TObject* s) { GraphicChanged(s); };
    FGraphic.reset(b);
  }
  return b;
}

// As Bitmap(), but for icons.
TIcon* TPicture::Icon() {
  auto* i = dynamic_cast<TIcon*>(FGraphic.get());
  if (!i) {
    i = new TIcon;
    i->OnChange = [this](TObject* s) { GraphicChanged(s); };
    FGraphic.reset(i);
  }
  return i;
}

void TPicture::LoadFromStream(TStream* stream) {
  // Four bytes are peeked and the position restored so the chosen loader reads from the start.
  int64_t start = stream->Position();
  char head[4] = {};
  int64_t n = stream->Read(head, 4);
  stream->SetPosition(start);
  std::unique_ptr<TGraphic> g;
  // Only type-1 icon headers pick TIcon here; anything else without the BMP signature goes to
  // TBitmap and its picture decoders.
  if (n >= 2 && head[0] == 'B' && head[1] == 'M')
    g.reset(new TBitmap);
  else if (n >= 4 && head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0)
    g.reset(new TIcon);
  else
    g.reset(new TBitmap);  // through the picture decoders
  g->LoadFromStream(stream);
  g->OnChange = [this](TObject* s) { GraphicChanged(s); };
  // The new graphic replaces the old only after loading succeeds.
  FGraphic = std::move(g);
  GraphicChanged(this);
}

void TPicture::LoadFromFile(const std::string& fileName) {
  TFileStream s(fileName, fmOpenRead);
  try {
    LoadFromStream(&s);
  } catch (const EInvalidGraphic&) {
    std::string ext = ExtractFileExt(fileName);
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    std::string lower = AnsiLowerCase(ext);
    // Any extension other than bmp or ico, in any case, turns the load error into an
    // unknown-extension error: "photo.XYZ" gives "Unknown picture file extension (.XYZ)".
    if (lower == "bmp" || lower == "ico") throw;
    throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", ext.c_str()));
  }
}

void TPicture::SaveToFile(const std::string& fileName) {
  // An empty picture writes no file.
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

// ---- TImageList ----
TImageList::TImageList(TComponent* owner) : TComponent(owner) {}
TImageList::~TImageList() = default;

void TImageList::Changed() {
  if (OnChange) OnChange(this);
}

void TImageList::Assign(TPersistent* source) {
  // Entries are copied deeply, each image and mask into new bitmaps.
  if (auto* l = dynamic_cast<TImageList*>(source)) {
    if (l == this) return;
    FWidth = l->FWidth;
    FHeight = l->FHeight;
    FMasked = l->FMasked;
    FBkColor = l->FBkColor;
    FDrawingStyle = l->FDrawingStyle;
    FImages.clear();
    for (const TEntry& e : l->FImages) {
      TEntry n;
      n.Image.reset(new TGdiBitmap(0, 0));
      n.Image->CopyFrom(*e.Image);
      n.Mask.reset(new TGdiBitmap(0, 0, 1));
      n.Mask->CopyFrom(*e.Mask);
      FImages.push_back(std::move(n));
    }
    Changed();
    return;
  }
  TComponent::Assign(source);
}

void TImageList::SetWidth(int w) {
  // A new width discards every image, since entries must match the list size; values of zero or
  // less are ignored.
  if (w == FWidth || w <= 0) return;
  FWidth = w;
  FImages.clear();
  Changed();
}

void TImageList::SetHeight(int h) {
  if (h == FHeight || h <= 0) return;
  FHeight = h;
  FImages.clear();
  Changed();
}

// Cuts the image into FWidth-wide pieces from the left and returns the index of the first. A
// 50-wide image at width 16 gives 3 pieces and drops columns 48 and 49; a 10-wide image gives one
// piece whose missing columns are black and transparent.
int TImageList::AddPieces(const TGdiBitmap& image, const TGdiBitmap* mask) {
  int first = Count();
  int pieces = std::max(1, image.Width() / FWidth);
  for (int p = 0; p < pieces; ++p) {
    TEntry e;
    e.Image.reset(new TGdiBitmap(FWidth, FHeight));
    e.Mask.reset(new TGdiBitmap(FWidth, FHeight, 1));
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x) {
        int sx = p * FWidth + x;
        bool inside = sx < image.Width() && y < image.Height();
        e.Image->ScanLine(y)[x] = inside ? image.ScanLine(y)[sx] : 0xFF000000u;
        bool transparent = !inside;
        if (inside && mask && sx < mask->Width() && y < mask->Height())
          transparent = (mask->ScanLine(y)[sx] & 0xFFFFFF) != 0;
        e.Mask->ScanLine(y)[x] = transparent ? 0xFFFFFFFFu : 0xFF000000u;
      }
    FImages.push_back(std::move(e));
  }
  Changed();
  return first;
}

int TImageList::Add(TBitmap* image, TBitmap* mask) {
  // A null or empty image adds nothing and returns -1.
  if (!image || image->Empty()) return -1;
  return AddPieces(*image->Handle(), mask && !mask->Empty() ? mask->Handle() : nullptr);
}

int TImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (!image || image->Empty()) return -1;
  // clNone: no colour is transparent.
  if (maskColor == clNone) return AddPieces(*image->Handle(), nullptr);
  // clDefault takes the bottom-left pixel as transparent.
  TColor c = maskColor == clDefault ? image->Pixel(0, image->Height() - 1) : ColorToRGB(maskColor);
  std::unique_ptr<TGdiBitmap> mask(image->MakeMask(c));
  return AddPieces(*image->Handle(), mask.get());
}

int TImageList::AddIcon(TIcon* icon) {
  if (!icon || icon->Empty()) return -1;
  TGdiBitmap* img = icon->Image()->Handle();
  TGdiBitmap* mask = icon->Mask()->Empty() ? nullptr : icon->Mask()->Handle();
  // An icon is one image, scaled to the list's size.
  TGdiBitmap scaled(FWidth, FHeight), smask(FWidth, FHeight, 1);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x) {
      int sx = x * img->Width() / FWidth, sy = y * img->Height() / FHeight;
      scaled.ScanLine(y)[x] = img->ScanLine(sy)[sx];
      smask.ScanLine(y)[x] = mask ? mask->ScanLine(sy)[sx] : 0xFF000000u;
    }
  int saveW = FWidth;
  int r = AddPieces(scaled, &smask);
  FWidth = saveW;
  return r;
}

void TImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
  if (index < 0 || index >= Count() || !image) return;
  // New pieces are added at the end, the first is moved into index and the list cut back, so extra
  // pieces of a wide image are dropped.
  int at = AddPieces(*image->Handle(), mask && !mask->Empty() ? mask->Handle() : nullptr);
  FImages[size_t(index)] = std::move(FImages[size_t(at)]);
  FImages.resize(size_t(at));
  Changed();
}

void TImageList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  FImages.erase(FImages.begin() + index);
  Changed();
}

void TImageList::Clear() {
  FImages.clear();
  Changed();
}

void TImageList::Move(int curIndex, int newIndex) {
  // Both indices must be valid and differ. [A, B, C] with Move(0, 2) removes A, then inserts it at
  // 2, giving [B, C, A].
  if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count() || curIndex == newIndex) return;
  TEntry e = std::move(FImages[size_t(curIndex)]);
  FImages.erase(FImages.begin() + curIndex);
  FImages.insert(FImages.begin() + newIndex, std::move(e));
  Changed();
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  Draw(canvas, x, y, index, FDrawingStyle, itImage, enabled);
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle, TImageType type, bool enabled) {
  // Out-of-range indices and a null canvas draw nothing.
  if (!canvas || index < 0 || index >= Count()) return;
  const TEntry& e = FImages[size_t(index)];
  HDC dc = canvas->Handle();
  if (type == itMask) {
    // The mask is drawn as a plain image.
    DrawMaskedImage(dc, x, y, FWidth, FHeight, e.Mask.get(), nullptr);
    return;
  }
  if (enabled) {
    DrawMaskedImage(dc, x, y, FWidth, FHeight, e.Image.get(), FMasked ? e.Mask.get() : nullptr);
    return;
  }
  // Disabled: the dark pixels embossed, highlight one pixel down-right
  // under the shadow.
  COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  // A pixel is ink when it is opaque and its red, green and blue sum below 576: (100, 100, 100)
  // sums to 300 and counts; (200, 200, 200) sums to 600 and does not.
  auto ink = [&](int px, int py) {
    if ((e.Mask->ScanLine(py)[px] & 0xFFFFFF) != 0) return false;
    uint32_t p = e.Image->ScanLine(py)[px];
    int lum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
    return lum < 3 * 0xC0;
  };
  // The highlight pass runs first, so where the two overlap the shadow drawn second is the one
  // left.
  for (int py = 0; py < FHeight; ++py)
    for (int px = 0; px < FWidth; ++px)
      if (ink(px, py)) ::SetPixel(dc, x + px + 1, y + py + 1, hi);
  for (int py = 0; py < FHeight; ++py)
    for (int px = 0; px < FWidth; ++px)
      if (ink(px, py)) ::SetPixel(dc, x + px, y + py, sh);
}

void TImageList::GetBitmap(int index, TBitmap* image) {
  if (!image || index < 0 || index >= Count()) return;
  // The bitmap is resized to the list size and filled with the background colour, button face for
  // clNone, before the image is drawn.
  image->SetSize(FWidth, FHeight);
  TCanvas* c = image->Canvas();
  c->Brush()->SetColor(FBkColor == clNone ? clBtnFace : FBkColor);
  c->FillRect(TRect(0, 0, FWidth, FHeight));
  Draw(c, 0, 0, index, true);
}

void TImageList::GetIcon(int index, TIcon* icon) {
  if (!icon || index < 0 || index >= Count()) return;
  const TEntry& e = FImages[size_t(index)];
  // The icon gets copies of the entry's image and mask, which its bitmaps then own.
  auto* img = new TGdiBitmap(0, 0);
  img->CopyFrom(*e.Image);
  auto* mask = new TGdiBitmap(0, 0, 1);
  mask->CopyFrom(*e.Mask);
  icon->Image()->SetHandle(img);
  icon->Mask()->SetHandle(mask);
}
