// Window-level Win32 calls over the installed widget set.
#include "platform/Win32.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "platform/Widgetset.h"

namespace {
IWidgetset& WS() { return Widgetset(); }
// Every entry point below reaches the installed widget set only through this accessor.
bool Valid(HWND w) { return w && WidgetsetInstalled() && WS().IsWindow(w); }
}  // namespace

// ---- painting ----
HDC GetDC(HWND wnd) {
  // A null window asks for the screen DC. A non-null window that is no longer live yields null.
  if (!wnd) return WS().ScreenDC();
  if (!Valid(wnd)) return nullptr;
  return wnd->GetDC();
}

int ReleaseDC(HWND wnd, HDC dc) {
  if (!dc) return 0;
  // With no window, only the screen DC counts as released: 1 for it, 0 for any other DC.
  if (!wnd) return dc == WS().ScreenDC() ? 1 : 0;
  // A DC is released only through the window that owns it. A DC from another window gives 0 and is
  // left alone.
  if (!Valid(wnd) || !wnd->OwnsDC(dc)) return 0;
  wnd->ReleaseDC(dc);
  return 1;
}

HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps) {
  if (!Valid(wnd) || !ps) return nullptr;
  // The structure filled here must be passed back unchanged to EndPaint for the same window.
  return wnd->BeginPaint(*ps);
}

bool EndPaint(HWND wnd, const PAINTSTRUCT* ps) {
  if (!Valid(wnd) || !ps) return false;
  wnd->EndPaint(*ps);
  return true;
}

bool InvalidateRect(HWND wnd, const TRect* r, bool erase) {
  if (!Valid(wnd)) return false;
  wnd->InvalidateRect(r, erase);
  return true;
}

bool InvalidateRgn(HWND wnd, HRGN rgn, bool erase) {
  if (!Valid(wnd)) return false;
  // A null region invalidates the whole client area, the same as a null rectangle.
  if (!rgn)
    wnd->InvalidateRect(nullptr, erase);
  else
    wnd->InvalidateRegion(rgn->Rects, erase);
  return true;
}

bool ValidateRect(HWND wnd, const TRect* r) {
  if (!Valid(wnd)) return false;
  wnd->ValidateRect(r);
  return true;
}

bool GetUpdateRect(HWND wnd, TRect* r, bool) {
  if (!Valid(wnd)) return false;
  // The rectangle is the bounds of the update region and is filled even when nothing needs
  // painting. The erase flag is ignored. The result comes from NeedsPaint, not from whether the
  // rectangle is empty.
  if (r) *r = RegionOps::Bounds(wnd->UpdateRegion());
  return wnd->NeedsPaint();
}

bool UpdateWindow(HWND wnd) {
  if (!Valid(wnd)) return false;
  wnd->UpdateNow();
  return true;
}

bool RedrawWindow(HWND wnd, const TRect* r, HRGN rgn, UINT flags) {
  if (!Valid(wnd)) return false;
  // The area is chosen in priority order: the region, then the rectangle, then the whole client
  // rectangle.
  std::vector<TRect> area;
  if (rgn)
    area = rgn->Rects;
  else if (r)
    area.push_back(*r);
  else
    area.push_back(wnd->ClientRect());
  // This is held in a std::function so the lambda can call itself for each child. Each child
  // receives the area shifted by minus its bounds origin. For example, rect (10,10,50,50) and a
  // child at (20,5) become (-10,5,30,45) for that child.
  std::function<void(HWND, const std::vector<TRect>&)> apply = [&](HWND w, const std::vector<TRect>& a) {
    // Invalidation runs before validation, so when both flags are given the area ends up
    // validated.
    if (flags & RDW_INVALIDATE) w->InvalidateRegion(a, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE)
      for (const TRect& x : a) w->ValidateRect(&x);
    if (flags & RDW_ALLCHILDREN)
      for (HWND c : w->Children()) {
        std::vector<TRect> ca = a;
        TRect b = c->Bounds();
        RegionOps::Offset(ca, -b.Left, -b.Top);
        apply(c, ca);
      }
  };
  apply(wnd, area);
  // The update pass starts only after every window in the tree has been marked. Each window then
  // paints once for the whole change.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    std::function<void(HWND)> upd = [&](HWND w) {
      w->UpdateNow();
      if (flags & RDW_ALLCHILDREN)
        for (HWND c : w->Children()) upd(c);
    };
    upd(wnd);
  }
  return true;
}

