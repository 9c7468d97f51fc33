/*
 * Converts shortcuts between packed values, key and shift pairs, and text, and keeps a tree of
 * menu items whose setters report each change to the owning TMenu, which passes it on to its
 * registered change handlers. An item bound to an action copies the action's properties whenever
 * ActionChanged runs. Popup menus are shown through a process-wide IMenuBackend.
 * InstallMenuKeyHandler routes key messages so shortcuts are searched in popup menus up the
 * control's parent chain, then in the containing form, then in the main form. A settable menu font
 * falls back to a default TFont's LOGFONT.
 */
#include "platform/Menus.h"

#include <algorithm>
#include <cctype>

#include "platform/ActnList.h"
#include "platform/CodePage.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"

// ---- shortcuts ----
TShortCut ShortCut(uint16_t key, TShiftState shift) {
  // Only keys that fit in the low byte are accepted, because ShortCutToKey reads the key back from
  // the low byte alone; for example 0x0141 yields scNone.
  if (key & 0xFF00) return scNone;
  TShortCut s = key;
  if (shift.Contains(ssShift)) s |= scShift;
  if (shift.Contains(ssCtrl)) s |= scCtrl;
  if (shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift) {
  key = shortCut & 0xFF;
  // The shift state is rebuilt from scratch, so flags already held in the caller's variable do not
  // survive.
  shift = TShiftState();
  if (shortCut & scShift) shift.Include(ssShift);
  if (shortCut & scCtrl) shift.Include(ssCtrl);
  if (shortCut & scAlt) shift.Include(ssAlt);
}

namespace {
struct TKeyName {
  uint16_t Key;
  const char* Name;
};
// Names for keys that KeyName cannot derive from a letter, digit, function-key or numpad range.
const TKeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},      {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"},     {VK_RETURN, "Enter"},    {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},   {VK_END, "End"},        {VK_HOME, "Home"},       {VK_LEFT, "Left"},
    {VK_UP, "Up"},          {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},      {VK_INSERT, "Ins"},      {VK_DELETE, "Del"},
    {VK_MULTIPLY, "Num *"}, {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num Del"}, {VK_DIVIDE, "Num /"},
    {VK_OEM_1, ";"},        {VK_OEM_PLUS, "="},  {VK_OEM_COMMA, ","},    {VK_OEM_MINUS, "-"},     {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},        {VK_OEM_3, "`"},     {VK_OEM_4, "["},        {VK_OEM_5, "\\"},        {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},        {VK_PAUSE, "Pause"}, {VK_SNAPSHOT, "PrtSc"}, {VK_APPS, "Menu"},
};

// Letters and digits name themselves, VK_F1+2 gives "F3", VK_NUMPAD0+7 gives "Num 7", and anything
// else comes from the table; an unnamed key gives an empty string, which callers treat as no name.
std::string KeyName(uint16_t key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F24) return "F" + IntToStr(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Num " + IntToStr(key - VK_NUMPAD0);
  for (auto& k : kKeyNames)
    if (k.Key == key) return k.Name;
  return std::string();
}
}  // namespace

std::string ShortCutToText(TShortCut shortCut) {
  std::string name = KeyName(shortCut & 0xFF);
  // An unnamed key makes the whole text empty, even when modifier bits are set.
  if (name.empty()) return std::string();
  std::string s;
  // Modifiers are always written in the order Shift, Ctrl, Alt, while TextToShortCut accepts them
  // in any order.
  if (shortCut & scShift) s += "Shift+";
  if (shortCut & scCtrl) s += "Ctrl+";
  if (shortCut & scAlt) s += "Alt+";
  return s + name;
}

// For example "ctrl+shift+a" strips both prefixes without regard to case, sets scCtrl and scShift,
// and then matches "a" against KeyName('A'), giving the modifiers ORed with 'A'.
TShortCut TextToShortCut(const std::string& text) {
  std::string rest = text;
  TShortCut mods = 0;
  for (;;) {
    auto take = [&](const char* prefix, TShortCut bit) {
      size_t n = std::char_traits<char>::length(prefix);
      // The strict size test means a prefix is only taken when something follows it, so "Shift+"
      // on its own is left whole and then fails the name lookup.
      if (rest.size() > n && CompareText(rest.substr(0, n), prefix) == 0) {
        rest = rest.substr(n);
        mods |= bit;
        return true;
      }
      return false;
    };
    // Repeats until no prefix matches; a repeated modifier such as "Ctrl+Ctrl+A" just sets the
    // same bit again.
    if (!take("Shift+", scShift) && !take("Ctrl+", scCtrl) && !take("Alt+", scAlt)) break;
  }
  // Every key from 1 to 255 is tried in ascending order, and the first whose name matches wins.
  for (uint16_t key = 1; key < 256; ++key) {
    std::string name = KeyName(key);
    if (!name.empty() && CompareText(name, rest) == 0) return mods | key;
  }
  // An unknown key name discards any modifiers already parsed.
  return scNone;
}

TShortCut ShortCutFromMessage(const TMessage& keyMsg) {
  uint16_t key = LoWord(keyMsg.WParam);
  TShiftState shift = KeyDataToShiftState(static_cast<int32_t>(keyMsg.LParam));
  return ShortCut(key, shift);
}

// A doubled "&&" becomes a literal '&' and a single '&' is dropped, so "Save &As && Exit" becomes
// "Save As & Exit".
std::string StripHotkey(const std::string& caption) {
  std::string s;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        s += '&';
        ++i;
      }
      continue;
    }
    s += caption[i];
  }
  return s;
}

