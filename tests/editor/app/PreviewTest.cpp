// The preview, outside-program, mail, link and file-information commands
// of the running editor (offscreen Qt): the exact shell starts through a
// recording shell, the preview copy's bytes and folder, the boxes' texts,
// and the commands that end when their box is cancelled.
#include <sys/stat.h>
#include <unistd.h>
#include <QDeadlineTimer>

#include <cstdlib>
#include <functional>
#include <optional>

#include "EditorAppFixture.h"
#include "InternetLinks.h"
#include "MainWindowRows.h"
#include "SrcEditTextBuffer.h"
#include "SrcMemo.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit24.h"
#include "Unit6.h"
#include "Unit7.h"
#include "W2kMain.h"
#include "WebAddress.h"
#include "WindowRegistry.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/Shell.h"
#include "platform/SysUtils.h"
#include "platform/testing/RecordingShell.h"
#include "platform/testing/RecordingWebBrowser.h"

namespace {

// Writes a two-line shell script that exits 0 and sets mode 0755 (owner read/write/execute, others
// read/execute), so the file can be started as a program.
void MakeProgram(const std::string& osPath) {
  WriteFileBytes(osPath, "#!/bin/sh\nexit 0\n");
  ::chmod(osPath.c_str(), 0755);
}

// Each test in this fixture runs with three things swapped in: a recording web browser engine, a
// search path set to the scratch "bin" folder, and FShell as the shell backend. Tests therefore
// check shell starts and browser navigations as data instead of launching anything.
class PreviewTest : public EditorAppTest {
 protected:
  void SetUp() override {
    EditorAppTest::SetUp();
    // The factory is set before Start creates the forms, so Form24's WebBrowser1 gets a
    // TRecordingWebBrowserEngine, which Navigations() reads back.
    SetWebBrowserEngineFactory([](TWebBrowser* b) -> std::unique_ptr<IWebBrowserEngine> {
      return std::make_unique<TRecordingWebBrowserEngine>(b);
    });
    // The scope points the search path at the scratch "bin" folder. The expected targets
    // AnsiPath("bin/xcalc") and AnsiPath("bin/opera") are found there.
    FPath.emplace(OsPath("bin"));
    // The scopes sit in optionals so TearDown can end them explicitly, in the reverse order of
    // SetUp, before the base fixture tears the application down.
    FShellScope.emplace(&FShell);
  }
  void TearDown() override {
    // The shell backend is restored first, then the search path, then the base TearDown runs. This
    // is the reverse of the order SetUp installed them.
    FShellScope.reset();
    FPath.reset();
    EditorAppTest::TearDown();
  }
  // The one start since the last call.
  TShellStart Only() {
    // This fails the test unless exactly one start was recorded. With none it returns a default
    // TShellStart, so the caller's field checks fail instead of reading past an empty vector.
    // Clearing the list means the next call sees only newer starts.
    EXPECT_EQ(FShell.Starts.size(), 1u);
    TShellStart s = FShell.Starts.empty() ? TShellStart() : FShell.Starts.back();
    FShell.Starts.clear();
    return s;
  }
  std::vector<std::string> Navigations() {
    // RecordingEngine can return null. An empty list then stands for "nothing navigated".
    TRecordingWebBrowserEngine* e = RecordingEngine(Form24->WebBrowser1);
    return e ? e->Navigations : std::vector<std::string>();
  }
  // A saved document at a path of the program folder.
  void SaveAs(const std::string& name) {
    // The fixed text plus an accepted save dialog for the given path let FileSaveAs1 write without
    // a real dialog. Afterwards the document has a file name and is unmodified, which the
    // outside-browser and file-information tests rely on.
    Main()->Memo1->SetText("<p>saved</p>");
    Ui().ExpectFileDialog(true, AnsiPath(name));
    Main()->FileSaveAs1->Execute();
  }