bool ScrollWindow(HWND wnd, int dx, int dy, const TRect* scroll, const TRect* clip) {
  if (!Valid(wnd)) return false;
  // The uncovered area is always invalidated and erased. Children move with the contents only when
  // the whole client area scrolls, that is, when no scroll rectangle is given.
  UINT flags = SW_INVALIDATE | SW_ERASE;
  if (!scroll) flags |= SW_SCROLLCHILDREN;
  wnd->Scroll(dx, dy, scroll, clip, nullptr, flags);
  return true;
}

int ScrollWindowEx(HWND wnd, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update, TRect* updateRect,
                   UINT flags) {
  if (!Valid(wnd)) return ERROR;
  std::vector<TRect> unc;
  // The window reports the uncovered area as a rectangle list. It is copied into the caller's
  // region, and its bounds go to updateRect. The window's return value is passed straight through.
  int r = wnd->Scroll(dx, dy, scroll, clip, &unc, flags);
  if (update) update->Rects = unc;
  if (updateRect) *updateRect = RegionOps::Bounds(unc);
  return r;
}

// ---- geometry ----
bool GetClientRect(HWND wnd, TRect* r) {
  if (!Valid(wnd) || !r) return false;
  *r = wnd->ClientRect();
  return true;
}

bool GetWindowRect(HWND wnd, TRect* r) {
  if (!Valid(wnd) || !r) return false;
  // Bounds are shifted by the parent's client origin, so a child reports in the same space as a
  // top-level window.
  TRect b = wnd->Bounds();
  if (HWND p = wnd->ParentWindow()) {
    TPoint o = p->ClientOrigin();
    OffsetRect(b, o.X, o.Y);
  }
  *r = b;
  return true;
}

bool ClientToScreen(HWND wnd, TPoint* p) {
  if (!Valid(wnd) || !p) return false;
  *p = wnd->ClientToScreen(*p);
  return true;
}

bool ScreenToClient(HWND wnd, TPoint* p) {
  if (!Valid(wnd) || !p) return false;
  *p = wnd->ScreenToClient(*p);
  return true;
}

int MapWindowPoints(HWND from, HWND to, TPoint* pts, int count) {
  // A null or dead window contributes origin (0,0). For example, from-origin (100,50) and
  // to-origin (30,20) shift every point by (70,30).
  TPoint o1 = from && Valid(from) ? from->ClientOrigin() : TPoint();
  TPoint o2 = to && Valid(to) ? to->ClientOrigin() : TPoint();
  int dx = o1.X - o2.X, dy = o1.Y - o2.Y;
  for (int i = 0; i < count; ++i) {
    pts[i].X += dx;
    pts[i].Y += dy;
  }
  // The result packs dx into the low word and dy into the high word, each cut to 16 bits. For
  // example, dx = -1 becomes 0xFFFF in the low word.
  return int(MakeLong(uint16_t(int16_t(dx)), uint16_t(int16_t(dy))));
}

bool MoveWindow(HWND wnd, int x, int y, int w, int h, bool repaint) {
  if (!Valid(wnd)) return false;
  // Width and height become the right and bottom edges. For example, (10,20,100,50) gives
  // TRect(10,20,110,70).
  wnd->SetBounds(TRect(x, y, x + w, y + h));
  if (repaint) wnd->InvalidateRect(nullptr, true);
  return true;
}

bool ShowWindow(HWND wnd, int cmd) {
  if (!Valid(wnd)) return false;
  bool was = wnd->Visible();
  wnd->SetShowState(cmd);
  // The result is the previous visibility, not whether the call succeeded.
  return was;
}

int SetWindowRgn(HWND wnd, HRGN rgn, bool redraw) {
  // The region is consumed on every path, including failure, so the caller must not use or delete
  // it afterwards.
  if (!Valid(wnd)) {
    if (rgn) DeleteObject(rgn);
    return 0;
  }
  if (rgn) {
    // The rectangles are copied out before the region object is deleted, so the window keeps its
    // own copy.
    std::vector<TRect> rects = rgn->Rects;
    DeleteObject(rgn);
    wnd->SetWindowRegion(&rects);
  } else {
    wnd->SetWindowRegion(nullptr);
  }
  if (redraw) wnd->InvalidateRect(nullptr, true);
  return 1;
}

