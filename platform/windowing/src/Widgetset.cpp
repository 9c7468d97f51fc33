// The window peer's Win32 state and the widget set's shared machinery.
#include "platform/Widgetset.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/Controls.h"
#include "platform/SysUtils.h"

namespace {

// Hit codes that move or size the window rather than reach its client.
bool IsFrameHit(LRESULT hit) { return hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT); }

// The arrows of the sizing edges (0: not an edge).
HCURSOR FrameCursor(LRESULT hit) {
  // Opposite edges share one two-headed arrow. The caption gets the plain arrow, so WM_SETCURSOR
  // still counts it as handled. Every other code returns 0, HTCLIENT included, which makes the
  // caller decide for itself.
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    case HTCAPTION: return IDC_ARROW;
    default: return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// TWindowPeer

TWindowPeer::TWindowPeer(IWidgetset& ws, TWinControl* control, const TCreateParams& params)
    : FWidgetset(ws),
      FControl(control),
      FParams(params),
      FStyle(params.Style),
      FExStyle(params.ExStyle),
      FBounds(params.X, params.Y, params.X + std::max(0, params.Width), params.Y + std::max(0, params.Height)),
      FVisible((params.Style & WS_VISIBLE) != 0),
      FEnabled((params.Style & WS_DISABLED) == 0),
      FText(params.Caption) {
  // Index 0 is always the horizontal bar and index 1 the vertical one, throughout the peer. Taking
  // visibility from the style bits lets NonClientMargins count the bars from the very first
  // ClientSize.
  FBars[0].Visible = (params.Style & WS_HSCROLL) != 0;
  FBars[1].Visible = (params.Style & WS_VSCROLL) != 0;
  FAcceptFiles = (params.ExStyle & WS_EX_ACCEPTFILES) != 0;
}

// Device contexts that outlive the peer are detached by the widget set before it deletes the peer,
// in DestroyWindowPeer and ReleaseAllWindows.
TWindowPeer::~TWindowPeer() = default;

// Delivery is synchronous: the message is built on the stack, routed through Deliver, and whatever
// Result the handler left is returned.
LRESULT TWindowPeer::Send(UINT msg, WPARAM w, LPARAM l) {
  TMessage m(msg, w, l);
  Deliver(m);
  return m.Result;
}

// A control's WindowProc hook takes precedence over its WndProc. Peers without a control, such as
// utility windows, use their method. Only a bare peer reaches DefWindowProc directly.
void TWindowPeer::Deliver(TMessage& m) {
  if (FControl) {
    if (FControl->WindowProc)
      FControl->WindowProc(m);
    else
      FControl->WndProc(m);
  } else if (FWndMethod) {
    FWndMethod(m);
  } else {
    DefWindowProc(m);
  }
}

// At most WParam-1 bytes are copied and the buffer is always terminated. Example: text "hello"
// with WParam 4 copies "hel", writes buf[3]=0 and returns 3. A null buffer or a size of 0 or less
// returns 0 and writes nothing.
void AnswerGetText(TMessage& m, const std::string& text) {
  char* buf = reinterpret_cast<char*>(m.LParam);
  int max = int(m.WParam);
  if (!buf || max <= 0) {
    m.Result = 0;
    return;
  }
  int n = std::min<int>(int(text.size()), max - 1);
  std::memcpy(buf, text.data(), size_t(n));
  buf[n] = 0;
  m.Result = n;
}

void TWindowPeer::DefWindowProc(TMessage& m) {
  switch (m.Msg) {
    // A null LParam clears the text, and the message always reports success.
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(m.LParam);
      SetText(t ? std::string(t) : std::string());
      m.Result = 1;
      break;
    }
    case WM_GETTEXT: AnswerGetText(m, FText); break;
    case WM_GETTEXTLENGTH: m.Result = LRESULT(FText.size()); break;
    // The screen point is made client-relative, then classified. Inside the client is HTCLIENT.
    // Right of the client, within its height, is HTVSCROLL if the vertical bar shows. Below it,
    // within its width, is HTHSCROLL. Everything else, including negative points and the corner
    // box, is HTBORDER. So this default never answers caption or sizing codes. Example: client
    // 100x50 with a vertical bar, point (105,10) gives HTVSCROLL.
    case WM_NCHITTEST: {
      TPoint p = ScreenToClient(TPoint(GetXLParam(m.LParam), GetYLParam(m.LParam)));
      TSize cs = ClientSize();
      if (p.X >= 0 && p.Y >= 0 && p.X < cs.cx && p.Y < cs.cy)
        m.Result = HTCLIENT;
      else if (ScrollBar(SB_VERT).Visible && p.X >= cs.cx && p.Y < cs.cy)
        m.Result = HTVSCROLL;
      else if (ScrollBar(SB_HORZ).Visible && p.Y >= cs.cy && p.X < cs.cx)
        m.Result = HTHSCROLL;
      else
        m.Result = HTBORDER;
      break;
    }
    case WM_SETCURSOR: {
      // The parent decides first; then the client area shows the window's
      // cursor and the sizing edges their arrows.
      if (FParent && FParent->Send(WM_SETCURSOR, m.WParam, m.LParam) != 0) {
        m.Result = 1;
        break;
      }
      // InputMouse packs the hit code into the low word of LParam. Sign-extending it through
      // int16_t lets negative hit codes compare correctly.
      LRESULT hit = int16_t(LoWord(uintptr_t(m.LParam)));
      HCURSOR edge = FrameCursor(hit);
      // The client check must come first because FrameCursor returns 0 for HTCLIENT.
      if (hit == HTCLIENT) {
        FWidgetset.SetCursor(FCursor);
        m.Result = 1;
      } else if (edge) {
        FWidgetset.SetCursor(edge);
        m.Result = 1;
      } else {
        m.Result = 0;
      }
      break;
    }
    // Only caption and edge hits start a drag. The drag takes the mouse capture, so later moves
    // reach TrackFrameDrag through InputMouse.
    case WM_NCLBUTTONDOWN:
      if (IsFrameHit(LRESULT(m.WParam)))
        BeginFrameDrag(LRESULT(m.WParam), TPoint(GetXLParam(m.LParam), GetYLParam(m.LParam)));
      m.Result = 0;
      break;
    // Wheel messages the window does not handle bubble up the parent chain. The outermost window
    // answers 0.
    case WM_MOUSEWHEEL: m.Result = FParent ? FParent->Send(m.Msg, m.WParam, m.LParam) : 0; break;
    case WM_CONTEXTMENU: m.Result = FParent ? FParent->Send(m.Msg, m.WParam, m.LParam) : 0; break;
    // A right-button release becomes WM_CONTEXTMENU with screen coordinates and this window in
    // WParam. It is sent to the window itself, so its own handler sees it before the bubbling in
    // the case above carries it to the parents.
    case WM_RBUTTONUP: {
      TPoint p = ClientToScreen(TPoint(GetXLParam(m.LParam), GetYLParam(m.LParam)));
      Send(WM_CONTEXTMENU, WPARAM(this), MakeLParam(p.X, p.Y));
      m.Result = 0;
      break;
    }
    // The Begin/EndPaint pair empties the update region and marks the paint as begun, so UpdateNow
    // stops asking.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(ps);
      EndPaint(ps);
      m.Result = 0;
      break;
    }
    // Answering 0 means "not erased", so BeginPaint sets ps.fErase for the painter.
    case WM_ERASEBKGND: m.Result = 0; break;
    case WM_IME_COMPOSITION:
      // A window that does not take the result gets it as characters.
      if (m.LParam & GCS_RESULTSTR) {
        // The text is copied first because each Send may change FIme or destroy the window. The
        // loop stops as soon as the window is gone.
        std::string r = FIme.ResultString;
        for (char c : r) {
          if (!FWidgetset.IsWindow(this)) break;
          // Each byte goes out as its own WM_IME_CHAR with LParam 1, and the case below turns it
          // into WM_CHAR. A multibyte result therefore arrives one byte at a time.
          Send(WM_IME_CHAR, static_cast<unsigned char>(c), 1);
        }
      }
      m.Result = 0;
      break;
    case WM_IME_CHAR: Send(WM_CHAR, m.WParam, m.LParam); break;
    // The session may end; WM_CLOSE does not destroy the window; a mouse click activates it.
    case WM_QUERYENDSESSION: m.Result = 1; break;
    case WM_CLOSE: m.Result = 0; break;
    case WM_MOUSEACTIVATE: m.Result = 1; break;
    default: m.Result = 0; break;
  }
}

