// TControl, TWinControl, TCustomControl, TGraphicControl, the control
// canvas, control drag and drop, the mouse and TTimer.
#include "platform/Controls.h"

#include <algorithm>
#include <cstring>

#include "platform/SysUtils.h"

// Global mouse object; BeginDrag reads its DragThreshold when it is given a negative threshold.
TMouse Mouse;

namespace {

// A non-windowed control standing in for the mouse capture held by its parent's window.
// GetCaptureControl reports it only while its parent is the windowed control that owns the
// capture.
TControl* gCaptureControl = nullptr;
// The control last reported under the mouse. SetMouseControl sends CM_MOUSELEAVE and CM_MOUSEENTER
// when it changes, and a destroyed control clears it.
TControl* gMouseControl = nullptr;
// When not crDefault, this cursor overrides every per-control cursor in TWinControl::WMSetCursor.
TCursor gScreenCursor = crDefault;
// The handler slots below stay empty until the Set...Handler functions fill them, and every use
// checks them first.
TMenuKeyHandler gMenuKeyHandler;
TPopupMenuHandler gPopupHandler;
THintMouseHandler gHintHandler;
// Every TControlCanvas that currently holds a device context of its own. FreeDeviceContext and
// FreeDeviceContexts walk a copy, because FreeHandle erases entries.
std::vector<TControlCanvas*> gCanvasList;

// Control drag and drop in progress.
struct TDragInfo {
  // The control that started the drag. Null means no drag is in progress, and DragTo, DragDone and
  // BeginDrag all test this first.
  TControl* Source = nullptr;
  // The control most recently sent dsDragEnter. It gets dsDragLeave when the pointer moves on or
  // the drag ends without a drop.
  TControl* Target = nullptr;
  // Stays false until the pointer has moved Threshold pixels on either axis. Until then no
  // DragOver events are sent, and a release counts as a cancel.
  bool Active = false;
  // The last accept answer from Target. It picks the cursor and decides whether a release drops.
  bool Accepted = false;
  // Screen position where the drag began, used for the threshold test.
  TPoint StartPos;
  // Latest screen position. It is reused when Ctrl or Shift change and as the drop point.
  TPoint LastPos;
  int Threshold = 5;
  // Helper window that holds the mouse capture during the drag. Its messages go to DragWndProc.
  HWND Window = nullptr;
  // Cursor in effect before the drag, restored by DragDone.
  HCURSOR SavedCursor = IDC_ARROW;
};
// A single global record, so at most one drag can be in progress at a time.
TDragInfo gDrag;

// Declared ahead because DragWndProc, defined first, calls both.
void DragTo(TPoint pos);
void DragDone(bool drop);

// Handles messages sent to the capture window of a drag. Moves take the position from GetCursorPos
// instead of LParam, so every drag position stays in screen coordinates. A left release drops, and
// a right press cancels.
void DragWndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEMOVE: {
      TPoint p;
      GetCursorPos(&p);
      DragTo(p);
      break;
    }
    case WM_LBUTTONUP: DragDone(true); break;
    case WM_RBUTTONDOWN: DragDone(false); break;
    // LParam names the window gaining capture. If any window other than the helper takes capture,
    // the drag is cancelled.
    case WM_CAPTURECHANGED:
      if (gDrag.Source && reinterpret_cast<HWND>(m.LParam) != gDrag.Window) DragDone(false);
      break;
    default: break;
  }
}

// Converts a screen point into the target's client coordinates. A null target leaves the point
// unchanged.
TPoint TargetPoint(TControl* target, TPoint screen) { return target ? target->ScreenToClient(screen) : screen; }

// Sends enter, move and leave notifications as the pointer moves, then sets the cursor from the
// acceptance state.
void DragTo(TPoint pos) {
  if (!gDrag.Source) return;
  gDrag.LastPos = pos;
  if (!gDrag.Active) {
    // The drag stays inactive only while both offsets are below Threshold. With start (100,100)
    // and threshold 5, a move to (104,103) is ignored, but (105,100) activates the drag.
    if (std::abs(pos.X - gDrag.StartPos.X) < gDrag.Threshold && std::abs(pos.Y - gDrag.StartPos.Y) < gDrag.Threshold)
      return;
    gDrag.Active = true;
  }
  // Disabled controls cannot be drop targets here.
  TControl* target = FindDragTarget(pos, false);
  TControl* source = gDrag.Source;
  // On a change of target, the old target gets dsDragLeave and the new one dsDragEnter. Accepted
  // is reset first, so pointing at no control gives crNoDrop.
  if (target != gDrag.Target) {
    if (gDrag.Target) {
      bool a = false;
      TPoint p = TargetPoint(gDrag.Target, pos);
      gDrag.Target->DragOver(source, p.X, p.Y, dsDragLeave, a);
    }
    gDrag.Target = target;
    gDrag.Accepted = false;
    if (target) {
      bool a = false;
      TPoint p = TargetPoint(target, pos);
      target->DragOver(source, p.X, p.Y, dsDragEnter, a);
      gDrag.Accepted = a;
    }
  } else if (target) {
    bool a = false;
    TPoint p = TargetPoint(target, pos);
    target->DragOver(source, p.X, p.Y, dsDragMove, a);
    gDrag.Accepted = a;
  }
  // A DragOver handler may have ended the drag through EndDrag, which resets gDrag, so Source is
  // checked again before it is used.
  if (!gDrag.Source) return;
  TCursor c = gDrag.Accepted ? gDrag.Source->DragCursor() : crNoDrop;
  ::SetCursor(CursorToIdc(c));
}

// Ends the drag as a drop or a cancel. The state is copied and gDrag is reset before any handler
// runs, so handlers see no drag in progress, and nested EndDrag or DragTo calls return at once.
void DragDone(bool drop) {
  if (!gDrag.Source) return;
  TDragInfo d = gDrag;
  gDrag = TDragInfo();
  if (d.Window) {
    // Capture is released only if the helper window still holds it, so a capture that another
    // window took is left alone.
    if (GetCapture() == d.Window) ReleaseCapture();
    DeallocateHWnd(d.Window);
  }
  ::SetCursor(d.SavedCursor);
  TControl* target = nullptr;
  TPoint p = d.LastPos;
  // A drag that never passed the threshold, or that has no target, sends neither a drop nor a
  // leave.
  if (d.Active && d.Target) {
    TPoint tp = TargetPoint(d.Target, p);
    // Only a drop on a target that accepted its last DragOver calls DragDrop. Every other case
    // sends dsDragLeave.
    if (drop && d.Accepted) {
      target = d.Target;
      d.Target->DragDrop(d.Source, tp.X, tp.Y);
    } else {
      bool a = false;
      d.Target->DragOver(d.Source, tp.X, tp.Y, dsDragLeave, a);
    }
  }
  // DragCanceled runs whenever there was no drop, including a release before the threshold.
  if (!target) d.Source->DragCanceled();
  // DoEndDrag gets the drop point in the target's client coordinates, or in screen coordinates
  // when cancelled.
  TPoint sp = target ? target->ScreenToClient(p) : p;
  d.Source->DoEndDrag(target, sp.X, sp.Y);
}

}  // namespace

// ---------------------------------------------------------------------------
// helpers

TShiftState KeyDataToShiftState(int32_t keyData) {
  // Shift and Ctrl come from the live key state, where a negative value means down. Alt comes from
  // the key-data bit.
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (keyData & KF_ALTDOWN_BIT) s.Include(ssAlt);
  return s;
}

// state is a 256-entry table indexed by virtual-key code, in which bit 0x80 marks a key or button
// as down.
TShiftState KeyboardStateToShiftState(const uint8_t* state) {
  TShiftState s;
  if (state[VK_SHIFT] & 0x80) s.Include(ssShift);
  if (state[VK_CONTROL] & 0x80) s.Include(ssCtrl);
  if (state[VK_MENU] & 0x80) s.Include(ssAlt);
  if (state[VK_LBUTTON] & 0x80) s.Include(ssLeft);
  if (state[VK_RBUTTON] & 0x80) s.Include(ssRight);
  if (state[VK_MBUTTON] & 0x80) s.Include(ssMiddle);
  return s;
}

TShiftState KeyboardStateToShiftState() {
  uint8_t st[256];
  GetKeyboardState(st);
  return KeyboardStateToShiftState(st);
}

// Builds the state from the MK_ flags of a mouse message's WPARAM. Those flags carry no Alt, so
// Alt is read from the live key state.
TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TPoint TMouse::CursorPos() const {
  TPoint p;
  GetCursorPos(&p);
  return p;
}
void TMouse::SetCursorPos(TPoint p) { ::SetCursorPos(p.X, p.Y); }
HWND TMouse::Capture() const { return GetCapture(); }
// A null window releases the capture instead of setting it.
void TMouse::SetCapture(HWND wnd) {
  if (wnd)
    ::SetCapture(wnd);
  else
    ReleaseCapture();
}

// Maps a window to its control through the window's Control(). A null handle or a window that no
// longer exists gives null.
TWinControl* FindControl(HWND wnd) {
  if (!wnd || !IsWindow(wnd)) return nullptr;
  return wnd->Control();
}

// Returns the windowed control whose window holds the capture. When the stored non-windowed
// capture control is a child of it, that child is returned instead.
TControl* GetCaptureControl() {
  TControl* r = FindControl(GetCapture());
  if (r && gCaptureControl && gCaptureControl->Parent() == r) r = gCaptureControl;
  return r;
}

// Capture is always released and the stored control cleared first, so a null control just ends the
// capture.
void SetCaptureControl(TControl* control) {
  ReleaseCapture();
  gCaptureControl = nullptr;
  if (!control) return;
  TWinControl* w = dynamic_cast<TWinControl*>(control);
  // A non-windowed control captures through its parent's window and is remembered in
  // gCaptureControl. One with no parent gets no capture at all.
  if (!w) {
    if (!control->Parent()) return;
    gCaptureControl = control;
    w = control->Parent();
  }
  ::SetCapture(w->Handle());
}

TControl* MouseControl() { return gMouseControl; }