// Returns the upper-cased character after the first single '&', skipping "&&" pairs, so "Fish &&
// &chips" gives 'C'; a trailing '&' is never read because the loop stops before the last
// character. Returns 0 when there is no hotkey.
char GetHotkey(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return AnsiUpperChar(caption[i + 1]);
  }
  return 0;
}

// ---- TMenuItem ----
TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {
  // Only an action's removal concerns an item.
  IgnoreInsertions();
}

TMenuItem::~TMenuItem() {
  Destroying();
  // The action is detached so that it keeps no pointer to this client.
  if (FAction) {
    FAction->UnRegisterClient(this);
    FAction->RemoveFreeNotification(this);
    FAction = nullptr;
  }
  if (FParent) FParent->Remove(this);
  while (!FItems.empty()) {
    TMenuItem* child = FItems.back();
    FItems.pop_back();
    // Clearing the child's parent first stops its destructor from calling Remove on this item
    // while the loop is still emptying FItems.
    child->FParent = nullptr;
    delete child;
  }
}

// Walks up to the root's menu and notifies nothing when the item is not in a menu or the menu is
// being destroyed. Callers pass rebuild as true when the set of shown items changes: visibility,
// separator status, insertion, removal or reordering.
void TMenuItem::Changed(bool rebuild) {
  TMenu* menu = GetParentMenu();
  if (!menu || (menu->ComponentState() & csDestroying)) return;
  TMenuChange change;
  change.Item = this;
  change.Rebuild = rebuild;
  menu->NotifyChanged(change);
}

void TMenuItem::SetCaption(const std::string& v) {
  if (FCaption == v) return;
  bool wasLine = IsLine();
  FCaption = v;
  // Only a caption that becomes or stops being a separator line asks for a rebuild.
  Changed(wasLine != IsLine());
}

void TMenuItem::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  // A checked radio item unchecks the others of its group at its level.
  if (v && FRadioItem && FParent) {
    // Only siblings under the same parent are searched, and they are cleared directly, so
    // unchecking them does not cascade further.
    for (TMenuItem* sib : FParent->FItems)
      if (sib != this && sib->FRadioItem && sib->FGroupIndex == FGroupIndex && sib->FChecked) {
        sib->FChecked = false;
        sib->Changed(false);
      }
  }
  Changed(false);
}

void TMenuItem::SetDefault(bool v) {
  if (FDefault == v) return;
  // At most one default item is kept per level; clearing the default (false) leaves the siblings
  // untouched.
  if (v && FParent) {
    for (TMenuItem* sib : FParent->FItems)
      if (sib != this && sib->FDefault) {
        sib->FDefault = false;
        sib->Changed(false);
      }
  }
  FDefault = v;
  Changed(false);
}

void TMenuItem::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Changed(false);
}

void TMenuItem::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  Changed(true);
}

void TMenuItem::SetImageIndex(int v) {
  if (FImageIndex == v) return;
  FImageIndex = v;
  Changed(false);
}

