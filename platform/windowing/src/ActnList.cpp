/*
 * Actions hold display state (caption, checked, enabled, visible, hint, image, shortcut) and push
 * every real change to their registered menu items through Change. A contained action belongs to
 * at most one TActionList, and the action's FActionList and the list's FActions are kept in step
 * only by AddAction and RemoveAction. Execution asks the list's OnExecute first and falls back to
 * the action's own OnExecute. The list also turns a key message into a shortcut and runs the first
 * enabled action that carries it. Edit actions work on a fixed edit or, failing that, on the
 * screen's active control.
 */
#include "platform/ActnList.h"

#include <algorithm>

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// ---- TBasicAction ----
TBasicAction::~TBasicAction() {
  // FClients is copied and emptied before the items are detached, so any call back into this
  // action during SetAction finds no clients and cannot disturb the loop.
  Destroying();
  auto clients = FClients;
  FClients.clear();
  for (TMenuItem* item : clients) item->SetAction(nullptr);
}

// Returns true only when a handler ran; false tells the caller that nothing handled the action.
bool TBasicAction::Execute() {
  if (OnExecute) {
    OnExecute(this);
    return true;
  }
  return false;
}

bool TBasicAction::Update() {
  if (OnUpdate) {
    OnUpdate(this);
    return true;
  }
  return false;
}

// Duplicates are ignored, so each item is stored once and gets one ActionChanged per change.
void TBasicAction::RegisterClient(TMenuItem* item) {
  if (std::find(FClients.begin(), FClients.end(), item) == FClients.end()) FClients.push_back(item);
}

void TBasicAction::UnRegisterClient(TMenuItem* item) {
  // Erase-remove drops every copy of the item; an item that was never registered is a no-op.
  FClients.erase(std::remove(FClients.begin(), FClients.end(), item), FClients.end());
}

void TBasicAction::Change() {
  // The loop walks a copy, so a client that registers or unregisters during ActionChanged cannot
  // invalidate it.
  auto clients = FClients;
  for (TMenuItem* item : clients) item->ActionChanged();
}

// ---- TContainedAction ----
TContainedAction::~TContainedAction() {
  // Unlinking here keeps the list from holding a pointer to a destroyed action.
  if (FActionList) FActionList->RemoveAction(this);
}

// Moves the action between lists, and nullptr leaves it in none; FActionList itself is written
// only by the list methods.
void TContainedAction::SetActionList(TActionList* list) {
  if (FActionList == list) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (list) list->AddAction(this);
}

bool TContainedAction::Execute() {
  // The list's OnExecute gets the first say; if it sets handled, the action's own OnExecute is
  // skipped.
  if (FActionList && FActionList->OnExecute) {
    bool handled = false;
    FActionList->OnExecute(this, handled);
    if (handled) return true;
  }
  return TBasicAction::Execute();
}

// ---- TCustomAction ----
void TCustomAction::SetCaption(const std::string& v) {
  // Every setter compares first, so Change, and the repaint of each client, fires only on a real
  // change.
  if (FCaption == v) return;
  FCaption = v;
  Change();
}

void TCustomAction::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  Change();
}

void TCustomAction::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Change();
}

void TCustomAction::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  Change();
}

void TCustomAction::SetHint(const std::string& v) {
  if (FHint == v) return;
  FHint = v;
  Change();
}

void TCustomAction::SetImageIndex(int v) {
  if (FImageIndex == v) return;
  FImageIndex = v;
  Change();
}

void TCustomAction::SetShortCut(TShortCut v) {
  if (FShortCut == v) return;
  FShortCut = v;
  Change();
}

bool TCustomAction::Execute() {
  // Update refreshes Enabled before the check, and a disabled action returns false without
  // toggling. AutoCheck flips Checked before the handlers run, so they see the new state.
  Update();
  if (!FEnabled) return false;
  if (FAutoCheck) SetChecked(!FChecked);
  return TContainedAction::Execute();
}

// ---- TActionList ----
TActionList::~TActionList() {
  Destroying();
  // Back pointers are cleared so that actions destroyed later do not call RemoveAction on a list
  // that is gone.
  for (TContainedAction* a : FActions) a->FActionList = nullptr;
  FActions.clear();
}

void TActionList::AddAction(TContainedAction* action) {
  // Null and already-present actions are ignored. An action in another list is taken out of it
  // first, so it sits in one list at most.
  if (!action || std::find(FActions.begin(), FActions.end(), action) != FActions.end()) return;
  if (action->ActionList() && action->ActionList() != this) action->ActionList()->RemoveAction(action);
  FActions.push_back(action);
  action->FActionList = this;
}

void TActionList::RemoveAction(TContainedAction* action) {
  auto it = std::find(FActions.begin(), FActions.end(), action);
  if (it == FActions.end()) return;
  FActions.erase(it);
  action->FActionList = nullptr;
}

bool TActionList::IsShortCut(TMessage& keyMsg) {
  TShortCut s = ShortCutFromMessage(keyMsg);
  if (s == scNone) return false;
  for (TContainedAction* a : FActions) {
    auto* ca = dynamic_cast<TCustomAction*>(a);
    // Matching follows list order, and only TCustomAction carries a shortcut. An action that is
    // disabled after its Update is skipped, so a later action with the same shortcut can take the
    // key.
    if (!ca || ca->ShortCut() != s) continue;
    ca->Update();
    if (!ca->Enabled()) continue;
    GuardCall([ca] { ca->Execute(); });
    return true;
  }
  return false;
}

// ---- standard edit actions ----
TCustomEdit* TEditAction::Target() const {
  // A fixed control wins; otherwise the screen's active control is used when it is a TCustomEdit,
  // and the result is null when there is no Screen.
  if (FControl) return FControl;
  if (!Screen) return nullptr;
  return dynamic_cast<TCustomEdit*>(Screen->ActiveControl());
}

bool TEditAction::Update() {
  // With a user OnUpdate, the handler decides Enabled; otherwise the action is enabled exactly
  // when a target exists.
  if (OnUpdate) return TAction::Update();
  SetEnabled(Target() != nullptr);
  return true;
}

bool TEditAction::Execute() {
  // A user OnExecute replaces the built-in edit command entirely.
  if (OnExecute) return TAction::Execute();
  Update();
  if (!Enabled()) return false;
  if (TCustomEdit* edit = Target()) {
    ExecuteTarget(edit);
    return true;
  }
  return false;
}

// Each subclass maps to one edit operation and is called only with a non-null edit.
void TEditCut::ExecuteTarget(TCustomEdit* edit) { edit->CutToClipboard(); }
void TEditCopy::ExecuteTarget(TCustomEdit* edit) { edit->CopyToClipboard(); }
void TEditPaste::ExecuteTarget(TCustomEdit* edit) { edit->PasteFromClipboard(); }
void TEditSelectAll::ExecuteTarget(TCustomEdit* edit) { edit->SelectAll(); }
void TEditUndo::ExecuteTarget(TCustomEdit* edit) { edit->Undo(); }
void TEditDelete::ExecuteTarget(TCustomEdit* edit) { edit->ClearSelection(); }
