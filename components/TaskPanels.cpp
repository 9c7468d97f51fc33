/*
 * Draws and drives a collapsible task panel with a title band, two title buttons and a label that
 * changes look under the mouse. TTaskButton and TTaskTitle hold the state of the buttons and the
 * title bar, and each of their setters invalidates the owning TTaskPanel so that the next Paint
 * shows it. Paint builds the whole panel in an off-screen bitmap (the parent's pixels, the body,
 * the frame, the title band, the caption and the glyphs) and copies it out in one blit. Mouse
 * messages run the title buttons, start dragging by the title and report the resize grips.
 * Collapse and Expand shrink the panel to its title height and restore it, and may animate while
 * pumping messages, so a shared alive flag tells them whether the panel was freed in between.
 */
#include "TaskPanels.h"

#include <algorithm>

#include "TaskPanelUtils.h"
#include "platform/Cursors.h"
#include "platform/Forms.h"
#include "platform/Gdi.h"
#include "platform/Resources.h"
#include "platform/Sound.h"
#include "platform/Win32.h"

namespace {

// Resources that GlyphChanged loads into a button whose glyph is empty; if the resource is
// missing, the button keeps no picture.
const char* const kSpinGlyph = "BM_SPIN16";
const char* const kCloseGlyph = "BM_CLOSE16";

// Half-open test: for a rectangle from 0 to 16, x = 16 is outside.
bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// Layout and hit tests use this width as both sides of a button's square.
int GlyphWidth(const TTaskButton* b) { return b->Glyph()->Width(); }

// DrawText on a canvas's DC with the canvas's font and font colour (its
// handle alone does not select them).
void CanvasDrawText(TCanvas* c, const std::string& text, TRect& rect, UINT flags) {
  HDC dc = c->Handle();
  SelectObject(dc, c->Font()->Handle());
  SetTextColor(dc, ColorToRGB(c->Font()->Color()));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
}

// The glyph of a title button as it is drawn: inverted while disabled.
void DrawTitleButton(TCanvas* canvas, TTaskButton* button, int right, int titleHeight) {
  // An empty glyph draws nothing, and the caller's space is still reserved by GlyphWidth.
  TBitmap* glyph = button->Glyph();
  if (glyph->Empty()) return;
  std::unique_ptr<TBitmap> shown;
  if (!button->Enabled()) {
    shown = InvertedGlyphCopy(glyph);
  } else {
    shown = std::make_unique<TBitmap>();
    shown->Assign(glyph);
    shown->SetTransparent(true);
  }
  // The glyph sits 1 pixel left of `right` and is centred in the title: with titleHeight 24 and a
  // 16-pixel glyph, y = 12 - 8 = 4.
  canvas->Draw(right - shown->Width() - 1, titleHeight / 2 - shown->Height() / 2, shown.get());
}

}  // namespace

// ---------------------------------------------------------------------------
// TTaskButton

TTaskButton::TTaskButton(TTaskPanel* panel) : FPanel(panel), FGlyph(new TBitmap()) { FGlyph->SetTransparent(true); }

// Drops the handler the title installed, so that the bitmap, destroyed after this body, does not
// call back through it.
TTaskButton::~TTaskButton() { FGlyph->OnChange = nullptr; }

// Anything that is not a TTaskButton goes to the base Assign, and self-assignment returns early.
// FPanel is not copied. Copying the glyph can fire its OnChange and so the title's GlyphChanged.
void TTaskButton::Assign(TPersistent* source) {
  auto* b = dynamic_cast<TTaskButton*>(source);
  if (!b) {
    TPersistent::Assign(source);
    return;
  }
  if (b == this) return;
  FVisible = b->FVisible;
  FEnabled = b->FEnabled;
  FGlyph->Assign(b->FGlyph.get());
  Changed();
}

void TTaskButton::Changed() {
  if (FPanel) FPanel->Invalidate();
}

void TTaskButton::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  Changed();
}

void TTaskButton::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Changed();
}

// Transparency is set again after Assign, so a source bitmap without it does not change how the
// button draws.
void TTaskButton::SetGlyph(TBitmap* glyph) {
  FGlyph->Assign(glyph);
  FGlyph->SetTransparent(true);
  Changed();
}

// ---------------------------------------------------------------------------
// TTaskTitle