bool IsWindow(HWND wnd) { return Valid(wnd); }
bool IsWindowVisible(HWND wnd) { return Valid(wnd) && wnd->Showing(); }
bool IsWindowEnabled(HWND wnd) { return Valid(wnd) && wnd->Enabled(); }

bool EnableWindow(HWND wnd, bool enable) {
  if (!Valid(wnd)) return false;
  // As in Win32, the result says whether the window was disabled before the call.
  bool wasDisabled = !wnd->Enabled();
  wnd->SetEnabled(enable);
  return wasDisabled;
}

HWND GetParent(HWND wnd) { return Valid(wnd) ? wnd->ParentWindow() : nullptr; }

bool SetWindowText(HWND wnd, const std::string& text) {
  if (!Valid(wnd)) return false;
  // The text goes through WM_SETTEXT so the window's own handler sees the change. The pointer
  // stays valid only for the duration of the call.
  wnd->Send(WM_SETTEXT, 0, LPARAM(text.c_str()));
  return true;
}

std::string GetWindowTextString(HWND wnd) {
  if (!Valid(wnd)) return std::string();
  LRESULT n = wnd->Send(WM_GETTEXTLENGTH, 0, 0);
  // The buffer has one extra byte for the terminator. A negative reported length counts as 0.
  std::string buf(size_t(std::max<LRESULT>(n, 0)) + 1, '\0');
  LRESULT got = wnd->Send(WM_GETTEXT, WPARAM(buf.size()), LPARAM(&buf[0]));
  // The string is trimmed to the count actually copied, clamped to 0 through size-1. For example,
  // a length of 5 gives a 6-byte buffer, and 5 copied characters leave "abcde".
  buf.resize(size_t(std::max<LRESULT>(0, std::min<LRESULT>(got, LRESULT(buf.size()) - 1))));
  return buf;
}

bool DestroyWindow(HWND wnd) {
  if (!Valid(wnd)) return false;
  WS().DestroyWindowPeer(wnd);
  return true;
}

// ---- caret ----
bool CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height) {
  if (!Valid(wnd)) return false;
  // One caret is shared by all windows. Creating it resets any earlier state, including a caret
  // owned by another window.
  TCaretState& c = WS().Caret();
  c = TCaretState();
  c.Owner = wnd;
  c.Bitmap = bitmap;
  // Only a real bitmap supplies the size. A null bitmap and the value 1 keep the width and height
  // passed in.
  if (bitmap && bitmap != reinterpret_cast<HBITMAP>(1)) {
    width = bitmap->Width();
    height = bitmap->Height();
  }
  // A width or height of zero or less falls back to the border metrics.
  c.Width = width > 0 ? width : WS().SystemMetric(SM_CXBORDER);
  c.Height = height > 0 ? height : WS().SystemMetric(SM_CYBORDER);
  // A new caret starts hidden with count 1, so one ShowCaret makes it visible.
  c.HideCount = 1;
  WS().CaretChanged();
  return true;
}

bool DestroyCaret() {
  TCaretState& c = WS().Caret();
  // Without an owner there is no caret to reset, and false is returned.
  if (!c.Owner) return false;
  c = TCaretState();
  WS().CaretChanged();
  return true;
}

bool SetCaretPos(int x, int y) {
  TCaretState& c = WS().Caret();
  if (!c.Owner) return false;
  c.Pos = TPoint(x, y);
  WS().CaretChanged();
  return true;
}

bool GetCaretPos(TPoint* p) {
  if (!p) return false;
  *p = WS().Caret().Pos;
  return true;
}

bool ShowCaret(HWND wnd) {
  TCaretState& c = WS().Caret();
  // A null window matches whichever window owns the caret. Any other window is refused.
  if (!c.Owner || (wnd && wnd != c.Owner)) return false;
  // The count never goes below 0. Extra shows do not build up, but every HideCaret needs its own
  // ShowCaret.
  if (c.HideCount > 0) --c.HideCount;
  WS().CaretChanged();
  return true;
}

