// The main window's document file commands: new, open (also read-only and
// as a new document), the system files, save, save as, the type and page
// templates, new from the clipboard, RTF conversion and the rich-text
// viewer, text printing, printer setup and printing of the browser
// window's page. Their items and buttons are rows of MainWindowRows.cpp.
#include <errno.h>
#include <sys/stat.h>
#include <time.h>

#include <ctime>
#include <initializer_list>
#include <vector>

#include "SrcEditTextBuffer.h"
#include "SrcMemo.h"
#include "Unit24.h"
#include "Unit25.h"
#include "W2kMain.h"
#include "XpProgress.h"
#include "platform/Classes.h"
#include "platform/CodePage.h"
#include "platform/Printers.h"
#include "platform/ReplaceFileStream.h"
#include "platform/Shell.h"
#include "platform/SysUtils.h"

namespace {

// The three system files of the Сервис > Система menu: the items keep
// their captions ("Win.ini", "Boot.ini", "System.ini"), the files are this
// system's own configuration files (the items' hints name them).
const char* const kSystemFiles[] = {"/etc/profile", "/etc/fstab", "/etc/hosts"};

// The type templates (folder "Шаблоны") and the page templates (folder
// "HTML шаблоны"), relative to the program folder.
const char kTemplateHtml[] = "Шаблоны/HTML.txt";
// Every template path is relative to the program folder and is passed through Ansi before
// NewFromTemplate prefixes ProgramDir().
const char kTemplateXml[] = "Шаблоны/XML.txt";
const char kTemplateCss[] = "Шаблоны/CSS.txt";
const char kTemplateJs[] = "Шаблоны/JS.txt";
const char kTemplatePhp[] = "Шаблоны/PHP.txt";
const char kTemplatePerl[] = "Шаблоны/PERL.txt";
// Every page template opens under the same label as the HTML type template.
const char kPagePlain[] = "HTML шаблоны/Простейшие шаблоны/Стандарт без оформления.html";
const char kPageColour[] = "HTML шаблоны/Простейшие шаблоны/Стандарт с применением цвета.html";
const char kPageStyles[] = "HTML шаблоны/Простейшие шаблоны/Стандарт с применением стилей и цвета.html";
const char kPageOwnStyle[] = "HTML шаблоны/Создание своего стиля/Стили.html";
const char kPageAzure[] = "HTML шаблоны/Табличные шаблоны/Небесная лазурь.html";
const char kPageNight[] = "HTML шаблоны/Табличные шаблоны/Поздняя ночь.html";
const char kPageRaspberry[] = "HTML шаблоны/Табличные шаблоны/Лесная малинка.html";
const char kPageFrames[] = "HTML шаблоны/Фреймы/index.html";

// This one label serves the HTML type template, all eight page templates and PresentNewWebPage.
std::string NewWebPageLabel() { return Ansi("Новая веб-страница"); }

// Whether anything at all (a file, a folder, a pipe, a device, a link)
// goes by the name.
bool NameTaken(const std::string& path) {
  // lstat does not follow a link, so a link whose target is gone still counts as taken. An empty
  // path is never taken and makes no system call.
  struct stat st;
  return !path.empty() && ::lstat(SysFileName(path).c_str(), &st) == 0;
}

// The message of a failed save: the file, the reason in the user's words
// (the system's own only for the rare ones), and that nothing was lost.
std::string SaveFailureText(const std::string& path, const EStreamError& e) {
  // This generic sentence is the reason whenever neither branch below replaces it.
  std::string reason = Ansi("Файл не удалось записать.");
  // Permission is refused and nothing exists by the name, so the refusal is the folder's. When the
  // name exists, the refusal concerns the file and takes the general branch.
  if ((e.ErrorCode == EACCES || e.ErrorCode == EPERM) && !NameTaken(path)) {
    // No new file may be made in the folder: it is the folder that is shut.
    reason = Ansi("Нет разрешения на создание файлов в папке \"") + ExtractFileDir(path) + "\".";
  } else if (e.ErrorCode) {
    const std::string words = SysErrorReason(e.ErrorCode, true);
    // When the user-worded reason is just the system message, the generic sentence keeps it in
    // parentheses. Otherwise the user-worded reason replaces the generic sentence.
    reason = words == SysErrorMessage(e.ErrorCode) ? reason + " (" + words + ")" : words;
  } else {
    // A zero code carries no system error, so the stream's own message is shown.
    reason += " (" + e.Message() + ")";
  }
  // "\n\r" separates lines, as in every message of this window.
  return Ansi("Не удалось сохранить файл \"") + path + "\".\n\r" + reason + "\n\r" +
         Ansi("Документ не сохранён: его текст остался в редакторе.");
}

void FocusEditor(TSrcMemo* memo) {
  // The guard means a load done while the window is hidden or disabled does not try to move focus.
  if (memo->CanFocus()) memo->SetFocus();
}

}  // namespace