// The client size is taken before the change, so a new frame or caption that changes the margins
// produces WM_SIZE. The backend hears StyleChanged before that size check.
void TWindowPeer::SetStyle(DWORD style) {
  TSize before = ClientSize();
  FStyle = style;
  StyleChanged();
  ClientSizeMayHaveChanged(before);
}

void TWindowPeer::SetExStyle(DWORD exStyle) {
  TSize before = ClientSize();
  FExStyle = exStyle;
  StyleChanged();
  ClientSizeMayHaveChanged(before);
}

// FChildren holds no duplicates and is in z-order: back first, topmost last. WindowFromPoint
// relies on this by searching from the end.
void TWindowPeer::AddChild(HWND c) {
  if (std::find(FChildren.begin(), FChildren.end(), c) == FChildren.end()) FChildren.push_back(c);
}

void TWindowPeer::RemoveChild(HWND c) {
  FChildren.erase(std::remove(FChildren.begin(), FChildren.end(), c), FChildren.end());
}

// The window is unlinked from the old parent and appended on top of the new one. ParentChanged
// fires only on a real change.
void TWindowPeer::SetParentWindow(HWND parent) {
  if (parent == FParent) return;
  if (FParent) FParent->RemoveChild(this);
  FParent = parent;
  if (FParent) FParent->AddChild(this);
  ParentChanged();
}

// Moving a child to the end makes it the first one WindowFromPoint finds.
void TWindowPeer::BringToFront() {
  if (FParent) {
    FParent->RemoveChild(this);
    FParent->FChildren.push_back(this);
  }
  ZOrderChanged();
}

void TWindowPeer::SendToBack() {
  if (FParent) {
    FParent->RemoveChild(this);
    FParent->FChildren.insert(FParent->FChildren.begin(), this);
  }
  ZOrderChanged();
}

// The frame margins of the style are increased by the thickness of each visible bar. Example with
// the fallback metrics: WS_BORDER plus a vertical bar gives Left 1 and Right 1+16=17.
TRect TWindowPeer::NonClientMargins() const {
  TRect m = FWidgetset.StyleMargins(FStyle, FExStyle);
  if (FBars[1].Visible) m.Right += FWidgetset.SystemMetric(SM_CXVSCROLL);
  if (FBars[0].Visible) m.Bottom += FWidgetset.SystemMetric(SM_CYHSCROLL);
  return m;
}

// Each dimension is clamped at 0. Example: bounds 100x50 with the margins above give a client of
// 100-1-17=82 by 50-1-1=48.
TSize TWindowPeer::ClientSize() const {
  TRect m = NonClientMargins();
  return TSize(std::max(0, FBounds.Width() - m.Left - m.Right), std::max(0, FBounds.Height() - m.Top - m.Bottom));
}

TRect TWindowPeer::ClientRect() const {
  TSize s = ClientSize();
  return TRect(0, 0, s.cx, s.cy);
}

// Bounds are relative to the parent's client origin, and top-level bounds are relative to the
// screen, so the origins add up recursively. Example: the parent's client origin is at (10,20) and
// the child has bounds (5,5) and a border of 1, which gives (16,26).
TPoint TWindowPeer::ClientOrigin() const {
  TRect m = NonClientMargins();
  TPoint p(FBounds.Left + m.Left, FBounds.Top + m.Top);
  if (FParent) {
    TPoint o = FParent->ClientOrigin();
    p.X += o.X;
    p.Y += o.Y;
  }
  return p;
}

TPoint TWindowPeer::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return TPoint(p.X + o.X, p.Y + o.Y);
}

TPoint TWindowPeer::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return TPoint(p.X - o.X, p.Y - o.Y);
}

// A negative width or height becomes an empty rect at Left/Top. Unchanged bounds return before any
// notification.
void TWindowPeer::SetBounds(const TRect& r) {
  TRect old = FBounds;
  TSize before = ClientSize();
  FBounds = TRect(r.Left, r.Top, r.Left + std::max(0, r.Width()), r.Top + std::max(0, r.Height()));
  if (FBounds == old) return;
  GeometryChanged();
  SyncSurfaceSize();
  TSize after = ClientSize();
  // CS_HREDRAW or CS_VREDRAW repaints everything when that dimension changes. Otherwise only the
  // newly exposed strips are invalidated. Example: 100x50 growing to 120x50 invalidates
  // (100,0,120,50).
  if (after != before) {
    bool all = ((FParams.ClassStyle & CS_HREDRAW) && after.cx != before.cx) ||
               ((FParams.ClassStyle & CS_VREDRAW) && after.cy != before.cy);
    if (all) {
      InvalidateRect(nullptr, true);
    } else {
      if (after.cx > before.cx) {
        TRect s(before.cx, 0, after.cx, after.cy);
        InvalidateRect(&s, true);
      }
      if (after.cy > before.cy) {
        TRect s(0, before.cy, after.cx, after.cy);
        InvalidateRect(&s, true);
      }
    }
  }
  // WM_WINDOWPOSCHANGED follows every real change. WM_MOVE, sent only when Left or Top moved,
  // carries the client origin relative to the parent. WM_SIZE is sent only when the client size
  // changed.
  Send(WM_WINDOWPOSCHANGED, 0, 0);
  if (FBounds.Left != old.Left || FBounds.Top != old.Top) {
    TRect m = NonClientMargins();
    Send(WM_MOVE, 0, MakeLParam(FBounds.Left + m.Left, FBounds.Top + m.Top));
  }
  if (after != before) Send(WM_SIZE, SIZE_RESTORED, LPARAM(MakeLong(uint16_t(after.cx), uint16_t(after.cy))));
}

// Used after style and scroll-bar changes. Only growth invalidates, and then the whole client.
void TWindowPeer::ClientSizeMayHaveChanged(TSize before) {
  TSize after = ClientSize();
  if (after == before) return;
  SyncSurfaceSize();
  GeometryChanged();
  if (after.cx > before.cx || after.cy > before.cy) InvalidateRect(nullptr, true);
  Send(WM_SIZE, SIZE_RESTORED, LPARAM(MakeLong(uint16_t(after.cx), uint16_t(after.cy))));
}

// A null pointer removes the region. An empty vector still marks the window as having one, with no
// rects. Windows with a region are never treated as covering their parent.
void TWindowPeer::SetWindowRegion(const std::vector<TRect>* rects) {
  FHasRegion = rects != nullptr;
  FRegion = rects ? *rects : std::vector<TRect>();
  RegionChanged();
}

