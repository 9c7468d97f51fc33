// The drawing backend: what the device contexts, fonts and canvases of
// platform_graphics ask of the system (fonts and their metrics, the screen
// and memory DCs, the stock objects, the screen's resolution). It knows no
// window: the widget set (IWidgetset, platform/Widgetset.h) is one, and
// installing a widget set installs it (SetWidgetset); the Qt and the fake
// widget sets implement both.
#pragma once

#include <map>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Types.h"

class IGraphicsBackend {
 public:
  IGraphicsBackend();
  virtual ~IGraphicsBackend();
  IGraphicsBackend(const IGraphicsBackend&) = delete;
  IGraphicsBackend& operator=(const IGraphicsBackend&) = delete;

  // -- device contexts --
  HDC ScreenDC();
  virtual HDC CreateMemoryDC();

  // -- fonts --
  virtual HFONT CreateFont(const LOGFONT& lf) = 0;
  virtual bool FontMetrics(HFONT font, TEXTMETRIC& tm) = 0;
  // Advance (B plus overhangs) of each character code; false when the font
  // cannot say (GetCharABCWidths then fails).
  virtual bool FontCharABC(HFONT font, UINT ch, ABC& abc) = 0;
  virtual int FontCharWidth(HFONT font, UINT ch) = 0;
  // GCP_DBCS for fonts of a double-byte character set.
  virtual DWORD FontLanguageInfo(HFONT font);
  // The stock objects; fonts made on first use.
  HGDIOBJ StockObject(int index);

  virtual int PixelsPerInch() { return 96; }

  // Stock index of the 1x1 monochrome bitmap a new memory DC holds.
  static constexpr int kDefaultBitmap = 2000;

 protected:
  virtual HDC CreateScreenDC() = 0;
  virtual HDC NewMemoryDC() = 0;
  // Frees the screen DC and the stock objects: the backend is going, and
  // whatever held them (windows, DCs) is gone first.
  void ReleaseDrawingObjects();

 private:
  HDC FScreenDC = nullptr;
  std::map<int, HGDIOBJ> FStock;
  std::vector<HGDIOBJ> FRetiredStock;
};

// The installed drawing backend. GraphicsBackend() throws when none is
// installed.
void SetGraphicsBackend(IGraphicsBackend* backend);
IGraphicsBackend& GraphicsBackend();
bool GraphicsBackendInstalled();
