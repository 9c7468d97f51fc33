// Shell starts and the user's names and folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TempDir.h"
#include "UiFixture.h"
#include "platform/CodePage.h"
#include "platform/LockKeys.h"
#include "platform/Shell.h"
#include "platform/SysUtils.h"
#include "platform/testing/FakeLockKeys.h"
#include "platform/testing/RecordingShell.h"

namespace {

// Writes a two-line shell script and gives it mode 0755, so lookups that need an executable file
// accept it; the result of chmod is not checked.
void MakeProgram(const std::string& path) {
  WriteFileBytes(path, "#!/bin/sh\nexit 0\n");
  ::chmod(path.c_str(), 0755);
}

// Each test gets a fresh temporary folder with its bin subfolder on the search path and its prog
// subfolder as the program folder, and a recording backend, so ShellExecute starts are stored in
// shell.Starts and nothing is launched.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scopes live in optionals so that SetUp can build them from dir's paths, and TearDown can
    // end them before the fixture is destroyed.
    FPath.emplace(dir.Path("bin"));
    ForceDirectories(dir.Path("prog"));
    // The trailing slash matters: WindowsProgramsMapToTheirDesktopEquivalents builds a path as
    // ProgramDir() + "Brindel Norvane.exe" with no separator of its own.
    SetProgramDir(dir.Path("prog/"));
    FShellScope.emplace(&shell);
  }
  void TearDown() override {
    FPath.reset();
    FShellScope.reset();
    // Clears the program folder so that no later test inherits this one's prog path.
    SetProgramDir(std::string());
  }
  // Checks that exactly one start was recorded since the last call, and clears the list so the
  // next check sees only its own start.
  TShellStart Only() {
    EXPECT_EQ(shell.Starts.size(), 1u);
    // With no start recorded, a default TShellStart is returned, so the caller's field checks
    // still run and fail instead of reading an empty vector.
    TShellStart s = shell.Starts.empty() ? TShellStart() : shell.Starts.back();
    shell.Starts.clear();
    return s;
  }
  TTempDir dir;
  TRecordingShell shell;
  std::optional<TSearchPathScope> FPath;
  std::optional<TShellBackendScope> FShellScope;
};

TEST_F(ShellTest, StartsResolveToAddressesFoldersDocumentsAndPrograms) {
  WriteFileBytes(dir.Path("page.html"), "<html>");
  MakeProgram(dir.Path("tool"));
  MakeProgram(dir.Path("bin/firefox"));

  // Following the Win32 rule, a result above 32 means success. The trailing space of the address
  // is kept in Target as given.
  EXPECT_GT(ShellExecute(nullptr, "open", "mailto:a@b.c ", "", "", SW_SHOWNORMAL), 32);
  TShellStart s = Only();
  EXPECT_EQ(s.Kind, TShellStart::skUrl);
  EXPECT_EQ(s.Target, "mailto:a@b.c ");

  // An empty verb still opens the address.
  EXPECT_GT(ShellExecute(nullptr, "", "http://example.org/", "", "", SW_SHOWNORMAL), 32);
  EXPECT_EQ(Only().Kind, TShellStart::skUrl);

  // dir.Path() with no argument is the temporary folder itself, so it starts as a folder.
  EXPECT_GT(ShellExecute(nullptr, "open", dir.Path(), "", "", SW_SHOWNORMAL), 32);
  EXPECT_EQ(Only().Kind, TShellStart::skFolder);

  EXPECT_GT(ShellExecute(nullptr, "open", dir.Path("page.html"), "", "", SW_SHOWNORMAL), 32);
  EXPECT_EQ(Only().Kind, TShellStart::skDocument);

  // Programs start directly; the parameters stay one argument.
  EXPECT_GT(ShellExecute(nullptr, "open", dir.Path("tool"), "a file.txt -x", "", SW_SHOWNORMAL), 32);
  s = Only();
  EXPECT_EQ(s.Kind, TShellStart::skProgram);
  // The whole parameter string, spaces included, arrives as a single argument, so "a file.txt -x"
  // is not split into three.
  EXPECT_EQ(s.Arguments, std::vector<std::string>{"a file.txt -x"});
  // A bare name is found through the bin folder on the search path, and Target holds the full
  // path.
  EXPECT_GT(ShellExecute(nullptr, "open", "firefox", "", "", SW_SHOWNORMAL), 32);
  EXPECT_EQ(Only().Target, dir.Path("bin/firefox"));

  // What cannot be found is not started.
  EXPECT_EQ(ShellExecute(nullptr, "open", " ", "", "", SW_SHOWNORMAL), SE_ERR_FNF);
  EXPECT_EQ(ShellExecute(nullptr, "open", "", "", "", SW_SHOWNORMAL), SE_ERR_FNF);
  EXPECT_EQ(ShellExecute(nullptr, "open", dir.Path("missing/x.exe"), "", "", SW_SHOWNORMAL), SE_ERR_PNF);
  EXPECT_TRUE(shell.Starts.empty());
}