TTaskTitle::TTaskTitle(TTaskPanel* panel)
    : FPanel(panel), FFont(new TFont()), FButtonSpin(new TTaskButton(panel)), FButtonClose(new TTaskButton(panel)) {
  // The resources must be registered before GlyphChanged below tries to load them.
  RegisterTaskPanelResources();
  FFont->OnChange = [this](TObject*) { Changed(); };
  // Installs the glyph handlers, then loads the default pictures into the still-empty glyphs.
  WatchGlyphs();
  GlyphChanged(nullptr);
}

// These handlers capture this, so they are cleared before the title goes.
TTaskTitle::~TTaskTitle() {
  FFont->OnChange = nullptr;
  FButtonSpin->Glyph()->OnChange = nullptr;
  FButtonClose->Glyph()->OnChange = nullptr;
}

void TTaskTitle::WatchGlyphs() {
  FButtonSpin->Glyph()->OnChange = [this](TObject* s) { GlyphChanged(s); };
  FButtonClose->Glyph()->OnChange = [this](TObject* s) { GlyphChanged(s); };
}

void TTaskTitle::GlyphChanged(TObject*) {
  // Loading a picture changes the glyph again, and a picture that is
  // missing or empty would do so for ever: one reload per change.
  if (FReloading) return;
  FReloading = true;
  // Only an empty glyph is reloaded, so a picture set by SetGlyph or Assign is kept.
  auto reload = [](TTaskButton* button, const char* name) {
    if (!button->Glyph()->Empty()) return;
    try {
      LoadBitmapResource(*button->Glyph(), name);
      button->Glyph()->SetTransparent(true);
    } catch (const EResNotFound&) {
      // The button stays without a picture.
    }
  };
  reload(FButtonSpin.get(), kSpinGlyph);
  reload(FButtonClose.get(), kCloseGlyph);
  FReloading = false;
}

// Copies every appearance field and both buttons; each button's Assign also invalidates the panel.
void TTaskTitle::Assign(TPersistent* source) {
  auto* t = dynamic_cast<TTaskTitle*>(source);
  if (!t) {
    TPersistent::Assign(source);
    return;
  }
  if (t == this) return;
  FCaption = t->FCaption;
  FColor = t->FColor;
  ColorIsMinimized = t->ColorIsMinimized;
  FHeight = t->FHeight;
  FVisible = t->FVisible;
  FFont->Assign(t->FFont.get());
  FButtonSpin->Assign(t->FButtonSpin.get());
  FButtonClose->Assign(t->FButtonClose.get());
  Changed();
}

void TTaskTitle::Changed() {
  if (FPanel) FPanel->Invalidate();
}

void TTaskTitle::SetCaption(const std::string& v) {
  if (FCaption == v) return;
  FCaption = v;
  Changed();
}

void TTaskTitle::SetColor(TColor v) {
  if (FColor == v) return;
  FColor = v;
  Changed();
}

void TTaskTitle::SetHeight(int v) {
  if (FHeight == v) return;
  FHeight = v;
  Changed();
}

void TTaskTitle::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  Changed();
}

// The repaint comes through FFont->OnChange, which calls Changed.
void TTaskTitle::SetFont(TFont* font) { FFont->Assign(font); }

void TTaskTitle::SetButtonSpin(TTaskButton* button) { FButtonSpin->Assign(button); }

// The title grows to fit the close glyph and never shrinks here: a height of 20 with a 24-pixel
// glyph becomes 24.
void TTaskTitle::SetButtonClose(TTaskButton* button) {
  FButtonClose->Assign(button);
  SetHeight(std::max(FHeight, FButtonClose->Glyph()->Height()));
}

// ---------------------------------------------------------------------------
// TTaskPanel

TTaskPanel::TTaskPanel(TComponent* owner) : TCustomPanel(owner), FAlive(std::make_shared<bool>(true)) {
  // The title's buttons invalidate the panel: it must exist first.
  FTitle = std::make_unique<TTaskTitle>(this);
  TControlStyle style = ControlStyle();
  style.Include(csAcceptsControls).Include(csOpaque);
  SetControlStyle(style);
  SetColor(15395562);
  SetParentColor(false);
  // The height that Expand restores starts as the panel's initial height.
  FExpandedHeight = Height();
}

// Clearing the flag lets AnimationStep and WMLButtonDownPanel, which hold copies of FAlive, see
// that a re-entrant call freed the panel.
TTaskPanel::~TTaskPanel() {
  *FAlive = false;
  // Children go while the panel is still a panel.
  DestroyComponents();
}