// FVisible and WS_VISIBLE are kept in step. Hiding drops the bitmaps of the whole subtree. Showing
// invalidates everything, so the next paint restores the pixels.
void TWindowPeer::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  if (visible)
    FStyle |= WS_VISIBLE;
  else
    FStyle &= ~WS_VISIBLE;
  VisibilityChanged();
  Send(WM_SHOWWINDOW, visible ? 1 : 0, 0);
  if (visible)
    InvalidateRect(nullptr, true);
  else
    ReleaseSurfaces();
}

// A surface with open DCs is never dropped, since those DCs draw into it. Windows that once called
// GetDC or Scroll keep theirs for good.
void TWindowPeer::ReleasePaintedSurface() {
  // The caret's window repaints with every key: it keeps its pixels.
  if (!FKeepsSurface && FDCs.empty() && FWidgetset.Caret().Owner != this) FSurface.reset();
}

// Recurses through all descendants. Each one keeps its bitmap while it still has DCs open.
void TWindowPeer::ReleaseSurfaces() {
  if (FDCs.empty()) FSurface.reset();
  for (HWND c : FChildren) c->ReleaseSurfaces();
}

// A window shows only if it and every ancestor are visible.
bool TWindowPeer::Showing() const {
  for (const TWindowPeer* p = this; p; p = p->FParent)
    if (!p->FVisible) return false;
  return true;
}

// FEnabled and WS_DISABLED are kept in step, and WM_ENABLE is sent only on a real change.
void TWindowPeer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  if (enabled)
    FStyle &= ~WS_DISABLED;
  else
    FStyle |= WS_DISABLED;
  EnabledChanged();
  Send(WM_ENABLE, enabled ? 1 : 0, 0);
}

// Input is refused if this window or any ancestor is disabled.
bool TWindowPeer::TakesInput() const {
  for (const TWindowPeer* p = this; p; p = p->FParent)
    if (!p->FEnabled) return false;
  return true;
}

// Every command except SW_HIDE shows the window.
void TWindowPeer::SetShowState(int cmd) {
  FShowState = cmd;
  SetVisible(cmd != SW_HIDE);
}

void TWindowPeer::SetText(const std::string& text) {
  FText = text;
  TextChanged();
}

// The rect is clipped to the client, and a null rect means the whole client. An empty result is
// dropped, so a zero-sized window never gathers an update region. The erase flag, once set, holds
// until BeginPaint or full validation.
void TWindowPeer::InvalidateRect(const TRect* r, bool erase) {
  TRect c = ClientRect();
  TRect a = c;
  if (r && !IntersectRect(a, *r, c)) return;
  if (IsRectEmpty(a)) return;
  FUpdate = RegionOps::Union(FUpdate, {a});
  if (erase) FEraseNeeded = true;
  PaintRequested(a);
}

void TWindowPeer::InvalidateRegion(const std::vector<TRect>& rects, bool erase) {
  for (const TRect& r : rects) InvalidateRect(&r, erase);
}

// A null rect clears everything. The erase request is dropped only once nothing is left to paint.
void TWindowPeer::ValidateRect(const TRect* r) {
  if (!r) {
    FUpdate.clear();
  } else {
    FUpdate = RegionOps::Subtract(FUpdate, {*r});
  }
  if (FUpdate.empty()) FEraseNeeded = false;
}

// Painting is skipped when nothing is invalid, when a paint is already running, when an ancestor
// is hidden or during destruction. The region stays for a later pass.
void TWindowPeer::UpdateNow() {
  if (!NeedsPaint() || FInPaint || !Showing() || FDestroying) return;
  FPaintBegun = false;
  Send(WM_PAINT, 0, 0);
  // A window that paints without BeginPaint would be asked forever.
  if (!FPaintBegun && !FDestroying) ValidateRect(nullptr);
}

// The DC draws into the given bitmap, which may be null (BeginPaint's covered case). The caller
// tracks it in FDCs, and EndPaint or ReleaseDC deletes it.
HDC TWindowPeer::CreateWindowDC(TGdiBitmap* surface) { return new TRasterDC(TDeviceContext::TKind::Window, surface); }

// Children's bounds are in this window's client coordinates, like the region, so their client
// areas are subtracted directly. Hidden, regioned and transparent children may let the parent show
// through, so they are skipped. The loop ends early once nothing remains.
std::vector<TRect> TWindowPeer::UncoveredByChildren(const std::vector<TRect>& region) const {
  std::vector<TRect> rest = region;
  for (HWND c : FChildren) {
    if (rest.empty()) break;
    if (!c->Visible() || c->HasWindowRegion() || (c->ExStyle() & WS_EX_TRANSPARENT)) continue;
    const TRect o = c->OpaqueBounds();
    if (!IsRectEmpty(o)) rest = RegionOps::Subtract(rest, {o});
  }
  return rest;
}

// Only the client part counts as opaque. The area under a child's frame and scroll bars stays in
// the parent's uncovered region.
TRect TWindowPeer::OpaqueBounds() const {
  const TRect b = Bounds(), m = NonClientMargins();
  return TRect(b.Left + m.Left, b.Top + m.Top, b.Right - m.Right, b.Bottom - m.Bottom);
}

TGdiBitmap* TWindowPeer::Surface() {
  if (!FSurface) {
    // Grown from nothing: filled once, white.
    TSize s = ClientSize();
    FSurface = std::make_unique<TGdiBitmap>(0, 0);
    FSurface->Resize(s.cx, s.cy);
  }
  return FSurface.get();
}

// Only an existing bitmap is resized. A window without one stays without until something asks for
// it.
void TWindowPeer::SyncSurfaceSize() {
  if (!FSurface) return;
  TSize s = ClientSize();
  FSurface->Resize(s.cx, s.cy);
}

// The update region and erase flag are taken and cleared before painting. Anything invalidated
// while painting collects into a fresh region for the next pass. rcPaint is the region's bounding
// box.
HDC TWindowPeer::BeginPaint(PAINTSTRUCT& ps) {
  FPaintBegun = true;
  std::vector<TRect> region = FUpdate;
  bool erase = FEraseNeeded;
  ps.rcPaint = RegionOps::Bounds(region);
  FUpdate.clear();
  FEraseNeeded = false;
  FInPaint = true;
  // What the children cover never shows: a window they wholly cover (a form
  // filled by its controls) paints on nothing and keeps no client-sized
  // bitmap for it.
  const bool hidden = !FSurface && UncoveredByChildren(region).empty();
  // A window that already has a surface always draws into it. Only a surfaceless, fully covered
  // window gets a DC with no bitmap and an empty visible region, so all its drawing is clipped
  // away.
  HDC dc = CreateWindowDC(hidden ? nullptr : Surface());
  FDCs.push_back(dc);
  dc->SetVisibleRegion(hidden ? std::vector<TRect>() : region);
  ps.hdc = dc;
  ps.fErase = false;
  // A handler that returns 0 did not erase, so fErase tells the painter to do it.
  if (erase) ps.fErase = Send(WM_ERASEBKGND, WPARAM(dc), 0) == 0;
  return dc;
}

// Only DCs this peer created are deleted; an unknown or already freed handle is ignored.
// SurfaceChanged is reported for rcPaint either way.
void TWindowPeer::EndPaint(const PAINTSTRUCT& ps) {
  FInPaint = false;
  if (ps.hdc) {
    auto it = std::find(FDCs.begin(), FDCs.end(), ps.hdc);
    if (it != FDCs.end()) {
      FDCs.erase(it);
      delete ps.hdc;
    }
  }
  SurfaceChanged(ps.rcPaint);
}