// Returns the windowed control under the screen point, or the child of it that ControlAtPos finds
// there. Without an installed widgetset it returns null.
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
  if (!WidgetsetInstalled()) return nullptr;
  HWND w = Widgetset().WindowFromPoint(screenPos);
  TWinControl* r = FindControl(w);
  if (!r) return nullptr;
  TControl* c = r->ControlAtPos(r->ScreenToClient(screenPos), allowDisabled);
  return c ? c : r;
}

TCursor ScreenCursor() { return gScreenCursor; }
// The cursor is always stored. The widgetset override is cleared (0) for crDefault, and otherwise
// set and applied at once.
void SetScreenCursor(TCursor cursor) {
  gScreenCursor = cursor;
  if (!WidgetsetInstalled()) return;
  Widgetset().SetOverrideCursor(cursor == crDefault ? 0 : CursorToIdc(cursor));
  if (cursor != crDefault) ::SetCursor(CursorToIdc(cursor));
}

// Walks Parent() to the root. The result is null when the root is not a windowed control, and it
// is the control itself when it is a parentless windowed control.
TWinControl* GetTopLevelParent(const TControl* control) {
  if (!control) return nullptr;
  const TControl* c = control;
  while (c->Parent()) c = c->Parent();
  return dynamic_cast<TWinControl*>(const_cast<TControl*>(c));
}

void SetMenuKeyHandler(TMenuKeyHandler handler) { gMenuKeyHandler = std::move(handler); }
void SetPopupMenuHandler(TPopupMenuHandler handler) { gPopupHandler = std::move(handler); }
void SetHintMouseHandler(THintMouseHandler handler) { gHintHandler = std::move(handler); }

namespace {
// The old control gets CM_MOUSELEAVE before the new one gets CM_MOUSEENTER.
void SetMouseControl(TControl* c) {
  if (c == gMouseControl) return;
  TControl* old = gMouseControl;
  gMouseControl = c;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  // gMouseControl is compared again because the leave handling of the old control runs arbitrary
  // handlers that may have changed it.
  if (c && gMouseControl == c) c->Perform(CM_MOUSEENTER, 0, 0);
}
}  // namespace

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(new TFont) {
  // Default style: capture the mouse on a left press, generate Click, use the caption as text, and
  // receive double clicks as such.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // Any change to the font object goes through FontChanged, which also breaks inheritance of the
  // parent's font.
  FFont->OnChange = [this](TObject* s) { FontChanged(s); };
  // Perform sends through WindowProc, so replacing this callback intercepts every message sent to
  // the control before WndProc sees it.
  WindowProc = [this](TMessage& m) { WndProc(m); };
}

// Clears every global that could still point at this control before it goes away.
TControl::~TControl() {
  // Disconnects the font callback so that font changes during teardown do not call back into this
  // control.
  FFont->OnChange = nullptr;
  // A drag from this control is abandoned without DragDrop, DragCanceled or DoEndDrag events. Only
  // the helper window is freed.
  if (gDrag.Source == this) {
    gDrag.Source = nullptr;
    if (gDrag.Window) {
      HWND w = gDrag.Window;
      gDrag = TDragInfo();
      if (WidgetsetInstalled()) DeallocateHWnd(w);
    }
  }
  if (gDrag.Target == this) gDrag.Target = nullptr;
  if (gCaptureControl == this) gCaptureControl = nullptr;
  if (gMouseControl == this) gMouseControl = nullptr;
  FreeDeviceContext(this);
  // Leaving the parent's lists last lets the parent invalidate the old area and realign without
  // this control.
  if (FParent) FParent->RemoveControl(this);
}

// Sends the message synchronously through WindowProc, or WndProc when no callback is set, and
// returns the Result the handlers left in it.
LRESULT TControl::Perform(UINT msg, WPARAM w, LPARAM l) {
  TMessage m(msg, w, l);
  if (WindowProc)
    WindowProc(m);
  else
    WndProc(m);
  return m.Result;
}

// Pre-processes mouse messages other than the wheel and keyboard messages during a drag, then
// hands everything else to Dispatch.
void TControl::WndProc(TMessage& m) {
  if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL && m.Msg != WM_MOUSEHWHEEL) {
    // Without csDoubleClicks, a double click is turned into the matching button press, so
    // WM_RBUTTONDBLCLK arrives as WM_RBUTTONDOWN. This relies on the equal spacing of the down and
    // double-click codes for all three buttons.
    if (!FControlStyle.Contains(csDoubleClicks)) {
      switch (m.Msg) {
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: m.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN; break;
        default: break;
      }
    }
    switch (m.Msg) {
      case WM_MOUSEMOVE:
        if (gHintHandler) gHintHandler(this, m);
        break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (gHintHandler) gHintHandler(this, m);
        // With dmAutomatic, a left press starts a drag that waits for the threshold. The message
        // is not dispatched, so no MouseDown, capture or Click follows.
        if (FDragMode == dmAutomatic) {
          BeginDrag(false);
          return;
        }
        // csLButtonDown lets WMCancelMode synthesize a release if the press is interrupted.
        FControlState.Include(csLButtonDown);
        break;
      case WM_LBUTTONUP:
        if (gHintHandler) gHintHandler(this, m);
        FControlState.Exclude(csLButtonDown);
        break;
      default:
        if (gHintHandler) gHintHandler(this, m);
        break;
    }
  } else if (Dragging() && (m.Msg == WM_KEYDOWN || m.Msg == WM_KEYUP || m.Msg == WM_SYSKEYDOWN || m.Msg == WM_CHAR)) {
    if (m.Msg == WM_KEYDOWN && m.WParam == VK_ESCAPE) {
      DragDone(false);
    } else if ((m.Msg == WM_KEYDOWN || m.Msg == WM_KEYUP) && (m.WParam == VK_CONTROL || m.WParam == VK_SHIFT)) {
      DragTo(gDrag.LastPos);
    }
    return;
  }
  Dispatch(m);
}

// Maps each message code to its handler. Codes with no entry fall to DefaultHandler, and
// subclasses override Dispatch and fall back here.
void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(m); break;
    case WM_LBUTTONUP: WMLButtonUp(m); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(m); break;
    case WM_RBUTTONDOWN: WMRButtonDown(m); break;
    case WM_RBUTTONUP: WMRButtonUp(m); break;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(m); break;
    case WM_MBUTTONDOWN: WMMButtonDown(m); break;
    case WM_MBUTTONUP: WMMButtonUp(m); break;
    case WM_MBUTTONDBLCLK: WMMButtonDblClk(m); break;
    case WM_MOUSEMOVE: WMMouseMove(m); break;
    case WM_MOUSEWHEEL: WMMouseWheel(m); break;
    case WM_CANCELMODE: WMCancelMode(m); break;
    case WM_CONTEXTMENU: WMContextMenu(m); break;
    case CM_MOUSEWHEEL: CMMouseWheel(m); break;
    case CM_MOUSEENTER: CMMouseEnter(m); break;
    case CM_MOUSELEAVE: CMMouseLeave(m); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); break;
    case CM_FONTCHANGED: CMFontChanged(m); break;
    case CM_COLORCHANGED: CMColorChanged(m); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(m); break;
    case CM_HITTEST: CMHitTest(m); break;
    case CM_DRAG: CMDrag(m); break;
    default: DefaultHandler(m); break;
  }
}

// Without a window, the control keeps its own text in FText and answers the text messages from it.
// A null WM_SETTEXT pointer empties the text.
void TControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_GETTEXT: AnswerGetText(m, FText); break;
    case WM_GETTEXTLENGTH: m.Result = LRESULT(FText.size()); break;
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(m.LParam);
      FText = t ? t : "";
      m.Result = 1;
      break;
    }
    default: break;
  }
}

// Detaching from the old parent before attaching keeps the control in exactly one parent's lists.
// InsertControl sets FParent through SetParentInternal.
void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

// OnCanResize may change the proposed size through the references or veto the change by clearing
// r.
bool TControl::CanResize(int& newWidth, int& newHeight) {
  bool r = true;
  if (OnCanResize) OnCanResize(this, newWidth, newHeight, r);
  return r;
}

// The size used is whatever CanResize left. The old area is invalidated before the fields change
// and the new area after, so the parent repaints both places.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (!CanResize(width, height)) return;
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  InvalidateControl(FVisible, false);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Invalidate();
  // Sending WM_WINDOWPOSCHANGED lets subclass handlers react to the move as they would for a real
  // window.
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
  RequestAlign();
  // Resize events are suppressed while the component is loading.
  if (!(ComponentState() & csLoading)) Resize();
}

// A non-windowed control has no frame, so its client area is its whole size.
TRect TControl::ClientRect() { return TRect(0, 0, FWidth, FHeight); }

// The frame is the difference between the bounds and ClientRect, and it is kept. Width 100 with
// ClientRect().Right 96 and a requested w of 200 gives a width of 100 - 96 + 200 = 204.
void TControl::SetClientSize(int w, int h) {
  TRect c = ClientRect();
  SetBounds(FLeft, FTop, FWidth - c.Right + w, FHeight - c.Bottom + h);
}
void TControl::SetClientWidth(int w) { SetClientSize(w, ClientHeight()); }
void TControl::SetClientHeight(int h) { SetClientSize(ClientWidth(), h); }

