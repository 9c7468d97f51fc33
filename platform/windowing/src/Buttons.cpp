/*
 * The button draws itself and tracks the mouse on its own. A left press starts tracking, moves set
 * the pressed look by whether the pointer is inside, and a release inside fires Click. Hover state
 * matters only for flat buttons. Paint fills the background and draws an edge: sunken when
 * pressed, raised otherwise, and none when the button is flat and idle. The caption shifts down
 * and right by 1 px while the button is pressed.
 */
#include "platform/Buttons.h"

#include "platform/Gdi.h"
#include "platform/Graphics.h"
#include "platform/Messages.h"

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
  SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetFlat(bool v) {
  if (FFlat == v) return;
  FFlat = v;
  Invalidate();
}

// Uses client coordinates with half-open bounds, so x equal to Width is outside.
bool TSpeedButton::Inside(int x, int y) const { return x >= 0 && x < Width() && y >= 0 && y < Height(); }

void TSpeedButton::SetPressed(bool v) {
  if (FPressed == v) return;
  FPressed = v;
  Invalidate();
}

void TSpeedButton::Dispatch(TMessage& msg) {
  switch (msg.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // Hover changes only flat buttons, because non-flat buttons always draw their edge.
      FHot = msg.Msg == CM_MOUSEENTER;
      if (FFlat) Invalidate();
      break;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED: Invalidate(); break;
    default: break;
  }
  TGraphicControl::Dispatch(msg);
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  FTracking = true;
  SetPressed(true);
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  // Dragging out releases the look and dragging back presses it again; no click happens yet.
  if (FTracking) SetPressed(Inside(x, y));
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (button != mbLeft || !FTracking) return;
  FTracking = false;
  SetPressed(false);
  // Click fires only on a release inside the bounds, so dragging off cancels it.
  if (Inside(x, y)) Click();
}

void TSpeedButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  if (!FFlat || FHot || FPressed) {
    TRect edge = r;
    DrawEdge(c->Handle(), &edge, FPressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->Brush()->SetStyle(bsClear);
  TRect text = r;
  if (FPressed) OffsetRect(text, 1, 1);
  c->DrawText(text, Caption(), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
