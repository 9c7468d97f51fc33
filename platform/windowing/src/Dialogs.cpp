/*
 * Routes every message box, input query and common dialog of the program through one installable
 * IUiService. It builds request structs from Windows-style flags or from component properties, and
 * copies answers back only when the service reports success. While no service is set, UiService
 * returns a fallback that logs each request to stderr and declines it. Helpers turn MB_ flags into
 * icon and button lists, split '|'-separated filter strings into caption/pattern pairs, and pick a
 * save extension. Dialog components find their owner window through their component owners and
 * fire OnShow and OnClose around the service call. The find dialog tracks whether it is showing,
 * so the service is asked to close it only once.
 */
#include "platform/Dialogs.h"

#include <cstdio>

#include "platform/CodePage.h"
#include "platform/Forms.h"
#include "platform/Printers.h"
#include "platform/SysUtils.h"
#include "platform/WindowOwners.h"

// ---- box helpers ----
TUiIcon MessageBoxIcon(UINT flags) {
  // Only the icon bits count. A value outside the four known icons shows no icon.
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return TUiIcon::Error;
    case MB_ICONQUESTION: return TUiIcon::Question;
    case MB_ICONEXCLAMATION: return TUiIcon::Warning;
    case MB_ICONASTERISK: return TUiIcon::Information;
    default: return TUiIcon::None;
  }
}

// MB_OK and any unrecognised type give a single OK button, so the list is never empty.
std::vector<int> MessageBoxButtons(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

const char* ButtonName(int answer) {
  switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case mrAll: return "All";
    case mrNoToAll: return "No to All";
    case mrYesToAll: return "Yes to All";
    default: return "?";
  }
}

// Each of \r\n, \n\r, a lone \r and a lone \n becomes one \n. For example, "a\r\n\nb" becomes
// "a\n\nb": the \r swallows the following \n, and the second \n stands alone.
std::string NormalizeLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\r') ++i;
    } else if (c == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

const char* UiKindName(TUiKind kind) {
  switch (kind) {
    case TUiKind::MessageBox: return "message box";
    case TUiKind::MessageDlg: return "message dialog";
    case TUiKind::InputQuery: return "input box";
    case TUiKind::OpenDialog: return "open dialog";
    case TUiKind::SaveDialog: return "save dialog";
    case TUiKind::ColorDialog: return "colour dialog";
    case TUiKind::FontDialog: return "font dialog";
    case TUiKind::PrintDialog: return "print dialog";
    case TUiKind::PrinterSetupDialog: return "printer setup dialog";
    case TUiKind::FindDialog: return "find dialog";
    case TUiKind::ReplaceDialog: return "replace dialog";
    case TUiKind::ModalForm: return "modal form";
  }
  return "?";
}

// Splits on every bar and pairs the pieces as caption then pattern. "Text|*.txt|All|*.*" gives two
// filters, while "A|*.a|B" gives one, because the odd last piece is dropped.
std::vector<TFileFilter> ParseFilter(const std::string& filter) {
  std::vector<TFileFilter> out;
  std::vector<std::string> parts;
  size_t start = 0;
  // Using <= lets a trailing bar yield a final empty piece, so "A|" still pairs as caption "A"
  // with an empty pattern.
  while (start <= filter.size()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) {
      parts.push_back(filter.substr(start));
      break;
    }
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  // An empty filter would otherwise leave one empty piece. It gives no filters.
  if (filter.empty()) return out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
  return out;
}

// Masks are trimmed and empty ones are dropped: " *.txt ; ;*.doc" gives {"*.txt", "*.doc"}.
std::vector<std::string> SplitMasks(const std::string& pattern) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : pattern) {
    if (c == ';') {
      std::string t = Trim(cur);
      if (!t.empty()) out.push_back(t);
      cur.clear();
    } else {
      cur += c;
    }
  }
  std::string t = Trim(cur);
  if (!t.empty()) out.push_back(t);
  return out;
}

bool PatternListsPrograms(const std::string& pattern) {
  for (const std::string& mask : SplitMasks(pattern))
    if (LowerCase(mask) == "*.exe") return true;
  return false;
}