// Adds this control's offset to its parent's client origin, recursively. A parentless control
// treats its own Left and Top as screen coordinates.
TPoint TControl::ClientOrigin() {
  if (!FParent) return TPoint(FLeft, FTop);
  TPoint o = FParent->ClientOrigin();
  return TPoint(o.X + FLeft, o.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint p) {
  TPoint o = ClientOrigin();
  return TPoint(p.X + o.X, p.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint p) {
  TPoint o = ClientOrigin();
  return TPoint(p.X - o.X, p.Y - o.Y);
}

// FAnchors is replaced from the table on every change of Align, so anchors set earlier by
// SetAnchors are lost.
void TControl::SetAlign(TAlign align) {
  if (align == FAlign) return;
  TAlign old = FAlign;
  FAlign = align;
  // The table has one row per TAlign value in enum order and is indexed directly by align.
  static const TAnchors anchorAlign[] = {{akLeft, akTop},
                                         {akLeft, akTop, akRight},
                                         {akLeft, akRight, akBottom},
                                         {akLeft, akTop, akBottom},
                                         {akRight, akTop, akBottom},
                                         {akLeft, akTop, akRight, akBottom},
                                         {akLeft, akTop}};
  FAnchors = anchorAlign[align];
  // RequestAlign does nothing without a parent, so for a parentless control only the anchors
  // change.
  if (old == alNone || align == alNone || FParent) RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors) { FAnchors = anchors; }

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  // VisibleChanging runs while the old visibility is still in effect.
  VisibleChanging();
  FVisible = visible;
  // WParam carries the new state: 1 visible, 0 hidden.
  Perform(CM_VISIBLECHANGED, visible ? 1 : 0, 0);
  RequestAlign();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Setting a color explicitly stops the control from following its parent's color.
void TControl::SetColor(TColor color) {
  if (color != FColor) {
    FColor = color;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
  }
}

// Turning inheritance on pulls the parent's color at once. Turning it off keeps the current color.
void TControl::SetParentColor(bool v) {
  if (v == FParentColor) return;
  FParentColor = v;
  if (FParent && v) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

// Copies into the owned font. The resulting OnChange clears FParentFont, which is why
// CMParentFontChanged sets it back afterwards.
void TControl::SetFont(TFont* font) { FFont->Assign(font); }

void TControl::FontChanged(TObject*) {
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

// As with SetParentColor, only switching on with a parent present fetches the parent's font.
void TControl::SetParentFont(bool v) {
  if (v == FParentFont) return;
  FParentFont = v;
  if (FParent && v) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

// An explicit hint setting breaks inheritance from the parent.
void TControl::SetShowHint(bool v) {
  if (v != FShowHint) {
    FShowHint = v;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
  }
}

void TControl::SetParentShowHint(bool v) {
  if (v == FParentShowHint) return;
  FParentShowHint = v;
  if (FParent && v) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == FCursor) return;
  FCursor = cursor;
  Perform(CM_CURSORCHANGED, 0, 0);
}

// Goes through Perform, so a windowed control answers from its window and a plain control from
// FText.
std::string TControl::GetText() {
  LRESULT n = Perform(WM_GETTEXTLENGTH, 0, 0);
  if (n <= 0) return std::string();
  // The buffer has one extra byte for the terminator. A length of 5 gives a 6-byte buffer, and 6
  // is passed as its size.
  std::string buf(size_t(n) + 1, '\0');
  LRESULT got = Perform(WM_GETTEXT, WPARAM(buf.size()), LPARAM(&buf[0]));
  // The returned count is clamped to 0..n before resizing, so the string never holds more than the
  // reported length.
  got = std::max<LRESULT>(0, std::min<LRESULT>(got, n));
  buf.resize(size_t(got));
  return buf;
}

// Text equal to the current text sends nothing, so CM_TEXTCHANGED fires only on a real change.
void TControl::SetText(const std::string& text) {
  if (GetText() == text) return;
  Perform(WM_SETTEXT, 0, LPARAM(text.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

// Marks the control's bounds in the parent's window as needing paint. The background is erased
// unless this control or the parent is opaque. Nothing happens while the parent has no window, and
// no window is created here.
void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  if (isVisible && FParent && FParent->HandleAllocated()) {
    TRect r = BoundsRect();
    ::InvalidateRect(FParent->Handle(), &r, !(isOpaque || FParent->FControlStyle.Contains(csOpaque)));
  }
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

// An opaque control repaints at once through a parent DC clipped to its own rectangle.
// PaintControls starts from this control, so controls above it in the list draw over it again.
void TControl::Repaint() {
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  if (FControlStyle.Contains(csOpaque)) {
    HWND w = FParent->Handle();
    HDC dc = ::GetDC(w);
    ::IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
    FParent->PaintControls(dc, this);
    ::ReleaseDC(w, dc);
  } else {
    // Otherwise the area is invalidated and the parent window is asked to update.
    Invalidate();
    Update();
  }
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

// Later entries in the parent's list are painted later and hit-tested first by ControlAtPos, so
// moving to the end puts the control on top.
void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) {
    list.erase(it);
    list.push_back(this);
    Invalidate();
  }
}

// Moving to the front of the list makes the control paint first and be hit-tested last.
void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) {
    list.erase(it);
    list.insert(list.begin(), this);
    Invalidate();
  }
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

// Capture goes through SetCaptureControl, which routes a non-windowed control through its parent's
// window.
void TControl::SetMouseCapture(bool capture) {
  if (capture == MouseCapture()) return;
  if (capture)
    SetCaptureControl(this);
  else
    SetCaptureControl(nullptr);
}

// Starts a drag from this control, unless any drag is already in progress.
void TControl::BeginDrag(bool immediate, int threshold) {
  if (gDrag.Source) return;
  if (threshold < 0) threshold = Mouse.DragThreshold;
  TObject* dragObject = nullptr;
  // The drag object the handler may set is not kept anywhere.
  DoStartDrag(dragObject);
  gDrag = TDragInfo();
  gDrag.Source = this;
  gDrag.Threshold = threshold;
  GetCursorPos(&gDrag.StartPos);
  gDrag.LastPos = gDrag.StartPos;
  gDrag.SavedCursor = ::GetCursor();
  gDrag.Window = AllocateHWnd(DragWndProc);
  // The helper window takes the capture, so no control keeps capture for the rest of the drag.
  gCaptureControl = nullptr;
  ::SetCapture(gDrag.Window);
  // An immediate drag skips the threshold, and the control under the pointer gets dsDragEnter
  // right away.
  if (immediate) {
    gDrag.Active = true;
    DragTo(gDrag.StartPos);
  }
}

void TControl::EndDrag(bool drop) {
  // Only the drag source can end the drag.
  if (gDrag.Source == this) DragDone(drop);
}

bool TControl::Dragging() const { return gDrag.Source == this; }

// Without an OnDragOver handler the control refuses every drop. With one, accept starts true and
// the handler may clear it.
void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  accept = false;
  if (OnDragOver) {
    accept = true;
    OnDragOver(this, source, x, y, state, accept);
  }
}

void TControl::DragDrop(TObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::DragCanceled() {}

void TControl::DoStartDrag(TObject*& dragObject) {
  if (OnStartDrag) OnStartDrag(this, dragObject);
}

// When no OnMouseWheel handler marks the event handled, deltas build up in FWheelAccumulator. Each
// full WHEEL_DELTA step in either direction fires one up or down event.
bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool r = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, r);
  if (!r) {
    FWheelAccumulator += wheelDelta;
    // With WHEEL_DELTA 120: two deltas of 60 fire one Up on the second call and leave 0. A delta
    // of -200 fires one Down and leaves -80 for the next turn.
    while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
      bool neg = FWheelAccumulator < 0;
      FWheelAccumulator = std::abs(FWheelAccumulator) - WHEEL_DELTA;
      if (neg) {
        // The magnitude was taken to subtract the step, so a negative remainder gets its sign
        // back. r keeps only the last step's answer.
        if (FWheelAccumulator != 0) FWheelAccumulator = -FWheelAccumulator;
        r = DoMouseWheelDown(shift, mousePos);
      } else {
        r = DoMouseWheelUp(shift, mousePos);
      }
    }
  }
  return r;
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
  bool r = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, shift, mousePos, r);
  return r;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
  bool r = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, shift, mousePos, r);
  return r;
}

// The wheel is handed to the top-level windowed control, whose TWinControl override passes it to
// its focused control. With no windowed root, or when this is the root, the control handles
// CM_MOUSEWHEEL itself.
void TControl::MouseWheelHandler(TMessage& m) {
  TWinControl* top = GetTopLevelParent(this);
  if (top && top != this)
    top->MouseWheelHandler(m);
  else
    m.Result = Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TControl::Resize() {
  if (OnResize) OnResize(this);
}
void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
}
// The sender travels in LParam.
void TControl::Changed() { Perform(CM_CHANGED, 0, LPARAM(this)); }

// Alignment is always done by the parent for the whole set of children.
void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

// Borrows the parent window's DC, with the origin moved to this control's top-left corner and
// clipping set to its size, so painting uses the control's own coordinates. wnd receives the
// parent's window for the later ReleaseDC.
HDC TControl::GetDeviceContext(HWND& wnd) {
  if (!FParent) throw EInvalidOperation(Format("Control '%s' has no parent window", Name().c_str()));
  HDC dc = FParent->GetDeviceContext(wnd);
  SetViewportOrgEx(dc, FLeft, FTop, nullptr);
  ::IntersectClipRect(dc, 0, 0, FWidth, FHeight);
  return dc;
}

// Sends CM_CANCELMODE to the focused control of the top-level form unless it is the sender. With a
// null sender, any focused control gets it.
void TControl::SendCancelMode(TControl* sender) {
  TWinControl* top = GetTopLevelParent(this);
  if (!top) return;
  TWinControl* f = top->FocusedControl();
  if (f && f != sender) f->Perform(CM_CANCELMODE, 0, LPARAM(sender));
}

// Extra flags such as ssDouble are merged with the button and key state taken from the message.
void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TWMMouse v(m);
  MouseDown(button, KeysToShiftState(v.Keys()) + shift, v.XPos(), v.YPos());
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TWMMouse v(m);
  MouseUp(button, KeysToShiftState(v.Keys()), v.XPos(), v.YPos());
}

// Other controls are told to cancel their modes before this one captures the mouse. Capture and
// csClicked are set before MouseDown runs.
void TControl::WMLButtonDown(TMessage& m) {
  SendCancelMode(this);
  DefaultHandler(m);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  DoMouseDown(m, mbLeft, TShiftState());
}

// DblClick fires before MouseDown. No csClicked is set, so the release after a double click
// produces no Click.
void TControl::WMLButtonDblClk(TMessage& m) {
  SendCancelMode(this);
  DefaultHandler(m);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) DblClick();
  DoMouseDown(m, mbLeft, TShiftState{ssDouble});
}

void TControl::WMRButtonDown(TMessage& m) {
  DefaultHandler(m);
  DoMouseDown(m, mbRight, TShiftState());
}

void TControl::WMRButtonDblClk(TMessage& m) {
  DefaultHandler(m);
  DoMouseDown(m, mbRight, TShiftState{ssDouble});
}

void TControl::WMMButtonDown(TMessage& m) {
  DefaultHandler(m);
  DoMouseDown(m, mbMiddle, TShiftState());
}