  // Starts collects every shell start in order. Result decides whether a start reports success;
  // the refused-start case sets it to false.
  TRecordingShell FShell;
  std::optional<TSearchPathScope> FPath;
  std::optional<TShellBackendScope> FShellScope;
};

// With no open-dialog file name, the preview copy goes into the program folder under
// PreviewCopyName(). Once OpenDialog has a name, the copy goes beside that file instead.
TEST_F(PreviewTest, PreviewWritesTheCopyBesideTheLastOpenedFileElseInTheProgramFolder) {
  Start();
  TZod2uAppForm* m = Main();
  // The text is converted to the ANSI code page and keeps its CR LF. The byte check below expects
  // exactly these bytes, with no line-ending or code-page change.
  m->Memo1->SetText(Ansi("первая\r\n<b>вторая</b>"));
  m->Memo1->SetModified(true);
  m->N201Click(nullptr);
  // ProgramDir() already ends in a delimiter, so the copy's name is appended directly.
  const std::string inProgram = ProgramDir() + PreviewCopyName();
  EXPECT_EQ(ReadFileBytes(SysFileName(inProgram)), Ansi("первая\r\n<b>вторая</b>"));
  // The browser window gets exactly one navigation, to the copy's own path, not to any document
  // file.
  EXPECT_EQ(Navigations(), std::vector<std::string>{inProgram});
  EXPECT_TRUE(Form24->Visible());
  // Previewing does not save: the document stays modified and untitled.
  EXPECT_TRUE(m->Memo1->Modified());
  EXPECT_TRUE(m->DocumentUntitled());

  // After a file was chosen in the open dialog: beside it.
  ForceDirectories(OsPath("site"));
  // Only the dialog's FileName is set; the dialog is never run. That stored name alone moves the
  // preview copy into "site".
  m->OpenDialog->SetFileName(AnsiPath("site/index.html"));
  m->N201Click(nullptr);
  EXPECT_TRUE(FileExists(AnsiPath("site/") + PreviewCopyName()));
  EXPECT_EQ(Navigations().back(), AnsiPath("site/") + PreviewCopyName());
}

// "missing" does not exist, so the copy cannot be created. N201Click throws, no browser is shown,
// and the preview does not create the folder.
TEST_F(PreviewTest, AnUnwritablePreviewFolderRaisesAndShowsNoBrowser) {
  Start();
  Main()->OpenDialog->SetFileName(AnsiPath("missing/index.html"));
  EXPECT_THROW(Main()->N201Click(nullptr), Exception);
  EXPECT_FALSE(Form24->Visible());
  EXPECT_TRUE(Navigations().empty());
  EXPECT_FALSE(DirectoryExists(AnsiPath("missing")));
}

// The preview copy never lands in someone else's file: not through a
// link (another user's in a shared sticky folder, or the user's own), not
// into a file another user owns.
TEST_F(PreviewTest, ThePreviewCopyIsNeverWrittenThroughALinkOrIntoAnotherUsersFile) {
  // lchown to another user's uid needs root, so the test is skipped for any other effective user.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  // The "shared" folder gets mode 01777 (world-writable with the sticky bit) and its parent 0755.
  // This matches a shared folder where other users' files can sit beside the preview copy's name.
  ForceDirectories(AnsiPath("shared"));
  ::chmod(OsPath("").c_str(), 0755);
  ::chmod(OsPath("shared").c_str(), 01777);
  // The OS-form path of the preview copy inside "shared", where each case puts its obstacle.
  const std::string copy = OsPath("shared/") + SysFileName(PreviewCopyName());
  // Link chooses between a symlink to victim.txt and a regular file. Owner is the uid given to
  // that link or file with lchown.
  struct TCase {
    const char* Name;
    bool Link;
    uid_t Owner;
  };
  // Three cases: a link owned by uid 65534, a link owned by root (the user running the test), and
  // a regular file owned by uid 65534.
  const TCase cases[] = {
      {"another user's link", true, 65534}, {"own link", true, 0}, {"another user's file", false, 65534}};
  Start();
  Main()->OpenDialog->SetFileName(AnsiPath("shared/index.html"));
  Main()->Memo1->SetText("<p>page</p>");
  for (const TCase& c : cases) {
    // victim.txt is rewritten and the old copy unlinked each round, so every case starts from the
    // same files.
    WriteFileBytes(OsPath("shared/victim.txt"), "victim's");
    ::unlink(copy.c_str());
    // The relative link target resolves inside "shared", pointing at victim.txt beside it.
    if (c.Link)
      ASSERT_EQ(::symlink("victim.txt", copy.c_str()), 0);
    else
      WriteFileBytes(copy, "theirs");
    // lchown changes the owner of the link itself, not of victim.txt it points to.
    ASSERT_EQ(::lchown(copy.c_str(), c.Owner, c.Owner), 0);
    // A normal return from N201Click is a failure. The only accepted outcome is an EFCreateError
    // whose message contains the copy's path.
    try {
      Main()->N201Click(nullptr);
      ADD_FAILURE() << c.Name << ": written";
    } catch (const EFCreateError& e) {
      EXPECT_NE(e.Message().find(AnsiPath("shared/") + PreviewCopyName()), std::string::npos) << e.Message();
    }
    // victim.txt keeps its bytes in every case. In the regular-file case the other user's file
    // also keeps its bytes.
    EXPECT_EQ(ReadFileBytes(OsPath("shared/victim.txt")), "victim's") << c.Name;
    if (!c.Link) {
      EXPECT_EQ(ReadFileBytes(copy), "theirs");
    }
    // No case reaches the browser, so the navigation list stays empty through all three rounds.
    EXPECT_TRUE(Navigations().empty()) << c.Name;
  }
}

// N279 opens any page chosen in an open dialog, N549 opens a typed address, and LunvistaPlugin4
// shows the browser window.
TEST_F(PreviewTest, AnyPageAndTypedAddressesGoToTheBrowserWindow) {
  Start();
  TZod2uAppForm* m = Main();
  WriteFileBytes(OsPath("page.html"), "<html>");
  // A cancelled file dialog ends N279: no navigation and the window stays hidden.
  Ui().ExpectFileDialog(false, "");
  m->N279Click(nullptr);
  EXPECT_FALSE(Form24->Visible());
  Ui().ExpectFileDialog(false, AnsiPath("page.html"));
  m->N279Click(nullptr);
  EXPECT_EQ(Navigations().back(), AnsiPath("page.html"));
  // The browser window's caption is set to the chosen path.
  EXPECT_EQ(Form24->Caption(), AnsiPath("page.html"));
  EXPECT_TRUE(Form24->Visible());
  // Navigating adds no box, so the last UI record is still the open dialog.
  const TUiRecord& dialog = Ui().History().back();
  EXPECT_EQ(dialog.Kind, TUiKind::OpenDialog);

  // The typed address: Cancel ends the command.
  Form24->Hide();
  // A cancelled input box ends N549. Only the earlier page.html navigation stays in the list.
  Ui().ExpectInput(false);
  m->N549Click(nullptr);
  EXPECT_FALSE(Form24->Visible());
  EXPECT_EQ(Navigations().size(), 1u);
  EXPECT_EQ(Ui().History().back().Caption, Ansi("Открыть сайт..."));
  EXPECT_EQ(Ui().History().back().Text, Ansi("Введите сюда адрес сайта:"));
  EXPECT_EQ(Ui().History().back().Value, "http://");
  // The typed text has outer spaces, non-ASCII letters and an inner space. The navigation trims
  // the outer spaces, percent-encodes the letters and turns the inner space into %20. The caption
  // below keeps the text exactly as typed.
  Ui().ExpectInput(true, Ansi(" пример.рф/а б "));
  m->N549Click(nullptr);
  EXPECT_EQ(Navigations().back(), "http://%D0%BF%D1%80%D0%B8%D0%BC%D0%B5%D1%80.%D1%80%D1%84/%D0%B0%20%D0%B1");
  EXPECT_EQ(Form24->Caption(), Ansi(" пример.рф/а б "));
  EXPECT_TRUE(Form24->Visible());

  Form24->Hide();
  // This item shows the hidden browser window.
  m->LunvistaPlugin4Click(nullptr);
  EXPECT_TRUE(Form24->Visible());
}

TEST_F(PreviewTest, TypedAddressesAreMadeBrowsable) {
  WriteFileBytes(OsPath("here.html"), "x");
  const struct {
    std::string typed, address;
  } cases[] = {
      {"example.org", "http://example.org"},
      {"https://example.org/a b", "https://example.org/a%20b"},
      {"http://example.org/%41", "http://example.org/%41"},
      {AnsiPath("here.html"), AnsiPath("here.html")},
      {"  ", ""},
      {"mailto:a@b.c", "mailto:a@b.c"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebAddressFromInput(c.typed), c.address) << c.typed;
}

// N277 hands only a titled, unmodified document to the outside browser. An untitled or modified
// one gets the same warning box and no start.
TEST_F(PreviewTest, TheOutsideBrowserTakesOnlyASavedUnchangedDocument) {
  Start();
  TZod2uAppForm* m = Main();
  const std::string message = Ansi("Пожалуйста, сохраните этот документ перед просмотром.");
  Ui().ExpectMessage(IDOK, message, "Brindel Quillet Studio");
  m->N277Click(nullptr);
  EXPECT_EQ(Ui().History().back().Icon, TUiIcon::Warning);
  // Saved but changed again: the warning still comes and nothing starts.
  SaveAs("doc.html");
  m->Memo1->SetModified(true);
  Ui().ExpectMessage(IDOK, message, "Brindel Quillet Studio");
  m->N277Click(nullptr);
  EXPECT_TRUE(FShell.Starts.empty());

  m->Memo1->SetModified(false);
  m->N277Click(nullptr);
  // A document start of the saved file. The owner is Form6's handle, the verb is empty and the
  // show command is SW_SHOWNORMAL.
  TShellStart s = Only();
  EXPECT_EQ(s.Kind, TShellStart::skDocument);
  EXPECT_EQ(s.Target, AnsiPath("doc.html"));
  EXPECT_EQ(s.Owner, Form6->Handle());
  EXPECT_EQ(s.Verb, "");
  EXPECT_EQ(s.ShowCmd, SW_SHOWNORMAL);
  // A start the desktop refuses is told in the program's box over the main
  // window (the sender window that owns the start is not on screen).
  FShell.Result = false;
  Ui().ExpectMessage(IDOK, ShellErrorText(AnsiPath("doc.html"), SE_ERR_NOASSOC), "Brindel Quillet Studio");
  m->N277Click(nullptr);
  EXPECT_EQ(Ui().History().back().Owner, m->Handle());
  // The refused start is cleared and success restored, so the N408 check below sees exactly one
  // start.
  FShell.Starts.clear();
  FShell.Result = true;

  // N408 starts any file chosen in its open dialog, here one that is not the document.
  WriteFileBytes(OsPath("other.htm"), "x");
  Ui().ExpectFileDialog(false, AnsiPath("other.htm"));
  m->N408Click(nullptr);
  EXPECT_EQ(Only().Target, AnsiPath("other.htm"));
}

// A document is the file whatever its name looks like: one named on the
// command line as "http:x.html" (relative) starts as that file, by its
// whole path, not as an address.
TEST_F(PreviewTest, TheOutsideBrowserStartsTheFileWhateverItsNameLooksLike) {
  // The file name looks like an address. The working directory is moved to the scratch folder only
  // while Start reads the relative command-line argument, then restored. getcwd(nullptr, 0)
  // allocates the buffer, which free releases.
  WriteFileBytes(OsPath("http:x.html"), "<p>x</p>");
  char* before = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(OsPath("").c_str()), 0);
  SetArguments({"http:x.html"});
  Start();
  ASSERT_EQ(::chdir(before), 0);
  std::free(before);
  // The argument was opened as a file, as its text shows.
  EXPECT_EQ(Main()->Memo1->Text(), "<p>x</p>");
  Main()->N277Click(nullptr);
  const TShellStart s = Only();
  EXPECT_EQ(s.Kind, TShellStart::skDocument);
  // The target is the file's whole path, not the bare argument, so it cannot be read as an
  // address.
  EXPECT_EQ(s.Target, AnsiPath("http:x.html"));
}

// A saved page that happens to be an executable script is shown, never
// run: by the outside-browser commands of this document and of any page.
TEST_F(PreviewTest, AnExecutablePageIsShownNeverRun) {
  // After SaveAs, the file is overwritten with a script that creates the marker file if run, and
  // made executable.
  Start();
  TZod2uAppForm* m = Main();
  SaveAs("run.html");
  const std::string marker = OsPath("ran");
  WriteFileBytes(OsPath("run.html"), "#!/bin/sh\ntouch '" + marker + "'\n");
  ::chmod(OsPath("run.html").c_str(), 0755);
  // Only N408 asks for a file; N277 uses the saved document. The queued answer is therefore
  // consumed by the second command.
  Ui().ExpectFileDialog(false, AnsiPath("run.html"));
  const std::function<void()> commands[] = {[m] { m->N277Click(nullptr); }, [m] { m->N408Click(nullptr); }};
  for (const auto& command : commands) {
    command();
    TShellStart s = Only();
    EXPECT_EQ(s.Kind, TShellStart::skDocument);
    EXPECT_EQ(s.Target, AnsiPath("run.html"));
    // Both commands hand over the script as a document start with no arguments.
    EXPECT_TRUE(s.Arguments.empty());
  }

  // The Qt shell hands it to the desktop's opener (here a stand-in on a
  // one-folder PATH that notes what it was given) and starts nothing else.
  QtShellBackend desktop;
  TShellBackendScope real(&desktop);
  const std::string noted = OsPath("opened");
  // The fake opener on the search path writes its arguments to a ".part" file and renames it. When
  // "opened" exists, its contents are therefore complete.
  WriteFileBytes(OsPath("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + noted + ".part'\n/bin/mv '" + noted +
                                             ".part' '" + noted + "'\n");
  ::chmod(OsPath("bin/xdg-open").c_str(), 0755);
  m->N277Click(nullptr);
  // The event loop is pumped for up to 30 seconds, in 20 ms steps, until the opener has recorded
  // its arguments or the script has run.
  for (const QDeadlineTimer deadline(30000);
       !deadline.hasExpired() && !FileExists(AnsiFileName(noted)) && !FileExists(AnsiFileName(marker));) {
    Pump();
    ::usleep(20000);
  }
  // The opener received exactly one argument, the script's OS path, and the script itself never
  // ran.
  EXPECT_EQ(ReadFileBytes(noted), OsPath("run.html") + "\n");
  EXPECT_FALSE(FileExists(AnsiFileName(marker)));
}

// Here "bin" holds no calculator. Windows3Click shows ShellErrorText for "calc.exe" with
// SE_ERR_FNF, whose text lists calculator programs to install, and records no start.
TEST_F(PreviewTest, WithoutACalculatorTheMessageNamesTheOnesToInstall) {
  Start();
  const std::string text = ShellErrorText("calc.exe", SE_ERR_FNF);
  EXPECT_NE(text.find("gnome-calculator, kcalc, mate-calc, galculator, qalculate-qt, xcalc"), std::string::npos);
  Ui().ExpectMessage(IDOK, text, "Brindel Quillet Studio");
  Main()->Windows3Click(nullptr);
  EXPECT_TRUE(FShell.Starts.empty());
}

TEST_F(PreviewTest, ProgramsAddressesAndLinksStartAsTheirRowsSay) {
  // A program file in the scratch program folder and xcalc in "bin", so the two program rows
  // resolve to real files.
  MakeProgram(OsPath("brindel-quillet-studio"));
  MakeProgram(OsPath("bin/xcalc"));
  Start();
  TZod2uAppForm* m = Main();
  const HWND main = m->Handle();
  // Each row names a handler found through Commands().Handler and the start it must record. The
  // owner varies by row: null for the first program row and the link rows, the main window for the
  // calculator and support mail, Form1 for the two pages.
  const struct {
    const char* handler;
    TShellStart::TKind kind;
    std::string target;
    HWND owner;
    std::string verb;
    int show;
  } cases[] = {
      {"N152Click", TShellStart::skProgram, AnsiPath("brindel-quillet-studio"), nullptr, "open", SW_SHOW},
      {"Windows3Click", TShellStart::skProgram, AnsiPath("bin/xcalc"), main, "open", SW_SHOW},
      {"HollowfenSoftwareHomePage1Click", TShellStart::skUrl, MakerHomePage, Form1->Handle(), "", SW_SHOWNORMAL},
      {"Quenwrit1Click", TShellStart::skUrl, ProductPage, Form1->Handle(), "", SW_SHOWNORMAL},
      {"SupportMailItem1Click", TShellStart::skUrl,
       std::string("mailto:") + SupportMailAddress +
           Ansi("?subject=Brindel%20Brindel%20Quillet%20Studio%203.5&body=У%20меня%20возникла%20следующая%20ошибка:"),
       main, "open", SW_SHOWNORMAL},
      {"LinkMail1Click", TShellStart::skUrl, "https://mail.ru", nullptr, "", SW_SHOWNORMAL},
      {"LinkHosting10Click", TShellStart::skUrl, "https://about.gitlab.com", nullptr, "", SW_SHOWNORMAL},
      {"LinkOther4Click", TShellStart::skUrl, "https://archive.org", nullptr, "", SW_SHOWNORMAL},
  };
  // Each handler must record exactly one start, with no arguments, matching its row field by
  // field.
  for (const auto& c : cases) {
    m->Commands().Handler(c.handler)(nullptr);
    TShellStart s = Only();
    EXPECT_EQ(s.Kind, c.kind) << c.handler;
    EXPECT_EQ(s.Target, c.target) << c.handler;
    EXPECT_TRUE(s.Arguments.empty()) << c.handler;
    EXPECT_EQ(s.Owner, c.owner) << c.handler;
    EXPECT_EQ(s.Verb, c.verb) << c.handler;
    EXPECT_EQ(s.ShowCmd, c.show) << c.handler;
  }
  // A links item minimises the program before the page opens.
  EXPECT_TRUE(Application->Minimized() || m->WindowState() == wsMinimized || !m->Visible());
}

TEST_F(PreviewTest, TheLinksMenuHoldsTwentyFiveHostsInThreeGroups) {
  const std::vector<TInternetLink>& links = InternetLinks();
  ASSERT_EQ(links.size(), 25u);
  std::vector<const TMenuRow*> rows;
  std::vector<std::string> paths;
  // rfind with position 0 is a starts-with test on the row path.
  for (const TMenuRow& r : MainWindowRows())
    if (std::string(r.Path).rfind("Сервис > Ресурсы Интернета", 0) == 0) rows.push_back(&r);
  size_t next = 0;
  int separators = 0;
  for (const TMenuRow* r : rows) {
    // Separator and submenu rows are skipped when pairing rows with links. Separators are counted
    // for the check at the end.
    if (r->IsLine()) {
      ++separators;
      continue;
    }
    if (r->IsSubmenu()) continue;
    // This assertion stops the loop before it indexes past the 25 links if the menu has extra
    // items.
    ASSERT_LT(next, links.size());
    EXPECT_EQ(std::string(r->Name), links[next].Name);
    EXPECT_EQ(std::string(r->Handler), std::string(links[next].Name) + "Click");
    EXPECT_EQ(std::string(r->Caption), LinkHost(links[next].Address));
    EXPECT_EQ(std::string(links[next].Address).rfind("https://", 0), 0u);
    ++next;
  }
  // Every link was matched, none left over.
  EXPECT_EQ(next, links.size());
  EXPECT_EQ(separators, 3);  // between the groups, and after the eighth host
}

// Each favourite-program field is started as one program path, never split into arguments. An
// empty field instead shows a warning that offers the settings dialog.
TEST_F(PreviewTest, FavouriteProgramsStartTheirFieldAsOnePath) {
  ForceDirectories(OsPath("my tools"));
  MakeProgram(OsPath("my tools/run \"me\""));
  MakeProgram(OsPath("bin/opera"));
  Start();
  TZod2uAppForm* m = Main();
  const std::string unset = Ansi(
      "Quillet Studio не может найти исполняемый файл этого приложения, так как Вы не настроили этот сервис в "
      "программе. Для того, чтобы сделать это сейчас нажмите кнопку ОК.");
  // Empty: the message, and on OK the settings dialog.
  Form2->Edit3->SetText("");
  // Cancel on the warning ends the command. The box has OK and Cancel buttons and a warning icon.
  Ui().ExpectMessage(IDCANCEL, unset, "Brindel Quillet Studio");
  m->N17Click(nullptr);
  EXPECT_EQ(Ui().History().back().Buttons, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(Ui().History().back().Icon, TUiIcon::Warning);
  bool shown = false;
  // OK on the warning opens a modal form. The callback notes whether it is Form2 and cancels it.
  Ui().ExpectMessage(IDOK, unset, "Brindel Quillet Studio").ExpectModalForm([&](TCustomForm* f) {
    shown = f == Form2;
    f->SetModalResult(mrCancel);
  });
  m->N17Click(nullptr);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(FShell.Starts.empty());

  // field is a pointer to one of Form2's edit members, set through ->*. The cases cover four field
  // texts. A path with a space and quotes in the file name is taken whole. The same path wrapped
  // in quotes loses the outer quotes. A Windows path and a bare name both resolve to bin/opera on
  // the search path.
  const struct {
    TEdit* TForm2::*field;
    const char* handler;
    std::string text;
    std::string target;
  } cases[] = {
      {&TForm2::Edit1, "N8Click", AnsiPath("my tools/run \"me\""), AnsiPath("my tools/run \"me\"")},
      {&TForm2::Edit2, "Paint1Click", "\"" + AnsiPath("my tools/run \"me\"") + "\"", AnsiPath("my tools/run \"me\"")},
      {&TForm2::Edit7, "N19Click", "C:\\Program Files\\Opera\\Opera.exe", AnsiPath("bin/opera")},
      {&TForm2::Edit4, "WinAmp1Click", "opera", AnsiPath("bin/opera")},
  };
  for (const auto& c : cases) {
    (Form2->*c.field)->SetText(c.text);
    m->Commands().Handler(c.handler)(nullptr);
    TShellStart s = Only();
    EXPECT_EQ(s.Kind, TShellStart::skProgram) << c.handler;
    EXPECT_EQ(s.Target, c.target) << c.handler;
    // The quotes and space inside the name never become arguments.
    EXPECT_TRUE(s.Arguments.empty()) << c.handler;
    EXPECT_EQ(s.Owner, m->Handle()) << c.handler;
    EXPECT_EQ(s.Verb, "open") << c.handler;
  }
  // The settings dialog's default, one blank: asked for, and the shell's
  // error box names it.
  Form2->Edit3->SetText(" ");
  // A single blank is not treated as empty: no settings offer. Instead the shell's error text for
  // " " with SE_ERR_FNF appears with an error icon, and nothing starts.
  Ui().ExpectMessage(IDOK, ShellErrorText(" ", SE_ERR_FNF), "Brindel Quillet Studio");
  m->N17Click(nullptr);
  EXPECT_EQ(Ui().History().back().Icon, TUiIcon::Error);
  EXPECT_TRUE(FShell.Starts.empty());
}

// email2Click asks for an address. Cancel leaves the clipboard alone. After an address, the text
// is copied and selected, and a question decides whether mail starts.
TEST_F(PreviewTest, MailCommandsEndOnCancelAndSendNoTrailingBlank) {
  Start();
  TZod2uAppForm* m = Main();
  m->Memo1->SetText("body");
  Clipboard()->SetAsText("before");
  Ui().ExpectInput(false);
  m->email2Click(nullptr);
  EXPECT_EQ(Clipboard()->AsText(), "before");
  EXPECT_EQ(Ui().History().back().Caption, Ansi("Отправить текст почтой..."));
  // The input box is pre-filled with PlaceholderMailAddress.
  EXPECT_EQ(Ui().History().back().Value, PlaceholderMailAddress);

  const std::string copied = Ansi(
      "Всё содержимое редактора и адрес e-mail адреса былы скопированы в буфер обмена Windows. Если ответите "
      "утвердительно, Brindel Quillet Studio запустит Вашу почтовую программу.");
  // An address given, then Cancel on the information box: the editor text is on the clipboard and
  // selected, but no start is made.
  Ui().ExpectInput(true, "me@example.org").ExpectMessage(IDCANCEL, copied, "Brindel Quillet Studio");
  m->email2Click(nullptr);
  EXPECT_EQ(Clipboard()->AsText(), "body");
  EXPECT_EQ(m->Memo1->SelText(), "body");
  EXPECT_EQ(Ui().History().back().Icon, TUiIcon::Information);
  EXPECT_TRUE(FShell.Starts.empty());
  Ui().ExpectInput(true, "me@example.org").ExpectMessage(IDOK, copied, "Brindel Quillet Studio");
  m->email2Click(nullptr);
  // OK on the same box starts "mailto:" plus the typed address.
  EXPECT_EQ(Only().Target, "mailto:me@example.org");

  Ui().ExpectInput(false);
  // N550 asks for an address. Cancel records no start, and the typed address is trimmed before
  // "mailto:" is prepended.
  m->N550Click(nullptr);
  EXPECT_EQ(Ui().History().back().Caption, Ansi("Открыть почту..."));
  EXPECT_TRUE(FShell.Starts.empty());
  Ui().ExpectInput(true, " you@example.org ");
  m->N550Click(nullptr);
  TShellStart s = Only();
  EXPECT_EQ(s.Target, "mailto:you@example.org");
  EXPECT_EQ(s.Verb, "open");
  EXPECT_EQ(s.Owner, m->Handle());
}

// File information and properties need a saved file. Untitled, N270 and N568 each show their own
// message and start nothing.
TEST_F(PreviewTest, FileInformationAndProperties) {
  Start();
  TZod2uAppForm* m = Main();
  Ui().ExpectMessage(IDOK, Ansi("Вы не сохранили этот документ!  "), "Brindel Quillet Studio");
  m->N270Click(nullptr);
  Ui().ExpectMessage(IDOK, Ansi("Документ физически пока не существует на носителе. "), "Brindel Quillet Studio");
  m->N568Click(nullptr);
  EXPECT_TRUE(FShell.Starts.empty());

  SaveAs("page.html");
  // The read-only state makes the last line end in the yes answer.
  m->Memo1->SetReadOnly(true);
  const std::string f = AnsiPath("page.html");
  // Each line of the information box ends with the separator "\n\r\n\r". Some lines carry extra
  // spaces before it, and the expected text rebuilds them exactly. The path line ends in a
  // delimiter, and the short-name line equals the full name.
  const std::string b = "\n\r\n\r";
  const std::string text = Ansi("Полное имя файла  -  ") + f + "  " + b + Ansi("Путь до файла  -  ") + AnsiPath("") +
                           " " + b + Ansi("Путь до файла в DOS варианте  -  ") + f + b + Ansi("Имя файла  -  ") +
                           "page.html " + b + Ansi("Расширение файла  -  ") + ".html " + b +
                           Ansi("Файл только для чтения?  -  да");
  Ui().ExpectMessage(IDOK, text, Ansi("Информация о файле"));
  m->N270Click(nullptr);
  EXPECT_EQ(Ui().History().back().Icon, TUiIcon::Information);

  WriteFileBytes(OsPath("any.txt"), "x");
  // N271 shows the same information for any file chosen in its dialog. The box is answered without
  // a fixed text, then checked for the full-name line at the start and the no answer at the end,
  // since the file is writable.
  Ui().ExpectFileDialog(false, AnsiPath("any.txt"));
  Ui().ExpectMessage(IDOK);
  m->N271Click(nullptr);
  const std::string any = Ui().History().back().Text;
  EXPECT_EQ(any.substr(0, Ansi("Полное имя файла  -  ").size() + AnsiPath("any.txt").size()),
            Ansi("Полное имя файла  -  ") + AnsiPath("any.txt"));
  EXPECT_EQ(any.substr(any.size() - Ansi("нет").size()), Ansi("нет"));
  // The chosen file stays in OpenDialog, which also moves later preview copies.
  EXPECT_EQ(m->OpenDialog->FileName(), AnsiPath("any.txt"));

  // For the saved document, N568 records a properties start of its path.
  m->N568Click(nullptr);
  TShellStart s = Only();
  EXPECT_EQ(s.Kind, TShellStart::skProperties);
  EXPECT_EQ(s.Target, f);
}

TEST_F(PreviewTest, ToolWindowsShowAsTheirItemsSay) {
  Start();
  TZod2uAppForm* m = Main();
  // Each handler shows one tool window. The loop below checks all six are visible without pairing
  // each window to a handler.
  for (const char* h : {"N115Click", "N116Click", "N117Click", "N180Click", "email1Click", "N118Click"}) {
    m->Commands().Handler(h)(nullptr);
  }
  for (const char* w : {"TForm5", "TForm4", "TForm8", "TForm10", "TForm6", "TForm7"})
    EXPECT_TRUE(ProgramWindow(w)->Visible()) << w;
  // The favourites window is open: "Настроить избранное" still takes it
  // into a modal loop.
  std::vector<TCustomForm*> modal;
  // Three modal answers are queued, each recording the form and cancelling it. N105 must bring up
  // TForm7 modally even though it is already visible, then N61 brings TForm2 and N400 brings
  // TForm14.
  for (int i = 0; i < 3; ++i)
    Ui().ExpectModalForm([&](TCustomForm* f) {
      modal.push_back(f);
      f->SetModalResult(mrCancel);
    });
  m->N105Click(nullptr);
  m->N61Click(nullptr);
  m->N400Click(nullptr);
  EXPECT_EQ(modal,
            (std::vector<TCustomForm*>{ProgramWindow("TForm7"), ProgramWindow("TForm2"), ProgramWindow("TForm14")}));
}

}  // namespace