// A document start shows what it is given, whatever the file's mode and
// first bytes: only the program starts run anything.
TEST_F(ShellTest, DocumentStartsNeverRunTheFile) {
  // The setup makes an executable script named .html and a 0755 file with binary first bytes named
  // .html. All four files must still start as documents.
  WriteFileBytes(dir.Path("page.html"), "<html>");
  MakeProgram(dir.Path("script.html"));
  WriteFileBytes(dir.Path("elf.html"), std::string("\x7f"
                                                   "ELF\x02\x01\x01",
                                                   7));
  ::chmod(dir.Path("elf.html").c_str(), 0755);
  MakeProgram(dir.Path("bin/calc.exe"));
  MakeProgram(dir.Path("bin/tool"));
  struct TCase {
    std::string File;
    TShellStart::TKind Kind;
    std::string Target;
    // The expected return value of ShellOpenDocument. For the resolver, SE_SUCCESS stands for
    // "error left at 0".
    intptr_t Result;
  };
  const TCase cases[] = {
      {dir.Path("script.html"), TShellStart::skDocument, dir.Path("script.html"), SE_SUCCESS},
      {dir.Path("elf.html"), TShellStart::skDocument, dir.Path("elf.html"), SE_SUCCESS},
      {dir.Path("page.html"), TShellStart::skDocument, dir.Path("page.html"), SE_SUCCESS},
      {dir.Path("bin/tool"), TShellStart::skDocument, dir.Path("bin/tool"), SE_SUCCESS},
      {dir.Path("bin"), TShellStart::skFolder, dir.Path("bin"), SE_SUCCESS},
      {"http://example.org/", TShellStart::skUrl, "http://example.org/", SE_SUCCESS},
      {"www.example.org", TShellStart::skUrl, "http://www.example.org", SE_SUCCESS},
      {"tool", TShellStart::skNone, "", SE_ERR_FNF},      // a bare name on PATH is no document
      {"calc.exe", TShellStart::skNone, "", SE_ERR_FNF},  // nor a Windows program of the table
      {dir.Path("gone.html"), TShellStart::skNone, "", SE_ERR_FNF},
      {dir.Path("gone/x.html"), TShellStart::skNone, "", SE_ERR_PNF},
  };
  for (const TCase& c : cases) {
    intptr_t error = 0;
    // The resolver reports failure only through error and leaves it at 0 on success, so the check
    // maps SE_SUCCESS to 0.
    TShellStart s = ResolveDocumentStart(nullptr, "", c.File, SW_SHOWNORMAL, error);
    EXPECT_EQ(s.Kind, c.Kind) << c.File;
    EXPECT_EQ(s.Target, c.Target) << c.File;
    // Document starts never carry arguments, which keeps them apart from program starts.
    EXPECT_TRUE(s.Arguments.empty()) << c.File;
    EXPECT_EQ(error, c.Result == SE_SUCCESS ? 0 : c.Result) << c.File;
  }
  // Through the backend: one start per success, none of them a program.
  TUiScriptScope ui;
  for (const TCase& c : cases) {
    // Each failing row must show one scripted message box with ShellErrorText for that file,
    // answered with IDOK. The expectation is registered before the call because the box appears
    // during it.
    if (c.Result != SE_SUCCESS) ui->ExpectMessage(IDOK, ShellErrorText(c.File, c.Result), c.File);
    EXPECT_EQ(ShellOpenDocument(nullptr, "open", c.File, SW_SHOWNORMAL), c.Result) << c.File;
  }
  // One start for each of the seven successes; the four failures add nothing.
  ASSERT_EQ(shell.Starts.size(), 7u);
  for (const TShellStart& s : shell.Starts) EXPECT_NE(s.Kind, TShellStart::skProgram) << s.Target;
}