// The first call makes the window keep its bitmap from then on. If the bitmap was already dropped,
// the window is repainted at once, so drawing through this DC lands on current content. Each call
// needs a matching ReleaseDC.
HDC TWindowPeer::GetDC() {
  if (!FKeepsSurface) {
    FKeepsSurface = true;
    // Its pixels went after the last paint: they come back before anything
    // draws over them.
    if (!FSurface && Showing() && !FInPaint) {
      InvalidateRect(nullptr, true);
      UpdateNow();
    }
  }
  HDC dc = CreateWindowDC(Surface());
  FDCs.push_back(dc);
  return dc;
}

// Unknown DCs are ignored. The whole client is reported changed, since the caller may have drawn
// anywhere.
void TWindowPeer::ReleaseDC(HDC dc) {
  auto it = std::find(FDCs.begin(), FDCs.end(), dc);
  if (it == FDCs.end()) return;
  FDCs.erase(it);
  delete dc;
  SurfaceChanged(ClientRect());
}

// DCs a caller still holds stop pointing at the bitmap that is freed with the window. Only raster
// DCs are detached.
void TWindowPeer::DetachDCs() {
  for (HDC dc : FDCs)
    if (auto* r = dynamic_cast<TRasterDC*>(dc)) r->SetSurface(nullptr);
}

bool TWindowPeer::OwnsDC(HDC dc) const { return std::find(FDCs.begin(), FDCs.end(), dc) != FDCs.end(); }

// The window keeps its bitmap because the moved pixels must persist. area is the scroll rect
// within the client (the whole client when null), and c is the clip within the client. Only their
// overlap, src, moves. The result is the region type of the exposed part.
int TWindowPeer::Scroll(int dx, int dy, const TRect* scroll, const TRect* clip, std::vector<TRect>* uncovered,
                        UINT flags) {
  FKeepsSurface = true;
  TRect client = ClientRect();
  TRect area = client, c = client;
  if (scroll && !IntersectRect(area, *scroll, client)) area = TRect();
  if (clip && !IntersectRect(c, *clip, client)) c = TRect();
  TRect src;
  IntersectRect(src, area, c);
  // Pixels move within the clip.
  TGdiBitmap* s = Surface();
  if (!IsRectEmpty(src) && (dx || dy)) {
    // Only the pixels that land inside the clip move, a row at a time; rows
    // are walked away from the direction of the move so that no source row is
    // overwritten before it is read, and memmove takes care of the overlap
    // inside a row.
    TRect to = src;
    // Example: src (0,0,100,100) in a 100x100 clip with dy -10 gives to (0,0,100,90). Rows are
    // walked top-down and row ty copies row ty+10.
    OffsetRect(to, dx, dy);
    if (IntersectRect(to, to, c)) {
      const size_t width = size_t(to.Width());
      // This is the source column that lands on to.Left.
      const int fromLeft = to.Left - dx;
      auto moveRow = [&](int ty) {
        std::memmove(s->ScanLine(ty) + to.Left, s->ScanLine(ty - dy) + fromLeft, width * sizeof(uint32_t));
      };
      if (dy > 0)
        for (int ty = to.Bottom - 1; ty >= to.Top; --ty) moveRow(ty);
      else
        for (int ty = to.Top; ty < to.Bottom; ++ty) moveRow(ty);
    }
    s->Touch();
  }
  // The exposed part is src minus where it landed inside the clip. Continuing the example, kept is
  // (0,0,100,90) and the exposed strip is (0,90,100,100).
  TRect moved = src;
  OffsetRect(moved, dx, dy);
  TRect kept;
  IntersectRect(kept, moved, c);
  std::vector<TRect> unc = IsRectEmpty(src) ? std::vector<TRect>() : RegionOps::Subtract({src}, {kept});
  // The invalid part inside the scrolled area moves with the pixels.
  if (!FUpdate.empty() && !IsRectEmpty(src)) {
    std::vector<TRect> inside = RegionOps::Intersect(FUpdate, {src});
    std::vector<TRect> outside = RegionOps::Subtract(FUpdate, {src});
    RegionOps::Offset(inside, dx, dy);
    inside = RegionOps::Intersect(inside, {c});
    FUpdate = RegionOps::Union(outside, inside);
  }
  // Children whose bounds meet the scroll area are moved, or every child when no scroll rect is
  // given. The list is copied because SetBounds sends messages whose handlers may change it.
  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> kids = FChildren;
    for (HWND k : kids) {
      TRect b = k->Bounds();
      if (!scroll || !IsRectEmpty(RegionOps::Bounds(RegionOps::Intersect({b}, {area})))) {
        OffsetRect(b, dx, dy);
        k->SetBounds(b);
      }
    }
  }
  // Without SW_INVALIDATE the exposed strip is only reported through uncovered, and the caller
  // must repaint it.
  if (flags & SW_INVALIDATE) InvalidateRegion(unc, (flags & SW_ERASE) != 0);
  if (uncovered) *uncovered = unc;
  SurfaceChanged(src);
  return unc.empty() ? NULLREGION : unc.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Only SB_HORZ and SB_VERT are accepted. The page is capped to the range, and the position is kept
// in [Min, Max-Page+1]. Example: Min 0, Max 99, Page 10, Pos 95 gives a range of 100, maxPos 90
// and Pos 90. 64-bit arithmetic keeps extreme Min/Max from overflowing.
int TWindowPeer::SetScrollInfo(int bar, const SCROLLINFO& si, bool redraw) {
  if (bar != SB_HORZ && bar != SB_VERT) return 0;
  TSize before = ClientSize();
  TScrollBarState& st = FBars[bar == SB_VERT ? 1 : 0];
  if (si.fMask & SIF_RANGE) {
    st.Min = si.nMin;
    st.Max = si.nMax;
  }
  if (si.fMask & SIF_PAGE) st.Page = si.nPage;
  if (si.fMask & SIF_POS) st.Pos = si.nPos;
  int64_t range = int64_t(st.Max) - st.Min + 1;
  if (range < 0) range = 0;
  if (int64_t(st.Page) > range) st.Page = UINT(range);
  int64_t maxPos = int64_t(st.Max) - std::max<int64_t>(int64_t(st.Page) - 1, 0);
  if (maxPos < st.Min) maxPos = st.Min;
  if (st.Pos > maxPos) st.Pos = int(maxPos);
  if (st.Pos < st.Min) st.Pos = st.Min;
  // Visibility is reconsidered only when the range or page is given. A bar is needed when the
  // range exceeds the page, or, with page 0, when Max>Min. An unneeded bar with
  // SIF_DISABLENOSCROLL is disabled and keeps whatever visibility it had.
  if (si.fMask & (SIF_RANGE | SIF_PAGE)) {
    bool needed = st.Page == 0 ? st.Max > st.Min : int64_t(st.Max) - st.Min + 1 > int64_t(st.Page);
    if (needed) {
      st.Visible = true;
      st.Disabled = ESB_ENABLE_BOTH;
    } else if (si.fMask & SIF_DISABLENOSCROLL) {
      st.Disabled = ESB_DISABLE_BOTH;
    } else {
      st.Visible = false;
    }
    DWORD styleBit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (st.Visible)
      FStyle |= styleBit;
    else
      FStyle &= ~styleBit;
  }
  // Showing or hiding a bar changes the margins, which can produce WM_SIZE.
  ScrollBarsChanged();
  ClientSizeMayHaveChanged(before);
  (void)redraw;
  return st.Pos;
}

