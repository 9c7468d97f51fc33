// Opens and saves that fail in the running editor: the document, its
// names, caption and modified flag stay as they were, and no file is
// written over with what the user did not mean to save.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "DocumentsFixture.h"
#include "SrcEditTextBuffer.h"
#include "SrcMemo.h"
#include "W2kMain.h"
#include "platform/Classes.h"
#include "platform/CodePage.h"
#include "platform/ReplaceFileStream.h"
#include "platform/SysUtils.h"
#include "platform/qt/QtWidgetset.h"

namespace {

using FailedFileTest = DocumentsTest;

// The program folder can be walked by anyone, the file read by no one.
void MakeUnreadable(const std::string& folder, const std::string& file) {
  ::chmod(folder.c_str(), 0755);
  ::chmod(file.c_str(), 0);
}

// Start(false) leaves the main form hidden, so the command-line file is handled when the form is
// shown inside the TUnprivileged scope. There the mode-0 file cannot be read even when the test
// runs as root, and the expected box must be the refusal.
TEST_F(FailedFileTest, AnUnreadableFileOnTheCommandLineIsNeverSavedOver) {
  WriteFileBytes(OsPath("secret.html"), "precious bytes");
  MakeUnreadable(FDir.Path(), OsPath("secret.html"));
  SetArguments({OsPath("secret.html")});
  Start(false);
  Ui().ExpectMessage(IDOK,
                     Ansi("Не удаётся открыть файл \"") + AnsiPath("secret.html") + "\".\n\r" +
                         Ansi("Нет разрешения на чтение этого файла."),
                     "Brindel Quillet Studio");
  {
    TUnprivileged nobody;
    Application->MainForm()->SetVisible(true);
  }
  Pump();
  // After the refusal the editor holds a fresh untitled document: the default name, a caption made
  // from that name, and no modified flag.
  EXPECT_TRUE(Main()->DocumentUntitled());
  EXPECT_EQ(DocName, Ansi("Новый файл"));
  EXPECT_EQ(Main()->Caption(), Ansi("Новый файл - Brindel Quillet Studio"));
  EXPECT_FALSE(Memo()->Modified());

  // Ctrl+S asks for a name; cancelled, nothing is written.
  QWidget* memo = static_cast<QtWindowPeer*>(Memo()->Handle())->Client();
  Memo()->SetFocus();
  Pump();
  // The save dialog is answered with an empty name, which stands for Cancel, so Ctrl+S must end
  // without writing anything.
  Ui().ExpectFileDialog(true, std::string());
  QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
  Pump();
  // Zero remaining expectations shows that Ctrl+S really reached the save dialog rather than doing
  // nothing.
  EXPECT_EQ(Ui().Remaining(), 0);
  ::chmod(OsPath("secret.html").c_str(), 0644);
  // The bytes are read back only after the mode is restored, and they must be exactly what was
  // written before the start.
  EXPECT_EQ(ReadFileBytes(OsPath("secret.html")), "precious bytes");
}

// Both the chosen page and the template file are made unreadable, so each open path fails on
// reading, not on finding the file.
TEST_F(FailedFileTest, EveryOpenPathKeepsTheDocumentWhenTheFileCannotBeRead) {
  WriteFileBytes(OsPath("locked.html"), "locked");
  MakeUnreadable(FDir.Path(), OsPath("locked.html"));
  ::chmod(OsPath("Шаблоны").c_str(), 0755);
  ::chmod(OsPath("Шаблоны/CSS.txt").c_str(), 0);
  // Dialog tells whether the handler asks for its file through the open dialog; the template case
  // reads its file from the templates folder with no dialog.
  struct TCase {
    const char* Name;
    bool Dialog;
    std::function<void(TZod2uAppForm*)> Run;
  };
  const TCase cases[] = {
      {"open", true, [](TZod2uAppForm* m) { m->FileOpen1Execute(nullptr); }},
      {"open web page", true, [](TZod2uAppForm* m) { m->N52Click(nullptr); }},
      {"open as new", true, [](TZod2uAppForm* m) { m->N192Click(nullptr); }},
      {"template", false, [](TZod2uAppForm* m) { m->N103Click(nullptr); }},
  };
  // The document is first given a real name and unsaved edits, so a failed open has a name, a text
  // and a flag that it could wrongly replace.
  WriteFileBytes(OsPath("mine.txt"), "x");
  Start();
  Ui().ExpectFileDialog(false, AnsiPath("mine.txt"));
  Main()->FileOpen1Execute(nullptr);
  Memo()->Lines()->SetTextStr("my edits");
  Memo()->SetModified(true);
  for (const TCase& c : cases) {
    // Each handler's first box is answered No, so the edits are not saved and the handler goes on
    // to the failing open.
    Ui().ExpectMessage(IDNO);
    if (c.Dialog) Ui().ExpectFileDialog(false, AnsiPath("locked.html"));
    {
      TUnprivileged nobody;
      // The EFOpenError must come out of the handler; the checks after it prove the text, flag,
      // file name, DocName and caption were left as they were.
      EXPECT_THROW(c.Run(Main()), EFOpenError) << c.Name;
    }
    EXPECT_EQ(Memo()->Text(), "my edits") << c.Name;
    EXPECT_TRUE(Memo()->Modified()) << c.Name;
    EXPECT_EQ(Main()->CurrentFileName(), AnsiPath("mine.txt")) << c.Name;
    EXPECT_EQ(DocName, AnsiPath("mine.txt")) << c.Name;
    EXPECT_EQ(Caption(), "mine.txt - Brindel Quillet Studio") << c.Name;
  }
}

// A pipe, a device or a socket chosen to open is refused at once with its
// name and reason: nothing waits for a writer, nothing reads a device.
TEST_F(FailedFileTest, OpeningAPipeOrADeviceIsRefusedAtOnce) {
  // A FIFO with no writer, which would block a plain open() forever.
  ASSERT_EQ(::mkfifo(OsPath("pipe.html").c_str(), 0644), 0);
  const std::string device = "/dev/zero";
  StartWith("my text");
  struct TCase {
    const char* Name;
    std::function<void(TZod2uAppForm*)> Run;
  };
  const TCase cases[] = {
      {"open", [](TZod2uAppForm* m) { m->FileOpen1Execute(nullptr); }},
      {"open web page", [](TZod2uAppForm* m) { m->N52Click(nullptr); }},
      {"open as new", [](TZod2uAppForm* m) { m->N192Click(nullptr); }},
      {"insert another document", [](TZod2uAppForm* m) { m->N296Click(nullptr); }},
      {"rich-text viewer", [](TZod2uAppForm* m) { m->RichtextViewer1Click(nullptr); }},
  };
  ::alarm(60);  // a wait in open() ends the test instead of hanging it
  // Every handler is tried with both the pipe and /dev/zero, five handlers by two paths making ten
  // runs. All run against the same untitled document.
  for (const TCase& c : cases)
    for (const std::string& path : {AnsiPath("pipe.html"), device}) {
      // The open dialog answers with the special file's path, as if the user had picked it.
      Ui().ExpectFileDialog(false, path);
      try {
        c.Run(Main());
        // Returning normally means the special file was accepted, which this test counts as a
        // failure.
        ADD_FAILURE() << c.Name << ": " << path << " was opened";
      } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), Ansi("Не удаётся открыть файл \"") + path + "\".\n\r" +
                                   Ansi("Это не файл с данными, а канал, сокет или устройство."))
            << c.Name;
      }
      // Whether the refusal was thrown or not, the untitled document and its text must be left
      // unchanged.
      EXPECT_EQ(Memo()->Text(), "my text") << c.Name;
      EXPECT_TRUE(Main()->DocumentUntitled()) << c.Name;
    }
  ::alarm(0);
}