void TMenuItem::SetShortCut(TShortCut v) {
  // Runs before the equality test, so the link flag is refreshed even when the value is unchanged;
  // while the flag is false, ActionChanged keeps the item's own shortcut instead of the action's.
  if (auto* a = dynamic_cast<TCustomAction*>(FAction)) FShortCutLinked = v == a->ShortCut();
  if (FShortCut == v) return;
  FShortCut = v;
  Changed(false);
}

void TMenuItem::SetRadioItem(bool v) {
  if (FRadioItem == v) return;
  FRadioItem = v;
  Changed(false);
}

// Unlike the other setters, this sends no notification and does not uncheck items already in the
// new group.
void TMenuItem::SetGroupIndex(uint8_t v) { FGroupIndex = v; }

// Free notification makes Notification clear FAction when the action is freed. Setting a null
// action leaves the item's copied properties as they were.
void TMenuItem::SetAction(TBasicAction* action) {
  if (FAction == action) return;
  if (FAction) {
    FAction->UnRegisterClient(this);
    FAction->RemoveFreeNotification(this);
  }
  FAction = action;
  FShortCutLinked = true;
  if (FAction) {
    FAction->RegisterClient(this);
    FAction->FreeNotification(this);
    ActionChanged();
  }
}

// Fields are written directly rather than through the setters, so radio-group unchecking is
// skipped and a single notification is sent at the end; it asks for a rebuild only if visibility
// changed. Actions that are not TCustomAction change nothing.
void TMenuItem::ActionChanged() {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  if (!a) return;
  FCaption = a->Caption();
  FChecked = a->Checked();
  FEnabled = a->Enabled();
  bool visChanged = FVisible != a->Visible();
  FVisible = a->Visible();
  FHint = a->Hint();
  FImageIndex = a->ImageIndex();
  if (FShortCutLinked) FShortCut = a->ShortCut();
  FAutoCheck = a->AutoCheck();
  Changed(visChanged);
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only the pointer is cleared; there is no UnRegisterClient call here.
  if (operation == opRemove && component == FAction) FAction = nullptr;
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EMenuError(Format("List index out of bounds (%d)", index));
  return FItems[static_cast<size_t>(index)];
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int index) {
  if (!FParent) return;
  TMenuItem* p = FParent;
  int cur = p->IndexOf(this);
  // The target is clamped to the existing positions and treated as the final index after removal;
  // for example 10 among 3 items becomes 2, and -5 becomes 0.
  index = std::max(0, std::min(index, p->Count() - 1));
  if (cur == index) return;
  p->FItems.erase(p->FItems.begin() + cur);
  p->FItems.insert(p->FItems.begin() + index, this);
  p->Changed(true);
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// A null item is ignored, an item that already has a parent is rejected, and index may equal
// Count() to append. The inserted item is later deleted by this item's destructor, Delete or
// Clear.
void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  if (item->FParent) throw EMenuError("Menu inserted twice");
  if (index < 0 || index > Count()) throw EMenuError("Menu index out of range");
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  Changed(true);
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  item->FParent = nullptr;
  // The notification is skipped while this item is tearing down its own children.
  if (!(ComponentState() & csDestroying)) Changed(true);
}

// The child's destructor takes it out of FItems through Remove.
void TMenuItem::Delete(int index) { delete Items(index); }

// The loop ends only because each deleted child's destructor removes itself from FItems through
// its parent's Remove.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Matching ignores case and hotkey ampersands, searches only this level, and returns the first
// match.
TMenuItem* TMenuItem::Find(const std::string& caption) const {
  std::string want = StripHotkey(caption);
  for (TMenuItem* i : FItems)
    if (CompareText(StripHotkey(i->FCaption), want) == 0) return i;
  return nullptr;
}

// Only the root item has FMenu set, by the TMenu that owns it.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->FParent) i = i->FParent;
  return i->FMenu;
}

// Top-level items report the menu as their parent component; deeper items report their parent
// item.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

bool TMenuItem::IsMenuBarItem() const {
  return FParent && FParent->FMenu && dynamic_cast<TMainMenu*>(FParent->FMenu) != nullptr;
}