std::string SaveExtension(const std::string& pattern, const std::string& defaultExt) {
  std::vector<std::string> masks = SplitMasks(pattern);
  // Only a single plain "*.ext" mask with no further wildcard or dot supplies the extension:
  // "*.txt" gives "txt". "*.*" and "*.tar.gz" fall through to the default.
  if (masks.size() == 1 && masks[0].size() > 2 && masks[0].compare(0, 2, "*.") == 0 &&
      masks[0].find_first_of("*?.", 2) == std::string::npos)
    return masks[0].substr(2);
  std::string ext = Trim(defaultExt);
  while (!ext.empty() && (ext[0] == '*' || ext[0] == '.')) ext.erase(0, 1);
  return ext;
}

// ---- the service ----
namespace {
// Not owned here; SetUiService only stores the pointer, and nullptr brings back the fallback.
IUiService* gService = nullptr;
// The printer both print dialogs start from and write back to.
std::string gPrinterName;
}  // namespace

void SetUiService(IUiService* service) { gService = service; }

namespace {

// Answers when no service is installed: nothing is ever confirmed, so no
// file is written or dropped on an answer nobody gave.
class TUnattendedUi : public IUiService {
 public:
  int MessageBox(TUiKind kind, const TMessageRequest& request) override {
    Report(kind, request.Caption, request.Text);
    // Answers with the last button, which is No for Yes/No and Cancel for OK/Cancel, never an
    // affirmative one.
    return request.Buttons.empty() ? IDCANCEL : request.Buttons.back();
  }
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string&) override {
    return Report(TUiKind::InputQuery, caption, prompt);
  }
  bool FileDialog(TFileDialogRequest& request) override {
    return Report(request.Save ? TUiKind::SaveDialog : TUiKind::OpenDialog, request.Title, request.FileName);
  }
  bool ColorDialog(TColorDialogRequest&) override { return Report(TUiKind::ColorDialog, "", ""); }
  bool FontDialog(TFontDialogRequest& request) override { return Report(TUiKind::FontDialog, "", request.Name); }
  bool PrintDialog(TPrintDialogRequest& request) override {
    return Report(request.Setup ? TUiKind::PrinterSetupDialog : TUiKind::PrintDialog, "", "");
  }
  void ShowFindDialog(TFindDialog* dialog) override {
    Report(dialog->IsReplace() ? TUiKind::ReplaceDialog : TUiKind::FindDialog, "", dialog->FindText());
  }
  void CloseFindDialog(TFindDialog*) override {}
  void ModalFormShown(TCustomForm* form) override {
    Report(TUiKind::ModalForm, form ? form->Caption() : std::string(), "");
    // Setting mrCancel lets RunModalLoop end instead of waiting for a close nobody will make.
    if (form && form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
  }

 private:
  // Always returns false, so every bool-returning request of the fallback counts as declined.
  static bool Report(TUiKind kind, const std::string& caption, const std::string& text) {
    std::string what = UiKindName(kind);
    if (!caption.empty()) what += " caption \"" + caption + "\"";
    if (!text.empty()) what += " text \"" + text + "\"";
    std::fprintf(stderr, "unanswered: %s\n", what.c_str());
    return false;
  }
};

}  // namespace

IUiService& UiService() {
  if (gService) return *gService;
  // Function-local static, built on first use only when no service is installed.
  static TUnattendedUi fallback;
  return fallback;
}

bool UiServiceInstalled() { return gService != nullptr; }

const std::string& SelectedPrinterName() { return gPrinterName; }
void SetSelectedPrinterName(const std::string& name) { gPrinterName = name; }

// ---- message functions ----
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
  TMessageRequest r;
  r.Owner = DialogOwnerWindow(owner);
  r.Text = text;
  r.Caption = caption;
  r.Flags = flags;
  r.Icon = MessageBoxIcon(flags);
  r.Buttons = MessageBoxButtons(flags);
  // The default-button bits, shifted down, give an index: MB_DEFBUTTON2 (0x100) picks the second
  // button. An index past the list, such as the third button of a Yes/No box, falls back to the
  // first.
  size_t def = (flags & MB_DEFMASK) >> 8;
  r.DefaultButton = def < r.Buttons.size() ? r.Buttons[def] : r.Buttons[0];
  return UiService().MessageBox(TUiKind::MessageBox, r);
}

namespace {
std::string AppTitle() { return Application ? Application->Title() : std::string(); }
HWND ActiveOwner() { return DialogOwnerWindow(nullptr); }
}  // namespace

