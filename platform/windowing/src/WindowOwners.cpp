/*
 * Chooses owner windows: a parentless form is owned by the showing active form, else the main
 * form; a dialog is owned by its given owner's visible top-level window, else the showing active
 * or main form.
 */
#include "platform/WindowOwners.h"

#include "platform/Forms.h"
#include "platform/Widgetset.h"
#include "platform/Win32.h"

namespace {
// Climbs the parents up to the root window; a null or parentless window comes back unchanged.
HWND TopLevelOf(HWND wnd) {
  while (wnd && GetParent(wnd)) wnd = GetParent(wnd);
  return wnd;
}

HWND ShowingForm(TCustomForm* form) {
  return form && form->HandleAllocated() && IsWindowVisible(form->WindowHandle()) ? form->WindowHandle() : nullptr;
}
}  // namespace

HWND ActiveOrMainFormWindow(const TCustomForm& form) {
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  // The main form gets no owner, so it never ends up owned by another form.
  if (main == &form) return nullptr;
  TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
  if (active && active != &form && active->Showing() && active->HandleAllocated()) return active->WindowHandle();
  if (main && main->HandleAllocated()) return main->WindowHandle();
  return nullptr;
}

void AssignFormOwner(TCustomForm& form) {
  // Forms with a parent, without a window handle, or with no widgetset installed keep their owner
  // unchanged.
  if (!form.HandleAllocated() || form.Parent() || !WidgetsetInstalled()) return;
  Widgetset().SetWindowOwner(form.WindowHandle(), ActiveOrMainFormWindow(form));
}

HWND DialogOwnerWindow(HWND owner) {
  owner = TopLevelOf(owner);
  if (owner && IsWindowVisible(owner)) return owner;
  if (HWND active = ShowingForm(Screen ? Screen->ActiveForm() : nullptr)) return active;
  if (HWND main = ShowingForm(Application ? Application->MainForm() : nullptr)) return main;
  // When no candidate is visible, the top-level owner is returned anyway, and it may be null.
  return owner;
}
