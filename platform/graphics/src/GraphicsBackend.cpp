// The drawing backend: the screen and memory DCs and the stock objects it
// keeps, and the one installed backend.
#include "platform/GraphicsBackend.h"

#include <cstdint>

#include "platform/Colors.h"
#include "platform/SysUtils.h"

namespace {
// The one installed backend, set by SetGraphicsBackend and read through GraphicsBackend(); it
// stays null until something is installed.
IGraphicsBackend* gBackend = nullptr;
}

IGraphicsBackend::IGraphicsBackend() = default;

// Frees the drawing objects this backend still owns. The global pointer is cleared only if it
// still points here, so destroying a backend that was already replaced leaves the newer one
// installed.
IGraphicsBackend::~IGraphicsBackend() {
  ReleaseDrawingObjects();
  if (gBackend == this) gBackend = nullptr;
}

// Deletes the screen DC and every cached and retired stock object, then resets the members so that
// a later ScreenDC or StockObject call builds fresh objects.
void IGraphicsBackend::ReleaseDrawingObjects() {
  delete FScreenDC;
  FScreenDC = nullptr;
  for (auto& kv : FStock) delete kv.second;
  FStock.clear();
  for (HGDIOBJ o : FRetiredStock) delete o;
  FRetiredStock.clear();
}

// Built by CreateScreenDC on first use and shared after that; it is freed only through
// ReleaseDrawingObjects.
HDC IGraphicsBackend::ScreenDC() {
  if (!FScreenDC) FScreenDC = CreateScreenDC();
  return FScreenDC;
}

// Each new memory DC starts with the stock 1x1 default bitmap selected. A null DC from NewMemoryDC
// is passed through.
HDC IGraphicsBackend::CreateMemoryDC() {
  HDC dc = NewMemoryDC();
  if (dc) dc->SelectObject(StockObject(kDefaultBitmap));
  return dc;
}

// GCP_DBCS for a font whose charset IsDbcsCharset accepts; 0 for any other font and for null.
DWORD IGraphicsBackend::FontLanguageInfo(HFONT font) {
  return font && IsDbcsCharset(font->LogFont().lfCharSet) ? GCP_DBCS : 0;
}

// Each index is built on first request, marked stock and cached in FStock, so later calls return
// the same pointer. Index 1000 + n is a solid brush in system colour n.
HGDIOBJ IGraphicsBackend::StockObject(int index) {
  auto it = FStock.find(index);
  if (index >= 1000 && index < 1000 + SYS_COLOR_COUNT && it != FStock.end()) {
    // A system-colour brush follows the colour table.
    if (static_cast<HBRUSH>(it->second)->Color() != GetSysColor(index - 1000)) {
      // The old brush is retired rather than deleted, so pointers handed out earlier stay valid
      // until ReleaseDrawingObjects. The lookup then falls through and builds a brush in the
      // current colour.
      FRetiredStock.push_back(it->second);
      FStock.erase(it);
      it = FStock.end();
    }
  }
  if (it != FStock.end()) return it->second;
  HGDIOBJ obj = nullptr;
  auto font = [this](const char* face, int height, int weight, uint8_t charset, uint8_t pitch) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitch;
    SetLogFontFaceName(lf, face);
    return CreateFont(lf);
  };
  auto brush = [](UINT style, COLORREF c) {
    LOGBRUSH lb;
    lb.lbStyle = style;
    lb.lbColor = c;
    return new TGdiBrush(lb);
  };
  switch (index) {
    case WHITE_BRUSH: obj = brush(BS_SOLID, 0xFFFFFF); break;
    case LTGRAY_BRUSH: obj = brush(BS_SOLID, 0xC0C0C0); break;
    case GRAY_BRUSH: obj = brush(BS_SOLID, 0x808080); break;
    case DKGRAY_BRUSH: obj = brush(BS_SOLID, 0x404040); break;
    case BLACK_BRUSH: obj = brush(BS_SOLID, 0x000000); break;
    case NULL_BRUSH: obj = brush(BS_NULL, 0); break;
    case WHITE_PEN: obj = new TGdiPen(PS_SOLID, 1, 0xFFFFFF); break;
    case BLACK_PEN: obj = new TGdiPen(PS_SOLID, 1, 0x000000); break;
    case NULL_PEN: obj = new TGdiPen(PS_NULL, 1, 0); break;
    case OEM_FIXED_FONT: obj = font("Terminal", 12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN); break;
    case ANSI_FIXED_FONT: obj = font("Courier New", -13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN); break;
    case ANSI_VAR_FONT: obj = font("MS Sans Serif", -11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: obj = font("System", 16, FW_BOLD, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS); break;
    case SYSTEM_FIXED_FONT: obj = font("Fixedsys", 15, FW_NORMAL, DEFAULT_CHARSET, FIXED_PITCH | FF_MODERN); break;
    case DEFAULT_GUI_FONT:
      obj = font("MS Shell Dlg", -11, FW_NORMAL, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS);
      break;
    case kDefaultBitmap: obj = new TGdiBitmap(1, 1, 1); break;
    default:
      if (index >= 1000 && index < 1000 + SYS_COLOR_COUNT) obj = brush(BS_SOLID, GetSysColor(index - 1000));
      break;
  }
  // An index no case covers yields null and nothing is cached, so each later request for it tries
  // again.
  if (!obj) return nullptr;
  obj->MakeStock();
  FStock[index] = obj;
  return obj;
}

// Takes no ownership and deletes no backend set before.
void SetGraphicsBackend(IGraphicsBackend* backend) { gBackend = backend; }

IGraphicsBackend& GraphicsBackend() {
  // A drawing call made before any backend is installed throws here.
  if (!gBackend) throw Exception("No widget set is installed");
  return *gBackend;
}

bool GraphicsBackendInstalled() { return gBackend != nullptr; }