void TControl::WMMButtonDblClk(TMessage& m) {
  DefaultHandler(m);
  DoMouseDown(m, mbMiddle, TShiftState{ssDouble});
}

void TControl::WMMouseMove(TMessage& m) {
  DefaultHandler(m);
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TWMMouse v(m);
  MouseMove(KeysToShiftState(v.Keys()), v.XPos(), v.YPos());
}

// Capture is released before Click. Click needs csClicked from the press and a release inside the
// client rect, so on a 50x20 control a release at (60,5) gives no Click.
void TControl::WMLButtonUp(TMessage& m) {
  DefaultHandler(m);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    TWMMouse v(m);
    if (PtInRect(ClientRect(), TPoint(v.XPos(), v.YPos()))) Click();
  }
  DoMouseUp(m, mbLeft);
}

void TControl::WMRButtonUp(TMessage& m) {
  DefaultHandler(m);
  DoMouseUp(m, mbRight);
}

void TControl::WMMButtonUp(TMessage& m) {
  DefaultHandler(m);
  DoMouseUp(m, mbMiddle);
}

void TControl::WMMouseWheel(TMessage& m) {
  // CM_MOUSEWHEEL carries the shift state instead of the MK_ keys.
  TMessage cm(m.Msg, MakeWParam(uint16_t(KeysToShiftState(LoWord(m.WParam)).Bits()), HiWord(m.WParam)), m.LParam);
  // The repacked WPARAM keeps the wheel delta in the high word, with the shift-state bits
  // replacing the MK_ flags in the low word.
  MouseWheelHandler(cm);
  // CM_MOUSEWHEEL already climbs the parents; passing the unused message to
  // the default handling too would deliver it a second time.
  m.Result = cm.Result;
}

// An unhandled wheel event goes to the parent, and so on up the chain. The first control that
// handles it sets Result to 1.
void TControl::CMMouseWheel(TMessage& m) {
  TCMMouseWheel v(m);
  m.Result = 0;
  if (DoMouseWheel(TShiftState::FromBits(v.ShiftState()), v.WheelDelta(), TPoint(v.XPos(), v.YPos())))
    m.Result = 1;
  else if (FParent)
    m.Result = FParent->Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
}

// Releases a capture held by this control. If the left button was down, a WM_LBUTTONUP is sent
// with LParam -1, so the position (-1,-1) lies outside the client rect: MouseUp fires but Click
// does not.
void TControl::WMCancelMode(TMessage& m) {
  if (MouseCapture()) {
    SetMouseCapture(false);
    if (FControlState.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, LPARAM(-1));
  } else {
    FControlState.Exclude(csLButtonDown);
  }
  (void)m;
}

// A nonzero Result means a child has already handled the menu. LParam holds screen coordinates,
// and (-1,-1) marks a menu asked for from the keyboard.
void TControl::WMContextMenu(TMessage& m) {
  if (m.Result != 0) return;
  TPoint pt(GetXLParam(m.LParam), GetYLParam(m.LParam));
  bool invalid = pt.X == -1 && pt.Y == -1;
  TPoint local = pt;
  if (!invalid) {
    local = ScreenToClient(pt);
    // A point outside this control's client area is left to default handling.
    if (!PtInRect(ClientRect(), local)) {
      DefaultHandler(m);
      return;
    }
  }
  bool handled = false;
  DoContextPopup(local, handled);
  m.Result = handled ? 1 : 0;
  if (handled) return;
  // The popup handler shows the control's popup menu. Other controls are told to cancel their
  // modes first.
  if (FPopupMenu && gPopupHandler) {
    SendCancelMode(nullptr);
    // A keyboard request places the menu at the control's client origin.
    if (invalid) pt = ClientToScreen(TPoint(0, 0));
    if (gPopupHandler(this, FPopupMenu, pt)) m.Result = 1;
  }
  if (m.Result == 0) DefaultHandler(m);
}

// LParam 0 means this control itself was entered, so only then does OnMouseEnter fire. The parent
// gets the originating control in LParam, so ancestors relay the message upward without firing
// their own events.
void TControl::CMMouseEnter(TMessage& m) {
  if (m.LParam == 0 && OnMouseEnter) OnMouseEnter(this);
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, m.LParam ? m.LParam : LPARAM(this));
}

// Mirrors CMMouseEnter: only the control actually left fires OnMouseLeave, and ancestors just pass
// it on.
void TControl::CMMouseLeave(TMessage& m) {
  if (m.LParam == 0 && OnMouseLeave) OnMouseLeave(this);
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, m.LParam ? m.LParam : LPARAM(this));
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

// The area is invalidated both when showing and when hiding. The background is erased except for
// an opaque control that has just become visible.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque)); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }

// A nonzero WParam means LParam carries the font to use. Otherwise the parent's font is copied.
// SetFont clears FParentFont, so it is set back afterwards.
void TControl::CMParentFontChanged(TMessage& m) {
  if (!FParentFont) return;
  if (m.WParam != 0)
    SetFont(reinterpret_cast<TFont*>(m.LParam));
  else if (FParent)
    SetFont(FParent->Font());
  FParentFont = true;
}

// Same scheme as fonts: a nonzero WParam puts the color in LParam. SetColor clears FParentColor,
// which is then restored.
void TControl::CMParentColorChanged(TMessage& m) {
  if (!FParentColor) return;
  if (m.WParam != 0)
    SetColor(TColor(m.LParam));
  else if (FParent)
    SetColor(FParent->Color());
  FParentColor = true;
}

// SetShowHint clears FParentShowHint, so it is restored after copying the parent's setting.
void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  SetShowHint(FParent->ShowHint());
  FParentShowHint = true;
}

// The whole rectangle counts as a hit. A subclass answering 0 here becomes invisible to
// ControlAtPos.
void TControl::CMHitTest(TMessage& m) { m.Result = HTCLIENT; }
void TControl::CMDrag(TMessage&) {}

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(new TBrush) { FBrush->SetColor(Color()); }

// Tears down in order: leave the parent (giving up form focus), destroy the window tree, then
// delete the children.
TWinControl::~TWinControl() {
  // Destroying runs first. While csDestroying is set, RemoveControl skips Realign and AlignControl
  // returns early.
  Destroying();
  if (Parent()) {
    RemoveFocus(true);
    Parent()->RemoveControl(this);
  }
  if (FHandle && WidgetsetInstalled()) DestroyHandle();
  FHandle = nullptr;
  // The children go with their parent.
  while (!FControls.empty() || !FWinControls.empty()) {
    // Windowed children are removed before the others, each list from its last entry.
    // RemoveControl clears the child's parent before delete, so the child's destructor does not
    // remove it a second time.
    TControl* c = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
    RemoveControl(c);
    delete c;
  }
}

// The window is created on first request, including windows for all parents that lack one.
HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (Parent()) Parent()->HandleNeeded();
  CreateHandle();
}

// The window text comes from FText. Containers get clipping of child windows and control-parent
// behaviour, and a parentless control uses FParentWindow. Asking for the parent's Handle creates
// that window if needed.
void TWinControl::CreateParams(TCreateParams& params) {
  params = TCreateParams();
  params.Caption = FText;
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    params.Style |= WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!Enabled()) params.Style |= WS_DISABLED;
  if (FTabStop) params.Style |= WS_TABSTOP;
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  params.WndParent = Parent() ? Parent()->Handle() : FParentWindow;
  params.ClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  params.WinClassName = ClassName();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) { Widgetset().CreateWindowPeer(this, params); }

// The window starts visible only if the control is visible and its parent is showing or has no
// window yet.
void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // A control without a parent window becomes a window of its own.
  if (!params.WndParent) params.Style &= ~WS_CHILD;
  bool parentShowing = !Parent() || Parent()->Showing() || !Parent()->HandleAllocated();
  if (Visible() && parentShowing) params.Style |= WS_VISIBLE;
  CreateWindowHandle(params);
  if (!FHandle) throw EInvalidOperation(Format("Error creating window for '%s'", Name().c_str()));
  // Once the window exists, it holds the text. DestroyWnd copies it back into FText.
  FText.clear();
  // The widgetset may adjust the requested bounds, and the fields adopt what the window actually
  // got.
  UpdateBoundsFromPeer();
  FShowing = FHandle->Showing();
}

// FCreatingHandle blocks re-entry while the window is being made and is reset if creation throws.
void TWinControl::CreateHandle() {
  if (FHandle || FCreatingHandle) return;
  FCreatingHandle = true;
  try {
    CreateWnd();
  } catch (...) {
    FCreatingHandle = false;
    throw;
  }
  FCreatingHandle = false;
  // The first client size is the baseline for anchor deltas in WMSize.
  FLastClientSize = FHandle->ClientSize();
  FHaveClientSize = true;
  CreateHandleDone();
  // Windows of children that are to be seen.
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls))
    if (c->Visible()) c->UpdateShowing();
  Realign();
}

// Destroys child windows depth-first before this control's own window.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  if (FHandle) FText = FHandle->Text();
  FreeDeviceContext(this);
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  // csDestroyingHandle is set only while the peer is being destroyed, so handlers run during that
  // call can tell.
  FControlState.Include(csDestroyingHandle);
  if (FHandle && WidgetsetInstalled()) Widgetset().DestroyWindowPeer(FHandle);
  FControlState.Exclude(csDestroyingHandle);
  FHandle = nullptr;
  FShowing = false;
}

// After destruction, UpdateControlState makes the window again only when the control should be
// showing. A parentless control always gets a new window.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  DestroyHandle();
  UpdateControlState();
  if (!FHandle && !Parent()) HandleNeeded();
}

// A parentless control with a window is reparented at once. Otherwise the value is used the next
// time a window is created.
void TWinControl::SetParentWindow(HWND wnd) {
  if (wnd == FParentWindow) return;
  FParentWindow = wnd;
  if (FHandle && !Parent()) FHandle->SetParentWindow(wnd);
}

// The window's bounds win. The fields are written directly instead of through SetBounds, so no
// request is sent back to the window.
void TWinControl::UpdateBoundsFromPeer() {
  if (!FHandle) return;
  TRect b = FHandle->Bounds();
  if (b.Left != Left() || b.Top != Top() || b.Width() != Width() || b.Height() != Height()) {
    // The window already has these bounds.
    SetBoundsFields(b);
  }
}

