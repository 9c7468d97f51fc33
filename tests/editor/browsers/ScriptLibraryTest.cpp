// The script library in the running editor: the shipped scripts listed, the
// pop-up inserts and the caret, insert through the clipboard (and nothing
// with an empty view), where "~temp.html" goes, saving with the overwrite
// question, and the failure cases.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <filesystem>

#include "BrowsersFixture.h"
#include "Unit24.h"
#include "Unit27.h"
#include "W2kMain.h"
#include "platform/Clipboard.h"
#include "platform/testing/RecordingWebBrowser.h"

namespace {

// Only the browser engine is swapped for a recording one, so each test can read which paths Form24
// navigated to.
class ScriptLibraryTest : public BrowsersTest {
 protected:
  void SetUp() override {
    BrowsersTest::SetUp();
    SetWebBrowserEngineFactory([](TWebBrowser* b) -> std::unique_ptr<IWebBrowserEngine> {
      return std::make_unique<TRecordingWebBrowserEngine>(b);
    });
  }
  // The shipped scripts, copied into the scratch program folder.
  void InstallShippedScripts() {
    // The shipped script folder from the source tree is copied into the scratch program folder,
    // where the script window looks for it at start.
    std::filesystem::copy(std::string(BQS_SOURCE_DIR) + "/resources/Скрипты", OsPath("Скрипты"));
  }
  std::vector<std::string> Navigations() {
    TRecordingWebBrowserEngine* e = RecordingEngine(Form24->WebBrowser1);
    return e ? e->Navigations : std::vector<std::string>();
  }
};

// Each listed name is double-clicked, and the script it loads is checked. It must open with the
// exact JavaScript SCRIPT tag line, close its tag, hold a "// " comment and use CR LF. The labels
// and caption must show the name.
TEST_F(ScriptLibraryTest, ListsTheShippedScriptsEachAWholeScriptFragment) {
  InstallShippedScripts();
  Start();
  EXPECT_EQ(Form27->DirectoryListBox1->Directory(), AnsiPath("Скрипты"));
  EXPECT_EQ(Form27->Label1->Caption(), AnsiPath("Скрипты"));
  const std::vector<std::string> names = ItemsOf(Form27->FileListBox1);
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Pick(Form27->FileListBox1, name, LBN_DBLCLK);
    const std::string code = Form27->Memo1->Text();
    EXPECT_EQ(code.rfind("<SCRIPT language=\"JavaScript\">\r\n", 0), 0u);
    EXPECT_NE(code.find("</SCRIPT>"), std::string::npos);
    EXPECT_NE(code.find("// "), std::string::npos);
    // The first LF sits right after the first CR, so the first line ending is CR LF.
    EXPECT_EQ(code.find('\n'), code.find("\r\n") + 1);  // CR LF
    EXPECT_EQ(Form27->Label2->Caption(), name);
    EXPECT_EQ(Form27->Caption(), Ansi("Brindel Quillet Studio Scrivane - ") + name);
    // Russian in the name: the shipped names are Windows-1251 letters.
    EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](char ch) { return (unsigned char)ch >= 0xC0; }));
  }
}

// Without the script folder, the list opens on the program folder (given without its trailing
// delimiter) and no box appears.
TEST_F(ScriptLibraryTest, WithoutTheScriptFolderTheProgramFolderOpensAndNoBoxAppears) {
  Start();
  EXPECT_TRUE(Ui().History().empty());
  EXPECT_EQ(Form27->DirectoryListBox1->Directory(), ExcludeTrailingPathDelimiter(AnsiPath("")));
  // A click on an empty or unselected list loads nothing.
  Form27->Memo1->SetText("kept");
  // A double click on an empty or unselected list leaves Memo1's text as it was.
  Run(Form27, "FileListBox1DblClick");
  EXPECT_EQ(Form27->Memo1->Text(), "kept");
  EXPECT_TRUE(Ui().History().empty());
}

