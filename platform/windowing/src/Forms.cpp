/*
 * Runs the form, hint and application machinery on top of the installed widgetset. TCustomForm
 * turns its border, icon and style settings into window styles and raises its show, hide and
 * activate events from CM_ and WM_ messages. Its ShowModal runs a loop of
 * Application->HandleMessage calls that ends when a modal result is set and CloseModal lets it
 * stand, with the other forms' windows disabled meanwhile. TApplication runs the main loop, frees
 * released forms after each message, reports exceptions, and drives hints with a polling timer
 * through idle, waiting and shown states. TScreen lists the forms and the active one;
 * InitApplication and DoneApplication create and destroy both globals.
 */
#include "platform/Forms.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/ActnList.h"
#include "platform/AppEvnts.h"
#include "platform/Cursors.h"
#include "platform/FontList.h"
#include "platform/Menus.h"
#include "platform/Monitors.h"
#include "platform/SysUtils.h"
#include "platform/Widgetset.h"
#include "platform/Win32.h"
#include "platform/WindowOwners.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// With no bar both halves are the whole hint. "Save|Saves the file" gives "Save" here and "Saves
// the file" below.
std::string GetShortHint(const std::string& hint) {
  size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string GetLongHint(const std::string& hint) {
  size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

// Rethrows the current exception, so it must be called from inside a catch block. Without an
// application the exception is swallowed.
void HandleGuardedException() {
  if (Application) {
    Application->HandleException(nullptr);
    return;
  }
  try {
    throw;
  } catch (...) {}
}

// An empty handler does nothing, and no exception escapes.
void GuardCall(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (...) {
    HandleGuardedException();
  }
}

// ---- TCustomForm ----
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), FCanvas(new TControlCanvas()) {
  FCanvas->SetControl(this);
  // Forms start hidden and register with Screen as they are built.
  SetVisible(false);
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  if (Application) {
    // Dropping this form from the release queue keeps DoReleases from freeing a deleted pointer.
    auto& pending = Application->FPendingRelease;
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
  }
  if (FMenu) {
    FMenu->RemoveFreeNotification(this);
    FMenu = nullptr;
  }
  // Windows still disabled by an unfinished modal loop are enabled again if they still exist.
  for (HWND w : FDisabledWindows)
    if (WidgetsetInstalled() && Widgetset().IsWindow(w)) EnableWindow(w, true);
  FDisabledWindows.clear();
  if (Screen) Screen->RemoveForm(this);
}

// Before the window exists, the client size comes from the creation params and the widgetset's
// non-client margins. 320x240 with margins 8, 30, 8, 8 gives 304x202, and a negative size is
// clamped to 0.
TRect TCustomForm::ClientRect() {
  if (HandleAllocated() || !WidgetsetInstalled()) return TWinControl::ClientRect();
  TCreateParams params;
  CreateParams(params);
  const TRect m = Widgetset().NonClientMargins(params);
  return TRect(0, 0, std::max(0, Width() - m.Left - m.Right), std::max(0, Height() - m.Top - m.Bottom));
}

// The flag makes OnCreate fire once, even though FormCreated calls this explicitly.
void TCustomForm::AfterConstruction() {
  if (FCreated) return;
  FCreated = true;
  DoCreate();
}

// The flag makes OnDestroy fire once, whether FreeForm or DestroyForms gets there first.
void TCustomForm::BeforeDestruction() {
  if (FDestroyed) return;
  FDestroyed = true;
  DoDestroy();
}

// An exception from OnCreate, and from OnDestroy below, goes to the application's handler instead
// of out of construction or destruction.
void TCustomForm::DoCreate() {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (...) {
    HandleGuardedException();
  }
}

void TCustomForm::DoDestroy() {
  if (!OnDestroy) return;
  try {
    OnDestroy(this);
  } catch (...) {
    HandleGuardedException();
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = FormWindowClass;
  params.WndParent = nullptr;
  // Every frame and parent bit is cleared so each border style below starts from the same base.
  DWORD style = params.Style & ~(WS_CHILD | WS_POPUP | WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_DLGFRAME |
                                 WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  style |= WS_CLIPCHILDREN;
  DWORD ex = params.ExStyle & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  bool icons = true;
  switch (FBorderStyle) {
    case bsNone:
      style |= WS_POPUP;
      // A borderless form gets no system menu or boxes, whatever FBorderIcons holds.
      icons = false;
      break;
    case bsSingle: style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      style |= WS_POPUP | WS_CAPTION;
      ex |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      style |= WS_CAPTION;
      ex |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      style |= WS_CAPTION | WS_THICKFRAME;
      ex |= WS_EX_TOOLWINDOW;
      break;
  }
  if (icons && FBorderIcons.Contains(biSystemMenu)) {
    style |= WS_SYSMENU;
    // Dialog and tool-window styles keep the system menu but never get minimize or maximize boxes.
    bool boxes = FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin;
    if (boxes && FBorderIcons.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
    if (boxes && FBorderIcons.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
  }
  if (FFormStyle == fsStayOnTop) ex |= WS_EX_TOPMOST;
  params.Style = style;
  params.ExStyle = ex;
}

void TCustomForm::CreateWindowHandle(const TCreateParams& params) {
  TCreateParams p = params;
  // The window is always created hidden; it appears through the visibility and showing messages.
  p.Style &= ~WS_VISIBLE;
  TWinControl::CreateWindowHandle(p);
}

bool TCustomForm::DialogKey(TMessage& m) {
  // With Alt held down (negative key state), no key counts as a dialog key.
  if (GetKeyState(VK_MENU) < 0) return false;
  uint16_t key = LoWord(m.WParam);
  switch (key) {
    case VK_TAB:
      if (GetKeyState(VK_CONTROL) >= 0) {
        // Tab moves forward and Shift+Tab backward. Ctrl+Tab is left to the control.
        SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
        return true;
      }
      return false;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (FActiveControl && FActiveControl->Parent()) {
        // Arrows move among the active control's siblings: right and down forward, left and up
        // backward.
        FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
        return true;
      }
      return false;
    default: return false;
  }
}

void TCustomForm::UpdateWindowStyle() {
  if (!HandleAllocated()) return;
  TCreateParams p;
  CreateParams(p);
  // Keeps the window's current visible, disabled, minimized and maximized bits and takes all other
  // bits from freshly built params.
  WindowHandle()->SetStyle((WindowHandle()->Style() & (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE)) |
                           (p.Style & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE)));
  WindowHandle()->SetExStyle(p.ExStyle);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  UpdateWindowStyle();
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
  if (FBorderIcons == v) return;
  FBorderIcons = v;
  UpdateWindowStyle();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  if (FFormStyle == v) return;
  FFormStyle = v;
  UpdateWindowStyle();
}

TWindowState TCustomForm::WindowState() const { return FWindowState; }

void TCustomForm::SetWindowState(TWindowState v) {
  if (FWindowState == v) return;
  FWindowState = v;
  if (HandleAllocated() && Showing()) {
    // Looked up by the state value. Without a showing window the state is only stored and applied
    // on CM_SHOWINGCHANGED.
    static const int cmds[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    ShowWindow(WindowHandle(), cmds[v]);
  }
}

void TCustomForm::SetMenu(TMainMenu* menu) {
  if (FMenu == menu) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = menu;
  // Free notification makes Notification clear FMenu if the menu is destroyed first.
  if (FMenu) FMenu->FreeNotification(this);
  // The menu goes to the window as a pointer. It is sent again on WM_CREATE and each time the form
  // starts showing.
  if (HandleAllocated()) SendMessage(WindowHandle(), BQM_SETMENU, 0, reinterpret_cast<LPARAM>(FMenu));
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FMenu) {
    FMenu = nullptr;
    if (HandleAllocated()) SendMessage(WindowHandle(), BQM_SETMENU, 0, 0);
  }
  if (component == FActiveControl) FActiveControl = nullptr;
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::CenterOnScreen() {
  if (!Screen) return;
  // On a 1280x1024 screen a 320x240 form goes to (480,392). A form larger than the screen is
  // pinned to 0.
  int x = (Screen->Width() - Width()) / 2;
  int y = (Screen->Height() - Height()) / 2;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  SetBounds(x, y, Width(), Height());
}

void TCustomForm::ShowingChanged() {
  // Runs once per change from hidden to showing, and positions the form from FPosition.
  AssignFormOwner(*this);
  // A window opening over a hint ends it.
  if (Application) Application->CancelHint();
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter: CenterOnScreen(); break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // Owner centring uses the owner only if it is a form. With no such form, or with the form
      // itself as centre, the form is centred on the screen. An owner at (100,100) sized 400x300
      // places a 200x100 form at (200,200).
      TCustomForm* center = FPosition == poMainFormCenter && Application ? Application->MainForm() : nullptr;
      if (FPosition == poOwnerFormCenter) center = dynamic_cast<TCustomForm*>(Owner());
      if (center && center != this) {
        int x = center->Left() + (center->Width() - Width()) / 2;
        int y = center->Top() + (center->Height() - Height()) / 2;
        SetBounds(std::max(0, x), std::max(0, y), Width(), Height());
      } else {
        CenterOnScreen();
      }
      break;
    }
    default: break;
  }
}

void TCustomForm::Dispatch(TMessage& msg) {
  switch (msg.Msg) {
    case CM_VISIBLECHANGED:
      // A form makes its window when it is first shown.
      if (Visible() && !HandleAllocated() && !Parent()) HandleNeeded();
      // Hiding by Visible fires DoHide once; FWasShowing keeps CM_SHOWINGCHANGED from firing it
      // again.
      if (!Visible() && FWasShowing) {
        FWasShowing = false;
        GuardCall([this] { DoHide(); });
      }
      TWinControl::Dispatch(msg);
      return;
    case CM_SHOWINGCHANGED: {
      bool showing = Showing();
      if (showing && !FWasShowing) {
        FWasShowing = true;
        ShowingChanged();
        GuardCall([this] { DoShow(); });
        if (FMenu && HandleAllocated()) SendMessage(WindowHandle(), BQM_SETMENU, 0, reinterpret_cast<LPARAM>(FMenu));
      } else if (!showing && FWasShowing) {
        FWasShowing = false;
        GuardCall([this] { DoHide(); });
      }
      TWinControl::Dispatch(msg);
      // A minimized or maximized state is applied after the base has shown the window; normal
      // needs nothing.
      if (showing && FWindowState != wsNormal && HandleAllocated()) {
        ShowWindow(WindowHandle(), FWindowState == wsMinimized ? SW_SHOWMINIMIZED : SW_SHOWMAXIMIZED);
      }
      return;
    }
    // WMClose handles WM_CLOSE without passing it to TWinControl, so closing always goes through
    // Close.
    case WM_CLOSE: WMClose(msg); return;
    case WM_SYSCOMMAND: WMSysCommand(msg); return;
    case WM_ACTIVATE: WMActivate(msg); return;
    case WM_SIZE: WMSize(msg); return;
    case WM_CREATE:
      TWinControl::Dispatch(msg);
      // The menu set before the window existed is attached as soon as it is created.
      if (FMenu) SendMessage(WindowHandle(), BQM_SETMENU, 0, reinterpret_cast<LPARAM>(FMenu));
      return;
    default: TWinControl::Dispatch(msg);
  }
}

void TCustomForm::WMClose(TMessage& m) {
  m.Result = 0;
  // A window disabled by another form's modal loop does not close.
  if (HandleAllocated() && !IsWindowEnabled(WindowHandle())) return;
  GuardCall([this] { Close(); });
}

void TCustomForm::WMSysCommand(TMessage& m) {
  switch (m.WParam & 0xFFF0) {
    case SC_MINIMIZE:
      // Minimizing the main form minimizes the whole application, other forms included.
      if (Application && Application->MainForm() == this)
        Application->Minimize();
      else
        SetWindowState(wsMinimized);
      m.Result = 0;
      return;
    case SC_RESTORE:
      // The application is restored only from the main form while it is minimized; otherwise just
      // this form.
      if (Application && Application->MainForm() == this && Application->Minimized())
        Application->Restore();
      else
        SetWindowState(wsNormal);
      m.Result = 0;
      return;
    case SC_MAXIMIZE:
      SetWindowState(wsMaximized);
      m.Result = 0;
      return;
    case SC_CLOSE:
      GuardCall([this] { Close(); });
      m.Result = 0;
      return;
    // Other system commands go to the base.
    default: TWinControl::Dispatch(m);
  }
}

void TCustomForm::WMActivate(TMessage& m) {
  // The low word of WParam says whether activation was gained or lost.
  bool active = LoWord(m.WParam) != WA_INACTIVE;
  TWinControl::Dispatch(m);
  // A repeated activation message changes nothing after the base has seen it.
  if (active == FActive) return;
  FActive = active;
  // The focus going to another window ends the hint.
  if (active && Application && Application->FHintControl &&
      GetTopLevelParent(Application->FHintControl) != static_cast<TWinControl*>(this))
    Application->CancelHint();
  if (active) {
    if (Screen) Screen->SetActiveForm(this);
    // Activation gives the focus back to the remembered active control.
    if (FActiveControl && FActiveControl->CanFocus()) FActiveControl->SetFocus();
    GuardCall([this] { Activate(); });
  } else {
    GuardCall([this] { Deactivate(); });
  }
}

void TCustomForm::WMSize(TMessage& m) {
  switch (m.WParam) {
    // The state follows resize notifications directly, not through SetWindowState, which would
    // call ShowWindow again.
    case SIZE_MINIMIZED: FWindowState = wsMinimized; break;
    case SIZE_MAXIMIZED: FWindowState = wsMaximized; break;
    case SIZE_RESTORED: FWindowState = wsNormal; break;
    default: break;
  }
  TWinControl::Dispatch(m);
}

void TCustomForm::PaintWindow(HDC dc) {
  TWinControl::PaintWindow(dc);
  if (!OnPaint) return;
  // The canvas is locked and bound to the paint DC only while OnPaint runs, and it is unbound and
  // unlocked before an exception travels on.
  FCanvas->Lock();
  FCanvas->SetHandle(dc);
  try {
    OnPaint(this);
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  // Closing is allowed unless the handler clears canClose.
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // A modal form only sets mrCancel here; RunModalLoop then asks CloseModal.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the application for any action but caNone. For other forms, caFree
  // and any other action fall to Release.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else if (action == caHide) {
    Hide();
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    Release();
  }
}

// A refused CloseQuery, or caNone, clears the result so the modal loop keeps running. caFree also
// queues the form for release, and an exception clears the result and is reported.
void TCustomForm::CloseModal() {
  try {
    TCloseAction action = caNone;
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
    if (action == caNone) FModalResult = mrNone;
    if (action == caFree) Release();
  } catch (...) {
    FModalResult = mrNone;
    HandleGuardedException();
  }
}

TModalResult TCustomForm::ShowModal() {
  // A form that is visible, disabled or already modal cannot run a modal loop.
  if (Visible() || !Enabled() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  FModal = true;
  FModalResult = mrNone;
  if (Application) Application->ModalStarted();
  // The window to give the focus back to when the loop ends.
  TCustomForm* previous = Screen ? Screen->ActiveForm() : nullptr;
  if (previous == this) previous = nullptr;
  // The other forms' windows take no input while the form runs; the one
  // record of them is FDisabledWindows (the destructor gives them back too).
  if (Screen && WidgetsetInstalled()) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* f = Screen->Forms(i);
      if (f == this || !f->HandleAllocated()) continue;
      HWND w = f->WindowHandle();
      // Only windows enabled at this moment are recorded, so windows disabled beforehand stay
      // disabled afterwards.
      if (IsWindowEnabled(w)) {
        EnableWindow(w, false);
        FDisabledWindows.push_back(w);
      }
    }
  }
  TModalResult result;
  try {
    result = RunModalLoop();
  } catch (...) {
    // The loop's own error is the one reported; one of hiding the form
    // goes to the application's handler rather than replacing it.
    EndModal(previous, false);
    throw;
  }
  // On a normal exit raise is true, so a failure to hide or refocus reaches the caller.
  EndModal(previous, true);
  return result;
}

// Hides the form, capturing any error; enables the recorded windows again; clears the modal state;
// then reports the captured error and gives the focus back to the previous form.
void TCustomForm::EndModal(TCustomForm* previous, bool raise) {
  // The windows take input again even when hiding the form fails.
  std::exception_ptr failure;
  try {
    Hide();
  } catch (...) {
    failure = std::current_exception();
  }
  // std::exchange empties the list, so the destructor cannot enable the same windows a second
  // time.
  for (HWND w : std::exchange(FDisabledWindows, {}))
    if (WidgetsetInstalled() && Widgetset().IsWindow(w)) EnableWindow(w, true);
  FModal = false;
  if (Application) Application->ModalFinished();
  // On the way out of a failed loop its error is the one that travels on;
  // these go to the application's handler.
  auto report = [raise](const std::function<void()>& step) {
    if (raise)
      step();
    else
      GuardCall(step);
  };
  if (failure) report([&] { std::rethrow_exception(failure); });
  // The form that was active gets the keys back when it can take them.
  if (!previous || !Screen) return;
  // The previous form is used only if it is still in Screen's list; a form destroyed during the
  // loop has already removed itself there.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i) == previous) {
      if (previous->Showing() && previous->HandleAllocated() && IsWindowEnabled(previous->WindowHandle()) &&
          previous->CanFocus())
        report([previous] { previous->SetFocus(); });
      return;
    }
}

TModalResult TCustomForm::RunModalLoop() {
  Show();
  // Above its opener, with the keys: in its active control, else in the
  // first control the Tab key reaches, as a dialog opens.
  if (CanFocus()) {
    // With an active control, the form's SetFocus focuses it. Otherwise the first control Tab
    // reaches is focused, and failing that the form itself.
    TWinControl* first = ActiveControl() ? nullptr : FindNextControl(nullptr, true, true, false);
    if (first)
      first->SetFocus();
    else
      SetFocus();
  }
  // Gives the service its turn once the form is showing; the fallback service sets mrCancel at
  // this point.
  UiService().ModalFormShown(this);
  for (;;) {
    // A form hidden by code ends its loop: nothing would be left to close it.
    if (!Visible()) {
      if (FModalResult == mrNone) FModalResult = mrCancel;
      break;
    }
    if (FModalResult == mrNone) {
      // Without an application, or once it is terminated, the loop cancels instead of waiting for
      // messages.
      if (!Application || Application->Terminated()) {
        FModalResult = mrCancel;
      } else {
        Application->HandleMessage();
        if (Application->Terminated() && FModalResult == mrNone) FModalResult = mrCancel;
      }
    }
    // A result set by a handler must pass CloseModal. If CloseModal clears it, the loop goes on.
    if (FModalResult != mrNone && Visible()) {
      CloseModal();
      if (FModalResult != mrNone) break;
    }
  }
  return FModalResult;
}

void TCustomForm::Release() {
  if (!Application) return;
  auto& pending = Application->FPendingRelease;
  // Releasing twice queues the form once. It is freed by DoReleases after the current message, so
  // a form can release itself from its own handler.
  if (std::find(pending.begin(), pending.end(), this) == pending.end()) pending.push_back(this);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (FActiveControl == control) return;
  FActiveControl = control;
  // Focus moves now only while the form is active and showing; otherwise the control is just
  // remembered for activation or SetFocus.
  if (control && FActive && Showing() && control->CanFocus()) control->SetFocus();
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
  bool result = TWinControl::SetFocusedControl(control);
  // Whatever child gains the focus becomes the form's active control.
  if (control && control != this) FActiveControl = control;
  return result;
}

void TCustomForm::FocusControl(TWinControl* control) {
  FActiveControl = control;
  if (control && control->CanFocus()) control->SetFocus();
}

void TCustomForm::SetFocus() {
  if (FActiveControl && FActiveControl != this && FActiveControl->CanFocus()) {
    FActiveControl->SetFocus();
    return;
  }
  TWinControl::SetFocus();
}

// The order is OnShortCut, then the main menu, then each action list the form owns, in component
// order; the first to handle the key wins.
bool TCustomForm::IsShortCut(TMessage& keyMsg) {
  bool handled = false;
  if (OnShortCut) OnShortCut(keyMsg, handled);
  if (handled) return true;
  if (FMenu && FMenu->IsShortCut(keyMsg)) return true;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* list = dynamic_cast<TActionList*>(Components(i)))
      if (list->IsShortCut(keyMsg)) return true;
  return false;
}