// A name known to be a file starts as that file by its whole path, never
// as an address, whatever it looks like.
TEST_F(ShellTest, FileStartsNeverTakeTheNameForAnAddress) {
  // This file exists and its name begins with "http:", so an address check done before the file
  // check would pick the wrong kind.
  WriteFileBytes(dir.Path("http:x.html"), "<html>");
  char* before = ::getcwd(nullptr, 0);
  // Working from the temporary folder lets the relative name resolve. The start must still carry
  // the full path.
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  struct TCase {
    std::string File;
    TShellStart::TKind Kind;
    std::string Target;
  };
  const TCase cases[] = {
      {"http:x.html", TShellStart::skDocument, dir.Path("http:x.html")},
      {"http://example.org/", TShellStart::skNone, ""},
      {"www.example.org", TShellStart::skNone, ""},
  };
  for (const TCase& c : cases) {
    intptr_t error = 0;
    const TShellStart s = ResolveFileStart(nullptr, "", c.File, SW_SHOWNORMAL, error);
    EXPECT_EQ(s.Kind, c.Kind) << c.File;
    EXPECT_EQ(s.Target, c.Target) << c.File;
  }
  ASSERT_EQ(::chdir(before), 0);
  std::free(before);
}

// Where the program's folder is unknown, its own programs are not taken
// from the current folder.
TEST_F(ShellTest, WithoutTheProgramFolderItsProgramsAreNotTakenFromTheCurrentFolder) {
  // A program exists in the current folder under the name that "Brindel Norvane.exe" maps to (see
  // the end of the next test). The lookup must not find it there.
  MakeProgram(dir.Path("brindel-norvane"));
  char* before = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  // With the program folder empty, the mapped name has no folder to be looked up in, so the result
  // is SE_ERR_FNF and nothing starts.
  SetProgramDir(std::string());
  ASSERT_EQ(ProgramDir(), "");
  EXPECT_EQ(ShellExecuteSilent(nullptr, "open", "Brindel Norvane.exe", "", "", SW_SHOW), SE_ERR_FNF);
  EXPECT_TRUE(shell.Starts.empty());
  ASSERT_EQ(::chdir(before), 0);
  std::free(before);
}

TEST_F(ShellTest, WindowsProgramsMapToTheirDesktopEquivalents) {
  TUiScriptScope ui;
  // No calculator is on the search path yet, so the start fails and shows one error box naming
  // calc.exe.
  ui->ExpectMessage(IDOK, ShellErrorText("calc.exe", SE_ERR_FNF), std::string("calc.exe"));
  EXPECT_EQ(ShellExecute(nullptr, "open", "calc.exe", "", "", SW_SHOW), SE_ERR_FNF);
  // With none of the calculators: one Russian message naming every one tried.
  EXPECT_EQ(ShellErrorText("calc.exe", SE_ERR_FNF),
            Ansi("Программа \"calc.exe\" есть только в Windows, а ни одной программы, которая её здесь заменяет, "
                 "не найдено. Установите одну из них: gnome-calculator, kcalc, mate-calc, galculator, qalculate-qt, "
                 "xcalc."));
  // The first found on PATH, in the table's order.
  const char* const calculators[] = {"xcalc", "qalculate-qt", "galculator", "mate-calc", "kcalc", "gnome-calculator"};
  for (const char* name : calculators) {
    MakeProgram(dir.Path("bin/") + name);
    EXPECT_GT(ShellExecute(nullptr, "open", "calc.exe", "", "", SW_SHOW), 32);
    EXPECT_EQ(Only().Target, dir.Path("bin/") + name);
  }

  MakeProgram(dir.Path("prog/brindel-norvane"));
  // The test expects the Windows name under the program folder to map to the lower-case,
  // hyphenated program without .exe in that same folder, started as a program.
  EXPECT_GT(ShellExecute(nullptr, "open", ProgramDir() + "Brindel Norvane.exe", "", "", SW_SHOW), 32);
  TShellStart s = Only();
  EXPECT_EQ(s.Kind, TShellStart::skProgram);
  EXPECT_EQ(s.Target, dir.Path("prog/brindel-norvane"));
}

TEST_F(ShellTest, PropertiesOfAFile) {
  WriteFileBytes(dir.Path("page.html"), "<html>");
  SHELLEXECUTEINFO info;
  // The invoke-ID-list mask with the "properties" verb asks for the file's properties rather than
  // a start, and it is recorded as skProperties.
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.lpVerb = "properties";
  info.lpFile = dir.Path("page.html");
  EXPECT_TRUE(ShellExecuteEx(&info));
  EXPECT_EQ(Only().Kind, TShellStart::skProperties);
}