bool HideCaret(HWND wnd) {
  TCaretState& c = WS().Caret();
  if (!c.Owner || (wnd && wnd != c.Owner)) return false;
  ++c.HideCount;
  WS().CaretChanged();
  return true;
}

UINT GetCaretBlinkTime() { return WS().CaretBlinkTime(); }
bool SetCaretBlinkTime(UINT ms) {
  WS().SetCaretBlinkTime(ms);
  return true;
}

// ---- scroll bars ----
int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* si, bool redraw) {
  if (!Valid(wnd) || !si) return 0;
  return wnd->SetScrollInfo(bar, *si, redraw);
}

bool GetScrollInfo(HWND wnd, int bar, SCROLLINFO* si) {
  if (!Valid(wnd) || !si) return false;
  return wnd->GetScrollInfo(bar, *si);
}

int SetScrollPos(HWND wnd, int bar, int pos, bool redraw) {
  if (!Valid(wnd)) return 0;
  // The old position is read before the change, because it is the result.
  int old = wnd->ScrollBar(bar).Pos;
  SCROLLINFO si;
  // Only the position field is flagged, so range and page are left as they were.
  si.fMask = SIF_POS;
  si.nPos = pos;
  wnd->SetScrollInfo(bar, si, redraw);
  return old;
}

int GetScrollPos(HWND wnd, int bar) { return Valid(wnd) ? wnd->ScrollBar(bar).Pos : 0; }

bool SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, bool redraw) {
  if (!Valid(wnd)) return false;
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos;
  si.nMax = maxPos;
  wnd->SetScrollInfo(bar, si, redraw);
  return true;
}

bool GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos) {
  if (!Valid(wnd)) return false;
  if (minPos) *minPos = wnd->ScrollBar(bar).Min;
  if (maxPos) *maxPos = wnd->ScrollBar(bar).Max;
  return true;
}

bool ShowScrollBar(HWND wnd, int bar, bool show) { return Valid(wnd) && wnd->ShowScrollBar(bar, show); }
bool EnableScrollBar(HWND wnd, UINT bar, UINT arrows) { return Valid(wnd) && wnd->EnableScrollBar(int(bar), arrows); }

// ---- timers ----
uintptr_t SetTimer(HWND wnd, uintptr_t id, UINT ms, TIMERPROC proc) {
  // A null window is allowed. Only a non-null window that is no longer live is refused.
  if (wnd && !Valid(wnd)) return 0;
  return WS().SetTimer(wnd, id, ms, proc);
}

// The window is handed on without a validity check.
bool KillTimer(HWND wnd, uintptr_t id) { return WS().KillTimer(wnd, id); }

DWORD GetTickCount() { return WS().TickCount(); }

// ---- keyboard ----
int16_t GetKeyState(int vk) { return WS().KeyState(vk); }
int16_t GetAsyncKeyState(int vk) { return WS().AsyncKeyState(vk); }
bool GetKeyboardState(uint8_t* state256) {
  if (!state256) return false;
  // Exactly 256 bytes are copied, so the caller's buffer must hold at least that many.
  std::memcpy(state256, WS().KeyboardState(), 256);
  return true;
}

// ---- mouse ----
HWND SetCapture(HWND wnd) { return WS().SetCapture(wnd); }
bool ReleaseCapture() {
  WS().SetCapture(nullptr);
  return true;
}
HWND GetCapture() { return WS().Capture(); }
bool GetCursorPos(TPoint* p) {
  if (!p) return false;
  *p = WS().CursorPos();
  return true;
}
bool SetCursorPos(int x, int y) {
  WS().SetCursorPos(TPoint(x, y));
  return true;
}
UINT GetDoubleClickTime() { return WS().DoubleClickTime(); }

// The cursor handle is just the id, and the instance is ignored.
HCURSOR LoadCursor(HINSTANCE, intptr_t id) { return id; }
HCURSOR SetCursor(HCURSOR cursor) { return WS().SetCursor(cursor); }
HCURSOR GetCursor() { return WS().CurrentCursor(); }
// Nothing changes here. Show reports 0 and hide reports -1.
int ShowCursor(bool show) { return show ? 0 : -1; }

int GetSystemMetrics(int index) { return WS().SystemMetric(index); }