// ---------------------------------------------------------------------------
// new and open

void TZod2uAppForm::FileNew1Execute(TObject*) {
  // On Cancel, or on a save that fails, ConfirmSaveChanges calls Abort, and none of the steps
  // below run.
  ConfirmSaveChanges();
  SaveDialog->SetInitialDir(GetMyDocumentsDir());
  // The file name becomes the untitled name, and DocName becomes the label that the save prompt
  // shows.
  FCurrentFileName = UntitledName();
  DocName = Ansi("Новый файл");
  Memo1->Lines()->Clear();
  Memo1->SetModified(false);
  progres->SetPosition(0);
  SetDocumentCaption(Ansi("Новый файл"));
}

// Open uses filter 1 and N52 uses filter 16. Otherwise they are the same command.
void TZod2uAppForm::OpenDocument(int filterIndex) {
  ConfirmSaveChanges();
  OpenDialog->SetFilterIndex(filterIndex);
  if (!OpenDialog->Execute()) return;
  std::string path = OpenDialog->FileName();
  // The offer comes before the load, so a restored text is the one that gets loaded.
  OfferInterruptedSave(path);
  // A failed load leaves the document and its names as they were.
  Memo1->Lines()->LoadFromFile(path);
  FCurrentFileName = path;
  DocName = path;
  FocusEditor(Memo1);
  Memo1->SetModified(false);
  // The dialog's read-only check box decides whether the loaded text can be edited.
  Memo1->SetReadOnly(OpenDialog->Options().Contains(ofReadOnly));
  SetDocumentCaption(ExtractFileName(path));
}

void TZod2uAppForm::FileOpen1Execute(TObject*) { OpenDocument(1); }

void TZod2uAppForm::N52Click(TObject*) { OpenDocument(16); }

// This opens a file as a new document. The text is loaded, but the document stays untitled and is
// labelled, for example, "Новый_index.html" for index.html. It is marked modified, so Save goes to
// Save As and the source file is not written over.
void TZod2uAppForm::N192Click(TObject*) {
  ConfirmSaveChanges();
  if (!OpenDialog->Execute()) return;
  std::string path = OpenDialog->FileName();
  OfferInterruptedSave(path);
  // Load first: names, caption and flags change only once the text is in.
  Memo1->Lines()->LoadFromFile(path);
  std::string label = Ansi("Новый_") + ExtractFileName(path);
  FCurrentFileName = UntitledName();
  DocName = label;
  Memo1->SetModified(true);
  Memo1->SetReadOnly(OpenDialog->Options().Contains(ofReadOnly));
  SetDocumentCaption(label);
}

// This opens a path without a dialog and leaves the read-only flag as it was.
void TZod2uAppForm::OpenFixedFile(const std::string& path) {
  ConfirmSaveChanges();
  OfferInterruptedSave(path);
  Memo1->Lines()->LoadFromFile(path);
  FCurrentFileName = path;
  DocName = path;
  FocusEditor(Memo1);
  Memo1->SetModified(false);
  SetDocumentCaption(ExtractFileName(path));
}

namespace {

// "13.12.2026 в 04:50", local time.
std::string SaveStartText(std::int64_t started) {
  // started is taken as a time_t. If localtime_r fails, the text stays empty and the function
  // returns an empty string.
  time_t secs = static_cast<time_t>(started);
  struct tm lt {};
  char text[32] = "";
  if (localtime_r(&secs, &lt)) std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &lt);
  std::string s = text;
  std::size_t space = s.find(' ');
  // Only the first space, the one between date and time, becomes " в ".
  return space == std::string::npos ? s : s.substr(0, space) + Ansi(" в ") + s.substr(space + 1);
}

}  // namespace