// Only the fields named in fMask are written.
bool TWindowPeer::GetScrollInfo(int bar, SCROLLINFO& si) const {
  if (bar != SB_HORZ && bar != SB_VERT) return false;
  const TScrollBarState& st = FBars[bar == SB_VERT ? 1 : 0];
  if (si.fMask & SIF_RANGE) {
    si.nMin = st.Min;
    si.nMax = st.Max;
  }
  if (si.fMask & SIF_PAGE) si.nPage = st.Page;
  if (si.fMask & SIF_POS) si.nPos = st.Pos;
  if (si.fMask & SIF_TRACKPOS) si.nTrackPos = st.TrackPos;
  return true;
}

bool TWindowPeer::ShowScrollBar(int bar, bool show) {
  TSize before = ClientSize();
  auto apply = [&](int i) {
    FBars[i].Visible = show;
    DWORD styleBit = i == 1 ? WS_VSCROLL : WS_HSCROLL;
    if (show)
      FStyle |= styleBit;
    else
      FStyle &= ~styleBit;
  };
  if (bar == SB_HORZ || bar == SB_BOTH) apply(0);
  if (bar == SB_VERT || bar == SB_BOTH) apply(1);
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) return false;
  ScrollBarsChanged();
  ClientSizeMayHaveChanged(before);
  return true;
}

// Only the arrow flags change. Visibility and client size stay as they are.
bool TWindowPeer::EnableScrollBar(int bar, UINT arrows) {
  if (bar == SB_HORZ || bar == SB_BOTH) FBars[0].Disabled = arrows;
  if (bar == SB_VERT || bar == SB_BOTH) FBars[1].Disabled = arrows;
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) return false;
  ScrollBarsChanged();
  return true;
}

void TWindowPeer::SetTrackPos(int bar, int pos) {
  if (bar != SB_HORZ && bar != SB_VERT) return;
  FBars[bar == SB_VERT ? 1 : 0].TrackPos = pos;
}

// The flag and WS_EX_ACCEPTFILES are kept in step. InputDropFiles checks the flag.
void TWindowPeer::SetAcceptFiles(bool accept) {
  FAcceptFiles = accept;
  if (accept)
    FExStyle |= WS_EX_ACCEPTFILES;
  else
    FExStyle &= ~WS_EX_ACCEPTFILES;
}

void TWindowPeer::SetCursorShape(HCURSOR cursor) { FCursor = cursor; }

// Goes through FocusChanged, which sends the kill and set focus messages.
void TWindowPeer::TakeFocus() { FWidgetset.FocusChanged(this); }

// -- input entries shared by the backends --

bool TWindowPeer::InputReaches() {
  // A waiting wheel sum is delivered first, so it keeps its place ahead of this input. Destroyed
  // windows and disabled windows or ancestors then refuse the input.
  FWidgetset.InputArrives();
  return FWidgetset.IsWindow(this) && TakesInput();
}

// The Alt bit, or the Alt and F10 keys themselves, select the system variants. The steps run in
// order: the pre-translate hook may swallow the key, a nonzero answer to the CN_ notification
// consumes it, and otherwise the WM_ message follows. The window may vanish after any step. True
// means the key got through and the window still exists.
bool TWindowPeer::InputKeyDown(uint16_t vk, LPARAM keyData) {
  if (!InputReaches()) return false;
  IWidgetset& ws = FWidgetset;
  bool alt = (keyData & KF_ALTDOWN_BIT) != 0 || vk == VK_MENU || vk == VK_F10;
  TMessage pre(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, keyData);
  if (ws.OnPreTranslate && ws.OnPreTranslate(this, pre)) return false;
  if (!ws.IsWindow(this)) return false;
  if (Send(alt ? CN_SYSKEYDOWN : CN_KEYDOWN, vk, keyData) != 0) return false;
  if (!ws.IsWindow(this)) return false;
  Send(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, keyData);
  return ws.IsWindow(this);
}

void TWindowPeer::InputKeyUp(uint16_t vk, LPARAM keyData) {
  if (!InputReaches()) return;
  IWidgetset& ws = FWidgetset;
  bool alt = (keyData & KF_ALTDOWN_BIT) != 0 || vk == VK_MENU || vk == VK_F10;
  TMessage pre(alt ? WM_SYSKEYUP : WM_KEYUP, vk, keyData);
  if (ws.OnPreTranslate && ws.OnPreTranslate(this, pre)) return;
  if (!ws.IsWindow(this)) return;
  if (Send(CN_KEYUP, vk, keyData) != 0) return;
  if (!ws.IsWindow(this)) return;
  Send(alt ? WM_SYSKEYUP : WM_KEYUP, vk, keyData);
}

// Only the Alt bit of keyData selects WM_SYSCHAR.
void TWindowPeer::InputChar(unsigned char ch, LPARAM keyData) {
  if (!InputReaches()) return;
  IWidgetset& ws = FWidgetset;
  bool alt = (keyData & KF_ALTDOWN_BIT) != 0;
  TMessage pre(alt ? WM_SYSCHAR : WM_CHAR, ch, keyData);
  if (ws.OnPreTranslate && ws.OnPreTranslate(this, pre)) return;
  if (!ws.IsWindow(this)) return;
  if (Send(alt ? CN_SYSCHAR : CN_CHAR, ch, keyData) != 0) return;
  if (!ws.IsWindow(this)) return;
  Send(alt ? WM_SYSCHAR : WM_CHAR, ch, keyData);
}

void TWindowPeer::InputMouse(UINT msg, WPARAM keys, int x, int y) {
  IWidgetset& ws = FWidgetset;
  ws.InputArrives();
  if (!ws.IsWindow(this)) return;
  // Double clicks only for classes that ask for them.
  if (!(FParams.ClassStyle & CS_DBLCLKS)) {
    if (msg == WM_LBUTTONDBLCLK) msg = WM_LBUTTONDOWN;
    if (msg == WM_RBUTTONDBLCLK) msg = WM_RBUTTONDOWN;
    if (msg == WM_MBUTTONDBLCLK) msg = WM_MBUTTONDOWN;
  }
  // During a frame drag the captor takes every mouse message, in screen coordinates, before any
  // other check.
  HWND target = this;
  HWND cap = ws.Capture();
  if (cap && ws.IsWindow(cap) && cap->FrameDragging()) {
    cap->TrackFrameDrag(msg, ClientToScreen(TPoint(x, y)));
    return;
  }
  // Another captor gets the point in its own client coordinates. Example: this client origin is
  // (10,10) and the point (5,5), giving screen (15,15); a captor with origin (100,0) sees
  // (-85,15).
  if (cap && cap != this && ws.IsWindow(cap)) {
    TPoint s = ClientToScreen(TPoint(x, y));
    TPoint c = cap->ScreenToClient(s);
    target = cap;
    x = c.X;
    y = c.Y;
  }
  if (!target->TakesInput()) {
    // A window disabled while it held the mouse lets it go, as the system
    // cancels its mode: its controls see the capture end.
    if (target == cap) ws.SetCapture(nullptr);
    return;
  }
  TMessage pre(msg, keys, MakeLParam(x, y));
  if (ws.OnPreTranslate && ws.OnPreTranslate(target, pre)) return;
  if (!ws.IsWindow(target)) return;
  // Captured input is never hit-tested and always counts as client. Without capture, every code
  // that is not a caption or edge also counts as client, scroll-bar and border areas included.
  LRESULT hit = HTCLIENT;
  TPoint screen = target->ClientToScreen(TPoint(x, y));
  if (!cap) {
    hit = target->Send(WM_NCHITTEST, 0, MakeLParam(screen.X, screen.Y));
    if (!ws.IsWindow(target)) return;
    if (!IsFrameHit(hit)) hit = HTCLIENT;
  }
  // The cursor is set only on moves and button presses without capture. The low word of LParam
  // carries the hit code and the high word the message; the WM_SETCURSOR case reads them back.
  if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) {
    if (!cap) {
      target->Send(WM_SETCURSOR, WPARAM(target), LPARAM(MakeLong(uint16_t(hit), uint16_t(msg))));
      if (!ws.IsWindow(target)) return;
    }
  }
  if (hit != HTCLIENT) {
    // WM_MOUSEMOVE..WM_MBUTTONDBLCLK map one to one onto WM_NCMOUSEMOVE..
    target->Send(msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit), MakeLParam(screen.X, screen.Y));
    return;
  }
  target->Send(msg, keys, MakeLParam(x, y));
}