bool SystemParametersInfo(UINT action, UINT, void* value, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (!value) return false;
      *static_cast<TRect*>(value) = WS().WorkArea();
      return true;
    case SPI_GETWHEELSCROLLLINES:
      if (!value) return false;
      *static_cast<UINT*>(value) = 3;
      return true;
    // Any other action is unsupported: false is returned and the value is untouched.
    default: return false;
  }
}

// ---- messages ----
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  // A message to a window that is not live yields 0 without being delivered.
  if (!Valid(wnd)) return 0;
  return wnd->Send(msg, w, l);
}

bool PostMessage(HWND wnd, UINT msg, WPARAM w, LPARAM l) { return WS().PostMessage(wnd, msg, w, l); }
void PostQuitMessage(int code) { WS().PostQuitMessage(code); }

LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  if (!Valid(wnd)) return 0;
  // The default handler stores its answer in m.Result, which becomes the return value.
  TMessage m(msg, w, l);
  wnd->DefWindowProc(m);
  return m.Result;
}

UINT RegisterWindowMessage(const std::string& name) {
  // Names are compared after AnsiUpperCase, so "Foo" and "FOO" share one id. Ids are given out in
  // order of first registration: the first name gets 0xC000, the second 0xC001, and so on. An
  // empty name gives 0 and adds no entry.
  static std::map<std::string, UINT> registered;
  if (name.empty()) return 0;
  std::string key = AnsiUpperCase(name);
  auto it = registered.find(key);
  if (it != registered.end()) return it->second;
  UINT id = 0xC000 + UINT(registered.size());
  registered.emplace(key, id);
  return id;
}

// ---- focus ----
HWND GetFocus() { return WS().Focus(); }
HWND SetFocus(HWND wnd) { return WS().SetFocus(wnd); }
HWND GetActiveWindow() { return WS().ActiveWindow(); }

bool MessageBeep(UINT type) { return WS().Beep(type); }

// ---- global memory ----
namespace {
// This set holds every live block. Each Global* call checks membership, so a pointer that was
// never allocated here, or was already freed, is refused.
std::set<HGLOBAL>& Blocks() {
  static std::set<HGLOBAL> blocks;
  return blocks;
}
}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  auto* b = new TGlobalBlock;
  // The flags are ignored, and the contents start zero-filled.
  b->Bytes.assign(bytes, '\0');
  Blocks().insert(b);
  return b;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, size_t bytes, UINT) {
  if (!mem || !Blocks().count(mem)) return nullptr;
  // The block is resized in place, so the handle stays the same. Added bytes are zero.
  mem->Bytes.resize(bytes, '\0');
  return mem;
}

void* GlobalLock(HGLOBAL mem) {
  if (!mem || !Blocks().count(mem)) return nullptr;
  ++mem->LockCount;
  // A zero-size block still returns a non-null pointer, the address of its lock counter, so the
  // lock reports success. No data may be written through that pointer.
  return mem->Bytes.empty() ? static_cast<void*>(&mem->LockCount) : static_cast<void*>(&mem->Bytes[0]);
}

bool GlobalUnlock(HGLOBAL mem) {
  if (!mem || !Blocks().count(mem)) return false;
  if (mem->LockCount > 0) --mem->LockCount;
  // The result is true while locks remain and false once the count reaches zero.
  return mem->LockCount > 0;
}

size_t GlobalSize(HGLOBAL mem) { return mem && Blocks().count(mem) ? mem->Bytes.size() : 0; }

HGLOBAL GlobalFree(HGLOBAL mem) {
  if (!mem) return nullptr;
  // An unknown handle is returned unchanged to signal failure. Null means the block was freed.
  if (!Blocks().erase(mem)) return mem;
  delete mem;
  return nullptr;
}

HGLOBAL GlobalAllocBytes(const std::string& bytes) {
  // The block is built through GlobalAlloc so it is registered and can later be freed.
  HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 0);
  b->Bytes = bytes;
  return b;
}

std::string GlobalBytes(HGLOBAL mem) { return mem && Blocks().count(mem) ? mem->Bytes : std::string(); }