// Caret is the offset after the insert. It equals the text's length except for the paired tags,
// where offset 8 puts the caret between them. Over the two-letter selection "XY" at 3, the text
// replaces the selection and the caret moves to 3 + Caret.
TEST_F(ScriptLibraryTest, PopupInsertsReplaceTheSelectionAndPlaceTheCaret) {
  struct TCase {
    const char* Handler;
    const char* Text;
    int Caret;
  };
  const std::vector<TCase> cases = {
      {"SCRIPTSCRIPT1Click", "<SCRIPT></SCRIPT>", 8},
      {"SCRIPT1Click", "<SCRIPT>", 8},
      {"SCRIPT2Click", "</SCRIPT>", 9},
      {"N15Click", "<SCRIPT language=\"...\" src=...></SCRIPT>", 40},
      {"src1Click", "src=...", 7},
      {"N16Click", "language=\"...\"", 14},
  };
  Start();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Handler);
    Form27->Memo1->SetText("");
    Run(Form27, c.Handler);
    EXPECT_EQ(Form27->Memo1->Text(), c.Text);
    EXPECT_EQ(Form27->Memo1->SelStart(), c.Caret);
    // Over a selection.
    Form27->Memo1->SetText("ab XY cd");
    Form27->Memo1->SetSelStart(3);
    Form27->Memo1->SetSelLength(2);
    Run(Form27, c.Handler);
    EXPECT_EQ(Form27->Memo1->Text(), std::string("ab ") + c.Text + " cd");
    EXPECT_EQ(Form27->Memo1->SelStart(), 3 + c.Caret);
  }
  // The view's own edit commands.
  Form27->Memo1->SetText("one two");
  Form27->Memo1->SetSelStart(0);
  Form27->Memo1->SetSelLength(4);
  Run(Form27, "N6Click");
  EXPECT_EQ(Form27->Memo1->Text(), "two");
  EXPECT_EQ(Clipboard()->AsText(), "one ");
  Run(Form27, "N8Click");
  EXPECT_EQ(Form27->Memo1->Text(), "one two");
  Form27->Memo1->SetSelStart(4);
  Form27->Memo1->SetSelLength(3);
  Run(Form27, "N9Click");
  EXPECT_EQ(Form27->Memo1->Text(), "one ");
}

// An empty script view inserts nothing. The editor text and stale clipboard stay, and the window
// stays open.
TEST_F(ScriptLibraryTest, InsertGoesThroughTheClipboardAndAnEmptyViewDoesNothing) {
  StartWithText("ab SEL cd", 3, 3);
  Clipboard()->SetAsText("stale");
  Form27->Show();
  Form27->Memo1->SetText("");
  Run(Form27, "Button5Click");
  EXPECT_EQ(Memo()->Text(), "ab SEL cd");
  EXPECT_EQ(Clipboard()->AsText(), "stale");
  EXPECT_TRUE(Form27->Visible());
  const std::string script = "<SCRIPT>\r\nalert(1);\r\n</SCRIPT>";
  Form27->Memo1->SetText(script);
  // A script replaces the editor's selection through the clipboard, which keeps the script. The
  // window hides, and one Undo restores the original text.
  Run(Form27, "Button5Click");
  EXPECT_EQ(Memo()->Text(), "ab " + script + " cd");
  EXPECT_EQ(Clipboard()->AsText(), script);
  EXPECT_FALSE(Form27->Visible());
  Memo()->Undo();
  EXPECT_EQ(Memo()->Text(), "ab SEL cd");
  // "Скопировать всё".
  Clipboard()->SetAsText("");
  // Button6 copies the whole view to the clipboard.
  Run(Form27, "Button6Click");
  EXPECT_EQ(Clipboard()->AsText(), script);
}

// Button8's preview goes into the program folder until a script is opened through Button2's
// dialog. After that it goes beside that script, even when a later script is picked in the list
// from another folder.
TEST_F(ScriptLibraryTest, PreviewWritesBesideTheLastOpenedScriptElseInTheProgramFolder) {
  ForceDirectories(OsPath("elsewhere"));
  ForceDirectories(OsPath("other"));
  WriteFileBytes(OsPath("elsewhere/a.js"), "<SCRIPT>a</SCRIPT>");
  WriteFileBytes(OsPath("other/b.js"), "<SCRIPT>b</SCRIPT>");
  Start();
  Form27->Memo1->SetText("<SCRIPT>x</SCRIPT>");
  Run(Form27, "Button8Click");
  EXPECT_EQ(ReadFileBytes(OsPath("~temp.html")), "<SCRIPT>x</SCRIPT>");
  EXPECT_EQ(Navigations().back(), AnsiPath("~temp.html"));
  EXPECT_TRUE(Form24->Visible());
  // Opened through the dialog (which starts in the script folder).
  Ui().ExpectFileDialog(false, AnsiPath("elsewhere/a.js"));
  Run(Form27, "Button2Click");
  EXPECT_EQ(Form27->Memo1->Text(), "<SCRIPT>a</SCRIPT>");
  EXPECT_EQ(Ui().History().back().Caption, "Velmora Open");
  // A script picked in the list from another folder does not move it.
  Form27->DirectoryListBox1->SetDirectory(AnsiPath("other"));
  Pick(Form27->FileListBox1, "b.js", LBN_DBLCLK);
  Run(Form27, "Button8Click");
  // The picked script's text is written, but to the folder of the script opened through the
  // dialog.
  EXPECT_EQ(ReadFileBytes(OsPath("elsewhere/~temp.html")), "<SCRIPT>b</SCRIPT>");
  EXPECT_EQ(Navigations().back(), AnsiPath("elsewhere/~temp.html"));
  // Script folder button.
  Run(Form27, "Button4Click");
  EXPECT_EQ(Form27->DirectoryListBox1->Directory(), ExcludeTrailingPathDelimiter(AnsiPath("")));
}