void RefuseUnholdableFileName(HWND owner, const std::string& sysName) {
  // Warns with the application title as caption, before the dialog reports failure.
  MessageBox(owner, UnholdableFileNameText(sysName), AppTitle(), MB_OK | MB_ICONWARNING);
}

int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
  // The toolkit's Russian captions (the program's language).
  static const std::string captions[] = {Ansi("Предупреждение"), Ansi("Ошибка"), Ansi("Информация"),
                                         Ansi("Подтверждение"), std::string()};
  static const TUiIcon icons[] = {TUiIcon::Warning, TUiIcon::Error, TUiIcon::Information, TUiIcon::Question,
                                  TUiIcon::None};
  TMessageRequest r;
  r.Owner = ActiveOwner();
  r.Text = msg;
  // Caption and icon are looked up by the message type's value. mtCustom takes the application
  // title instead of a fixed caption.
  r.Caption = type == mtCustom ? AppTitle() : captions[type];
  r.Icon = icons[type];
  // This table fixes the on-screen order of the buttons, whatever order the set holds them in.
  static const std::pair<TMsgDlgBtn, int> order[] = {
      {mbYes, mrYes},     {mbNo, mrNo},         {mbOK, mrOk},   {mbCancel, mrCancel},   {mbAbort, mrAbort},
      {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll}, {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}};
  for (auto& [b, id] : order)
    if (buttons.Contains(b)) r.Buttons.push_back(id);
  if (r.Buttons.empty()) r.Buttons.push_back(mrOk);
  // The default button: OK, else Yes, else the first.
  r.DefaultButton = r.Buttons[0];
  // The first OK or Yes in list order wins. Yes is listed before OK, so a set holding both
  // defaults to Yes.
  for (int id : r.Buttons)
    if (id == mrOk || id == mrYes) {
      r.DefaultButton = id;
      break;
    }
  return UiService().MessageBox(TUiKind::MessageDlg, r);
}

void ShowMessage(const std::string& msg) {
  TMessageRequest r;
  r.Owner = ActiveOwner();
  r.Text = msg;
  r.Caption = AppTitle();
  r.Buttons = {mrOk};
  r.DefaultButton = mrOk;
  // The answer is ignored; the box only informs.
  UiService().MessageBox(TUiKind::MessageDlg, r);
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& def) {
  std::string value = def;
  // Works on a copy and returns the default untouched when the service declines.
  if (!UiService().InputQuery(caption, prompt, value)) return def;
  return value;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  // The caller's value is left as it was unless the service accepts.
  std::string v = value;
  if (!UiService().InputQuery(caption, prompt, v)) return false;
  value = v;
  return true;
}

// ---- dialog components ----
HWND TCommonDialog::OwnerWindow() const {
  // Walks up the component owners to the first form. A form without a window passes nullptr to
  // DialogOwnerWindow, and with no form at all the active owner is used.
  for (TComponent* c = Owner(); c; c = c->Owner())
    if (auto* form = dynamic_cast<TCustomForm*>(c))
      return DialogOwnerWindow(form->HandleAllocated() ? form->WindowHandle() : nullptr);
  return ActiveOwner();
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), FFiles(new TStringList()) {}
TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() { return DoExecute(false); }

// The inverse of ParseFilter: {"Text","*.txt"} and {"All","*.*"} give "Text|*.txt|All|*.*".
void TOpenDialog::SetFilters(const std::vector<TFileFilter>& filters) {
  std::string s;
  for (size_t i = 0; i < filters.size(); ++i) {
    if (i) s += '|';
    s += filters[i].Caption + '|' + filters[i].Pattern;
  }
  FFilter = s;
}