// The starting point and bounds are recorded so each move applies to the original bounds rather
// than adding up.
void TWindowPeer::BeginFrameDrag(LRESULT hit, TPoint screen) {
  FFrameDrag.Hit = hit;
  FFrameDrag.Start = screen;
  FFrameDrag.Bounds = FBounds;
  if (FWidgetset.Capture() != this) FWidgetset.SetCapture(this);
}

// A left release or another button press ends the drag, and only moves reshape the window.
// Example: HTRIGHT starting at x 200 with bounds Left 100, Right 300, moved to x 150, gives dx -50
// and Right 250. Moving to x -100 stops Right at Left, leaving width 0.
void TWindowPeer::TrackFrameDrag(UINT msg, TPoint screen) {
  if (msg == WM_LBUTTONUP || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) {
    EndFrameDrag();
    return;
  }
  if (msg != WM_MOUSEMOVE) return;
  const int dx = screen.X - FFrameDrag.Start.X;
  const int dy = screen.Y - FFrameDrag.Start.Y;
  TRect r = FFrameDrag.Bounds;
  const LRESULT hit = FFrameDrag.Hit;
  if (hit == HTCAPTION) {
    OffsetRect(r, dx, dy);
  } else {
    // An edge never passes the opposite one.
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.Left = std::min(r.Left + dx, r.Right);
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.Right = std::max(r.Right + dx, r.Left);
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.Top = std::min(r.Top + dy, r.Bottom);
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.Bottom = std::max(r.Bottom + dy, r.Top);
  }
  if (r != FBounds) SetBounds(r);
}

// Ending twice does nothing. The capture is released only if this window still holds it.
void TWindowPeer::EndFrameDrag() {
  if (!FrameDragging()) return;
  FFrameDrag = TFrameDrag();
  if (FWidgetset.Capture() == this) FWidgetset.SetCapture(nullptr);
}

// The key flags go in the low word of WParam and the delta, cut to 16 bits, in the high word. The
// point stays in screen coordinates.
void TWindowPeer::InputWheel(int delta, WPARAM keys, int screenX, int screenY) {
  IWidgetset& ws = FWidgetset;
  ws.InputArrives();
  if (!ws.IsWindow(this)) return;
  // The wheel goes to the focused window (as Windows delivers it).
  HWND target = ws.Focus() && ws.IsWindow(ws.Focus()) ? ws.Focus() : this;
  if (!target->TakesInput()) return;
  WPARAM w = MakeWParam(uint16_t(keys), uint16_t(int16_t(delta)));
  TMessage pre(WM_MOUSEWHEEL, w, MakeLParam(screenX, screenY));
  if (ws.OnPreTranslate && ws.OnPreTranslate(target, pre)) return;
  if (!ws.IsWindow(target)) return;
  target->Send(WM_MOUSEWHEEL, w, MakeLParam(screenX, screenY));
}

// The turn is not sent now but summed by the widget set.
void TWindowPeer::QueueWheel(int delta, WPARAM keys, int screenX, int screenY) {
  FWidgetset.QueueWheel(this, delta, keys, TPoint(screenX, screenY));
}

// Zero turns are dropped. A turn that cannot join the waiting sum delivers that sum first, and
// since its handlers may destroy from, the window is rechecked. Only the first turn of a new sum
// calls WheelWaiting. Example: +120 and +120 from one window become one +240; a following -120
// delivers the +240 and starts anew.
void IWidgetset::QueueWheel(HWND from, int delta, WPARAM keys, TPoint screen) {
  if (delta == 0) return;
  const TWheelQueue::TTurn turn{from, delta, keys, screen};
  if (FWheel.Waiting() && !FWheel.Joins(turn)) InputArrives();
  if (!IsWindow(from)) return;
  const bool first = !FWheel.Waiting();
  FWheel.Add(turn);
  if (first) WheelWaiting();
}

// The queue is emptied before delivery, so input that arrives during the handlers cannot deliver
// the same sum twice.
void IWidgetset::InputArrives() {
  if (!FWheel.Waiting()) return;
  const TWheelQueue::TTurn sum = FWheel.Take();
  if (IsWindow(sum.From)) sum.From->InputWheel(sum.Delta, sum.Keys, sum.Screen.X, sum.Screen.Y);
}

// The text becomes the result string. Start, composition and end messages follow in order, and the
// composition's WParam carries the first byte. Each step stops if the window was destroyed.
void TWindowPeer::InputImeCommit(const std::string& text) {
  if (!InputReaches() || text.empty()) return;
  FIme.CompositionString.clear();
  FIme.ResultString = text;
  Send(WM_IME_STARTCOMPOSITION, 0, 0);
  if (!FWidgetset.IsWindow(this)) return;
  Send(WM_IME_COMPOSITION, static_cast<unsigned char>(text[0]), GCS_RESULTSTR);
  if (!FWidgetset.IsWindow(this)) return;
  Send(WM_IME_ENDCOMPOSITION, 0, 0);
}

void TWindowPeer::InputDropFiles(const std::vector<std::string>& sysFiles, int x, int y) {
  // Nothing happens when the window refuses files, the list is empty or no receiver is set.
  if (!InputReaches() || !FAcceptFiles || sysFiles.empty() || !FFileDropReceiver) return;
  // The receiver may go with the window it serves.
  const TFileDropReceiver receiver = FFileDropReceiver;
  receiver(this, sysFiles, TPoint(x, y));
}

// Thumb codes record the track position for SIF_TRACKPOS. The WParam position is cut to 16 bits,
// so large positions must be read through GetScrollInfo.
void TWindowPeer::InputScroll(int bar, int code, int pos) {
  if (!InputReaches() || (bar != SB_HORZ && bar != SB_VERT)) return;
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) SetTrackPos(bar, pos);
  Send(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MakeWParam(uint16_t(code), uint16_t(pos)), 0);
}

// ---------------------------------------------------------------------------
// IWidgetset

namespace {
// The installed widget set. Widgetset() throws while it is null.
IWidgetset* gWidgetset = nullptr;
}

IWidgetset::IWidgetset() = default;

// Windows go first, then drop handles and drawing objects. The global pointer is cleared only if
// it still names this set.
IWidgetset::~IWidgetset() {
  ReleaseAllWindows();
  for (HDROP d : FDrops) delete d;
  FDrops.clear();
  ReleaseDrawingObjects();
  if (gWidgetset == this) gWidgetset = nullptr;
}