// Depth-first: each item is tested before its own children, and the first match wins whether or
// not the item is enabled or visible. scNone never matches.
TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
  if (shortCut == scNone) return nullptr;
  for (TMenuItem* i : FItems) {
    if (i->FShortCut == shortCut) return i;
    if (TMenuItem* found = i->FindShortCut(shortCut)) return found;
  }
  return nullptr;
}

// AutoCheck goes through SetChecked, so radio-group siblings are unchecked before any handler
// runs. When both OnClick and an action exist, OnClick runs and the action's Execute does not.
void TMenuItem::Click() {
  if (!FEnabled) return;
  if (FAutoCheck) SetChecked(!FChecked);
  if (OnClick && FAction)
    OnClick(this);
  else if (FAction)
    FAction->Execute();
  else if (OnClick)
    OnClick(this);
}

void TMenuItem::SetMenu(TMenu* menu) { FMenu = menu; }

// Owner draw applies if the item has any draw or measure handler, or if its menu has OwnerDraw
// set.
bool TMenuItem::HasOwnerDraw() const {
  if (OnDrawItem || OnAdvancedDrawItem || OnMeasureItem) return true;
  TMenu* m = GetParentMenu();
  return m && m->OwnerDraw();
}

// The advanced handler takes precedence; the plain handler receives only the selected flag.
void TMenuItem::DoDrawItem(TCanvas* canvas, TRect rect, TOwnerDrawState state) {
  if (OnAdvancedDrawItem)
    OnAdvancedDrawItem(this, canvas, rect, state);
  else if (OnDrawItem)
    OnDrawItem(this, canvas, rect, state.Contains(odSelected));
}

void TMenuItem::DoMeasureItem(TCanvas* canvas, int& width, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, canvas, width, height);
}

// ---- TMenu ----
TMenu::TMenu(TComponent* owner) : TComponent(owner) {
  // The root item points back to this menu so that GetParentMenu on any descendant finds it.
  FItems = new TMenuItem(this);
  FItems->SetMenu(this);
}

TMenu::~TMenu() {
  Destroying();
  TMenuChange gone;
  gone.Destroyed = true;
  // Handlers are copied and the list is cleared before they are called, so a handler may add or
  // remove handlers safely and later notifications reach none of them.
  auto handlers = FHandlers;
  FHandlers.clear();
  for (auto& h : handlers) h.second(this, gone);
  TMenuItem* root = FItems;
  FItems = nullptr;
  // Detaching the root first makes Changed calls made during teardown find no menu.
  root->SetMenu(nullptr);
  delete root;
  if (FImages) FImages->RemoveFreeNotification(this);
}

void TMenu::SetImages(TImageList* images) {
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = images;
  if (FImages) FImages->FreeNotification(this);
  // A change with no item and a rebuild request applies to the whole menu.
  NotifyChanged(TMenuChange{nullptr, true});
}

void TMenu::SetOwnerDraw(bool v) {
  if (FOwnerDraw == v) return;
  FOwnerDraw = v;
  NotifyChanged(TMenuChange{nullptr, true});
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FImages) FImages = nullptr;
}

bool TMenu::IsShortCut(TMessage& keyMsg) {
  if (!FItems) return false;
  TShortCut s = ShortCutFromMessage(keyMsg);
  TMenuItem* item = FItems->FindShortCut(s);
  if (!item) return false;
  // The action's Update runs before the enabled test, so an action-driven enabled state is
  // current.
  if (item->Action()) item->Action()->Update();
  // A disabled item leaves the key to the focused control.
  if (!item->Enabled()) return false;
  GuardCall([item] { item->Click(); });
  return true;
}

// There is one handler per id; adding with an existing id replaces that handler and moves it to
// the end.
void TMenu::AddChangeHandler(void* id, TMenuChangeEvent handler) {
  RemoveChangeHandler(id);
  FHandlers.emplace_back(id, std::move(handler));
}

void TMenu::RemoveChangeHandler(void* id) {
  FHandlers.erase(std::remove_if(FHandlers.begin(), FHandlers.end(), [id](auto& h) { return h.first == id; }),
                  FHandlers.end());
}

void TMenu::NotifyChanged(const TMenuChange& change) {
  if (ComponentState() & csDestroying) return;
  // Dispatch runs over a copy so handlers may add or remove handlers while it runs.
  auto handlers = FHandlers;
  for (auto& h : handlers) h.second(this, change);
}