// The pipe comes in as an argument, so the alarm is set before Start: the startup open is the one
// that could block.
TEST_F(FailedFileTest, APipeOnTheCommandLineIsRefusedWithAMessage) {
  ASSERT_EQ(::mkfifo(OsPath("pipe.html").c_str(), 0644), 0);
  SetArguments({OsPath("pipe.html")});
  ::alarm(60);
  Start(false);
  Ui().ExpectMessage(IDOK,
                     Ansi("Не удаётся открыть файл \"") + AnsiPath("pipe.html") + "\".\n\r" +
                         Ansi("Это не файл с данными, а канал, сокет или устройство."),
                     "Brindel Quillet Studio");
  Application->MainForm()->SetVisible(true);
  Pump();
  ::alarm(0);
  // Only the refusal box may be shown; nothing else is queued or left unused.
  EXPECT_EQ(Ui().Remaining(), 0);
  EXPECT_TRUE(Main()->DocumentUntitled());
}

// A name Windows-1251 cannot hold would become "?" for each such
// character, the name of another file: it is refused wherever it comes in,
// and the file that other name belongs to is neither read nor written.
TEST_F(FailedFileTest, ANameTheCodePageCannotHoldIsRefusedNeverTakenForAnother) {
  // A real file whose name cannot be held by the code page.
  const std::string unholdable = OsPath("\xe4\xb8\xad\xe6\x96\x87.html");  // two Chinese characters
  WriteFileBytes(unholdable, "the real page");
  // The decoy carries the very name the unholdable name turns into after conversion.
  WriteFileBytes(OsPath("??.html"), "decoy");
  // This proves the conversion really lands on the decoy's name, so a wrong open or save would
  // touch the decoy.
  ASSERT_EQ(AnsiFileName(unholdable), AnsiPath("??.html"));
  // One refusal text is expected at every entry point: the command line, the open dialog and the
  // save dialog.
  const std::string refusal = UnholdableFileNameText(unholdable);

  SetArguments({unholdable});
  Start(false);
  Ui().ExpectMessage(IDOK, refusal, "Brindel Quillet Studio");
  Application->MainForm()->SetVisible(true);
  Pump();
  EXPECT_EQ(Ui().Remaining(), 0);
  EXPECT_TRUE(Main()->DocumentUntitled());
  // No lines at all means that neither the real page nor the decoy was loaded.
  EXPECT_EQ(Memo()->Lines()->Count(), 0);

  // The open and save dialogs.
  Ui().ExpectFileDialogSysName(false, unholdable);
  // The open dialog returns the system name; the refusal comes instead of a load.
  Ui().ExpectMessage(IDOK, refusal, "Brindel Quillet Studio");
  Main()->FileOpen1Execute(nullptr);
  EXPECT_TRUE(Main()->DocumentUntitled());
  EXPECT_EQ(Memo()->Lines()->Count(), 0);
  Memo()->Lines()->SetTextStr("new text");
  Memo()->SetModified(true);
  // Save dialog returning the unholdable system name for the modified untitled document.
  Ui().ExpectFileDialogSysName(true, unholdable);
  Ui().ExpectMessage(IDOK, refusal, "Brindel Quillet Studio");
  // SaveDocument reports failure, and the flag, the untitled state and both files' bytes must stay
  // as they were.
  EXPECT_FALSE(Main()->SaveDocument());
  EXPECT_EQ(Ui().Remaining(), 0);
  EXPECT_TRUE(Memo()->Modified());
  EXPECT_TRUE(Main()->DocumentUntitled());
  // The decoy would hold "new text" if the name had been converted and used.
  EXPECT_EQ(ReadFileBytes(OsPath("??.html")), "decoy");
  EXPECT_EQ(ReadFileBytes(unholdable), "the real page");
}