// ---- dropped files ----
namespace {
// A name Windows-1251 cannot hold is refused with a box (its conversion
// would name another file); the others come as WM_DROPFILES.
void ReceiveDroppedFiles(HWND wnd, const std::vector<std::string>& sysFiles, TPoint pt) {
  std::vector<std::string> files;
  std::string refused;
  // Only the first name that cannot be converted is reported. Later ones are dropped without a
  // box.
  for (const std::string& f : sysFiles) {
    if (AnsiHoldsFileName(f))
      files.push_back(AnsiFileName(f));
    else if (refused.empty())
      refused = f;
  }
  if (!refused.empty()) RefuseUnholdableFileName(wnd, refused);
  // The refusal box appears even when no files remain or the window has died. The message is sent
  // only if something is left to deliver.
  if (files.empty() || !Valid(wnd)) return;
  HDROP drop = WS().NewDrop(files, pt);
  // The drop is sent synchronously. The handler releases it with DragFinish.
  wnd->Send(WM_DROPFILES, WPARAM(drop), 0);
}
}  // namespace

void DragAcceptFiles(HWND wnd, bool accept) {
  if (!Valid(wnd)) return;
  wnd->SetAcceptFiles(accept);
  // Turning acceptance off also installs an empty receiver, so later drops reach no callback.
  wnd->SetFileDropReceiver(accept ? ReceiveDroppedFiles : TWindowPeer::TFileDropReceiver());
}

UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size) {
  if (!drop || !WS().IsDrop(drop)) return 0;
  // An all-ones index asks for the number of files.
  if (index == 0xFFFFFFFFu) return UINT(drop->Files.size());
  if (index >= drop->Files.size()) return 0;
  const std::string& f = drop->Files[index];
  // A null buffer asks for the name's length, not counting the terminator.
  if (!buffer) return UINT(f.size());
  if (size == 0) return 0;
  // At most size-1 characters are copied and then terminated. For example, a 10-character name
  // into size 4 gives 3 characters plus NUL and returns 3.
  UINT n = std::min<UINT>(UINT(f.size()), size - 1);
  std::memcpy(buffer, f.data(), n);
  buffer[n] = 0;
  return n;
}

std::string DragQueryFileString(HDROP drop, UINT index) {
  if (!drop || !WS().IsDrop(drop) || index >= drop->Files.size()) return std::string();
  return drop->Files[index];
}

bool DragQueryPoint(HDROP drop, TPoint* p) {
  if (!drop || !WS().IsDrop(drop) || !p) return false;
  *p = drop->Point;
  // The point is always filled. The result is true only when the drop landed outside the
  // non-client area.
  return !drop->NonClient;
}

void DragFinish(HDROP drop) {
  // When no widget set is installed, nothing is freed.
  if (WidgetsetInstalled()) WS().FreeDrop(drop);
}

// ---- input method ----
HIMC ImmGetContext(HWND wnd) { return Valid(wnd) ? &wnd->Ime() : nullptr; }
bool ImmReleaseContext(HWND wnd, HIMC imc) { return Valid(wnd) && imc; }

int32_t ImmGetCompositionString(HIMC imc, DWORD index, void* buffer, DWORD size) {
  if (!imc) return -1;
  const std::string* s = nullptr;
  if (index == DWORD(GCS_RESULTSTR))
    s = &imc->ResultString;
  else if (index == DWORD(GCS_COMPSTR))
    s = &imc->CompositionString;
  else
    return 0;
  // Lengths are in bytes. A null buffer or zero size asks for the length only.
  if (!buffer || size == 0) return int32_t(s->size());
  // No terminator is written, and the copy is cut to the buffer size.
  DWORD n = std::min<DWORD>(DWORD(s->size()), size);
  std::memcpy(buffer, s->data(), n);
  return int32_t(n);
}

bool ImmSetCompositionFont(HIMC imc, const LOGFONT* lf) {
  if (!imc || !lf) return false;
  imc->Font = *lf;
  imc->HasFont = true;
  return true;
}

bool ImmSetCompositionWindow(HIMC imc, const COMPOSITIONFORM* form) {
  if (!imc || !form) return false;
  imc->Form = *form;
  return true;
}

bool ImmGetOpenStatus(HIMC imc) { return imc && imc->Open; }
bool ImmSetOpenStatus(HIMC imc, bool open) {
  if (!imc) return false;
  imc->Open = open;
  return true;
}