// Non-windowed children come first in the combined index, then windowed ones. With 2 plain and 3
// windowed children, index 3 returns FWinControls[1]. Indices outside 0..ControlCount()-1 throw.
TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw EListError(Format("List index out of bounds (%d)", index));
  if (index < int(FControls.size())) return FControls[size_t(index)];
  return FWinControls[size_t(index) - FControls.size()];
}

// Ignores null and this control. CM_CONTROLLISTCHANGE is sent before the lists change and
// CM_CONTROLCHANGE after. A windowed child also goes to the end of the tab order.
void TWinControl::InsertControl(TControl* control) {
  if (!control || control == this) return;
  Perform(CM_CONTROLLISTCHANGE, WPARAM(control), 1);
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
  } else {
    FControls.push_back(control);
  }
  control->SetParentInternal(this);
  // While the child is being read, inheritance and alignment are skipped, and it keeps its stored
  // properties.
  if (!(control->ComponentState() & csReading)) {
    control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    control->Perform(CM_PARENTFONTCHANGED, 0, 0);
    control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
      w->UpdateControlState();
    } else if (HandleAllocated()) {
      control->Invalidate();
    }
    AlignControl(control);
  }
  Perform(CM_CONTROLCHANGE, WPARAM(control), 1);
}

// Controls whose parent is another control are ignored. The notifications are sent in the reverse
// order of InsertControl.
void TWinControl::RemoveControl(TControl* control) {
  if (!control || control->Parent() != this) return;
  Perform(CM_CONTROLCHANGE, WPARAM(control), 0);
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    // A windowed child gives up form focus (which moves to this control) and loses its window,
    // including its children's windows.
    w->RemoveFocus(true);
    if (WidgetsetInstalled()) w->DestroyHandle();
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), w), FWinControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
  } else {
    // A non-windowed child's old area is repainted without it.
    if (HandleAllocated()) control->InvalidateControl(control->Visible(), false);
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
  }
  if (gCaptureControl == control) gCaptureControl = nullptr;
  control->SetParentInternal(nullptr);
  Perform(CM_CONTROLLISTCHANGE, WPARAM(control), 0);
  if (!(ComponentState() & csDestroying)) Realign();
}

// A control counts as containing itself.
bool TWinControl::ContainsControl(TControl* control) const {
  while (control && control != this) control = control->Parent();
  return control == this;
}

// pos is in this control's client coordinates. Windowed children are tested first, and only when
// allowed. Each list is scanned from its last entry, so the topmost control wins.
TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) {
  auto hit = [&](TControl* c) {
    // Converts to the child's coordinates. A hit needs the point in its client rect, visibility,
    // enabled state unless disabled controls are allowed, and a nonzero CM_HITTEST answer.
    TPoint p(pos.X - c->Left(), pos.Y - c->Top());
    return PtInRect(c->ClientRect(), p) && c->Visible() && (c->Enabled() || allowDisabled) &&
           c->Perform(CM_HITTEST, 0, MakeLParam(p.X, p.Y)) != 0;
  };
  if (allowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hit(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::SetTabStop(bool v) {
  if (v == FTabStop) return;
  FTabStop = v;
  // An existing window gets its style updated at once.
  if (FHandle) FHandle->SetStyle(v ? FHandle->Style() | WS_TABSTOP : FHandle->Style() & ~WS_TABSTOP);
}

// The position in the parent's tab list, or -1 without a parent.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& l = Parent()->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : int(it - l.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& l = Parent()->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  l.erase(it);
  // The order is clamped to 0..size, so with three other controls an order of 10 puts this control
  // last.
  if (order < 0) order = 0;
  if (order > int(l.size())) order = int(l.size());
  l.insert(l.begin() + order, this);
}

bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

// Every ancestor must be visible and enabled, not just this control.
bool TWinControl::CanFocus() {
  for (TWinControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  ::SetFocus(Handle());
}

// Pre-order: each child is followed by its own descendants before its next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
  for (TWinControl* c : FTabList) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  auto it = std::find(list.begin(), list.end(), current);
  // An unknown current starts just outside the walk: at the last index going forward, so the first
  // step wraps to 0, or at 0 going backward, so the first step goes to the last entry.
  int start = it == list.end() ? (goForward ? int(list.size()) - 1 : 0) : int(it - list.begin());
  int i = start;
  // Visits every entry once, ending on the start itself. With 4 entries and current at index 3
  // going forward, the order is 0, 1, 2, 3.
  do {
    if (goForward) {
      if (++i == int(list.size())) i = 0;
    } else {
      if (i == 0) i = int(list.size());
      --i;
    }
    TWinControl* c = list[size_t(i)];
    // checkParent limits the choice to direct children of this control.
    if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // Parent checking is on exactly when tab stops are ignored.
  TWinControl* c = FindNextControl(current, goForward, checkTabStop, !checkTabStop);
  if (c) c->SetFocus();
}

// Moves the form's focus record to control, sending CM_EXIT up and CM_ENTER down. It returns false
// if a handler moved the real focus or the control is already being focused.
bool TWinControl::SetFocusedControl(TWinControl* control) {
  // csFocusing blocks re-entry for the same control, and WndProc ignores WM_KILLFOCUS while it is
  // set. The guard clears it on every return.
  if (control->FControlState.Contains(csFocusing)) return false;
  control->FControlState.Include(csFocusing);
  struct TGuard {
    TWinControl* C;
    ~TGuard() { C->FControlState.Exclude(csFocusing); }
  } guard{control};
  if (!FFocusedControl) FFocusedControl = this;
  if (FFocusedControl != control) {
    // Each previously focused control that does not contain the new one gets CM_EXIT, innermost
    // first. If a handler moves the real focus, the switch stops.
    while (FFocusedControl && !FFocusedControl->ContainsControl(control)) {
      HWND h = GetFocus();
      FFocusedControl->Perform(CM_EXIT, 0, 0);
      if (h != GetFocus()) return false;
      FFocusedControl = FFocusedControl->Parent();
    }
    // Descends one level at a time, sending CM_ENTER outermost first. Moving focus from A.B to A.C
    // exits B, stops at A, then enters C.
    while (FFocusedControl != control) {
      TWinControl* t = control;
      while (t->Parent() != FFocusedControl) t = t->Parent();
      FFocusedControl = t;
      HWND h = GetFocus();
      t->Perform(CM_ENTER, 0, 0);
      if (h != GetFocus()) return false;
    }
    Perform(CM_FOCUSCHANGED, 0, LPARAM(control));
  }
  return true;
}

// Only acts for a control inside a form. If the form's focused control lies within this one, the
// record moves to this control's parent when removing, or is cleared otherwise.
void TWinControl::RemoveFocus(bool removing) {
  TWinControl* top = GetTopLevelParent(this);
  if (!top || top == this) return;
  if (top->FFocusedControl && ContainsControl(top->FFocusedControl))
    top->FFocusedControl = removing ? Parent() : nullptr;
}

void TWinControl::MouseWheelHandler(TMessage& m) {
  // A top-level control hands the wheel to its focused control.
  if (!Parent() && FFocusedControl && FFocusedControl != this)
    m.Result = FFocusedControl->Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
  else
    TControl::MouseWheelHandler(m);
}

// Alignment is suspended while the count is above zero.
void TWinControl::DisableAlign() { ++FAlignLevel; }

// A realign deferred during suspension runs when the count returns to zero. Extra calls do not
// drive the count negative.
void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

// Without a window nothing is aligned, and CreateHandle realigns later. A suspended control only
// records that alignment is needed.
void TWinControl::AlignControl(TControl* control) {
  if (!FHandle || (ComponentState() & csDestroying)) return;
  if (FAlignLevel != 0) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  // The count stays raised while children are positioned, so their SetBounds requests only set
  // csAlignmentNeeded. That flag is cleared afterwards, so those nested requests are dropped.
  DisableAlign();
  TRect r = ClientRect();
  AlignControls(control, r);
  FControlState.Exclude(csAlignmentNeeded);
  // Decremented directly rather than through EnableAlign, which would realign a second time.
  --FAlignLevel;
}

// Aligned children take slices from the edges of rect in the order top, bottom, left, right, then
// client, each slice shrinking rect for the next.
void TWinControl::AlignControls(TControl* control, TRect& rect) {
  bool work = false;
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Align() != alNone) work = true;
  if (!work) return;
  AdjustClientRect(rect);
  // Within one alignment, controls are ordered by current position. For alTop, the smaller Top
  // goes first. For alBottom, the lower bottom edge goes first, taking the outermost slot.
  auto insertBefore = [](TControl* c1, TControl* c2, TAlign a) {
    switch (a) {
      case alTop: return c1->Top() < c2->Top();
      case alBottom: return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
      case alLeft: return c1->Left() < c2->Left();
      case alRight: return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
      default: return false;
    }
  };
  // Top and bottom slices span the remaining width and keep their own height. Left and right
  // slices keep their width. A negative remaining extent falls back to the control's own size.
  auto doPosition = [&](TControl* c, TAlign a) {
    int w = rect.Right - rect.Left;
    if (w < 0 || a == alLeft || a == alRight || a == alCustom) w = c->Width();
    int h = rect.Bottom - rect.Top;
    if (h < 0 || a == alTop || a == alBottom || a == alCustom) h = c->Height();
    int l = rect.Left, t = rect.Top;
    switch (a) {
      // In a client rect (0,0,300,200), an alTop control 30 high is placed at (0,0) as 300x30, and
      // rect.Top becomes 30. An alBottom control 20 high then goes to t=180.
      case alTop: rect.Top += h; break;
      case alBottom:
        rect.Bottom -= h;
        t = rect.Bottom;
        break;
      case alLeft: rect.Left += w; break;
      case alRight:
        rect.Right -= w;
        l = rect.Right;
        break;
      default: break;
    }
    c->SetBounds(l, t, w, h);
    // If CanResize changed the size, rect is corrected by the difference. An alTop height asked at
    // 30 but set to 25 moves rect.Top back to 25.
    if (c->Width() != w || c->Height() != h) switch (a) {
        case alTop: rect.Top -= h - c->Height(); break;
        case alBottom: rect.Bottom += h - c->Height(); break;
        case alLeft: rect.Left -= w - c->Width(); break;
        case alRight: rect.Right += w - c->Width(); break;
        case alClient:
          rect.Right += c->Width() - w;
          rect.Bottom += c->Height() - h;
          break;
        default: break;
      }
  };
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    // The control that asked for alignment goes first in its group, ahead of the position order.
    if (control && control->Align() == a && control->Visible()) list.push_back(control);
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->Align() != a || !c->Visible() || c == control) continue;
      size_t j = 0;
      while (j < list.size() && !insertBefore(c, list[j], a)) ++j;
      list.insert(list.begin() + long(j), c);
    }
    for (TControl* c : list) doPosition(c, a);
  }
}