// A file with more characters than the editor's positions hold (a sparse
// one: nothing is written to the disk) is refused unread on every open
// path with a message naming it, and the document stays.
TEST_F(FailedFileTest, AFileTooLargeForTheEditorIsRefusedOnEveryOpenPath) {
  // An empty file is created first, then extended with truncate.
  WriteFileBytes(OsPath("huge.html"), "");
  // The file is made one byte longer than MaxTextChars without writing data, so the size check
  // must refuse it before any reading.
  ASSERT_EQ(::truncate(OsPath("huge.html").c_str(), MaxTextChars + 1), 0);
  // The same message is expected at startup and from each dialog path.
  const std::string refusal = FileTooLargeMessage(AnsiPath("huge.html"));
  SetArguments({OsPath("huge.html")});
  Start(false);
  Ui().ExpectMessage(IDOK, refusal, "Brindel Quillet Studio");
  Application->MainForm()->SetVisible(true);
  Pump();
  EXPECT_TRUE(Main()->DocumentUntitled());
  EXPECT_EQ(Ui().Remaining(), 0);

  // Only the three dialog-driven open handlers are covered here.
  const struct {
    const char* Name;
    std::function<void(TZod2uAppForm*)> Run;
  } cases[] = {
      {"open", [](TZod2uAppForm* m) { m->FileOpen1Execute(nullptr); }},
      {"open web page", [](TZod2uAppForm* m) { m->N52Click(nullptr); }},
      {"open as new", [](TZod2uAppForm* m) { m->N192Click(nullptr); }},
  };
  Memo()->Lines()->SetTextStr("my edits");
  Memo()->SetModified(true);
  for (const auto& c : cases) {
    // No to the first box, then the dialog picks the huge file.
    Ui().ExpectMessage(IDNO);
    Ui().ExpectFileDialog(false, AnsiPath("huge.html"));
    try {
      c.Run(Main());
      ADD_FAILURE() << c.Name;
    } catch (const ESrcEditTextTooLarge& e) {
      EXPECT_EQ(e.Message(), refusal) << c.Name;
    }
    EXPECT_EQ(Memo()->Text(), "my edits") << c.Name;
    EXPECT_TRUE(Memo()->Modified()) << c.Name;
    EXPECT_TRUE(Main()->DocumentUntitled()) << c.Name;
  }
}