void TTaskPanel::SetColorFrame(TColor v) {
  if (FColorFrame == v) return;
  FColorFrame = v;
  Invalidate();
}

void TTaskPanel::SetStyle(TXPStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  Invalidate();
}

// Copies the given title into the owned one; ownership of the argument stays with the caller.
void TTaskPanel::SetTitle(TTaskTitle* title) { FTitle->Assign(title); }

void TTaskPanel::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  Invalidate();
}

// The grip width is read by WMNCHitTest; this setter does not repaint.
void TTaskPanel::SetSizeable(bool v) {
  FSizeable = v;
  FGripWidth = v ? 5 : 0;
}

// A negative title height counts as 0.
int TTaskPanel::TitleHeight() const { return std::max(0, FTitle->Height()); }

void TTaskPanel::Paint() {
  const TRect r = ClientRect();
  // A panel with no width or height has nothing to paint.
  if (r.Right <= 0 || r.Bottom <= 0) return;
  const int titleHeight = FTitle->Height();
  // Made for each paint: a panel repaints seldom, and a kept one would
  // double the panel's pixels for the whole session.
  TBitmap buffer;
  buffer.SetSize(r.Right, r.Bottom);
  TCanvas* c = buffer.Canvas();
  TRect body = r;
  // In the xpWindows style the body starts 8 pixels down, under the rounded title band.
  if (FTitle->Visible() && FStyle == xpWindows) body.Top = r.Top + 8;

  // The viewport is shifted by the panel's position so that the parent, painting at its own
  // coordinates, fills the buffer with what lies behind the panel. The clip keeps it inside the
  // parent's client area, and Refresh makes the canvas select its own pen, brush and font again
  // after the DC was used directly.
  if (TWinControl* parent = Parent()) {
    HDC dc = c->Handle();
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, -Left(), -Top(), nullptr);
    TRect pr = parent->ClientRect();
    IntersectClipRect(dc, 0, 0, pr.Right, pr.Bottom);
    parent->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
    parent->Perform(WM_PAINT, WPARAM(dc), 0);
    RestoreDC(dc, saved);
    c->Refresh();
  }

  // A transparent panel keeps the parent's pixels in the body, and the frame is drawn either way.
  if (!FTransparent) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(body);
  }
  Frame3D(c, body, FColorFrame, FColorFrame, 1);

  if (FTitle->Visible()) {
    // The band grows 2 pixels on each side in the xpWindows style and shrinks 1 pixel otherwise.
    TRect band = r;
    if (FStyle == xpWindows)
      InflateRect(band, 2, 2);
    else
      InflateRect(band, -1, -1);
    // A collapsed panel shows its title in ColorIsMinimized.
    const TColor bandColor = FCollapsed ? FTitle->ColorIsMinimized : FTitle->Color();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(bandColor);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(bandColor);
    const int bevel = BevelWidth();
    if (FStyle == xpWindows) {
      // The rounded rectangle gives the top corners, and the plain one hides the lower rounded
      // corners. With titleHeight 24 and bevel 1, band.Top is -2 and it spans y 8 to 24.
      c->RoundRect(0, 0, Width(), titleHeight, 8, 8);
      c->Rectangle(band.Left, band.Top + 10, band.Right, band.Top + titleHeight + 4 - 2 * bevel);
    } else {
      c->Rectangle(band.Left, band.Top, band.Right, band.Top + titleHeight - 2 * bevel);
    }
    c->Font()->Assign(FTitle->Font());
    // "^_" measures both ascent and descent: with titleHeight 24 and h 14 the caption's top is 12
    // - 7 - 1 = 4.
    const int h = c->TextHeight("^_");
    c->TextOut(band.Left + 5, titleHeight / 2 - h / 2 - 1, FTitle->Caption());
    // The close glyph sits at the right edge and the spin glyph sits left of it by the close
    // glyph's width.
    int closeWidth = 0;
    if (FTitle->ButtonClose()->Visible()) {
      DrawTitleButton(c, FTitle->ButtonClose(), body.Right, titleHeight);
      closeWidth = GlyphWidth(FTitle->ButtonClose());
    }
    if (FTitle->ButtonSpin()->Visible()) DrawTitleButton(c, FTitle->ButtonSpin(), body.Right - closeWidth, titleHeight);
  }

  // The finished buffer reaches the screen in one copy.
  BitBlt(Canvas()->Handle(), 0, 0, r.Right, r.Bottom, c->Handle(), 0, 0, SRCCOPY);
}

void TTaskPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomPanel::MouseDown(button, shift, x, y);
  // Clicks are ignored at design time, during a fold or unfold, and while the title is hidden.
  if ((ComponentState() & csDesigning) || FBusy || !FTitle->Visible()) return;
  const TRect r = ClientRect();
  TTaskButton* close = FTitle->ButtonClose();
  TTaskButton* spin = FTitle->ButtonSpin();
  int closeWidth = 0;
  if (close->Visible()) {
    closeWidth = GlyphWidth(close);
    // With r.Right 200 and a 16-pixel glyph, the close square is x 182 to 198 and y 2 to 18.
    TRect square(r.Right - closeWidth - 2, r.Top + 2, r.Right - 2, r.Top + closeWidth + 2);
    if (Inside(square, x, y) && close->Enabled()) {
      // An assigned handler replaces the default of hiding the panel.
      if (OnCloseButtonClick)
        OnCloseButtonClick(this);
      else
        SetVisible(false);
    }
  }
  if (spin->Visible()) {
    const int spinWidth = GlyphWidth(spin);
    // The spin square lies left of the close square: with the same numbers it spans x 166 to 182.
    const int x1 = r.Right - closeWidth - spinWidth - 2;
    TRect square(x1, r.Top + 2, x1 + spinWidth, r.Top + spinWidth + 2);
    if (Inside(square, x, y) && spin->Enabled()) {
      // An assigned handler replaces the default toggle between Expand and Collapse.
      if (OnSpinButtonClick)
        OnSpinButtonClick(this);
      else if (FCollapsed)
        Expand();
      else
        Collapse();
    }
  }
  // This test runs after the button tests, so a click on a button also fires OnTitleClick.
  TRect title(r.Left, r.Top, r.Right - 2, r.Top + FTitle->Height());
  if (Inside(title, x, y) && OnTitleClick) OnTitleClick(this);
}

// Left button down, hit test and size get the panel's own handling; every other message goes to
// the base.
void TTaskPanel::Dispatch(TMessage& msg) {
  switch (msg.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDownPanel(msg); return;
    case WM_NCHITTEST: WMNCHitTest(msg); return;
    case WM_SIZE: WMSizePanel(msg); return;
    default: TCustomPanel::Dispatch(msg); return;
  }
}

void TTaskPanel::WMLButtonDownPanel(TMessage& m) {
  // The copy of the flag survives the panel, and the base dispatch may run handlers that free it.
  std::shared_ptr<bool> alive = FAlive;
  TCustomPanel::Dispatch(m);
  // A title click may have freed the panel.
  if (!*alive) return;
  if ((ComponentState() & csDesigning) || FBusy) return;
  // Dragging is offered only to a panel that is not aligned, or is aligned custom.
  if (Align() != alNone && Align() != alCustom) return;
  if (!FTitle->Visible() || !FMoveable || !HandleAllocated()) return;
  int buttons = 0;
  if (FTitle->ButtonClose()->Visible()) buttons += GlyphWidth(FTitle->ButtonClose());
  if (FTitle->ButtonSpin()->Visible()) buttons += GlyphWidth(FTitle->ButtonSpin());
  const TRect r = ClientRect();
  // The drag area is the title less the button glyphs and 2 pixels at the right.
  TRect drag(r.Left, r.Top, r.Right - buttons - 2, r.Top + FTitle->Height());
  const TPoint origin = ClientOrigin();
  // GetCursorPos gives screen coordinates, so the area is moved to the screen too.
  OffsetRect(drag, origin.X, origin.Y);
  TPoint cursor;
  GetCursorPos(&cursor);
  if (!Inside(drag, cursor.X, cursor.Y)) return;
  // Sending a caption button-down after releasing capture makes the window system move the panel
  // as it would move a window by its title bar.
  ReleaseCapture();
  Perform(WM_NCLBUTTONDOWN, WPARAM(HTCAPTION), MakeLParam(cursor.X, cursor.Y));
}