// Moves or stretches unaligned children when the client size changes. Both anchors on an axis
// stretch, only the far anchor moves, and neither anchor moves by half the change.
void TWinControl::ApplyAnchors(TSize oldClient, TSize newClient) {
  int dx = newClient.cx - oldClient.cx, dy = newClient.cy - oldClient.cy;
  if (!dx && !dy) return;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Align() != alNone) continue;
    TAnchors a = c->Anchors();
    int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
    // A width growth of 40 adds 40 to the width with left and right anchors, adds 40 to Left with
    // only right, or 20 with neither.
    if (a.Contains(akRight)) {
      if (a.Contains(akLeft))
        w += dx;
      else
        l += dx;
    } else if (!a.Contains(akLeft)) {
      // Integer division truncates toward zero, so a change of -5 moves by -2.
      l += dx / 2;
    }
    if (a.Contains(akBottom)) {
      if (a.Contains(akTop))
        h += dy;
      else
        t += dy;
    } else if (!a.Contains(akTop)) {
      t += dy / 2;
    }
    if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height()) c->SetBounds(l, t, w, h);
  }
}

// A control shows when it is visible and its parent is showing or it has no parent. Its window is
// created lazily at that point.
void TWinControl::UpdateShowing() {
  bool show = Visible() && (!Parent() || Parent()->Showing());
  if (show && !FHandle) CreateHandle();
  if (FHandle && FShowing != show) {
    FShowing = show;
    // CMShowingChanged applies FShowing to the window.
    Perform(CM_SHOWINGCHANGED, 0, 0);
  }
  // The children see this control showing.
  if (show && FShowing)
    for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->UpdateShowing();
}

// Does nothing unless every ancestor is showing and the root has a window.
void TWinControl::UpdateControlState() {
  TWinControl* top = this;
  while (top->Parent()) {
    top = top->Parent();
    if (!top->Showing()) return;
  }
  if (!top->HandleAllocated()) return;
  UpdateShowing();
}

// Draws this control and its visible windowed descendants into dc at (x,y) using paint messages.
// WParam equals LParam for the erase, which WMEraseBkgnd honours even when double buffered.
void TWinControl::PaintTo(HDC dc, int x, int y) {
  int save = SaveDC(dc);
  TPoint o;
  GetWindowOrgEx(dc, &o);
  SetWindowOrgEx(dc, o.X - x, o.Y - y, nullptr);
  ::IntersectClipRect(dc, 0, 0, Width(), Height());
  Perform(WM_ERASEBKGND, WPARAM(dc), LPARAM(dc));
  Perform(WM_PAINT, WPARAM(dc), 0);
  for (TWinControl* c : FWinControls)
    if (c->Visible()) c->PaintTo(dc, c->Left(), c->Top());
  RestoreDC(dc, save);
}

// Sent as a message so subclasses can intercept it. CMInvalidate acts only when WParam is 0.
void TWinControl::Invalidate() { Perform(CM_INVALIDATE, 0, 0); }

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

// The list order decides hit testing in ControlAtPos and painting order in PaintTo. The window's
// z-order is changed separately.
void TWinControl::BringToFront() {
  if (Parent()) {
    auto& l = Parent()->FWinControls;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    l.push_back(this);
  }
  if (FHandle) FHandle->BringToFront();
}

void TWinControl::SendToBack() {
  if (Parent()) {
    auto& l = Parent()->FWinControls;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    l.insert(l.begin(), this);
  }
  if (FHandle) FHandle->SendToBack();
}

// Unlike TControl::SetBounds, this does not invalidate. With a window, the bounds the window
// actually takes are adopted rather than the requested ones.
void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (!CanResize(width, height)) return;
  if (left == Left() && top == Top() && width == Width() && height == Height()) return;
  if (FHandle) {
    FHandle->SetBounds(TRect(left, top, left + width, top + height));
    UpdateBoundsFromPeer();
  } else {
    SetBoundsFields(TRect(left, top, left + width, top + height));
  }
  RequestAlign();
}

// With a window, the client area comes from it and excludes any frame.
TRect TWinControl::ClientRect() {
  if (FHandle) return FHandle->ClientRect();
  return TRect(0, 0, Width(), Height());
}

TPoint TWinControl::ClientOrigin() {
  if (FHandle) return FHandle->ClientOrigin();
  return TControl::ClientOrigin();
}

void TWinControl::SetEnabled(bool enabled) { TControl::SetEnabled(enabled); }

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  TControl::SetParent(parent);
}

// Creates the window if needed. The caller must release the DC with ReleaseDC on wnd, as
// TControlCanvas::FreeHandle does.
HDC TWinControl::GetDeviceContext(HWND& wnd) {
  wnd = Handle();
  return ::GetDC(wnd);
}

// Sends the same message to each child in Controls order and stops at the first nonzero Result.
void TWinControl::Broadcast(TMessage& m) {
  for (int i = 0; i < ControlCount(); ++i) {
    Controls(i)->WindowProc(m);
    if (m.Result != 0) return;
  }
}

// Routes a mouse message to a non-windowed child. While this window holds the capture, only the
// captured child qualifies. Otherwise it is the child under the point. The coordinates are rebased
// to the child.
bool TWinControl::IsControlMouseMsg(TMessage& m) {
  TControl* control = nullptr;
  if (FHandle && GetCapture() == FHandle) {
    if (gCaptureControl && gCaptureControl->Parent() == this) control = gCaptureControl;
  } else {
    control = ControlAtPos(TPoint(GetXLParam(m.LParam), GetYLParam(m.LParam)), false);
  }
  // No child: this control handles the message itself.
  if (!control) return false;
  int x = GetXLParam(m.LParam) - control->Left(), y = GetYLParam(m.LParam) - control->Top();
  m.Result = control->Perform(m.Msg, m.WParam, MakeLParam(x, y));
  return true;
}

// Handles focus bookkeeping, hover tracking and routing of mouse messages to non-windowed children
// before the common processing.
void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_SETFOCUS: {
      TWinControl* top = GetTopLevelParent(this);
      // The form records this control as focused. If it refuses, the focus message is dropped.
      if (top && !top->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      // Focus loss during SetFocusedControl is ignored, so entering a control cannot trigger exit
      // handling for it.
      if (FControlState.Contains(csFocusing)) return;
      break;
    case WM_MOUSELEAVE:
      // Hover is cleared only when it belongs to this control or a direct child. The message goes
      // no further than the hint handler.
      if (gMouseControl && (gMouseControl == this || gMouseControl->Parent() == this)) SetMouseControl(nullptr);
      if (gHintHandler) gHintHandler(this, m);
      return;
    case WM_CANCELMODE:
      // The captured non-windowed child gets the cancel before this control's own handling.
      if (FHandle && GetCapture() == FHandle && gCaptureControl && gCaptureControl->Parent() == this)
        gCaptureControl->Perform(WM_CANCELMODE, 0, 0);
      break;
    default:
      if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL && m.Msg != WM_MOUSEHWHEEL) {
        // Outside drags, every move updates the hover control: the capture holder if any, else the
        // child under the point, else this control.
        if (m.Msg == WM_MOUSEMOVE && !gDrag.Source) {
          TControl* under = GetCaptureControl();
          if (!under) {
            under = ControlAtPos(TPoint(GetXLParam(m.LParam), GetYLParam(m.LParam)), false);
            if (!under) under = this;
          }
          SetMouseControl(under);
        }
        if (IsControlMouseMsg(m)) {
          // A child's nonzero Result counts as handled. Otherwise the window's default procedure
          // still sees the message.
          if (m.Result == 0 && FHandle) FHandle->DefWindowProc(m);
          return;
        }
      }
      break;
  }
  TControl::WndProc(m);
}

// Adds the window, keyboard and focus messages to the TControl map. Everything else falls back to
// TControl::Dispatch.
void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT: WMPaint(m); break;
    case WM_ERASEBKGND: WMEraseBkgnd(m); break;
    case WM_SIZE: WMSize(m); break;
    case WM_MOVE: WMMove(m); break;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); break;
    case WM_SETFOCUS: WMSetFocus(m); break;
    case WM_KILLFOCUS: WMKillFocus(m); break;
    case WM_KEYDOWN: WMKeyDown(m); break;
    case WM_SYSKEYDOWN: WMSysKeyDown(m); break;
    case WM_KEYUP: WMKeyUp(m); break;
    case WM_SYSKEYUP: WMSysKeyUp(m); break;
    case WM_CHAR: WMChar(m); break;
    case WM_SETCURSOR: WMSetCursor(m); break;
    case WM_DESTROY: WMDestroy(m); break;
    case WM_NCDESTROY: WMNCDestroy(m); break;
    case CN_KEYDOWN: CNKeyDown(m); break;
    case CN_KEYUP: CNKeyUp(m); break;
    case CN_CHAR: CNChar(m); break;
    case CN_SYSKEYDOWN: CNSysKeyDown(m); break;
    case CN_SYSCHAR: CNSysChar(m); break;
    case CM_ENTER: CMEnter(m); break;
    case CM_EXIT: CMExit(m); break;
    case CM_DIALOGKEY: CMDialogKey(m); break;
    case CM_DIALOGCHAR: CMDialogChar(m); break;
    case CM_CHILDKEY: CMChildKey(m); break;
    case CM_FOCUSCHANGED: CMFocusChanged(m); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(m); break;
    case CM_ENABLEDCHANGED: CMWinEnabledChanged(m); break;
    case CM_VISIBLECHANGED: CMWinVisibleChanged(m); break;
    case CM_COLORCHANGED: CMWinColorChanged(m); break;
    case CM_FONTCHANGED: CMWinFontChanged(m); break;
    case CM_INVALIDATE: CMInvalidate(m); break;
    case CM_TEXTCHANGED: CMTextChangedWin(m); break;
    case WM_CONTEXTMENU: WMWinContextMenu(m); break;
    default: TControl::Dispatch(m); break;
  }
}