TEST_F(FailedFileTest, SavingOverAWriteProtectedFileIsRefusedWithAMessage) {
  WriteFileBytes(OsPath("protected.html"), "original");
  ::chmod(OsPath("protected.html").c_str(), 0444);
  // The document starts empty, and the write-protected file is then opened into it.
  StartWith("");
  Ui().ExpectFileDialog(false, AnsiPath("protected.html"));
  Main()->FileOpen1Execute(nullptr);
  QWidget* memo = static_cast<QtWindowPeer*>(Memo()->Handle())->Client();
  Memo()->SetFocus();
  Pump();
  // A real keystroke marks the memo modified; the caret is at the start, so the text becomes
  // "xoriginal".
  QTest::keyClick(memo, Qt::Key_X);
  Pump();
  ASSERT_TRUE(Memo()->Modified());
  // The message names the file, gives the reason and says the text stays in the editor; it is
  // reused for the close attempt.
  const std::string expected = Ansi("Не удалось сохранить файл \"") + AnsiPath("protected.html") + "\".\n\r" +
                               Ansi("Нет разрешения на запись в этот файл.") + "\n\r" +
                               Ansi("Документ не сохранён: его текст остался в редакторе.");
  Ui().ExpectMessage(IDOK, expected, "Brindel Quillet Studio");
  QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(Ui().Remaining(), 0);
  EXPECT_TRUE(Memo()->Modified());
  EXPECT_EQ(Memo()->Text(), "xoriginal");
  EXPECT_EQ(Caption(), "protected.html - Brindel Quillet Studio");
  EXPECT_EQ(ReadFileBytes(OsPath("protected.html")), "original");

  // Closing the program: Yes to saving fails the same way, the window stays.
  Ui().ExpectMessage(IDYES);
  Ui().ExpectMessage(IDOK, expected, "Brindel Quillet Studio");
  // The action starts as caFree, so only FormClose setting caNone can show that the window was
  // kept after the failed save.
  TCloseAction action = caFree;
  Main()->FormClose(nullptr, action);
  EXPECT_EQ(action, caNone);
  EXPECT_EQ(ReadFileBytes(OsPath("protected.html")), "original");
  // With the protection gone, saving works and clears the flag.
  ::chmod(OsPath("protected.html").c_str(), 0644);
  // Once the file is writable the same document saves, which shows the earlier failure left
  // nothing half-done.
  EXPECT_TRUE(Main()->SaveDocument());
  EXPECT_FALSE(Memo()->Modified());
  EXPECT_EQ(ReadFileBytes(OsPath("protected.html")), "xoriginal");
}