void TTaskPanel::WMNCHitTest(TMessage& m) {
  // A panel that is not sizeable, or is collapsed, gets the base hit test.
  if (!FSizeable || FCollapsed) {
    TCustomPanel::Dispatch(m);
    return;
  }
  const TPoint p = ScreenToClient(TPoint(GetXLParam(m.LParam), GetYLParam(m.LParam)));
  const int dx = Width() - p.X;
  const int dy = Height() - p.Y;
  const int g = FGripWidth;
  // With a width of 200 and a grip of 5, a point at x 196 gives dx 4 and so the right edge; when
  // both dx and dy are within the grip, the corner wins.
  if (dx < g && dy < g)
    m.Result = HTBOTTOMRIGHT;
  else if (dx < g)
    m.Result = HTRIGHT;
  else if (dy < g)
    m.Result = HTBOTTOM;
  else
    m.Result = HTCLIENT;
}

void TTaskPanel::WMSizePanel(TMessage& m) {
  if (FCollapsed) {
    // The bounds follow the window; nothing else happens while folded.
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    return;
  }
  // The high word of lParam is the new client height.
  const int newHeight = HiWord(uintptr_t(m.LParam));
  const int titleHeight = TitleHeight();
  // While busy, or below the title height, the base does not see the size; only the bounds are
  // updated.
  if (!FBusy && newHeight >= titleHeight)
    TCustomPanel::Dispatch(m);
  else
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
  // A panel is never left shorter than its title.
  if (newHeight < titleHeight) SetHeight(titleHeight);
  FExpandedHeight = Height();
}

// Resizes and then pumps messages so the step is painted and input is handled. It returns false if
// the panel was freed or is being destroyed during either.
bool TTaskPanel::AnimationStep(int height) {
  std::shared_ptr<bool> alive = FAlive;
  SetHeight(height);
  if (!*alive) return false;
  if (Application)
    Application->ProcessMessages();
  else if (WidgetsetInstalled())
    Widgetset().ProcessMessages();
  return *alive && !(ComponentState() & csDestroying);
}

bool TTaskPanel::FoldAnimation(int from) {
  // While the form loads, nothing is animated.
  if (ComponentState() & csLoading) return true;
  const int titleHeight = TitleHeight();
  int h = from;
  do {
    --h;
    // Only heights divisible by 4 are shown: from 100 with a 24-pixel title the steps are 96, 92
    // down to 24, and the loop stops at 23 before the exact title height is set.
    if (h % 4 == 0 && !AnimationStep(h)) return false;
  } while (h >= titleHeight);
  SetHeight(titleHeight);
  Invalidate();
  return true;
}

bool TTaskPanel::UnfoldAnimation() {
  if (ComponentState() & csLoading) return true;
  int h = TitleHeight();
  do {
    ++h;
    // From a 24-pixel title to 100 the steps are 28 to 100, and the loop stops at 101 before the
    // exact height is set.
    if (h % 4 == 0 && !AnimationStep(h)) return false;
  } while (h <= FExpandedHeight);
  SetHeight(FExpandedHeight);
  Invalidate();
  return true;
}

// The name is a sound resource, played without waiting, and its result is ignored.
void TTaskPanel::PlayFoldSound(const char* name) {
  // A sound that cannot play is no reason to stop.
  PlaySound(name, 0, SND_RESOURCE | SND_ASYNC);
}

void TTaskPanel::Collapse() {
  if ((ComponentState() & csLoading) || FCollapsed) return;
  const TAlign a = Align();
  // A panel aligned left, right, client or custom is not folded.
  if (a == alLeft || a == alRight || a == alClient || a == alCustom) return;
  const int h = FExpandedHeight;
  // FBusy keeps mouse handling and the base size handling out while the height changes.
  FBusy = true;
  if (FAnimated) {
    // A false result means the panel is gone or going, so no member is touched after it.
    if (!FoldAnimation(h)) return;
  } else {
    SetHeight(TitleHeight());
  }
  if (FSound) PlayFoldSound("SNF_001");
  // Each resize step overwrites FExpandedHeight in WMSizePanel, so the height saved before folding
  // is put back.
  FExpandedHeight = h;
  FBusy = false;
  FCollapsed = true;
}

void TTaskPanel::Expand() {
  if ((ComponentState() & csLoading) || !FCollapsed) return;
  // Expand plays its sound before the change, while Collapse plays its sound after.
  if (FSound) PlayFoldSound("SNF_005");
  FBusy = true;
  if (FAnimated) {
    if (!UnfoldAnimation()) return;
  } else {
    SetHeight(FExpandedHeight);
  }
  FCollapsed = false;
  FBusy = false;
  // The children were not realigned while the panel was folded.
  Realign();
}