// BeforeDestruction runs first, so OnDestroy sees the form whole, and then the form is deleted.
void FreeForm(TCustomForm* form) {
  if (!form) return;
  form->BeforeDestruction();
  delete form;
}

// ---- THintWindow ----
THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  SetVisible(false);
  SetColor(clInfoBk);
  Font()->SetName("Tahoma");
  Font()->SetHeight(-11);
  Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.WinClassName = HintWindowClass;
  params.WndParent = nullptr;
  // A top-level popup with a border that stays on top and does not take activation.
  params.Style = (params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
}

// Measures the wrapped text with a screen DC at maxWidth, then pads it 6 wide and 2 high. Without
// a widgetset it returns (0,0,maxWidth+6,2).
TRect THintWindow::CalcHintRect(int maxWidth, const std::string& hint) {
  TRect r(0, 0, maxWidth, 0);
  if (WidgetsetInstalled()) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    DrawText(dc, hint.c_str(), static_cast<int>(hint.size()), &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(TRect rect, const std::string& hint) {
  SetCaption(hint);
  // Keep the window on the screen.
  if (Screen) {
    // The right edge is fixed first and the left edge second. A hint reaching 1300 on a 1280
    // screen moves left by 20, and one wider than the screen ends up aligned left.
    if (rect.Right > Screen->Width()) OffsetRect(rect, Screen->Width() - rect.Right, 0);
    if (rect.Left < 0) OffsetRect(rect, -rect.Left, 0);
    if (rect.Bottom > Screen->Height()) OffsetRect(rect, 0, Screen->Height() - rect.Bottom);
    if (rect.Top < 0) OffsetRect(rect, 0, -rect.Top);
  }
  ShowAt(rect);
}

void THintWindow::ShowAt(const TRect& rect) {
  SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  FActive = true;
  SetVisible(true);
  // SW_SHOWNOACTIVATE shows the hint without taking the focus from the form beneath.
  if (HandleAllocated()) ShowWindow(WindowHandle(), SW_SHOWNOACTIVATE);
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  // Only hides the window; it stays for the next hint.
  FActive = false;
  SetVisible(false);
}

void THintWindow::Paint() {
  TRect r = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  // The text is inset 2 pixels across and 1 down inside the padding CalcHintRect added.
  InflateRect(r, -2, -1);
  Canvas()->Font()->Assign(Font());
  Canvas()->Brush()->SetStyle(bsClear);
  std::string text = Caption();
  DrawText(Canvas()->Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

// ---- TApplication ----
TApplication::TApplication(TComponent* owner) : TComponent(owner) {
  std::string exe = ExtractFileName(ParamStr(0));
  std::string ext = ExtractFileExt(exe);
  // The default title is the executable's name without its extension: "editor.exe" gives "editor".
  FTitle = exe.substr(0, exe.size() - ext.size());
  if (WidgetsetInstalled()) Widgetset().ClearQuit();
}

TApplication::~TApplication() {
  // Forms are destroyed before the hint window goes.
  Destroying();
  DestroyForms();
  if (FHintWindow) {
    delete FHintWindow;
    FHintWindow = nullptr;
  }
}

void TApplication::Initialize() {
  InstallMenuKeyHandler();
  // The handler reaches the application through the global, not through a captured this.
  SetHintMouseHandler([](TControl* control, TMessage& msg) {
    if (Application) Application->HintMouseMessage(control, msg);
  });
  // Clearing the flag and any pending quit lets Run start a fresh loop.
  FTerminated = false;
  if (WidgetsetInstalled()) Widgetset().ClearQuit();
}

void TApplication::SetTitle(const std::string& title) { FTitle = title; }

std::string TApplication::ExeName() const { return ParamStr(0); }

void TApplication::FormCreated(TCustomForm* form) {
  FForms.push_back(form);
  form->AfterConstruction();
  // The first form created while there is no main form becomes the main form and gets its window
  // at once.
  if (!FMainForm && std::find(FForms.begin(), FForms.end(), form) != FForms.end()) {
    FMainForm = form;
    form->HandleNeeded();
  }
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // A destroyed component is dropped from every list and reference here. Losing the hint control
  // also resets the hint state to idle.
  FForms.erase(std::remove(FForms.begin(), FForms.end(), component), FForms.end());
  FPendingRelease.erase(std::remove(FPendingRelease.begin(), FPendingRelease.end(), component), FPendingRelease.end());
  if (component == FMainForm) FMainForm = nullptr;
  if (component == FHintControl) {
    FHintControl = nullptr;
    FHintState = hsIdle;
  }
  if (component == FHintWindow) FHintWindow = nullptr;
  if (component == FHintTimer) FHintTimer = nullptr;
}

void TApplication::DestroyForms() {
  CancelHint();
  // Forms are freed newest first, and either path runs BeforeDestruction. The release queue is
  // cleared afterwards since every form is gone.
  while (!FForms.empty()) {
    TCustomForm* form = FForms.back();
    FForms.pop_back();
    if (form == FMainForm) {
      form->BeforeDestruction();
      delete form;
      FMainForm = nullptr;
    } else {
      FreeForm(form);
    }
  }
  FPendingRelease.clear();
}

// First in, first freed. Each form leaves the queue before it is freed, so its destructor's own
// removal finds nothing.
void TApplication::DoReleases() {
  while (!FPendingRelease.empty()) {
    TCustomForm* form = FPendingRelease.front();
    FPendingRelease.erase(FPendingRelease.begin());
    FreeForm(form);
  }
}

void TApplication::Run() {
  FRunning = true;
  if (FMainForm && FShowMainForm) {
    // A main form set to start minimized is made visible and then the whole application is
    // minimized.
    if (FMainForm->WindowState() == wsMinimized) {
      FMainForm->SetVisible(true);
      Minimize();
    } else {
      FMainForm->SetVisible(true);
    }
  }
  HintTimerNeeded();
  while (!FTerminated) HandleMessage();
  FRunning = false;
}

void TApplication::Terminate() {
  FTerminated = true;
  // Also posts a quit through the widgetset; HandleMessage sets FTerminated when the widgetset
  // reports it.
  if (WidgetsetInstalled()) Widgetset().PostQuitMessage(0);
}

void TApplication::HandleMessage() {
  // Without a widgetset there is nothing to wait on, so the loop ends after one call.
  if (!WidgetsetInstalled()) {
    FTerminated = true;
    return;
  }
  if (OnIdle) GuardCall([this] { OnIdle(this); });
  try {
    Widgetset().WaitAndProcess();
  } catch (...) {
    HandleException(this);
  }
  if (Widgetset().QuitRequested()) FTerminated = true;
  // Released forms are freed after each message, once the handler that released them has returned.
  DoReleases();
}

void TApplication::ProcessMessages() {
  if (!WidgetsetInstalled()) return;
  try {
    Widgetset().ProcessMessages();
  } catch (...) {
    HandleException(this);
  }
  if (Widgetset().QuitRequested()) FTerminated = true;
  DoReleases();
}

// Must be called inside a catch block. EAbort is silent, an error thrown by OnException is
// swallowed, and non-std exceptions are shown as "Unknown exception".
void TApplication::HandleException(TObject* sender) {
  try {
    throw;
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    if (OnException) {
      try {
        OnException(sender, e);
      } catch (...) {}
    } else {
      ShowException(e);
    }
  } catch (...) {
    ShowException(Exception("Unknown exception"));
  }
}

void TApplication::ShowException(const std::exception& e) {
  std::string msg = e.what();
  // The library Exception's Message is preferred over what().
  if (auto* ex = dynamic_cast<const Exception*>(&e)) msg = ex->Message();
  MessageBox(msg, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
  HWND owner = nullptr;
  // The box is owned by the active form's window, else the main form's, else nothing.
  if (Screen && Screen->ActiveForm() && Screen->ActiveForm()->HandleAllocated())
    owner = Screen->ActiveForm()->WindowHandle();
  else if (FMainForm && FMainForm->HandleAllocated())
    owner = FMainForm->WindowHandle();
  return ::MessageBox(owner, text, caption, flags);
}

bool TApplication::DispatchHooks(TMessage& msg) {
  // Iterates over a copy, so a hook may hook or unhook during dispatch; the first hook returning
  // true stops it.
  auto hooks = FHooks;
  for (auto& h : hooks)
    if (h.second && h.second(msg)) return true;
  return false;
}

void TApplication::HookMainWindow(const TWindowHook& hook, void* id) {
  // One hook per id: hooking again replaces the old one and moves it to the end.
  UnhookMainWindow(id);
  FHooks.emplace_back(id, hook);
}

void TApplication::UnhookMainWindow(void* id) {
  FHooks.erase(std::remove_if(FHooks.begin(), FHooks.end(), [id](auto& h) { return h.first == id; }), FHooks.end());
}

void TApplication::Minimize() {
  if (FMinimized) return;
  TMessage sys(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  // A hook that handles the minimize command stops the whole minimize.
  if (DispatchHooks(sys)) return;
  FMinimized = true;
  for (TCustomForm* f : FForms)
    if (f->Visible() && f->HandleAllocated()) {
      // The state is set directly, and SW_SHOWMINNOACTIVE minimizes without activating.
      f->FWindowState = wsMinimized;
      ShowWindow(f->WindowHandle(), SW_SHOWMINNOACTIVE);
    }
  TMessage size(WM_SIZE, SIZE_MINIMIZED, 0);
  DispatchHooks(size);
  if (OnMinimize) GuardCall([this] { OnMinimize(this); });
}

void TApplication::Restore() {
  TMessage sys(WM_SYSCOMMAND, SC_RESTORE, 0);
  // Hooks see the restore command even when the application is not minimized.
  if (DispatchHooks(sys)) return;
  if (!FMinimized) return;
  FMinimized = false;
  for (TCustomForm* f : FForms)
    if (f->Visible() && f->HandleAllocated() && f->FWindowState == wsMinimized) {
      f->FWindowState = wsNormal;
      ShowWindow(f->WindowHandle(), SW_RESTORE);
    }
  TMessage size(WM_SIZE, SIZE_RESTORED, 0);
  DispatchHooks(size);
  if (OnRestore) GuardCall([this] { OnRestore(this); });
}

void TApplication::BringToFront() {
  TCustomForm* f = Screen && Screen->ActiveForm() ? Screen->ActiveForm() : FMainForm;
  if (f && f->Visible()) f->BringToFront();
}

bool TApplication::Active() const { return Screen && Screen->ActiveForm() && Screen->ActiveForm()->Active(); }

void TApplication::ModalStarted() {
  ++FModalLevel;
  CancelHint();
}

void TApplication::ModalFinished() {
  // The level never goes below zero.
  if (FModalLevel > 0) --FModalLevel;
}

// -- hints --
void TApplication::SetShowHint(bool v) {
  if (FShowHint == v) return;
  FShowHint = v;
  if (!v) CancelHint();
  // The old window is deleted, so the next hint builds a fresh one.
  if (FHintWindow) {
    delete FHintWindow;
    FHintWindow = nullptr;
  }
}

void TApplication::SetHintWindowClass(THintWindowFactory factory) {
  FHintWindowClass = std::move(factory);
  // The new factory takes effect with the next hint.
  if (FHintWindow) {
    HideHint();
    delete FHintWindow;
    FHintWindow = nullptr;
  }
}

namespace {
// The control that shows a hint: the innermost one under the cursor with
// ShowHint on and a hint text.
TControl* HintControlAt(TControl* c) {
  // Walks up through parents, so a button without a hint inside a panel with one shows the panel's
  // hint. A hint of only "|long text" has an empty short part and is skipped.
  for (; c; c = c->Parent())
    if (c->ShowHint() && !GetShortHint(c->Hint()).empty()) return c;
  return nullptr;
}
}  // namespace

void TApplication::HintMouseMessage(TControl* control, TMessage& msg) {
  if (msg.Msg == WM_MOUSELEAVE) {
    // The mouse left the window that holds the hint's control.
    for (TControl* c = FHintControl; c; c = c->Parent())
      if (c == control) {
        CancelHint();
        break;
      }
    return;
  }
  if (msg.Msg != WM_MOUSEMOVE) {
    // A click ends the hint; it comes back only after the mouse moves on.
    HideHint();
    // A pending hint is dropped. A shown hint is hidden but stays in the shown state until the
    // timer's next tick resets it.
    if (FHintState == hsWaiting) FHintState = hsIdle;
    return;
  }
  // The mouse position arrives in the control's client coordinates and is turned into screen
  // coordinates.
  TPoint p = control->ClientToScreen(TPoint(GetXLParam(msg.LParam), GetYLParam(msg.LParam)));
  HintControlChanged(control, p);
}

void TApplication::HintTimerNeeded() {
  if (FHintTimer || !WidgetsetInstalled()) return;
  FHintTimer = new TTimer(this);
  // Starts as a 100-unit poll; the hint pauses replace this interval while a hint is pending or
  // shown.
  FHintTimer->SetInterval(100);
  FHintTimer->OnTimer = [this](TObject*) { HintTimerExpired(); };
}

void TApplication::HintControlChanged(TControl* control, TPoint screenPos) {
  HintTimerNeeded();
  TControl* hc = FShowHint ? HintControlAt(control) : nullptr;
  if (hc != FHintControl) {
    bool wasShown = FHintState == hsShown;
    HideHint();
    FHintControl = hc;
    FHintCursor = screenPos;
    if (hc) {
      FHintState = hsWaiting;
      if (FHintTimer) {
        FHintTimer->SetEnabled(false);
        // Moving straight from a shown hint to another control waits only the short pause.
        FHintTimer->SetInterval(static_cast<UINT>(wasShown ? FHintShortPause : FHintPause));
        FHintTimer->SetEnabled(true);
      }
    } else {
      FHintState = hsIdle;
    }
    return;
  }
  // On the same control only the cursor position is updated.
  FHintCursor = screenPos;
}

void TApplication::HintTimerExpired() {
  // Follow the mouse (the timer also polls while no hint is pending).
  if (WidgetsetInstalled()) {
    TPoint p = Widgetset().CursorPos();
    TControl* under = MouseControl();
    // The control under the mouse must be the hint's control or have it as its hint-bearing
    // ancestor.
    if (under != FHintControl && HintControlAt(under) != FHintControl) {
      // The mouse is off the hint's control: the hint ends. A new one
      // starts only with the mouse moving over a control, never from here
      // (a window that opened under a resting mouse shows no old hint).
      if (FHintControl) CancelHint();
      return;
    }
    FHintCursor = p;
  }
  switch (FHintState) {
    // Waiting shows the hint. A shown hint has outlived its hide pause, so it is hidden and the
    // timer drops back to polling.
    case hsWaiting: ActivateHint(FHintCursor); break;
    case hsShown:
      HideHint();
      FHintState = hsIdle;
      if (FHintTimer) FHintTimer->SetInterval(100);
      break;
    default: break;
  }
}

void TApplication::ActivateHint(TPoint cursorPos) {
  if (!FHintControl || !FShowHint || FModalLevel < 0) return;
  // A control of a window that takes no input (under a modal dialog)
  // shows no hint.
  TWinControl* top = GetTopLevelParent(FHintControl);
  if (top && top->HandleAllocated() && !top->WindowHandle()->TakesInput()) {
    FHintState = hsIdle;
    return;
  }
  THintInfo info;
  info.HintControl = FHintControl;
  // The hint goes 20 pixels below the cursor, at most the screen's width wide (1280 when there is
  // no Screen).
  info.CursorPos = FHintControl->ScreenToClient(cursorPos);
  info.HintPos = TPoint(cursorPos.X, cursorPos.Y + 20);
  info.HintMaxWidth = Screen ? Screen->Width() : 1280;
  info.HintColor = FHintColor;
  info.CursorRect = FHintControl->ClientRect();
  info.HideTimeout = FHintHidePause;
  info.HintStr = GetShortHint(FHintControl->Hint());
  std::string hint = info.HintStr;
  // A nonzero CM_HINTSHOW reply vetoes the hint. The control may edit info, including its text,
  // position, colour and timeout, which are read back below.
  bool canShow = FHintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  hint = info.HintStr;
  if (canShow) DispatchShowHint(hint, canShow, info);
  // A vetoed or empty hint returns to idle polling.
  if (!canShow || hint.empty()) {
    FHintState = hsIdle;
    if (FHintTimer) FHintTimer->SetInterval(100);
    return;
  }
  if (!FHintWindow) FHintWindow = FHintWindowClass ? FHintWindowClass(this) : new THintWindow(this);
  FHintWindow->SetColor(info.HintColor);
  TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, hint);
  // The rectangle is measured at the origin and then moved to the hint position.
  OffsetRect(r, info.HintPos.X, info.HintPos.Y);
  FHintWindow->ActivateHint(r, hint);
  FHint = hint;
  FHintState = hsShown;
  if (OnHint) GuardCall([this] { OnHint(this); });
  if (FHintTimer) {
    FHintTimer->SetEnabled(false);
    // The timer now counts the hide pause, taken from info if positive.
    FHintTimer->SetInterval(static_cast<UINT>(info.HideTimeout > 0 ? info.HideTimeout : FHintHidePause));
    FHintTimer->SetEnabled(true);
  }
}

void TApplication::HideHint() {
  if (FHintWindow && FHintWindow->IsShowing()) FHintWindow->ReleaseHandle();
}

void TApplication::CancelHint() {
  HideHint();
  // Forgetting the control means the hint returns only after the mouse moves over a control again.
  FHintControl = nullptr;
  FHintState = hsIdle;
}

// ---- TScreen ----
TScreen::TScreen(TComponent* owner) : TComponent(owner) {}
TScreen::~TScreen() = default;

TStrings* TScreen::Fonts() {
  // The font list is built on first use and cached. Without a backend it stays empty.
  if (!FFonts) {
    FFonts = std::make_unique<TStringList>();
    if (IFontListBackend* backend = FontListBackend())
      for (const std::string& name : InstalledFontNames(backend->Families())) FFonts->Add(name);
  }
  return FFonts.get();
}

HCURSOR TScreen::Cursors(TCursor index) const { return ScreenCursorHandle(index); }
void TScreen::SetCursors(TCursor index, HCURSOR cursor) { SetScreenCursorHandle(index, cursor); }

// Without a widgetset these fall back to fixed sizes.
int TScreen::Width() const { return WidgetsetInstalled() ? Widgetset().ScreenSize().cx : 1280; }
int TScreen::Height() const { return WidgetsetInstalled() ? Widgetset().ScreenSize().cy : 1024; }
TRect TScreen::WorkAreaRect() const { return WidgetsetInstalled() ? Widgetset().WorkArea() : TRect(0, 0, 1280, 1024); }
int TScreen::PixelsPerInch() const { return WidgetsetInstalled() ? Widgetset().PixelsPerInch() : 96; }

// Uses squared distance to each monitor, with right and bottom edges exclusive. With monitors
// (0,0,1920,1080) and (1920,0,3840,1080), the point (4000,500) is 2081 from the first and 161 from
// the second, so it picks the second.
TMonitor TScreen::MonitorFromPoint(TPoint p) const {
  std::vector<TRect> rects = MonitorBackend().MonitorRects();
  TMonitor m;
  if (rects.empty()) {
    m.BoundsRect = TRect(0, 0, Width(), Height());
    return m;
  }
  // The monitor holding the point, else the nearest one.
  int64_t best = -1;
  for (const TRect& r : rects) {
    int64_t dx = p.X < r.Left ? r.Left - p.X : p.X >= r.Right ? p.X - r.Right + 1 : 0;
    int64_t dy = p.Y < r.Top ? r.Top - p.Y : p.Y >= r.Bottom ? p.Y - r.Bottom + 1 : 0;
    int64_t d = dx * dx + dy * dy;
    // The strict comparison keeps the earlier monitor on a tie.
    if (best < 0 || d < best) {
      best = d;
      m.BoundsRect = r;
    }
  }
  return m;
}

TWinControl* TScreen::ActiveControl() const {
  if (WidgetsetInstalled()) {
    // The window with the focus wins; otherwise the active form's remembered control.
    if (TWinControl* c = FindControl(GetFocus())) return c;
  }
  return FActiveForm ? FActiveForm->ActiveControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* form) {
  if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
  // Removing the active form clears it.
  if (FActiveForm == form) FActiveForm = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* form) { FActiveForm = form; }

void InitApplication() {
  // Each global is created only if absent, the screen first.
  if (!Screen) Screen = new TScreen(nullptr);
  if (!Application) Application = new TApplication(nullptr);
}

void DoneApplication() {
  // The application goes first because its destructor frees forms, and each form's destructor
  // calls Screen->RemoveForm.
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
}