// A save of `os` (a file with a second hard link, so rewritten in place)
// that dies once `part` of its new text is in the file, as a killed program
// does.
void InterruptSave(const std::string& os, const std::string& part) {
  // The save runs in a child process, so its _exit cuts it off without ending the test.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // At TargetTruncated the child writes only `part` and exits with 0; status 1 would mean Commit
    // finished without the hook ever firing.
    SetSaveStepHook([&](TSaveStep step, const std::string& target) {
      if (step != TSaveStep::TargetTruncated) return;
      WriteFileBytes(target, part);
      ::_exit(0);
    });
    TReplaceFileStream f(AnsiFileName(os));
    const std::string text = part + " and the rest of it";
    f.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    f.Commit();
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Exit status 0 proves the save really died at the truncation step.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(FailedFileTest, OpeningAFileWhoseSaveWasCutOffOffersItsOldText) {
  WriteFileBytes(OsPath("doc.html"), "the whole old text");
  // The twin link makes the save rewrite in place, and it later shows where the restored text
  // went.
  ASSERT_EQ(::link(OsPath("doc.html").c_str(), OsPath("twin.html").c_str()), 0);
  StartWith("");
  InterruptSave(OsPath("doc.html"), "the new te");
  // No: the file opens as it is, and its old text stays for the next open.
  // Yes: the old text comes back, and the text it replaces stays in a copy.
  for (int answer : {IDNO, IDYES}) {
    Ui().ExpectFileDialog(false, AnsiPath("doc.html"));
    Ui().ExpectMessage(answer);
    if (answer == IDYES) Ui().ExpectMessage(IDOK);
    Main()->FileOpen1Execute(nullptr);
    // With Yes, an extra OK box follows the question, so the question is second from the end; with
    // No it is the last one.
    const TUiRecord& box = Ui().History()[Ui().History().size() - (answer == IDYES ? 2 : 1)];
    EXPECT_NE(box.Text.find(Ansi("Сохранение файла \"") + AnsiPath("doc.html") + Ansi("\" было прервано (начато ")),
              std::string::npos)
        << box.Text;
    EXPECT_NE(box.Text.find(Ansi("Восстановить прежний текст?")), std::string::npos) << box.Text;
    EXPECT_EQ(box.Buttons, (std::vector<int>{IDYES, IDNO}));
    // No leaves the cut-off text in the editor; Yes restores the whole old text.
    EXPECT_EQ(Memo()->Text(), answer == IDNO ? "the new te" : "the whole old text");
  }
  // The twin shares the file's data, so the restore must have written into that same file.
  EXPECT_EQ(ReadFileBytes(OsPath("twin.html")), "the whole old text");
  // The last box of the Yes round names the copy that holds the replaced text.
  const std::string keptBox = Ui().History().back().Text;
  EXPECT_NE(keptBox.find(Ansi("до восстановления, сохранён в копии")), std::string::npos) << keptBox;
  // Restored, nothing is left to offer; the text it replaced is kept.
  Ui().ExpectFileDialog(false, AnsiPath("doc.html"));
  // A third open shows only the dialog, with no offer, because the restore finished the journal.
  Main()->FileOpen1Execute(nullptr);
  EXPECT_EQ(Ui().Remaining(), 0);
  EXPECT_EQ(Ui().History().back().Kind, TUiKind::OpenDialog);
  int kept = 0;
  // Exactly one ".~k" copy is allowed, holding the cut-off text and named in the box; no other
  // leftover with the file's prefix may remain.
  for (const auto& entry : std::filesystem::directory_iterator(OsPath(""))) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".doc.html.~k", 0) == 0) {
      ++kept;
      EXPECT_EQ(ReadFileBytes(entry.path().string()), "the new te");
      EXPECT_NE(keptBox.find(AnsiFileName(name)), std::string::npos) << keptBox;
      continue;
    }
    EXPECT_EQ(name.find(".doc.html.~"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(kept, 1);
}

// A journal that cannot be read is reported, and it and the old text's
// copies stay as they are; the file opens as it is.
TEST_F(FailedFileTest, AJournalThatCannotBeReadIsReported) {
  // Root can change the journal's owner and then drop privileges, so the journal alone is
  // unreadable.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to read as another user";
  WriteFileBytes(OsPath("doc.html"), "the whole old text");
  ASSERT_EQ(::link(OsPath("doc.html").c_str(), OsPath("twin.html").c_str()), 0);
  StartWith("");
  InterruptSave(OsPath("doc.html"), "the new te");
  // The journal left by the cut-off save is found by its ".~j" prefix.
  std::string journal;
  for (const auto& entry : std::filesystem::directory_iterator(OsPath("")))
    if (entry.path().filename().string().rfind(".doc.html.~j", 0) == 0) journal = entry.path().string();
  ASSERT_FALSE(journal.empty());
  // Mode 0 with another owner makes the unprivileged reader fail with EACCES, while the folder and
  // the file itself are opened wide.
  ASSERT_EQ(::chmod(journal.c_str(), 0), 0);
  ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
  ::chmod(OsPath("").c_str(), 0777);
  ::chmod(OsPath("doc.html").c_str(), 0666);
  Ui().ExpectFileDialog(false, AnsiPath("doc.html"));
  // Only an OK box is expected: the report comes with no offer to restore.
  Ui().ExpectMessage(IDOK);
  {
    TUnprivileged nobody;
    Main()->FileOpen1Execute(nullptr);
  }
  const TUiRecord& box = Ui().History().back();
  // The report names the file, the journal and the system reason, and says both are left
  // untouched.
  EXPECT_EQ(box.Text, Ansi("Не удалось прочитать журнал прерванного сохранения файла \"") + AnsiPath("doc.html") +
                          "\" (\"" + AnsiFileName(journal) + "\").\n\r" + SysErrorReason(EACCES) + "\n\r" +
                          Ansi("Журнал и копии прежнего текста оставлены как есть; файл открывается таким, какой "
                               "он есть."));
  EXPECT_EQ(Memo()->Text(), "the new te");
  // The journal and the single ".~b" copy of the old text must still exist.
  EXPECT_TRUE(std::filesystem::exists(journal));
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(OsPath("")))
    backups += entry.path().filename().string().rfind(".doc.html.~b", 0) == 0 ? 1 : 0;
  EXPECT_EQ(backups, 1);
}