// The set is copied and emptied before deleting, so IsWindow fails for every window during
// teardown. Controls lose their handles so none keeps a freed peer.
void IWidgetset::ReleaseAllWindows() {
  // Whatever windows remain are freed without messages.
  std::set<HWND> left = FWindows;
  FWindows.clear();
  for (HWND w : left) {
    if (TWinControl* c = w->Control()) c->FHandle = nullptr;
    w->DetachDCs();
    delete w;
  }
  FCaret = TCaretState();
  FCapture = nullptr;
  FFocus = nullptr;
}

// Registering a name again replaces its factory.
void IWidgetset::RegisterWindowClass(const std::string& className, TPeerFactory factory) {
  FClasses[className] = std::move(factory);
}

bool IWidgetset::HasWindowClass(const std::string& className) const { return FClasses.count(className) != 0; }

// A missing factory, or one returning null, falls back to the default peer. The peer is listed
// before any message so IsWindow holds in the handlers. A parent that is not a live window is
// ignored. Any creation handler may destroy the peer, and then null is returned.
HWND IWidgetset::CreateWindowPeer(TWinControl* control, const TCreateParams& params) {
  TWindowPeer* peer = nullptr;
  auto it = FClasses.find(params.WinClassName);
  if (it != FClasses.end()) peer = it->second(*this, control, params);
  if (!peer) peer = CreateDefaultPeer(control, params);
  if (!peer) return nullptr;
  FWindows.insert(peer);
  if (params.WndParent && IsWindow(params.WndParent)) peer->SetParentWindow(params.WndParent);
  if (control) control->FHandle = peer;
  peer->Send(WM_NCCREATE, 0, 0);
  if (IsWindow(peer)) peer->Send(WM_CREATE, 0, 0);
  // As CreateWindowEx does, the new window hears its size and place.
  if (IsWindow(peer)) {
    TSize cs = peer->ClientSize();
    peer->Send(WM_SIZE, SIZE_RESTORED, LPARAM(MakeLong(uint16_t(cs.cx), uint16_t(cs.cy))));
  }
  if (IsWindow(peer)) {
    TRect m = peer->NonClientMargins();
    TRect b = peer->Bounds();
    peer->Send(WM_MOVE, 0, MakeLParam(b.Left + m.Left, b.Top + m.Top));
  }
  if (!IsWindow(peer)) return nullptr;
  // Visible windows start wholly invalid, with erase.
  if (peer->Visible()) peer->InvalidateRect(nullptr, true);
  return peer;
}

// A utility window has no control, no parent and no creation messages. Deliver routes its messages
// to the method.
HWND IWidgetset::CreateUtilityWindow(TWndMethod method) {
  TCreateParams params;
  params.WinClassName = "TPUtilWindow";
  params.Style = WS_POPUP;
  TWindowPeer* peer = CreateDefaultPeer(nullptr, params);
  if (!peer) return nullptr;
  peer->SetWndMethod(std::move(method));
  FWindows.insert(peer);
  return peer;
}

// Marking the window destroying makes repeated requests return and stops UpdateNow from painting
// it. Children go first, from a copy, since each unlinks itself. The focus is cleared before
// WM_KILLFOCUS. Caret, capture and clipboard links are dropped before WM_NCDESTROY. Then posted
// messages and any waiting wheel sum for it are discarded.
void IWidgetset::DestroyWindowPeer(HWND wnd) {
  if (!IsWindow(wnd) || wnd->Destroying()) return;
  wnd->SetDestroying();
  std::vector<HWND> kids = wnd->Children();
  for (HWND k : kids) DestroyWindowPeer(k);
  if (FFocus == wnd) {
    FFocus = nullptr;
    wnd->Send(WM_KILLFOCUS, 0, 0);
  }
  wnd->Send(WM_DESTROY, 0, 0);
  if (FCaret.Owner == wnd) {
    FCaret = TCaretState();
    CaretChanged();
  }
  if (FCapture == wnd) FCapture = nullptr;
  if (FClipboard.Owner == wnd) FClipboard.Owner = nullptr;
  if (FClipboardOwner == wnd) FClipboardOwner = nullptr;
  wnd->Send(WM_NCDESTROY, 0, 0);
  WindowDestroyed(wnd);
  FPosted.erase(std::remove_if(FPosted.begin(), FPosted.end(), [wnd](const TPosted& p) { return p.Wnd == wnd; }),
                FPosted.end());
  FWheel.Forget(wnd);
  // Children still listed are cut loose so none keeps a pointer to the freed parent.
  for (HWND k : wnd->Children()) k->FParent = nullptr;
  wnd->SetParentWindow(nullptr);
  FWindows.erase(wnd);
  // The windows it owned belong to nobody now.
  for (HWND w : FWindows)
    if (w->FOwner == wnd) SetWindowOwner(w, nullptr);
  if (TWinControl* c = wnd->Control())
    if (c->FHandle == wnd) c->FHandle = nullptr;
  wnd->DetachDCs();
  delete wnd;
}

// The window itself or a dead window as owner means none. OwnerChanged fires only on a real
// change.
void IWidgetset::SetWindowOwner(HWND wnd, HWND owner) {
  if (!IsWindow(wnd)) return;
  if (owner == wnd || (owner && !IsWindow(owner))) owner = nullptr;
  if (owner == wnd->FOwner) return;
  wnd->FOwner = owner;
  wnd->OwnerChanged();
}

// A dead target fails. A null target acts only on WM_QUIT, and any other message to null is
// discarded yet reported as posted. The queue is first in, first out.
bool IWidgetset::PostMessage(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  if (wnd && !IsWindow(wnd)) return false;
  if (!wnd) {
    if (msg == WM_QUIT) PostQuitMessage(int(w));
    return true;
  }
  FPosted.push_back(TPosted{wnd, msg, w, l});
  return true;
}

void IWidgetset::PostQuitMessage(int code) {
  FQuit = true;
  FQuitCode = code;
}

int IWidgetset::DeliverPosted() {
  // Summed wheel turns first, as each went at once when it was read.
  int done = WheelQueued() ? 1 : 0;
  InputArrives();
  // The count is fixed at the start, so messages posted during delivery wait for the next call.
  // Messages for windows destroyed meanwhile are skipped and not counted, and a waiting wheel sum
  // counts as one.
  size_t n = FPosted.size();
  for (size_t i = 0; i < n && !FPosted.empty(); ++i) {
    TPosted p = FPosted.front();
    FPosted.pop_front();
    if (!IsWindow(p.Wnd)) continue;
    p.Wnd->Send(p.Msg, p.W, p.L);
    ++done;
  }
  return done;
}

// Shallower windows paint before their descendants. Windows of equal depth keep the order of the
// window set. Each is rechecked because an earlier paint may destroy it.
void IWidgetset::PaintPending() {
  std::vector<std::pair<int, HWND>> order;
  for (HWND w : FWindows) {
    if (!w->NeedsPaint()) continue;
    int depth = 0;
    for (HWND p = w->ParentWindow(); p; p = p->ParentWindow()) ++depth;
    order.emplace_back(depth, w);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& o : order)
    if (IsWindow(o.second)) o.second->UpdateNow();
}

// 0x8000 marks a key held down and bit 0 its toggle. The key code is reduced to 0..255.
int16_t IWidgetset::KeyState(int vk) {
  uint8_t s = FKeys[vk & 0xFF];
  return int16_t(((s & 0x80) ? 0x8000 : 0) | (s & 1));
}