// ---- clipboard ----
namespace {

// The text formats are offered in each other's forms.
void AddSynthesized(std::vector<std::pair<UINT, std::string>>& data) {
  auto find = [&](UINT f) -> const std::string* {
    for (auto& d : data)
      if (d.first == f) return &d.second;
    return nullptr;
  };
  // Use unit 1 for the 8-bit forms and unit 2 for UTF-16. For example, "ab\0c" with unit 1 gives
  // "ab". Without a NUL, a trailing partial unit is dropped.
  auto strip = [](std::string s, size_t unit) {
    // Up to the first NUL (character) of the given size.
    for (size_t i = 0; i + unit <= s.size(); i += unit) {
      bool zero = true;
      for (size_t k = 0; k < unit; ++k)
        if (s[i + k] != 0) zero = false;
      if (zero) return s.substr(0, i);
    }
    return s.substr(0, s.size() - s.size() % unit);
  };
  const std::string* text = find(CF_TEXT);
  const std::string* uni = find(CF_UNICODETEXT);
  const std::string* oem = find(CF_OEMTEXT);
  // UTF-16 is made only when it is missing. It is decoded from CF_TEXT as Windows-1251 when
  // present, otherwise from CF_OEMTEXT as code page 866.
  if (!uni && (text || oem)) {
    std::u16string u = text ? Cp1251ToUtf16(strip(*text, 1)) : Cp866ToUtf16(strip(*oem, 1));
    std::string bytes(reinterpret_cast<const char*>(u.data()), u.size() * 2);
    // Two zero bytes terminate the UTF-16 text.
    bytes.append(2, '\0');
    data.emplace_back(CF_UNICODETEXT, bytes);
    // emplace_back may reallocate the vector, so all three pointers are looked up again.
    uni = find(CF_UNICODETEXT);
    text = find(CF_TEXT);
    oem = find(CF_OEMTEXT);
  }
  if (uni) {
    // After strip the length is even, so the copy fills the whole UTF-16 string.
    std::string raw = strip(*uni, 2);
    std::u16string u(raw.size() / 2, u'\0');
    std::memcpy(&u[0], raw.data(), raw.size() - raw.size() % 2);
    // Each missing 8-bit form is made from the UTF-16 text with one NUL. Forms already present are
    // never replaced.
    if (!text) data.emplace_back(CF_TEXT, Utf16ToCp1251(u) + std::string(1, '\0'));
    if (!find(CF_OEMTEXT)) data.emplace_back(CF_OEMTEXT, Utf16ToCp866(u) + std::string(1, '\0'));
  }
}

}  // namespace

UINT RegisterClipboardFormat(const std::string& name) { return WS().RegisterClipboardFormat(name); }

int GetClipboardFormatName(UINT format, char* buffer, int size) {
  std::string n = WS().ClipboardFormatName(format);
  // An unknown format, a null buffer or a non-positive size gives 0.
  if (n.empty() || !buffer || size <= 0) return 0;
  int m = std::min<int>(int(n.size()), size - 1);
  std::memcpy(buffer, n.data(), size_t(m));
  buffer[m] = 0;
  return m;
}

std::string ClipboardFormatName(UINT format) { return WS().ClipboardFormatName(format); }

bool OpenClipboard(HWND owner) {
  IWidgetset& ws = WS();
  auto& s = ws.ClipboardSession();
  // Only one session may be open at a time, and the widget set can also refuse.
  if (s.Open || !ws.ClipboardCanOpen()) return false;
  s.Open = true;
  s.Owner = owner;
  s.Emptied = false;
  s.Pending.clear();
  s.Handed.clear();
  return true;
}

bool CloseClipboard() {
  IWidgetset& ws = WS();
  auto& s = ws.ClipboardSession();
  if (!s.Open) return false;
  // The system clipboard is replaced only if EmptyClipboard ran in this session. A session that
  // only read leaves it unchanged. Pending data and synthesized text forms are published together,
  // then the owner is set.
  if (s.Emptied) {
    std::vector<std::pair<UINT, std::string>> data = s.Pending;
    AddSynthesized(data);
    ws.ClipboardSet(data);
    ws.SetClipboardOwner(s.Owner);
  }
  s.Open = false;
  s.Owner = nullptr;
  s.Emptied = false;
  s.Pending.clear();
  // Blocks handed out by GetClipboardData are freed here, so those handles are invalid after
  // closing.
  for (auto& b : s.Handed) GlobalFree(b.release());
  s.Handed.clear();
  return true;
}