TEST_F(FailedFileTest, SaveAsOntoAPipeAsksThenRefusesNamingTheFile) {
  ASSERT_EQ(::mkfifo(OsPath("pipe.html").c_str(), 0666), 0);
  StartWith("text");
  Memo()->SetModified(true);
  // The save dialog picks the existing pipe, so the overwrite question comes first.
  Ui().ExpectFileDialog(true, AnsiPath("pipe.html"));
  // Answering Yes to the overwrite question lets the save reach the pipe, and it must be refused
  // there.
  Ui().ExpectMessage(IDYES,
                     Ansi("Файл с именем ") + AnsiPath("pipe.html") +
                         Ansi(" уже существует.\n\rВы хотите заменить его, перезаписав поверх старого?"),
                     Ansi("Подтверждение"));
  Ui().ExpectMessage(IDOK,
                     Ansi("Не удалось сохранить файл \"") + AnsiPath("pipe.html") + "\".\n\r" +
                         Ansi("Это не файл с данными, а канал, сокет или устройство.") + "\n\r" +
                         Ansi("Документ не сохранён: его текст остался в редакторе."),
                     "Brindel Quillet Studio");
  // SaveDocumentAs reports failure.
  EXPECT_FALSE(Main()->SaveDocumentAs(1));
  EXPECT_EQ(Ui().Remaining(), 0);
  struct stat st;
  // lstat shows the pipe is still a FIFO, not replaced by a regular file.
  ASSERT_EQ(::lstat(OsPath("pipe.html").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(Memo()->Modified());
}

TEST_F(FailedFileTest, ANewFileInAShutFolderNamesTheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // The new folder is created by root with mode 0755, so an unprivileged user cannot create files
  // in it.
  std::filesystem::create_directory(OsPath("shut"));
  ::chmod(OsPath("").c_str(), 0755);
  ::chmod(OsPath("shut").c_str(), 0755);
  StartWith("text");
  Ui().ExpectMessage(IDOK,
                     Ansi("Не удалось сохранить файл \"") + AnsiPath("shut/new.html") + "\".\n\r" +
                         Ansi("Нет разрешения на создание файлов в папке \"") + AnsiPath("shut") + "\".\n\r" +
                         Ansi("Документ не сохранён: его текст остался в редакторе."),
                     "Brindel Quillet Studio");
  // The scope lasts to the end of the test, so WriteDocument runs unprivileged.
  TUnprivileged nobody;
  // The refusal names the folder that forbids creation, not just the file.
  EXPECT_FALSE(Main()->WriteDocument(AnsiPath("shut/new.html")));
  EXPECT_EQ(Ui().Remaining(), 0);
}

}  // namespace