// "blocked" is a file, so no preview can be written under it. Button8 shows an error box,
// navigates nowhere and leaves the browser hidden.
TEST_F(ScriptLibraryTest, PreviewIntoAFolderThatCannotBeWrittenShowsTheErrorAndNoPreview) {
  WriteFileBytes(OsPath("blocked"), "a file, not a folder");
  Start();
  Ui().ExpectFileDialog(false, AnsiPath("blocked/s.js"));
  Form27->OpenDialog1->Execute();
  const size_t before = Navigations().size();
  Form24->Hide();
  Ui().ExpectMessage(IDOK);
  RunGuarded(Form27, "Button8Click");
  EXPECT_EQ(Ui().History().back().Icon, TUiIcon::Error);
  EXPECT_EQ(Navigations().size(), before);
  EXPECT_FALSE(Form24->Visible());
}

// A symlink at the program folder's "~temp.html" is refused. The error box names the path,
// victim.txt keeps its bytes and nothing is navigated.
TEST_F(ScriptLibraryTest, PreviewIsNeverWrittenThroughALink) {
  WriteFileBytes(OsPath("victim.txt"), "victim's");
  ASSERT_EQ(::symlink("victim.txt", OsPath("~temp.html").c_str()), 0);
  Start();
  Form27->Memo1->SetText("<SCRIPT>x</SCRIPT>");
  const size_t before = Navigations().size();
  Ui().ExpectMessage(IDOK);
  RunGuarded(Form27, "Button8Click");
  EXPECT_NE(Ui().History().back().Text.find(AnsiPath("~temp.html")), std::string::npos) << Ui().History().back().Text;
  EXPECT_EQ(ReadFileBytes(OsPath("victim.txt")), "victim's");
  EXPECT_EQ(Navigations().size(), before);
}