// ---------------------------------------------------------------------------
// THoverFont, THoverLabel

void THoverFont::Assign(TPersistent* source) {
  // Only Color and Style are copied; any other source goes to the base Assign.
  auto* f = dynamic_cast<THoverFont*>(source);
  if (!f) {
    TPersistent::Assign(source);
    return;
  }
  Color = f->Color;
  Style = f->Style;
}

THoverLabel::THoverLabel(TComponent* owner)
    : TGraphicControl(owner), FHoverFont(new THoverFont()), FGlyph(new TBitmap()) {
  RegisterTaskPanelResources();
  TControlStyle style = ControlStyle();
  style.Include(csOpaque).Include(csReplicatable);
  SetControlStyle(style);
  // A new label is 116 by 19 pixels.
  SetBounds(0, 0, 116, 19);
  SetParentFont(false);
  SetColor(clBtnFace);
  // The hover colour starts as the font's colour, so hovering changes nothing until it is set.
  FHoverFont->Color = Font()->Color();
  FGlyph->SetTransparent(true);
  FGlyph->OnChange = [this](TObject*) { Invalidate(); };
  // Registers the hand cursor under crHoverHand for SetHoverCursor and the mouse messages.
  SetScreenCursorHandle(crHoverHand, LoadCursorResource("HOVERHAND"));
}

THoverLabel::~THoverLabel() {
  FGlyph->OnChange = nullptr;
  TControl::SetCursor(crDefault);
}

void THoverLabel::SetName(const std::string& name) {
  // Text that equals the old name follows the rename: a label "Label1" renamed to "Go" then reads
  // "Go".
  const bool follows = GetText() == Name();
  TGraphicControl::SetName(name);
  if (follows) SetText(name);
}

void THoverLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds does nothing while loading, so the size is fitted once loading ends.
  AdjustBounds();
}

void THoverLabel::SetFont(TFont* font) {
  Font()->Assign(font);
  Invalidate();
}

void THoverLabel::SetColor(TColor v) {
  TControl::SetColor(v);
  Invalidate();
}

void THoverLabel::SetHoverColor(TColor v) {
  FHoverColor = v;
  Invalidate();
}

void THoverLabel::SetHoverFont(THoverFont* font) {
  FHoverFont->Assign(font);
  Invalidate();
}

void THoverLabel::SetHoverCursor(bool v) {
  if (FHoverCursor == v) return;
  FHoverCursor = v;
  // The control's own cursor follows the setting, not only during hover.
  TControl::SetCursor(v ? crHoverHand : crDefault);
}

void THoverLabel::SetGlyph(TBitmap* glyph) {
  FGlyph->Assign(glyph);
  FGlyph->SetTransparent(true);
}

void THoverLabel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

void THoverLabel::SetLayout(TTextLayout v) {
  if (FLayout == v) return;
  FLayout = v;
  Invalidate();
}

void THoverLabel::SetWordwrap(bool v) {
  if (FWordwrap == v) return;
  FWordwrap = v;
  Invalidate();
}

void THoverLabel::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  AdjustBounds();
}

void THoverLabel::SetTransparent(bool v) {
  // Being transparent means lacking csOpaque.
  if (Transparent() == v) return;
  TControlStyle style = ControlStyle();
  if (v)
    style.Exclude(csOpaque);
  else
    style.Include(csOpaque);
  SetControlStyle(style);
  Invalidate();
}

void THoverLabel::DoDrawText(TRect& rect, UINT flags) {
  std::string text = Caption();
  // When measuring, an empty caption or a lone "&" is given a trailing space so that the measured
  // rectangle is not empty.
  if ((flags & DT_CALCRECT) && (text.empty() || text == "&")) text += " ";
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // The hover font applies only while hovered and enabled.
  if (FHovered && Enabled()) {
    c->Font()->SetStyle(FHoverFont->Style);
    c->Font()->SetColor(FHoverFont->Color);
  }
  if (Enabled()) {
    CanvasDrawText(c, text, rect, flags);
    return;
  }
  // A disabled label is drawn twice: highlight one pixel down and right, then shadow on top at the
  // original place.
  OffsetRect(rect, 1, 1);
  c->Font()->SetColor(clBtnHighlight);
  CanvasDrawText(c, text, rect, flags);
  OffsetRect(rect, -1, -1);
  c->Font()->SetColor(clBtnShadow);
  CanvasDrawText(c, text, rect, flags);
}