// ---- TPopupMenu ----
namespace {
IMenuBackend* gMenuBackend = nullptr;
TPopupMenu* gActivePopup = nullptr;
}  // namespace

TPopupMenu::~TPopupMenu() {
  // Clears the global if this popup is destroyed while it is being tracked.
  if (gActivePopup == this) gActivePopup = nullptr;
}

void TPopupMenu::DoPopup() {
  if (OnPopup) OnPopup(this);
}

// OnPopup runs even without a backend. The previous active popup is restored after TrackPopup, so
// nested popups unwind in order, and the chosen item is clicked only after that restore.
void TPopupMenu::Popup(int x, int y) {
  DoPopup();
  if (!gMenuBackend) return;
  TPopupMenu* previous = gActivePopup;
  gActivePopup = this;
  TMenuItem* chosen = gMenuBackend->TrackPopup(this, TPoint(x, y));
  gActivePopup = previous;
  if (chosen) GuardCall([chosen] { chosen->Click(); });
}

void SetMenuBackend(IMenuBackend* backend) { gMenuBackend = backend; }
IMenuBackend* MenuBackend() { return gMenuBackend; }
TPopupMenu* ActivePopupMenu() { return gActivePopup; }

TMenuItem* NewItem(TComponent* owner, const std::string& caption, TShortCut shortCut, TNotifyEvent onClick,
                   const std::string& name) {
  auto* item = new TMenuItem(owner);
  // The name is set only when one is given.
  if (!name.empty()) item->SetName(name);
  item->SetCaption(caption);
  item->SetShortCut(shortCut);
  item->OnClick = std::move(onClick);
  return item;
}

TMenuItem* NewLine(TComponent* owner) { return NewItem(owner, cLineCaption); }

// Returns the parent so calls can be nested when building a tree.
TMenuItem* AddItems(TMenuItem* parent, std::initializer_list<TMenuItem*> items) {
  for (TMenuItem* i : items) parent->Add(i);
  return parent;
}

// ---- shortcut routing ----
namespace {
TCustomForm* ParentForm(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) return f;
  return nullptr;
}

// Searches popup menus from the control outward first, then the containing form, then the main
// form if it is a different form.
bool MenuKey(TWinControl* control, TMessage& msg) {
  for (TControl* c = control; c; c = c->Parent()) {
    TPopupMenu* p = c->PopupMenu();
    if (p && p->IsShortCut(msg)) return true;
  }
  TCustomForm* form = ParentForm(control);
  if (form && form->IsShortCut(msg)) return true;
  // The main form's shortcuts work from the other forms while it is enabled.
  if (Application && Application->MainForm() && Application->MainForm() != form) {
    TCustomForm* main = Application->MainForm();
    // The window's own enabled state is checked only once the main form has a handle.
    if (main->Enabled() && (!main->HandleAllocated() || IsWindowEnabled(main->WindowHandle())) && main->IsShortCut(msg))
      return true;
  }
  return false;
}
}  // namespace

// Returns false when there is no menu or AutoPopup is off, meaning no menu was shown.
bool PopupAt(TControl* control, TPopupMenu* menu, TPoint screenPos) {
  if (!menu || !menu->AutoPopup()) return false;
  menu->SetPopupComponent(control);
  menu->Popup(screenPos.X, screenPos.Y);
  return true;
}

// The static flag makes repeated calls do nothing after the first one.
void InstallMenuKeyHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetMenuKeyHandler(MenuKey);
  SetPopupMenuHandler(PopupAt);
}

namespace {
// A function-local static, created on first use and empty until SetSystemMenuFont runs.
std::unique_ptr<LOGFONT>& MenuFontSlot() {
  static std::unique_ptr<LOGFONT> font;
  return font;
}
}  // namespace

// An explicitly set font wins; otherwise a default TFont's LOGFONT is built on each call.
LOGFONT SystemMenuFont() {
  if (MenuFontSlot()) return *MenuFontSlot();
  return TFont().MakeLogFont();
}

void SetSystemMenuFont(const LOGFONT& font) { MenuFontSlot() = std::make_unique<LOGFONT>(font); }