void IWidgetset::SetKeyDown(int vk, bool down) {
  // Summed wheel turns see the keys held when they were turned.
  if (((FKeys[vk & 0xFF] & 0x80) != 0) != down) InputArrives();
  uint8_t& s = FKeys[vk & 0xFF];
  if (down) {
    if (!(s & 0x80)) s ^= 1;  // each press flips the toggle
    s |= 0x80;
  } else {
    s &= uint8_t(~0x80);
  }
}

// Only the toggle bit changes, and no wheel sum is delivered.
void IWidgetset::SetKeyToggled(int vk, bool on) {
  uint8_t& s = FKeys[vk & 0xFF];
  s = uint8_t(on ? (s | 1) : (s & ~1));
}

// A dead window leaves the capture as it was and returns the current captor. Null releases the
// capture. The old captor loses any frame drag and hears WM_CAPTURECHANGED, with the new captor in
// LParam, only after the switch.
HWND IWidgetset::SetCapture(HWND wnd) {
  HWND old = FCapture;
  if (wnd && !IsWindow(wnd)) return old;
  FCapture = wnd;
  // Losing the mouse ends a move or resize that follows it.
  if (old && old != wnd && IsWindow(old)) old->FFrameDrag = TWindowPeer::TFrameDrag();
  if (old && old != wnd && IsWindow(old)) old->Send(WM_CAPTURECHANGED, 0, LPARAM(wnd));
  return old;
}

// The shape is only recorded; the previous one is returned.
HCURSOR IWidgetset::SetCursor(HCURSOR c) {
  HCURSOR old = FCursor;
  FCursor = c;
  return old;
}

// A dead target returns null and leaves the focus unchanged.
HWND IWidgetset::SetFocus(HWND wnd) {
  HWND old = FFocus;
  if (wnd && !IsWindow(wnd)) return nullptr;
  FocusChanged(wnd);
  return old;
}

void IWidgetset::FocusChanged(HWND newFocus) {
  if (newFocus == FFocus) return;
  if (newFocus && !IsWindow(newFocus)) return;
  // Summed wheel turns go to the window that had the focus when they came.
  InputArrives();
  // Delivering the wheel sum runs handlers that may move the focus or destroy the target, so both
  // checks are repeated. The kill comes before the set, and the set is sent only if the focus is
  // still the new window after the kill handler.
  if (newFocus == FFocus || (newFocus && !IsWindow(newFocus))) return;
  HWND old = FFocus;
  FFocus = newFocus;
  if (old && IsWindow(old)) old->Send(WM_KILLFOCUS, WPARAM(newFocus), 0);
  if (newFocus && FFocus == newFocus && IsWindow(newFocus)) newFocus->Send(WM_SETFOCUS, WPARAM(old), 0);
}

// A full caption gives the dialog frame, a thick frame overrides it, and the client and static
// edges add 2 and 1. The caption adds its height on top. Example with the fallbacks: WS_CAPTION,
// WS_THICKFRAME and WS_EX_CLIENTEDGE give 4+2=6 on each side and 6+19=25 on top.
TRect IWidgetset::StyleMargins(DWORD style, DWORD ex) {
  int b = 0;
  if ((style & WS_CAPTION) == WS_CAPTION) {
    b = SystemMetric(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    b = 1;
  }
  if (style & WS_THICKFRAME)
    b = SystemMetric(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) && (style & WS_CAPTION) != WS_CAPTION)
    b = SystemMetric(SM_CXDLGFRAME);
  if (ex & WS_EX_CLIENTEDGE) b += 2;
  if (ex & WS_EX_STATICEDGE) b += 1;
  TRect m(b, b, b, b);
  if ((style & WS_CAPTION) == WS_CAPTION) m.Top += SystemMetric(SM_CYCAPTION);
  return m;
}

// Values stored in FMetrics win. Otherwise fixed fallbacks apply, a few based on ScreenSize, and
// unknown indexes give 0.
int IWidgetset::SystemMetric(int index) {
  auto it = FMetrics.find(index);
  if (it != FMetrics.end()) return it->second;
  TSize scr = ScreenSize();
  switch (index) {
    case SM_CXSCREEN: return scr.cx;
    case SM_CYSCREEN: return scr.cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return scr.cx;
    case SM_CYFULLSCREEN: return scr.cy - 19;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_DBCSENABLED: return 0;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 15;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return 18;
    case SM_CXMAXIMIZED: return scr.cx + 8;
    case SM_CYMAXIMIZED: return scr.cy + 8;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CXVIRTUALSCREEN: return scr.cx;
    case SM_CYVIRTUALSCREEN: return scr.cy;
    case SM_IMMENABLED: return 1;
    default: return 0;
  }
}

// Names match regardless of case through their upper-cased key. Ids count up from 0xC000 in order
// of registration, so the first name gets 0xC000 and the second 0xC001. The name is stored as
// first given.
UINT IWidgetset::RegisterClipboardFormat(const std::string& name) {
  if (name.empty()) return 0;
  std::string key = AnsiUpperCase(name);
  auto it = FFormatIds.find(key);
  if (it != FFormatIds.end()) return it->second;
  UINT id = 0xC000 + UINT(FFormatIds.size());
  FFormatIds[key] = id;
  FFormatNames[id] = name;
  return id;
}

std::string IWidgetset::ClipboardFormatName(UINT format) const {
  auto it = FFormatNames.find(format);
  return it == FFormatNames.end() ? std::string() : it->second;
}

// The widget set owns the handle until FreeDrop or its own destruction. FreeDrop ignores handles
// it does not hold.
HDROP IWidgetset::NewDrop(std::vector<std::string> files, TPoint pt) {
  auto* d = new TDropHandle;
  d->Files = std::move(files);
  d->Point = pt;
  FDrops.insert(d);
  return d;
}

void IWidgetset::FreeDrop(HDROP drop) {
  if (FDrops.erase(drop)) delete drop;
}

// The same object also becomes the graphics backend. Null uninstalls both.
void SetWidgetset(IWidgetset* ws) {
  gWidgetset = ws;
  SetGraphicsBackend(ws);
}

IWidgetset& Widgetset() {
  if (!gWidgetset) throw Exception("No widget set is installed");
  return *gWidgetset;
}

bool WidgetsetInstalled() { return gWidgetset != nullptr; }

// Allocating throws without a widget set. DeallocateHWnd then does nothing.
HWND AllocateHWnd(TWndMethod method) { return Widgetset().CreateUtilityWindow(std::move(method)); }

void DeallocateHWnd(HWND wnd) {
  if (WidgetsetInstalled()) Widgetset().DestroyWindowPeer(wnd);
}

// Only top-level windows with a control are searched, and a hidden window hides its subtree.
// Bounds, frames included, are placed by the parent's client origin. Children are tried topmost
// first. Among top-level windows, the last match in the set's order wins.
HWND IWidgetset::WindowFromPoint(TPoint screen) {
  std::function<HWND(HWND)> search = [&](HWND w) -> HWND {
    if (!w->Visible()) return nullptr;
    TRect b = w->Bounds();
    TPoint origin;
    if (HWND p = w->ParentWindow()) origin = p->ClientOrigin();
    OffsetRect(b, origin.X, origin.Y);
    if (!PtInRect(b, screen)) return nullptr;
    const std::vector<HWND>& kids = w->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (HWND hit = search(*it)) return hit;
    return w;
  };
  HWND found = nullptr;
  for (HWND w : FWindows) {
    if (w->ParentWindow() || !w->Control()) continue;
    if (HWND hit = search(w)) found = hit;
  }
  return found;
}