TEST_F(ShellTest, NamesFollowTheWin32BufferRulesButAreNotCut) {
  SetUserNameForTesting(std::string("a-rather-long-user-name"));
  char buf[16];
  uint32_t size = sizeof buf;
  // The 23-character name does not fit the 16-byte buffer. The call fails and sets size to 24, the
  // length plus the terminating null.
  EXPECT_FALSE(GetUserName(buf, &size));
  EXPECT_EQ(size, 24u);
  // UserName is not bound by a buffer, so the long name comes back whole.
  EXPECT_EQ(UserName(), "a-rather-long-user-name");
  SetUserNameForTesting(std::string("bob"));
  size = sizeof buf;
  EXPECT_TRUE(GetUserName(buf, &size));
  EXPECT_EQ(std::string(buf), "bob");
  // On success, size counts the characters without the terminating null: "bob" gives 3.
  EXPECT_EQ(size, 3u);
  SetUserNameForTesting(std::string());
  EXPECT_FALSE(GetUserName(buf, &size));
  // nullopt drops the testing override, so the real user and computer names are read; both must be
  // non-empty.
  SetUserNameForTesting(std::nullopt);
  EXPECT_FALSE(UserName().empty());
  EXPECT_FALSE(ComputerName().empty());
}

TEST_F(ShellTest, DocumentsFolderFromTheUserDirsFile) {
  const char* oldHome = std::getenv("HOME");
  std::string home = oldHome ? oldHome : "";
  ::setenv("HOME", dir.Path("home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", dir.Path("home/.config").c_str(), 1);
  ForceDirectories(dir.Path("home/.config"));
  std::string path;
  // HOME and XDG_CONFIG_HOME point into the temporary folder, so only the files made here count.
  // With no user-dirs file, the fallback ~/Documents is missing and the lookup fails.
  EXPECT_FALSE(GetPersonalFolder(path));  // ~/Documents does not exist
  ForceDirectories(dir.Path("home/Docs"));
  // $HOME in the value is expanded to the redirected home, which gives dir/home/Docs, a folder
  // that now exists.
  WriteFileBytes(dir.Path("home/.config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  EXPECT_TRUE(GetPersonalFolder(path));
  EXPECT_EQ(path, dir.Path("home/Docs"));
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ShellTest, AFailedStartShowsOneErrorBoxNamingTheFile) {
  TUiScriptScope ui;
  const std::string missing = dir.Path("gone.exe");
  ui->ExpectMessage(IDOK, ShellErrorText(missing, SE_ERR_FNF), missing);
  EXPECT_EQ(ShellExecute(nullptr, "open", missing, "", "", SW_SHOWNORMAL), SE_ERR_FNF);
  // The failure box uses the error icon, and its text contains the full path of the missing file.
  EXPECT_EQ(ui->History().back().Icon, TUiIcon::Error);
  EXPECT_NE(ShellErrorText(missing, SE_ERR_FNF).find(missing), std::string::npos);

  // The desktop refusing an address is reported the same way.
  shell.Result = false;
  ui->ExpectMessage(IDOK, ShellErrorText("mailto:a@b.c", SE_ERR_NOASSOC), "mailto:a@b.c");
  EXPECT_EQ(ShellExecute(nullptr, "open", "mailto:a@b.c", "", "", SW_SHOWNORMAL), SE_ERR_NOASSOC);
  EXPECT_EQ(ui->History().size(), 2u);
}

TEST(LockKeysTest, UnknownWithoutABackendAndOnlyLockKeysAreSent) {
  // Until a lock-key backend exists, the states are unknown, toggling is unavailable and key
  // events go nowhere.
  EXPECT_FALSE(ReadLockKeys().Known);
  EXPECT_FALSE(CanToggleLockKeys());
  keybd_event(VK_NUMLOCK, 0x45, KEYEVENTF_EXTENDEDKEY, 0);  // nowhere to go: dropped
  TFakeLockKeys keys;
  keys.States.CapsLock = true;
  // After TFakeLockKeys is constructed, reads return its States with Known set.
  TLockKeyStates s = ReadLockKeys();
  EXPECT_TRUE(s.Known);
  EXPECT_TRUE(s.CapsLock);
  EXPECT_FALSE(s.NumLock);
  // Shift is no lock key, so it is not sent. Each Scroll Lock event is recorded as the key with
  // true for a press and false for a KEYEVENTF_KEYUP release.
  keybd_event(VK_SHIFT, 0x2A, 0, 0);
  keybd_event(VK_SCROLL, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
  keybd_event(VK_SCROLL, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(keys.Sent, (std::vector<std::pair<int, bool>>{{VK_SCROLL, true}, {VK_SCROLL, false}}));
  // A press and release of Scroll Lock turns the state on.
  EXPECT_TRUE(ReadLockKeys().ScrollLock);
  keys.Sendable = false;
  // With Sendable false the Caps Lock event is dropped, so the sent list stays at two.
  keybd_event(VK_CAPITAL, 0x45, 0, 0);
  EXPECT_EQ(keys.Sent.size(), 2u);
  keys.Known = false;
  EXPECT_FALSE(ReadLockKeys().Known);
}

}  // namespace