bool EmptyClipboard() {
  auto& s = WS().ClipboardSession();
  if (!s.Open) return false;
  // Emptying only marks the session. The real clipboard changes at CloseClipboard.
  s.Emptied = true;
  s.Pending.clear();
  return true;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
  auto& s = WS().ClipboardSession();
  // Data is accepted only after EmptyClipboard in the same open session.
  if (!s.Open || !s.Emptied || format == 0 || !WS().ClipboardAccepts(format)) return nullptr;
  std::string bytes = data ? GlobalBytes(data) : std::string();
  // Setting the same format twice keeps only the latest bytes, moved to the end.
  for (auto it = s.Pending.begin(); it != s.Pending.end(); ++it)
    if (it->first == format) {
      s.Pending.erase(it);
      break;
    }
  s.Pending.emplace_back(format, bytes);
  // The clipboard owns the block now.
  if (data) GlobalFree(data);
  return data;
}

HGLOBAL GetClipboardData(UINT format) {
  IWidgetset& ws = WS();
  auto& s = ws.ClipboardSession();
  if (!s.Open) return nullptr;
  std::vector<std::pair<UINT, std::string>> data;
  // After emptying, reads see this session's pending data, not the system clipboard.
  if (s.Emptied) {
    data = s.Pending;
  } else {
    for (UINT f : ws.ClipboardFormats()) {
      std::string bytes;
      // Only the requested format and the three text forms are fetched, which is enough for
      // synthesis.
      if (f == format || f == CF_TEXT || f == CF_UNICODETEXT || f == CF_OEMTEXT)
        if (ws.ClipboardGet(f, bytes)) data.emplace_back(f, bytes);
    }
  }
  AddSynthesized(data);
  for (auto& d : data)
    if (d.first == format) {
      // The bytes are copied into a fresh block that CloseClipboard frees, so the caller must not
      // free it.
      HGLOBAL b = GlobalAllocBytes(d.second);
      s.Handed.emplace_back(b);
      return b;
    }
  return nullptr;
}

bool IsClipboardFormatAvailable(UINT format) {
  IWidgetset& ws = WS();
  std::vector<UINT> f = ws.ClipboardFormats();
  // This needs no open session. Any text form present makes all three text formats available.
  bool has = std::find(f.begin(), f.end(), format) != f.end();
  if (has) return true;
  bool anyText = std::find(f.begin(), f.end(), CF_TEXT) != f.end() ||
                 std::find(f.begin(), f.end(), CF_UNICODETEXT) != f.end() ||
                 std::find(f.begin(), f.end(), CF_OEMTEXT) != f.end();
  return anyText && (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT);
}

int CountClipboardFormats() {
  std::vector<UINT> f = WS().ClipboardFormats();
  bool anyText = false;
  for (UINT x : f)
    if (x == CF_TEXT || x == CF_UNICODETEXT || x == CF_OEMTEXT) anyText = true;
  int n = 0;
  for (UINT x : f)
    if (x != CF_TEXT && x != CF_UNICODETEXT && x != CF_OEMTEXT) ++n;
  // The text formats count as a group of three. For example, CF_TEXT plus one other format gives 1
  // + 3 = 4.
  return n + (anyText ? 3 : 0);
}

UINT EnumClipboardFormats(UINT format) {
  std::vector<UINT> f = WS().ClipboardFormats();
  bool anyText = false;
  std::vector<UINT> list;
  for (UINT x : f) {
    if (x == CF_TEXT || x == CF_UNICODETEXT || x == CF_OEMTEXT)
      anyText = true;
    else
      list.push_back(x);
  }
  // The text formats come first in a fixed order, followed by the rest in the widget set's order.
  if (anyText) list.insert(list.begin(), {CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT});
  // 0 starts the enumeration. An unknown format or the last one ends it with 0.
  if (format == 0) return list.empty() ? 0 : list[0];
  auto it = std::find(list.begin(), list.end(), format);
  if (it == list.end() || it + 1 == list.end()) return 0;
  return *(it + 1);
}

HWND GetClipboardOwner() { return WS().ClipboardOwner(); }