bool TOpenDialog::DoExecute(bool save) {
  TFileDialogRequest r;
  r.Save = save;
  r.Owner = OwnerWindow();
  r.Title = FTitle;
  r.Filter = FFilter;
  r.FilterIndex = FFilterIndex;
  r.FileName = FFileName;
  r.InitialDir = FInitialDir;
  r.DefaultExt = FDefaultExt;
  r.Options = FOptions;
  // OnShow fires before the service call and OnClose after it, whatever the answer.
  if (OnShow) OnShow(this);
  bool ok = UiService().FileDialog(r);
  if (OnClose) OnClose(this);
  if (!ok) return false;
  // If any chosen name cannot be held in the ANSI code page, the whole answer is refused after a
  // warning, and the component keeps its previous file name, files and options.
  for (const std::string& sysName : r.ResultSysFiles)
    if (!AnsiHoldsFileName(sysName)) {
      RefuseUnholdableFileName(r.Owner, sysName);
      return false;
    }
  FFileName = r.ResultFileName;
  FFiles->Clear();
  // With a single selection the service fills only ResultFileName, so Files holds that one name.
  if (r.ResultFiles.empty())
    FFiles->Add(FFileName);
  else
    for (auto& f : r.ResultFiles) FFiles->Add(f);
  FFilterIndex = r.ResultFilterIndex;
  // The read-only box's final state is mirrored into the options either way.
  if (r.ResultReadOnly)
    FOptions.Include(ofReadOnly);
  else
    FOptions.Exclude(ofReadOnly);
  return true;
}

bool TColorDialog::Execute() {
  TColorDialogRequest r;
  r.Owner = OwnerWindow();
  r.Color = FColor;
  r.Options = FOptions;
  if (OnShow) OnShow(this);
  bool ok = UiService().ColorDialog(r);
  if (OnClose) OnClose(this);
  // On a declined dialog the colour stays as it was.
  if (ok) FColor = r.Color;
  return ok;
}

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner), FFont(new TFont()) {}
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
  TFontDialogRequest r;
  r.Owner = OwnerWindow();
  r.Name = FFont->Name();
  r.Height = FFont->Height();
  r.Style = FFont->Style();
  r.Color = FFont->Color();
  r.Charset = FFont->Charset();
  r.Options = FOptions;
  if (OnShow) OnShow(this);
  bool ok = UiService().FontDialog(r);
  if (OnClose) OnClose(this);
  if (!ok) return false;
  // The font is changed only on success, one property at a time.
  FFont->SetName(r.Name);
  FFont->SetHeight(r.Height);
  FFont->SetStyle(r.Style);
  FFont->SetColor(r.Color);
  FFont->SetCharset(r.Charset);
  return true;
}

namespace {
// Both print dialogs choose the printer, or a file to print to, for the
// program's printer object.
bool RunPrintDialog(TPrintDialogRequest& r) {
  // Seeds the request with the current printer and output file, and writes both back only when the
  // service accepts.
  r.PrinterName = SelectedPrinterName();
  r.OutputFileName = Printer()->OutputFileName();
  if (!UiService().PrintDialog(r)) return false;
  SetSelectedPrinterName(r.PrinterName);
  Printer()->SetOutputFileName(r.OutputFileName);
  return true;
}
}  // namespace

bool TPrintDialog::Execute() {
  TPrintDialogRequest r;
  r.Owner = OwnerWindow();
  r.Copies = FCopies;
  if (!RunPrintDialog(r)) return false;
  // Only the print dialog carries a copy count back.
  FCopies = r.Copies;
  return true;
}

bool TPrinterSetupDialog::Execute() {
  TPrintDialogRequest r;
  r.Owner = OwnerWindow();
  // Setup marks the request as printer setup, so the service and the fallback treat it as the
  // setup kind.
  r.Setup = true;
  return RunPrintDialog(r);
}

TFindDialog::TFindDialog(TComponent* owner) : TCommonDialog(owner) {}

// Asks the service to close a still-open dialog before the object goes away.
TFindDialog::~TFindDialog() {
  if (FShowing) {
    FShowing = false;
    UiService().CloseFindDialog(this);
  }
}

// Non-modal: returns true at once. The service reports later through DoFind, DoReplace and
// DoClosed.
bool TFindDialog::Execute() {
  FShowing = true;
  UiService().ShowFindDialog(this);
  return true;
}

void TFindDialog::CloseDialog() {
  if (!FShowing) return;
  FShowing = false;
  UiService().CloseFindDialog(this);
}

void TFindDialog::DoFind() {
  // frFindNext is set before each OnFind call.
  FOptions.Include(frFindNext);
  if (OnFind) OnFind(this);
}

void TFindDialog::DoReplace() {
  if (OnReplace) OnReplace(this);
}

void TFindDialog::DoClosed() {
  // Clearing FShowing first keeps a later CloseDialog or the destructor from asking the service to
  // close it again.
  FShowing = false;
  if (OnClose) OnClose(this);
}