// The non-windowed child under the point gets the first chance at the menu. A keyboard request at
// (-1,-1) skips the children.
void TWinControl::WMWinContextMenu(TMessage& m) {
  const TPoint pt(GetXLParam(m.LParam), GetYLParam(m.LParam));
  if (m.Result == 0 && !(pt.X == -1 && pt.Y == -1)) {
    if (TControl* control = ControlAtPos(ScreenToClient(pt), false)) {
      m.Result = control->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
      if (m.Result != 0) return;
    }
  }
  WMContextMenu(m);
}

// With a live window, unhandled messages go to the window's default procedure. Otherwise the
// text-only TControl handling applies.
void TWinControl::DefaultHandler(TMessage& m) {
  if (FHandle && WidgetsetInstalled() && Widgetset().IsWindow(FHandle))
    FHandle->DefWindowProc(m);
  else
    TControl::DefaultHandler(m);
}

// Default painting by the window. TCustomControl overrides this to paint through its canvas.
void TWinControl::PaintWindow(HDC dc) {
  TMessage m(WM_PAINT, WPARAM(dc), 0);
  DefaultHandler(m);
}

// A DC passed in WParam is used as given, as from PaintTo or the double buffer. Otherwise painting
// is bracketed by BeginPaint and EndPaint.
void TWinControl::PaintHandler(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  PAINTSTRUCT ps;
  if (!dc) dc = BeginPaint(FHandle, &ps);
  if (!dc) return;
  if (FControls.empty()) {
    PaintWindow(dc);
  } else {
    int save = SaveDC(dc);
    int clip = SIMPLEREGION;
    // Opaque visible non-windowed children are cut out of the clip, so the window background is
    // not painted under them. If they cover everything, the window's own painting is skipped.
    for (TControl* c : FControls)
      if (c->Visible() && c->FControlStyle.Contains(csOpaque)) {
        clip = ::ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
        if (clip == NULLREGION) break;
      }
    if (clip != NULLREGION) PaintWindow(dc);
    RestoreDC(dc, save);
  }
  // Non-windowed children are painted last, over the window content.
  PaintControls(dc, nullptr);
  if (!m.WParam) EndPaint(FHandle, &ps);
}

// Paints non-windowed children from first onward in list order, so later ones draw on top. A null
// or unknown first paints all of them.
void TWinControl::PaintControls(HDC dc, TControl* first) {
  size_t start = 0;
  if (first) {
    auto it = std::find(FControls.begin(), FControls.end(), first);
    if (it != FControls.end()) start = size_t(it - FControls.begin());
  }
  for (size_t i = start; i < FControls.size(); ++i) {
    TControl* c = FControls[i];
    if (!c->Visible()) continue;
    TRect r = c->BoundsRect();
    // Children wholly outside the clip region are skipped. Each child paints with its own origin
    // and clip, restored afterwards.
    if (!RectVisible(dc, &r)) continue;
    int save = SaveDC(dc);
    TPoint o;
    GetWindowOrgEx(dc, &o);
    SetWindowOrgEx(dc, o.X - c->Left(), o.Y - c->Top(), nullptr);
    ::IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, WPARAM(dc), 0);
    RestoreDC(dc, save);
  }
}

void TWinControl::WMPaint(TMessage& m) {
  // The direct path is taken without double buffering, or when a DC is supplied. That includes the
  // inner call below, which carries the memory DC.
  if (!FDoubleBuffered || m.WParam != 0) {
    // With no custom painting and no children, the window paints itself by default.
    if (!FControlState.Contains(csCustomPaint) && ControlCount() == 0)
      DefaultHandler(m);
    else
      PaintHandler(m);
    return;
  }
  TRect cr = ClientRect();
  HDC screen = GetDC(nullptr);
  // The buffer is as large as the client area and compatible with the screen.
  HBITMAP bmp = CreateCompatibleBitmap(screen, cr.Right, cr.Bottom);
  ReleaseDC(nullptr, screen);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  // The paint area of the window applies to the buffer too.
  ::IntersectClipRect(mem, ps.rcPaint.Left, ps.rcPaint.Top, ps.rcPaint.Right, ps.rcPaint.Bottom);
  // WParam equal to LParam marks a buffer erase, which WMEraseBkgnd performs even when double
  // buffered.
  Perform(WM_ERASEBKGND, WPARAM(mem), LPARAM(mem));
  TMessage inner(WM_PAINT, WPARAM(mem), 0);
  WMPaint(inner);
  // The whole buffer is copied. BeginPaint's clip on dc limits what changes on screen.
  BitBlt(dc, 0, 0, cr.Right, cr.Bottom, mem, 0, 0, SRCCOPY);
  EndPaint(FHandle, &ps);
  // The bitmap is deselected before deletion, since a bitmap still selected into a DC cannot be
  // deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
  // When double buffered, erase requests from the system (WParam different from LParam) are
  // skipped to avoid flicker. Result 1 always reports the background as erased.
  if (!FDoubleBuffered || m.WParam == WPARAM(m.LParam)) {
    TRect r = ClientRect();
    ::FillRect(reinterpret_cast<HDC>(m.WParam), &r, FBrush->Handle());
  }
  m.Result = 1;
}

void TWinControl::WMWindowPosChanged(TMessage& m) {
  UpdateBoundsFromPeer();
  DefaultHandler(m);
}