void THoverLabel::Paint() {
  if (ComponentState() & csLoading) return;
  TCanvas* c = Canvas();
  // The glyph is drawn at the top left, and the text area starts 4 pixels to its right.
  c->Draw(0, 0, FGlyph.get());
  TRect text(FGlyph->Width() + 4, 0, ClientWidth(), ClientHeight());
  if (!Transparent()) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FHovered && Enabled() ? FHoverColor : Color());
    c->FillRect(text);
  }
  c->Brush()->SetStyle(bsClear);
  SetBkMode(c->Handle(), TRANSPARENT);
  // Indexed by FAlignment in the enum's order: left, right, centre.
  static const UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT flags = DT_EXPANDTABS | (FWordwrap ? DT_WORDBREAK : 0) | kAlign[FAlignment];
  // Centre and bottom layouts measure first: a height of 19 with a measured bottom of 13 moves the
  // text down 6, or 3 when centred.
  if (FLayout != tlTop) {
    TRect measured = text;
    DoDrawText(measured, flags | DT_CALCRECT);
    int offset = Height() - measured.Bottom;
    if (FLayout == tlCenter) offset /= 2;
    OffsetRect(text, 0, offset);
  }
  DoDrawText(text, flags);
}

void THoverLabel::AdjustBounds() {
  // Fitting runs only with auto-size on, outside loading and reading, and with a widget set
  // installed.
  if (!FAutoSize || (ComponentState() & (csLoading | csReading)) || !WidgetsetInstalled()) return;
  TRect r = ClientRect();
  // The label borrows the screen DC for the measurement and drops the handle before releasing the
  // DC.
  HDC dc = GetDC(nullptr);
  TCanvas* c = Canvas();
  c->SetHandle(dc);
  DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordwrap ? DT_WORDBREAK : 0));
  c->SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  int left = Left();
  // A right-justified label moves its left edge: Left 10, Width 100 and text 40 wide give a left
  // of 70.
  if (FAlignment == taRightJustify) left = Left() + Width() - r.Right;
  // The width is the text plus the glyph plus 3, and the height is the larger of the text and the
  // glyph.
  SetBounds(left, Top(), r.Right + FGlyph->Width() + 3, LargerOf(r.Bottom, FGlyph->Height()));
}

void THoverLabel::Dispatch(TMessage& msg) {
  switch (msg.Msg) {
    // A text change repaints and, when auto-size is on, refits the bounds.
    case CM_TEXTCHANGED:
      Invalidate();
      AdjustBounds();
      break;
    case CM_FONTCHANGED:
      TGraphicControl::Dispatch(msg);
      Invalidate();
      break;
    case WM_SIZE: Invalidate(); break;
    case CM_MOUSEENTER: CMMouseEnterLabel(msg); break;
    case CM_MOUSELEAVE: CMMouseLeaveLabel(msg); break;
    default: TGraphicControl::Dispatch(msg); break;
  }
}

void THoverLabel::CMMouseEnterLabel(TMessage& m) {
  // The parent hears of it as it would of any control; the label's own
  // event waits until Hovered says where the mouse really is.
  if (m.LParam != 0) {
    TGraphicControl::Dispatch(m);
    return;
  }
  // The parent is told with the label itself as lParam, which the parent's handling sees as a
  // notice from a child.
  if (Parent()) Parent()->Perform(CM_MOUSEENTER, 0, LPARAM(this));
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  // Hover follows the actual cursor position, not just the message.
  FHovered = Inside(ClientRect(), p.X, p.Y);
  if (OnMouseEnter) OnMouseEnter(this);
  if (FHoverCursor && Enabled()) TControl::SetCursor(crHoverHand);
  Invalidate();
}

void THoverLabel::CMMouseLeaveLabel(TMessage& m) {
  TGraphicControl::Dispatch(m);
  // A non-zero lParam is a child's notice passed on by the base, and it does not end the label's
  // hover.
  if (m.LParam != 0) return;
  FHovered = false;
  if (OnMouseHover) OnMouseHover(this);
  if (FHoverCursor && Enabled()) TControl::SetCursor(crDefault);
  Invalidate();
}