// Nothing is offered when no interrupted save is recorded for the path. A journal that cannot be
// read only warns. Otherwise the user may restore the backup.
void TZod2uAppForm::OfferInterruptedSave(const std::string& path) {
  TInterruptedSave save;
  if (!FindInterruptedSave(path, save)) return;
  if (save.JournalError) {
    // Nothing is believed or removed: the journal and every backup stay.
    LastAnswer = static_cast<uint16_t>(MessageBox(
        WindowHandle(),
        Ansi("Не удалось прочитать журнал прерванного сохранения файла \"") + path + "\" (\"" +
            AnsiFileName(save.Journal) + "\").\n\r" + SysErrorReason(save.JournalError) + "\n\r" +
            Ansi("Журнал и копии прежнего текста оставлены как есть; файл открывается таким, какой он есть."),
        ProgramTitle, MB_OK | MB_ICONWARNING));
    return;
  }
  // The backup's name is converted for display once and is reused by both the offer and the
  // failure message.
  const std::string backup = AnsiFileName(save.Backup);
  std::string text = Format(Ansi("Сохранение файла \"%s\" было прервано (начато %s), и в файле может остаться "
                                 "только часть текста.\n\rПрежний текст файла, каким он был до этого сохранения, "
                                 "сохранён в копии \"%s\".\n\r")
                                .c_str(),
                            path.c_str(), SaveStartText(save.Started).c_str(), backup.c_str());
  // Damaged is set when the backup no longer matches what was written. The restore is still
  // offered.
  if (save.Damaged)
    text += Ansi(
        "Внимание: копия изменилась после сохранения (её размер или содержимое не те, что были "
        "записаны), и может быть неполной.\n\r");
  text += Ansi(
      "Восстановить прежний текст? (\"Да\" оставит нынешний текст файла в отдельной копии рядом с "
      "прежней; \"Нет\" откроет файл как есть, копия останется.)");
  // Any answer other than Yes opens the file as it is and leaves the backup in place.
  if (MessageDlg(text, mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
  std::string kept;
  try {
    // On success, kept receives the name of the copy of the file's current text, or stays empty
    // when no copy was made.
    RestoreInterruptedSave(save, &kept);
  } catch (const EStreamError& e) {
    // The copy stays: the next open offers it again.
    const std::string reason = e.ErrorCode ? SysErrorReason(e.ErrorCode, true) : e.Message();
    LastAnswer = static_cast<uint16_t>(MessageBox(WindowHandle(),
                                                  Ansi("Не удалось восстановить прежний текст файла \"") + path +
                                                      "\".\n\r" + reason + "\n\r" +
                                                      Ansi("Копия прежнего текста осталась в \"") + backup + "\".",
                                                  ProgramTitle, MB_OK | MB_ICONERROR));
    return;
  }
  // An empty kept means no separate copy was made, so no message is shown.
  if (!kept.empty())
    LastAnswer = static_cast<uint16_t>(MessageBox(WindowHandle(),
                                                  Ansi("Прежний текст файла \"") + path +
                                                      Ansi("\" восстановлен. Текст, который был в файле до "
                                                           "восстановления, сохранён в копии \"") +
                                                      AnsiFileName(kept) + "\".",
                                                  ProgramTitle, MB_OK | MB_ICONINFORMATION));
}

// Each menu item opens one entry of kSystemFiles, by index 0, 1 or 2.
void TZod2uAppForm::Winini1Click(TObject*) { OpenFixedFile(kSystemFiles[0]); }
void TZod2uAppForm::Bootini1Click(TObject*) { OpenFixedFile(kSystemFiles[1]); }
void TZod2uAppForm::Systemini1Click(TObject*) { OpenFixedFile(kSystemFiles[2]); }

// If the new-document prompt aborts, the exception ends the command before the paste.
void TZod2uAppForm::N426Click(TObject* Sender) {
  FileNew1Execute(Sender);
  Memo1->PasteClipboard();
}

// ---------------------------------------------------------------------------
// templates

void TZod2uAppForm::NewFromTemplate(const std::string& label, const std::string& relativePath) {
  ConfirmSaveChanges();
  // Load first: a missing template leaves the document as it was.
  Memo1->Lines()->LoadFromFile(ProgramDir() + relativePath);
  // The text is loaded before PresentUntitled runs, so a failed load leaves the names as they were
  // too.
  PresentUntitled(label);
}

void TZod2uAppForm::PresentUntitled(const std::string& label) {
  FCurrentFileName = UntitledName();
  DocName = label;
  // Filter 7 matches N62's Save As. The document is marked modified, so a template is saved under
  // a new name and is never written back to the template itself.
  SaveDialog->SetFilterIndex(7);
  Memo1->SetModified(true);
  SetDocumentCaption(label);
}

void TZod2uAppForm::PresentNewWebPage() { PresentUntitled(NewWebPageLabel()); }

void TZod2uAppForm::N104Click(TObject*) { NewFromTemplate(NewWebPageLabel(), Ansi(kTemplateHtml)); }
void TZod2uAppForm::N102Click(TObject*) { NewFromTemplate("XML", Ansi(kTemplateXml)); }
void TZod2uAppForm::N103Click(TObject*) { NewFromTemplate("CSS", Ansi(kTemplateCss)); }
void TZod2uAppForm::HTML4Click(TObject*) { NewFromTemplate("JS", Ansi(kTemplateJs)); }
void TZod2uAppForm::N196Click(TObject*) { NewFromTemplate("PHP", Ansi(kTemplatePhp)); }
void TZod2uAppForm::Velmora3Click(TObject*) { NewFromTemplate("PERL", Ansi(kTemplatePerl)); }
void TZod2uAppForm::N553Click(TObject*) { NewFromTemplate(NewWebPageLabel(), Ansi(kPagePlain)); }
void TZod2uAppForm::N554Click(TObject*) { NewFromTemplate(NewWebPageLabel(), Ansi(kPageColour)); }
void TZod2uAppForm::N555Click(TObject*) { NewFromTemplate(NewWebPageLabel(), Ansi(kPageStyles)); }
void TZod2uAppForm::N557Click(TObject*) { NewFromTemplate(NewWebPageLabel(), Ansi(kPageOwnStyle)); }
void TZod2uAppForm::N559Click(TObject*) { NewFromTemplate(NewWebPageLabel(), Ansi(kPageAzure)); }
void TZod2uAppForm::N560Click(TObject*) { NewFromTemplate(NewWebPageLabel(), Ansi(kPageNight)); }
void TZod2uAppForm::N570Click(TObject*) { NewFromTemplate(NewWebPageLabel(), Ansi(kPageRaspberry)); }
void TZod2uAppForm::N572Click(TObject*) { NewFromTemplate(NewWebPageLabel(), Ansi(kPageFrames)); }

void TZod2uAppForm::N564Click(TObject*) {
  // This opens the page-template folder with the system shell rather than in the editor.
  ShellOpenDocument(nullptr, "open", ProgramDir() + Ansi("HTML шаблоны"), SW_SHOWNORMAL);
}

// ---------------------------------------------------------------------------
// save

void TZod2uAppForm::FileSave1Execute(TObject*) { SaveDocument(); }

void TZod2uAppForm::FileSaveAs1Execute(TObject*) { SaveDocumentAs(1); }

void TZod2uAppForm::N62Click(TObject*) { SaveDocumentAs(7); }

// Stream errors are reported here and become false, so callers only test the result.
bool TZod2uAppForm::WriteDocument(const std::string& path) {
  try {
    Memo1->Lines()->SaveToFile(path);
  } catch (const EStreamError& e) {
    // The document keeps its text, names and modified flag.
    LastAnswer =
        static_cast<uint16_t>(MessageBox(WindowHandle(), SaveFailureText(path, e), ProgramTitle, MB_OK | MB_ICONERROR));
    return false;
  }
  return true;
}

// An untitled document goes to Save As with filter 1. The names, caption and modified flag change
// only after the write succeeds.
bool TZod2uAppForm::SaveDocument() {
  if (DocumentUntitled()) return SaveDocumentAs(1);
  if (!WriteDocument(FCurrentFileName)) return false;
  DocName = FCurrentFileName;
  SetDocumentCaption(ExtractFileName(FCurrentFileName));
  Memo1->SetModified(false);
  return true;
}

// Yes is the only answer that allows the overwrite, so No and Cancel both return false. A free or
// empty name needs no question.
bool TZod2uAppForm::ConfirmOverwrite(const std::string& path) {
  if (!NameTaken(path)) return true;
  std::string text =
      Format(Ansi("Файл с именем %s уже существует.\n\rВы хотите заменить его, перезаписав поверх старого?").c_str(),
             path.c_str());
  return MessageDlg(text, mtConfirmation, mbYesNoCancel, 0) == mrYes;
}

bool TZod2uAppForm::SaveDocumentAs(int filterIndex) {
  SaveDialog->SetFilterIndex(filterIndex);
  // The current name, which for an untitled document is the untitled name, prefills the dialog.
  SaveDialog->SetFileName(FCurrentFileName);
  if (!SaveDialog->Execute()) return false;
  std::string path = SaveDialog->FileName();
  if (!ConfirmOverwrite(path)) return false;
  if (!WriteDocument(path)) return false;
  FCurrentFileName = path;
  DocName = path;
  SetDocumentCaption(ExtractFileName(path));
  Memo1->SetModified(false);
  return true;
}

// ---------------------------------------------------------------------------
// RTF

void TZod2uAppForm::RTF1Click(TObject*) {
  // The editor text goes into Form25's rich edit, and its lines are saved to the chosen file. The
  // rich edit is cleared on every path, including when an exception is rethrown.
  TRichEdit* rtf = Form25->RichEdit1;
  rtf->SetText(Memo1->Text());
  try {
    if (richsave->Execute()) {
      std::string path = richsave->FileName();
      if (ConfirmOverwrite(path)) {
        rtf->Lines()->SaveToFile(path);
        // The message names the document by the file part of its current name.
        LastAnswer = static_cast<uint16_t>(
            MessageBox(WindowHandle(),
                       Ansi("Файл \"") + ExtractFileName(FCurrentFileName) +
                           Ansi("\" был успешно сконвертирован в формат RTF и сохранен под именем \"") +
                           ExtractFileName(path) + "\" !",
                       ProgramTitle, MB_OK | MB_ICONINFORMATION));
      }
    }
  } catch (...) {
    rtf->Clear();
    throw;
  }
  rtf->Clear();
}

// This shows the editor's text in Form25 without saving anything.
void TZod2uAppForm::VelmoraRichTextViewer1Click(TObject*) {
  Form25->RichEdit1->SetText(Memo1->Text());
  Form25->SetCaption(Ansi("Конвертация файла \"") + ExtractFileName(FCurrentFileName) + Ansi("\" в формат RTF"));
  Form25->Show();
}

// This loads a user-chosen file into Form25 and shows its path as the caption.
void TZod2uAppForm::RichtextViewer1Click(TObject*) {
  if (!rich->Execute()) return;
  std::string path = rich->FileName();
  Form25->RichEdit1->Lines()->LoadFromFile(path);
  Form25->SetCaption(path);
  Form25->Show();
}

// Form25 is shown with whatever text it last received.
void TZod2uAppForm::RichtextViewer2Click(TObject*) { Form25->Show(); }

// ---------------------------------------------------------------------------
// printing

void TZod2uAppForm::N37Click(TObject*) {
  // The editor's lines are printed one by one in the editor's font. If an exception occurs
  // mid-job, an active print job is aborted and the exception is rethrown, so Close runs only
  // after a complete pass.
  if (!PrintDialog1->Execute()) return;
  TPrinter* printer = Printer();
  TPrinterText prn(printer);
  prn.Rewrite();
  try {
    printer->Canvas()->SetFont(Memo1->Font());
    TStrings* lines = Memo1->Lines();
    for (int i = 0, n = lines->Count(); i < n; ++i) prn.WriteLine(lines->Strings(i));
  } catch (...) {
    if (printer->Printing()) printer->Abort();
    throw;
  }
  prn.Close();
}

void TZod2uAppForm::N40Click(TObject*) { PrinterSetupDialog1->Execute(); }

// Printing asks the user first, but the preview opens without a prompt.
void TZod2uAppForm::N529Click(TObject*) { Form24->WebBrowser1->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER); }

void TZod2uAppForm::N530Click(TObject*) {
  Form24->WebBrowser1->ExecWB(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_DONTPROMPTUSER);
}