// The preview copies and the script library's save tell a refusal in the
// user's words: the file, and why, as the document's own save does.
TEST_F(ScriptLibraryTest, RefusedWritesNameTheFileAndTheReasonInRussian) {
  // Three writers are tried against the same obstacles. Their paths are all in "site": the main
  // preview copy (from Main's OpenDialog), the script preview, and the script save to the same
  // "~temp.html".
  ForceDirectories(AnsiPath("site"));
  WriteFileBytes(OsPath("victim.txt"), "victim's");
  WriteFileBytes(OsPath("blocked"), "a file, not a folder");
  Start();
  Main()->OpenDialog->SetFileName(AnsiPath("site/index.html"));
  Ui().ExpectFileDialog(false, AnsiPath("site/s.js"));
  Form27->OpenDialog1->Execute();
  const std::string copy = AnsiPath("site/") + PreviewCopyName();
  const std::string temp = AnsiPath("site/~temp.html");
  struct TWriter {
    std::function<void()> Run;
    std::string Path;
  };
  // Each answers the refusal's box.
  const TWriter writers[] = {
      {[&] {
         Ui().ExpectMessage(IDOK);
         RunGuarded(Main(), "N201Click");
       },
       copy},
      {[&] {
         Ui().ExpectMessage(IDOK);
         RunGuarded(Form27, "Button8Click");
       },
       temp},
      {[&] {
         // The obstacle already at the path brings the overwrite question, answered Yes, before
         // the error box.
         Ui().ExpectFileDialog(true, temp).ExpectMessage(IDYES).ExpectMessage(IDOK);
         RunGuarded(Form27, "Button3Click");
       },
       temp},
  };
  struct TObstacle {
    const char* Name;
    std::function<void(const std::string&)> Make;
    const char* Reason;
  };
  // A FIFO and a folder at the target each have their own reason. The expected box text is
  // FileErrorText built from the could-not-create phrase, the path and that reason.
  const TObstacle obstacles[] = {
      {"a pipe", [](const std::string& os) { ASSERT_EQ(::mkfifo(os.c_str(), 0600), 0); },
       "Это не файл с данными, а канал, сокет или устройство."},
      {"a folder", [](const std::string& os) { ASSERT_EQ(::mkdir(os.c_str(), 0700), 0); },
       "На месте файла находится папка."},
  };
  // After each round the obstacle is removed. rmdir removes the folder and unlink the FIFO, each
  // doing nothing to the other kind.
  for (const TWriter& w : writers) {
    for (const TObstacle& o : obstacles) {
      const std::string os = SysFileName(w.Path);
      o.Make(os);
      w.Run();
      EXPECT_EQ(Ui().History().back().Text, FileErrorText(Ansi("Не удаётся создать файл"), w.Path, Ansi(o.Reason)))
          << w.Path << ", " << o.Name;
      EXPECT_EQ(Ui().History().back().Icon, TUiIcon::Error);
      ::rmdir(os.c_str());
      ::unlink(os.c_str());
    }
  }
  // A link at a preview copy's name is refused for what it is.
  for (int i = 0; i < 2; ++i) {
    const std::string os = SysFileName(writers[i].Path);
    ASSERT_EQ(::symlink(OsPath("victim.txt").c_str(), os.c_str()), 0);
    writers[i].Run();
    EXPECT_EQ(Ui().History().back().Text, FileErrorText(Ansi("Не удаётся создать файл"), writers[i].Path,
                                                        Ansi("На месте файла находится символическая ссылка.")));
    ::unlink(os.c_str());
  }
  // Across all rounds the link targets were never written.
  EXPECT_EQ(ReadFileBytes(OsPath("victim.txt")), "victim's");
  // A folder that cannot be: the missing folder, in Russian.
  Main()->OpenDialog->SetFileName(AnsiPath("blocked/index.html"));
  Ui().ExpectMessage(IDOK);
  RunGuarded(Main(), "N201Click");
  EXPECT_EQ(Ui().History().back().Text,
            FileErrorText(Ansi("Не удаётся создать файл"), AnsiPath("blocked/") + PreviewCopyName(),
                          Ansi("Папка файла не найдена.")));
  // No box came up beyond the ones given answers.
  EXPECT_EQ(Ui().UnexpectedCount(), 0);
}

// Button3 saves the script view. A cancelled dialog does nothing. An existing file brings a
// MessageDlg question: No keeps it and Yes overwrites it. A new file adds only the dialog's own
// record.
TEST_F(ScriptLibraryTest, SaveAsksBeforeOverwritingAndKeepsTheOldFileOnFailure) {
  WriteFileBytes(OsPath("old.jsl"), "old");
  Start();
  Form27->Memo1->SetText("new");
  // Cancelled dialog: nothing.
  Ui().ExpectFileDialog(true, "");
  Run(Form27, "Button3Click");
  // "No" keeps the file.
  Ui().ExpectFileDialog(true, AnsiPath("old.jsl"));
  Ui().ExpectMessage(IDNO);
  Run(Form27, "Button3Click");
  EXPECT_EQ(ReadFileBytes(OsPath("old.jsl")), "old");
  EXPECT_EQ(Ui().History().back().Kind, TUiKind::MessageDlg);
  // "Yes" writes it.
  Ui().ExpectFileDialog(true, AnsiPath("old.jsl"));
  Ui().ExpectMessage(IDYES);
  Run(Form27, "Button3Click");
  EXPECT_EQ(ReadFileBytes(OsPath("old.jsl")), "new");
  // A new file: no question.
  const size_t boxes = Ui().History().size();
  Ui().ExpectFileDialog(true, AnsiPath("fresh.jsl"));
  Run(Form27, "Button3Click");
  EXPECT_EQ(ReadFileBytes(OsPath("fresh.jsl")), "new");
  EXPECT_EQ(Ui().History().size(), boxes + 1);
  EXPECT_EQ(Ui().History().back().Caption, "Velmora Save");
  // The default extension is "jsl".
  EXPECT_EQ(SaveExtension("*.*", Form27->SaveDialog1->DefaultExt()), "jsl");
  // Unwritable: the error box and no file.
  WriteFileBytes(OsPath("blocked"), "x");
  // "blocked" is a file, so the save under it fails with an error box.
  Ui().ExpectFileDialog(true, AnsiPath("blocked/s.jsl"));
  Ui().ExpectMessage(IDOK);
  RunGuarded(Form27, "Button3Click");
  EXPECT_EQ(Ui().History().back().Icon, TUiIcon::Error);
}

}  // namespace