// Anchor moves use the previous client size. The first size message with no recorded size only
// records it. Realignment and Resize follow.
void TWinControl::WMSize(TMessage& m) {
  UpdateBoundsFromPeer();
  DefaultHandler(m);
  TSize now = FHandle ? FHandle->ClientSize() : TSize(Width(), Height());
  if (FHaveClientSize) ApplyAnchors(FLastClientSize, now);
  FLastClientSize = now;
  FHaveClientSize = true;
  Realign();
  if (!(ComponentState() & csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& m) {
  UpdateBoundsFromPeer();
  DefaultHandler(m);
}

void TWinControl::WMSetFocus(TMessage& m) { DefaultHandler(m); }
void TWinControl::WMKillFocus(TMessage& m) { DefaultHandler(m); }

// A KeyPreview form handles the key first, and if it does, the control never sees it. The form's
// own call does not recurse, because its top-level parent is itself.
bool TWinControl::DoKeyEvent(TMessage& m, bool (TWinControl::*formFirst)(TMessage&),
                             void (TWinControl::*handler)(uint16_t&, TShiftState)) {
  TWinControl* form = GetTopLevelParent(this);
  if (form && form != this && form->KeyPreview() && (form->*formFirst)(m)) return true;
  TWMKey k(m);
  TShiftState shift = KeyDataToShiftState(k.KeyData());
  if (!FControlStyle.Contains(csNoStdEvents)) {
    uint16_t key = k.CharCode();
    (this->*handler)(key, shift);
    k.SetCharCode(key);
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyDown(TMessage& m) { return DoKeyEvent(m, &TWinControl::DoKeyDown, &TWinControl::KeyDown); }

bool TWinControl::DoKeyUp(TMessage& m) { return DoKeyEvent(m, &TWinControl::DoKeyUp, &TWinControl::KeyUp); }

bool TWinControl::DoKeyPress(TMessage& m) {
  TWinControl* form = GetTopLevelParent(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyPress(m)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    TWMKey k(m);
    // Only the low byte of the character code reaches KeyPress. A handler clearing the character
    // consumes it.
    char ch = char(uint8_t(k.CharCode()));
    KeyPress(ch);
    k.SetCharCode(uint8_t(ch));
    if (ch == 0) return true;
  }
  return false;
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::WMKeyDown(TMessage& m) {
  if (!DoKeyDown(m)) DefaultHandler(m);
}
void TWinControl::WMSysKeyDown(TMessage& m) {
  if (!DoKeyDown(m)) DefaultHandler(m);
}
void TWinControl::WMKeyUp(TMessage& m) {
  if (!DoKeyUp(m)) DefaultHandler(m);
}
void TWinControl::WMSysKeyUp(TMessage& m) {
  if (!DoKeyUp(m)) DefaultHandler(m);
}
void TWinControl::WMChar(TMessage& m) {
  if (!DoKeyPress(m)) DefaultHandler(m);
}

// True only when a menu key handler is installed and claims the message.
bool TWinControl::IsMenuKey(TMessage& m) { return gMenuKeyHandler && gMenuKeyHandler(this, m); }

// Result 1 consumes the key before normal processing. The order is menu shortcuts, then
// CM_CHILDKEY up the parents, then tab, arrow, enter and escape offered to the form as dialog
// keys.
void TWinControl::CNKeyDown(TMessage& m) {
  m.Result = 1;
  if (IsMenuKey(m)) return;
  if (Perform(CM_CHILDKEY, m.WParam, LPARAM(this)) != 0) return;
  LRESULT mask = 0;
  switch (m.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
  }
  // A special key goes to the form only if the control neither claims it through CM_WANTSPECIALKEY
  // nor asks for it in its WM_GETDLGCODE mask.
  if (mask != 0 && Perform(CM_WANTSPECIALKEY, m.WParam, m.LParam) == 0 && (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
    TWinControl* form = GetTopLevelParent(this);
    if (form && form->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0) return;
  }
  // Result 0 lets the key continue to the control as a normal key.
  m.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& m) { m.Result = 0; }

// Every system key after menu shortcuts is offered to the form as a dialog key.
void TWinControl::CNSysKeyDown(TMessage& m) {
  m.Result = 1;
  if (IsMenuKey(m)) return;
  TWinControl* form = GetTopLevelParent(this);
  if (form && form->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0) return;
  m.Result = 0;
}

// Characters go to the form as dialog characters unless the control asks for characters through
// WM_GETDLGCODE.
void TWinControl::CNChar(TMessage& m) {
  m.Result = 1;
  if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
    TWinControl* form = GetTopLevelParent(this);
    if (form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) return;
  }
  m.Result = 0;
}

void TWinControl::CNSysChar(TMessage& m) {
  m.Result = 1;
  TWinControl* form = GetTopLevelParent(this);
  if (form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) return;
  m.Result = 0;
}

// Climbs to the root, which answers 0 unless a subclass handles the key.
void TWinControl::CMChildKey(TMessage& m) {
  if (Parent())
    m.Result = Parent()->Perform(CM_CHILDKEY, m.WParam, m.LParam);
  else
    m.Result = 0;
}

// The control's own DialogKey gets the first chance, then every child, stopping at the first that
// handles it.
void TWinControl::CMDialogKey(TMessage& m) {
  if (DialogKey(m)) {
    m.Result = 1;
    return;
  }
  Broadcast(m);
}

void TWinControl::CMDialogChar(TMessage& m) { Broadcast(m); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }
void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}
void TWinControl::CMFocusChanged(TMessage& m) { Broadcast(m); }

void TWinControl::CMShowingChanged(TMessage&) {
  if (FHandle) FHandle->SetVisible(FShowing);
}

// Disabling clears the form's focus record if it lies inside this control. The window's enabled
// state follows the property.
void TWinControl::CMWinEnabledChanged(TMessage& m) {
  if (!Enabled() && Parent()) RemoveFocus(false);
  if (FHandle) EnableWindow(FHandle, Enabled());
  TControl::CMEnabledChanged(m);
}

// Hiding clears a focus record inside this control, as disabling does.
void TWinControl::CMWinVisibleChanged(TMessage&) {
  if (!Visible() && Parent()) RemoveFocus(false);
  if (!Parent()) {
    // A top-level control shows (making its window) or hides itself.
    if (Visible()) {
      UpdateShowing();
    } else if (FHandle) {
      FShowing = false;
      FHandle->SetVisible(false);
    }
    return;
  }
  UpdateControlState();
}

// Both non-windowed and windowed children are told.
void TWinControl::NotifyChildren(UINT msg) {
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(msg, 0, 0);
}

// The background brush follows the color, and children that inherit color copy it from Color().
void TWinControl::CMWinColorChanged(TMessage& m) {
  TControl::CMColorChanged(m);
  FBrush->SetColor(Color());
  NotifyChildren(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMWinFontChanged(TMessage& m) {
  TControl::CMFontChanged(m);
  // The window is told about the new font by WM_SETFONT.
  if (FHandle) Perform(WM_SETFONT, WPARAM(Font()->Handle()), 0);
  NotifyChildren(CM_PARENTFONTCHANGED);
}

void TWinControl::CMInvalidate(TMessage& m) {
  if (FHandle && m.WParam == 0) ::InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::CMTextChangedWin(TMessage& m) { DefaultHandler(m); }

// Only in this window's client area. The cursor is chosen in the order screen cursor, then child
// under the pointer, then this control. If all are crDefault, default handling picks it.
void TWinControl::WMSetCursor(TMessage& m) {
  TWMSetCursor v(m);
  if (v.CursorWnd() == FHandle && v.HitTest() == HTCLIENT) {
    TCursor cursor = gScreenCursor;
    if (cursor == crDefault) {
      TPoint p;
      GetCursorPos(&p);
      TControl* c = ControlAtPos(ScreenToClient(p), false);
      if (c) cursor = c->Cursor();
      if (cursor == crDefault) cursor = Cursor();
    }
    if (cursor != crDefault) {
      ::SetCursor(CursorToIdc(cursor));
      m.Result = 1;
      return;
    }
  }
  DefaultHandler(m);
}

void TWinControl::WMDestroy(TMessage& m) { DefaultHandler(m); }

void TWinControl::WMNCDestroy(TMessage& m) {
  DefaultHandler(m);
  // DCs borrowed from this window are freed, including those of canvases on non-windowed children.
  FreeDeviceContext(this);
  for (TControl* c : FControls) FreeDeviceContext(c);
  // A capture control tied to this window is forgotten along with the window.
  if (gCaptureControl && (gCaptureControl == this || gCaptureControl->Parent() == this)) gCaptureControl = nullptr;
  FShowing = false;
}

// ---------------------------------------------------------------------------
// TCustomControl / TGraphicControl

namespace {

// Runs paint with the canvas locked onto dc; the canvas lets the context go
// again whether paint returns or throws.
template <typename F>
void PaintOnCanvas(TControlCanvas& canvas, HDC dc, F&& paint) {
  // Any DC the canvas fetched itself is released first, so the borrowed dc replaces it rather than
  // leaking it.
  canvas.FreeHandle();
  canvas.Lock();
  canvas.SetHandle(dc);
  try {
    paint();
  } catch (...) {
    canvas.SetHandle(nullptr);
    canvas.Unlock();
    throw;
  }
  canvas.SetHandle(nullptr);
  canvas.Unlock();
}

}  // namespace

// The canvas is bound to this control, so a lazily created DC comes from this control's window.
TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(new TControlCanvas) {
  FCanvas->SetControl(this);
}

// The canvas and its DC are released here, before the base destructors destroy the window.
TCustomControl::~TCustomControl() { FCanvas.reset(); }

TCanvas* TCustomControl::Canvas() const { return FCanvas.get(); }

// WM_PAINT is taken out of the normal map to mark custom painting.
void TCustomControl::Dispatch(TMessage& msg) {
  if (msg.Msg == WM_PAINT) {
    WMPaintCustom(msg);
    return;
  }
  TWinControl::Dispatch(msg);
}

// csCustomPaint makes WMPaint go through PaintHandler, and so Paint, even when there are no
// children. It is cleared whether painting returns or throws.
void TCustomControl::WMPaintCustom(TMessage& m) {
  FControlState.Include(csCustomPaint);
  try {
    WMPaint(m);
  } catch (...) {
    FControlState.Exclude(csCustomPaint);
    throw;
  }
  FControlState.Exclude(csCustomPaint);
}

// Text flags are refreshed before each Paint call.
void TCustomControl::PaintWindow(HDC dc) {
  PaintOnCanvas(*FCanvas, dc, [this] {
    FCanvas->UpdateTextFlags();
    Paint();
  });
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(new TControlCanvas) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { FCanvas.reset(); }

TCanvas* TGraphicControl::Canvas() const { return FCanvas.get(); }

void TGraphicControl::Dispatch(TMessage& msg) {
  if (msg.Msg == WM_PAINT) {
    WMPaintGraphic(msg);
    return;
  }
  TControl::Dispatch(msg);
}

// Paints only with a DC given by the parent's PaintControls, which has already set the origin and
// clip. Nothing is painted while the control is being destroyed.
void TGraphicControl::WMPaintGraphic(TMessage& m) {
  if (!m.WParam || (ComponentState() & csDestroying)) return;
  PaintOnCanvas(*FCanvas, reinterpret_cast<HDC>(m.WParam), [this] { Paint(); });
}

// ---------------------------------------------------------------------------
// TControlCanvas

TControlCanvas::TControlCanvas() = default;

TControlCanvas::~TControlCanvas() { FreeHandle(); }

// The old control's DC is released before switching controls.
void TControlCanvas::SetControl(TControl* control) {
  if (control == FControl) return;
  FreeHandle();
  FControl = control;
}

// Fetches a DC from the control the first time and registers the canvas, so FreeDeviceContext can
// reach it later. With no control, nothing happens.
void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (!FDeviceContext) {
    HWND wnd = nullptr;
    FDeviceContext = FControl->GetDeviceContext(wnd);
    FWindowHandle = wnd;
    gCanvasList.push_back(this);
  }
  SetHandle(FDeviceContext);
  UpdateTextFlags();
}

// Releases the DC on the window it came from and unregisters the canvas. A canvas holding no DC of
// its own is left untouched.
void TControlCanvas::FreeHandle() {
  if (!FDeviceContext) return;
  SetHandle(nullptr);
  if (WidgetsetInstalled()) ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
  gCanvasList.erase(std::remove(gCanvasList.begin(), gCanvasList.end(), this), gCanvasList.end());
}

void TControlCanvas::UpdateTextFlags() {}

void FreeDeviceContexts() {
  // Walks a copy, because FreeHandle erases from gCanvasList.
  std::vector<TControlCanvas*> list = gCanvasList;
  for (TControlCanvas* c : list) c->FreeHandle();
}

void FreeDeviceContext(TControl* control) {
  std::vector<TControlCanvas*> list = gCanvasList;
  for (TControlCanvas* c : list)
    if (c->Control() == control) c->FreeHandle();
}

// ---------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  // The timer window and timer exist only when Interval is nonzero and the timer is enabled, which
  // UpdateTimer decides.
  if (WidgetsetInstalled()) UpdateTimer();
}

TTimer::~TTimer() {
  // Clearing FEnabled first makes a late Timer call do nothing.
  FEnabled = false;
  if (FWindow && WidgetsetInstalled()) {
    KillTimer(FWindow, 1);
    DeallocateHWnd(FWindow);
  }
  FWindow = nullptr;
}

// Any running timer is killed first, so every change of interval, state or handler restarts the
// count. The window is made lazily and kept while disabled. A failed SetTimer throws.
void TTimer::UpdateTimer() {
  if (!WidgetsetInstalled()) return;
  if (FWindow) KillTimer(FWindow, 1);
  if (FInterval != 0 && FEnabled) {
    if (!FWindow) FWindow = AllocateHWnd([this](TMessage& m) { WndProc(m); });
    if (::SetTimer(FWindow, 1, FInterval, nullptr) == 0) throw Exception("Not enough timers available");
  }
}

void TTimer::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  UpdateTimer();
}

void TTimer::SetInterval(UINT ms) {
  if (ms == FInterval) return;
  FInterval = ms;
  UpdateTimer();
}

// Assigning a handler also restarts the timer.
void TTimer::SetOnTimer(TNotifyEvent e) {
  OnTimer = std::move(e);
  UpdateTimer();
}

void TTimer::Timer() {
  // FEnabled is checked again because a WM_TIMER may still arrive after disabling.
  if (FEnabled && OnTimer) OnTimer(this);
}

// The private window uses timer id 1. Other messages go to the system default procedure.
void TTimer::WndProc(TMessage& m) {
  if (m.Msg == WM_TIMER) {
    Timer();
    m.Result = 0;
  } else if (FWindow) {
    m.Result = ::DefWindowProc(FWindow, m.Msg, m.WParam, m.LParam);
  }
}
