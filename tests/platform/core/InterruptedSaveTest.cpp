// The recovery of saves in place cut off on the way: a journal is believed
// only about a backup the program made, nothing else it names is removed or
// copied, journals that cannot be judged are left, a complete save retires
// the older backups, and a file already holding either text is not offered.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/Classes.h"
#include "platform/ReplaceFileStream.h"
#include "platform/SysUtils.h"

// Every change of the process's umask in this test program is counted: a
// save must never change it, as other threads create files meanwhile.
namespace {
int gUmaskCalls = 0;
}
extern "C" mode_t umask(mode_t mask) {
  ++gUmaskCalls;
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

void SaveText(const std::string& osPath, const std::string& bytes) {
  TReplaceFileStream f(AnsiFileName(osPath));
  f.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  f.Commit();
}

// Saves `text` over `os` in a child process that dies at `step`, after
// `onStep` ran there (the child's exit status is checked).
void DieAt(const std::string& os, const std::string& text, TSaveStep step,
           const std::function<void(const std::string&)>& onStep = nullptr) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SetSaveStepHook([&](TSaveStep now, const std::string& name) {
      if (now != step) return;
      if (onStep) onStep(name);
      ::_exit(0);
    });
    try {
      SaveText(os, text);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The hidden files of saves of `base` in `folder`, by kind letter.
std::vector<std::string> Hidden(const std::string& folder, const std::string& base, char kind = 0) {
  std::vector<std::string> found;
  const std::string start = "." + base.substr(0, 8);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    std::size_t mark = name.rfind(".~");
    if (name.rfind(start, 0) != 0 || mark == std::string::npos) continue;
    if (kind == 0 || name[mark + 2] == kind) found.push_back(entry.path().string());
  }
  return found;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string FieldsReplaced(const std::string& journal, std::size_t field, const std::string& value) {
  std::string text = ReadFileBytes(journal);
  std::size_t at = 0;
  for (std::size_t i = 0; i < field; ++i) at = text.find('\0', at) + 1;
  return text.substr(0, at) + value + text.substr(text.find('\0', at));
}

const char kOld[] = "the old text of the document, all of it\n";
const char kNew[] = "the new text, longer than the old one and not yet whole\n";

// The longest name the folder takes, of two-byte letters (UTF-8).
std::string LongestCyrillicName(const std::string& folder, const char* letter) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  std::string name = limit % 2 ? "a" : "";
  while (name.size() + 2 <= static_cast<std::size_t>(limit)) name += letter;
  return name;
}

// A document with a second hard link, so saved in place, in a scratch
// folder with a cache folder of its own.
struct TLinkedDoc {
  TTempDir Tmp;
  TCacheHome Cache{Tmp.Path("cache")};
  std::string Doc, Twin = Tmp.Path("twin.htm");
  explicit TLinkedDoc(const std::string& name = "doc.htm", const std::string& text = kOld) : Doc(Tmp.Path(name)) {
    WriteFileBytes(Doc, text);
    EXPECT_EQ(::link(Doc.c_str(), Twin.c_str()), 0);
  }
};

// A save in place of doc.htm cut off once the target was truncated: the
// file is empty, its backup and journal beside it.
struct TCutSave : TLinkedDoc {
  std::string Journal, Backup;
  TCutSave() {
    DieAt(Doc, kNew, TSaveStep::TargetTruncated);
    const auto journals = Hidden(Tmp.Path(), "doc.htm", 'j'), backups = Hidden(Tmp.Path(), "doc.htm", 'b');
    EXPECT_EQ(journals.size(), 1u);
    EXPECT_EQ(backups.size(), 1u);
    if (!journals.empty()) Journal = journals[0];
    if (!backups.empty()) Backup = backups[0];
  }
};

// Journals the program did not write as they stand: each names something
// that is not a backup the program made, or cannot be judged at all. None
// is offered, nothing it names is removed or copied, and the journal, the
// real backup and the files around stay as they were.
TEST(InterruptedSave, AJournalIsBelievedOnlyAboutABackupTheProgramMade) {
  struct TCase {
    const char* Name;
    std::function<void(TCutSave& s, const std::string& victim, const std::string& secret)> Change;
    bool Offered;
    bool Reported;   // a journal that cannot be read
    bool AsNobody;   // the scan runs as another user
    bool NeedsRoot;  // the case gives a file to another user
  };
  const TCase cases[] = {
      {"the journal as the save wrote it", [](TCutSave&, const std::string&, const std::string&) {}, true, false, false,
       false},
      {"a done journal matching the document names a file elsewhere",
       [](TCutSave& s, const std::string& victim, const std::string&) {
         WriteFileBytes(s.Journal, FieldsReplaced(s.Journal, 2, victim) + std::string("done") + '\0');
         WriteFileBytes(s.Doc, kNew);
       },
       false, false, false, false},
      {"its backup is the document",
       [](TCutSave& s, const std::string&, const std::string&) {
         WriteFileBytes(s.Journal, FieldsReplaced(s.Journal, 2, s.Doc));
       },
       false, false, false, false},
      {"its backup is another link of the document under a backup's name",
       [](TCutSave& s, const std::string&, const std::string&) {
         const std::string link = s.Tmp.Path(".doc.htm.~b4711-abcdef");
         ASSERT_EQ(::link(s.Doc.c_str(), link.c_str()), 0);
         WriteFileBytes(s.Journal, FieldsReplaced(s.Journal, 2, link));
       },
       false, false, false, false},
      {"its backup is outside the hidden names",
       [](TCutSave& s, const std::string& victim, const std::string&) {
         WriteFileBytes(s.Journal, FieldsReplaced(s.Journal, 2, victim));
       },
       false, false, false, false},
      {"its backup is a symbolic link to a secret",
       [](TCutSave& s, const std::string&, const std::string& secret) {
         const std::string link = s.Tmp.Path(".doc.htm.~b4712-ghijkl");
         ASSERT_EQ(::symlink(secret.c_str(), link.c_str()), 0);
         WriteFileBytes(s.Journal, FieldsReplaced(s.Journal, 2, link));
       },
       false, false, false, false},
      {"an oversized journal",
       [](TCutSave& s, const std::string&, const std::string&) {
         ASSERT_EQ(::truncate(s.Journal.c_str(), off_t(6) << 30), 0);  // sparse: 6 GB read would show
       },
       false, false, false, false},
      {"a truncated journal",
       [](TCutSave& s, const std::string&, const std::string&) {
         ASSERT_EQ(::truncate(s.Journal.c_str(), static_cast<off_t>(ReadFileBytes(s.Journal).size() / 2)), 0);
       },
       false, false, false, false},
      {"a journal that cannot be read",
       [](TCutSave& s, const std::string&, const std::string&) {
         ASSERT_EQ(::chown(s.Journal.c_str(), 65534, 65534), 0);
         ASSERT_EQ(::chmod(s.Journal.c_str(), 0), 0);
       },
       false, true, true, true},
      {"another user's journal",
       [](TCutSave& s, const std::string&, const std::string&) {
         ASSERT_EQ(::chown(s.Journal.c_str(), 65534, 65534), 0);
       },
       false, false, false, true},
  };
  const bool root = ::geteuid() == 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsRoot && !root) {
      std::printf("[  SKIPPED ] row \"%s\": needs root to act as another user\n", c.Name);
      continue;
    }
    TCutSave s;
    ASSERT_FALSE(s.Journal.empty());
    ::chmod(s.Tmp.Path().c_str(), 0777);
    std::filesystem::create_directory(s.Tmp.Path("elsewhere"));
    const std::string victim = s.Tmp.Path("notes.txt"), secret = s.Tmp.Path("elsewhere/key");
    WriteFileBytes(victim, "the user's notes");
    WriteFileBytes(secret, "a secret");
    ::chmod(secret.c_str(), 0600);
    c.Change(s, victim, secret);
    const std::string docBefore = ReadFileBytes(s.Doc);
    std::vector<std::string> planted;
    for (const char* name : {".doc.htm.~b4711-abcdef", ".doc.htm.~b4712-ghijkl"})
      if (Exists(s.Tmp.Path(name))) planted.push_back(s.Tmp.Path(name));
    const std::uint64_t journalSize = std::filesystem::file_size(s.Journal);
    TInterruptedSave save;
    bool found;
    {
      std::optional<TUnprivileged> nobody;
      if (c.AsNobody) nobody.emplace();
      found = FindInterruptedSave(AnsiFileName(s.Doc), save);
    }
    EXPECT_EQ(found && !save.JournalError, c.Offered);
    EXPECT_EQ(found && save.JournalError != 0, c.Reported);
    if (c.Reported) {
      EXPECT_EQ(save.JournalError, EACCES);
      EXPECT_EQ(save.Journal, s.Journal);
    }
    EXPECT_EQ(ReadFileBytes(victim), "the user's notes");
    EXPECT_EQ(ReadFileBytes(secret), "a secret");
    EXPECT_EQ(ReadFileBytes(s.Doc), docBefore);
    EXPECT_EQ(ReadFileBytes(s.Twin), docBefore);
    EXPECT_TRUE(Exists(s.Journal));
    EXPECT_EQ(std::filesystem::file_size(s.Journal), journalSize);
    EXPECT_EQ(ReadFileBytes(s.Backup), kOld) << "the real backup stays";
    for (const std::string& path : planted) EXPECT_TRUE(Exists(path)) << path;
    if (c.Offered) {
      RestoreInterruptedSave(save);
      EXPECT_EQ(ReadFileBytes(s.Doc), kOld);
      EXPECT_EQ(ReadFileBytes(s.Twin), kOld);
      EXPECT_FALSE(Exists(s.Journal));
      EXPECT_FALSE(Exists(s.Backup));
    }
  }
}

// "No" keeps the question while it is true; a complete save of the file
// then retires the old backup, and the next open offers nothing.
TEST(InterruptedSave, NoThenASaveThenAnOpenOffersNothing) {
  TCutSave s;
  const std::int64_t now = static_cast<std::int64_t>(::time(nullptr));
  for (int open = 0; open < 2; ++open) {
    TInterruptedSave save;
    ASSERT_TRUE(FindInterruptedSave(AnsiFileName(s.Doc), save));
    EXPECT_EQ(save.Backup, s.Backup);
    EXPECT_FALSE(save.Damaged);
    EXPECT_LE(std::abs(save.Started - now), 60) << "the save's start, for the question";
  }
  SaveText(s.Doc, "a newer text");
  TInterruptedSave save;
  EXPECT_FALSE(FindInterruptedSave(AnsiFileName(s.Doc), save));
  EXPECT_EQ(ReadFileBytes(s.Twin), "a newer text");
  EXPECT_TRUE(Hidden(s.Tmp.Path(), "doc.htm").empty());
}

// "Yes" brings the old text back and keeps the text it replaces (the file
// may have been written by another program since) in a copy no scan
// removes; a backup damaged since the save is said to be.
TEST(InterruptedSave, ARestoreKeepsTheTextItReplaces) {
  TCutSave s;
  WriteFileBytes(s.Doc, "written by another program since");
  {
    std::ofstream damage(s.Backup, std::ios::binary | std::ios::app);
    damage << "x";
  }
  TInterruptedSave save;
  ASSERT_TRUE(FindInterruptedSave(AnsiFileName(s.Doc), save));
  EXPECT_TRUE(save.Damaged);
  std::string kept;
  RestoreInterruptedSave(save, &kept);
  EXPECT_EQ(ReadFileBytes(s.Doc), std::string(kOld) + "x");
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(ReadFileBytes(kept), "written by another program since");
  EXPECT_FALSE(FindInterruptedSave(AnsiFileName(s.Doc), save));
  SaveText(s.Doc, "newer");
  EXPECT_EQ(Hidden(s.Tmp.Path(), "doc.htm"), std::vector<std::string>{kept});
}

// Killed after the whole new text was in the file but before the journal
// said so: the file is new, nothing is offered, nothing is left.
TEST(InterruptedSave, AFileAlreadyWhollyNewIsNotOffered) {
  TLinkedDoc d;
  DieAt(d.Doc, kNew, TSaveStep::TargetWritten);
  EXPECT_EQ(Hidden(d.Tmp.Path(), "doc.htm").size(), 2u);
  TInterruptedSave save;
  EXPECT_FALSE(FindInterruptedSave(AnsiFileName(d.Doc), save));
  EXPECT_EQ(ReadFileBytes(d.Twin), kNew);
  EXPECT_TRUE(Hidden(d.Tmp.Path(), "doc.htm").empty());
}

// The longest name a folder takes, of two-byte letters: the hidden names
// are cut between letters, and the restore uses the names as found.
TEST(InterruptedSave, ARestoreWorksForTheLongestCyrillicName) {
  TLinkedDoc d(LongestCyrillicName("/tmp", "\xd0\xb6"));  // "ж"
  DieAt(d.Doc, kNew, TSaveStep::TargetTruncated);
  TInterruptedSave save;
  ASSERT_TRUE(FindInterruptedSave(AnsiFileName(d.Doc), save));
  const std::string backupName = save.Backup.substr(save.Backup.rfind('/') + 1);
  EXPECT_EQ(SysFileName(AnsiFileName(backupName)), backupName) << "cut inside a letter";
  RestoreInterruptedSave(save);
  EXPECT_EQ(ReadFileBytes(d.Doc), kOld);
  EXPECT_EQ(ReadFileBytes(d.Twin), kOld);
  for (const auto& entry : std::filesystem::directory_iterator(d.Tmp.Path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// When a failed save cannot put the old text back either, its backup and
// journal stay, unlocked: this very process finds them and restores.
TEST(InterruptedSave, AFailedRestoreLeavesItsFilesFreeForTheNextOpen) {
  const std::string old(5000, 'o');
  TLinkedDoc d("doc.htm", old);
  const std::string& doc = d.Doc;
  {
    std::optional<TFileSizeLimit> full;
    auto f = std::make_unique<TReplaceFileStream>(AnsiFileName(doc));
    f->WriteBuffer(std::string(6000, 'n').data(), 6000);
    full.emplace(1000);  // as if the disk were full: neither text fits
    EXPECT_THROW(f->Commit(), EWriteError);
    f.reset();
  }
  EXPECT_NE(ReadFileBytes(doc), old);
  TInterruptedSave save;
  ASSERT_TRUE(FindInterruptedSave(AnsiFileName(doc), save));
  RestoreInterruptedSave(save);
  EXPECT_EQ(ReadFileBytes(d.Twin), old);
}

// The file saved in place is the one opened at the start: a name swapped
// for a pipe meanwhile is not opened (it would wait for a writer forever).
TEST(InterruptedSave, ASaveInPlaceKeepsTheFileItOpened) {
  TLinkedDoc d;
  const std::string& doc = d.Doc;
  const std::string pipe = d.Tmp.Path("pipe");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(20);
    TReplaceFileStream f(AnsiFileName(doc));
    if (::mkfifo(pipe.c_str(), 0666) != 0 || ::rename(pipe.c_str(), doc.c_str()) != 0) ::_exit(3);
    f.WriteBuffer(kNew, static_cast<std::int64_t>(sizeof kNew - 1));
    f.Commit();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFileBytes(d.Twin), kNew);
  struct stat st;
  ASSERT_EQ(::lstat(doc.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Another instance opening the document now.
void ScanNow(const std::string& doc) {
  pid_t pid = ::fork();
  if (pid == 0) {
    TInterruptedSave save;
    FindInterruptedSave(AnsiFileName(doc), save);
    ::_exit(0);
  }
  ::waitpid(pid, nullptr, 0);
}

// Another instance's scan that runs between a hidden file's creation and
// its lock takes nothing: every save goes through, and a save cut off
// still has its backup.
TEST(InterruptedSave, AScanBetweenCreateAndLockTakesNothing) {
  TTempDir tmp;
  TCacheHome cache(tmp.Path("cache"));
  const std::string doc = tmp.Path("doc.htm");
  // Once for each kind of hidden file: a scan that takes the file makes
  // the save create another.
  std::string seen;
  auto scanFirst = [&](const std::string& name) {
    const char kind = name[name.rfind(".~") + 2];
    if (seen.find(kind) != std::string::npos) return;
    seen += kind;
    ScanNow(doc);
  };
  SetSaveStepHook([&](TSaveStep step, const std::string& name) {
    if (step == TSaveStep::HiddenMade) scanFirst(name);
  });
  WriteFileBytes(doc, kOld);
  EXPECT_NO_THROW(SaveText(doc, "renamed"));
  ASSERT_EQ(::link(doc.c_str(), tmp.Path("twin.htm").c_str()), 0);
  EXPECT_NO_THROW(SaveText(doc, "in place"));
  SetSaveStepHook(nullptr);
  EXPECT_EQ(ReadFileBytes(tmp.Path("twin.htm")), "in place");
  EXPECT_EQ(seen, "tbj");
  seen.clear();
  // Cut off after the target was truncated, with a scan at each hidden
  // file's creation: its backup is there to restore.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SetSaveStepHook([&](TSaveStep step, const std::string& name) {
      if (step == TSaveStep::TargetTruncated) ::_exit(0);
      if (step == TSaveStep::HiddenMade) scanFirst(name);
    });
    SaveText(doc, kNew);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  TInterruptedSave save;
  ASSERT_TRUE(FindInterruptedSave(AnsiFileName(doc), save));
  RestoreInterruptedSave(save);
  EXPECT_EQ(ReadFileBytes(tmp.Path("twin.htm")), "in place");
}

// The umask is read by the system when a file is made, never set: a new
// file gets 0666 less the umask, and no save changes the umask.
TEST(InterruptedSave, TheUmaskIsNeverChanged) {
  TTempDir tmp;
  TCacheHome cache(tmp.Path("cache"));
  const int before = gUmaskCalls;
  const mode_t mask = umask(027);
  SaveText(tmp.Path("new.htm"), "new");
  ASSERT_EQ(::link(tmp.Path("new.htm").c_str(), tmp.Path("twin.htm").c_str()), 0);
  SaveText(tmp.Path("new.htm"), "in place");
  umask(mask);
  EXPECT_EQ(gUmaskCalls, before + 2) << "only the test's own calls";
  struct stat st;
  ASSERT_EQ(::stat(tmp.Path("new.htm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A large document saved by renaming, in place, and in place in a folder
// the user may not write, under a short name and the longest Cyrillic one,
// killed (SIGKILL) at moments spread over the whole save: once the next
// open has done its part the file is always old or new, recovery is
// offered exactly when the file held neither, and nothing is left behind.
// BQS_KILL_CAMPAIGN_MB sets the size (8 MB), BQS_KILL_CAMPAIGN_KILLS the
// kills of each kind (8); the table goes to the output.
TEST(SaveKillCampaign, AKillAtAnyMomentLosesNothing) {
  const char* mb = std::getenv("BQS_KILL_CAMPAIGN_MB");
  const char* per = std::getenv("BQS_KILL_CAMPAIGN_KILLS");
  const std::size_t megabytes = mb ? static_cast<std::size_t>(std::atoi(mb)) : 8;
  const int kills = per ? std::atoi(per) : 8;
  std::string oldText, newText;
  while (oldText.size() < megabytes << 20) oldText += "the old text of the document, line by line\n";
  while (newText.size() < (megabytes << 20) + (megabytes << 17)) newText += "a new and longer text of this document\n";
  TTempDir tmp;
  TCacheHome cache(tmp.Path("cache"));
  const std::string cyrillic = LongestCyrillicName(tmp.Path(), "\xd1\x8f");  // "я"
  std::printf("%-9s %-10s %5s %5s %5s %8s %8s %6s %5s\n", "save", "name", "kills", "old", "new", "neither", "offered",
              "lost", "left");
  // In a folder the user may not write (the backup goes to the cache
  // folder), the user being "nobody" there.
  const bool root = ::geteuid() == 0;
  std::filesystem::create_directory(tmp.Path("shut"));
  ::chmod(tmp.Path().c_str(), 0755);
  ::chown(tmp.Path("cache").c_str(), 65534, 65534);
  const char* const modes[] = {"renamed", "in place", "shut dir"};
  int total = 0;
  for (int mode = 0; mode < 3; ++mode) {
    const bool inPlace = mode == 1, shut = mode == 2;
    if (shut && !root) {
      std::printf("[  SKIPPED ] saves in a read-only folder: needs root to act as another user\n");
      continue;
    }
    for (const std::string& name : {std::string("doc.htm"), cyrillic}) {
      const std::string folder = shut ? tmp.Path("shut/") : tmp.Path();
      const std::string doc = folder + name, twin = tmp.Path("twin");
      SCOPED_TRACE(std::string(modes[mode]) + ", " + std::to_string(name.size()) + "-byte name");
      WriteFileBytes(doc, oldText);
      if (inPlace) {
        ASSERT_EQ(::link(doc.c_str(), twin.c_str()), 0);
      }
      if (shut) {
        ASSERT_EQ(::chown(doc.c_str(), 65534, 65534), 0);
      }
      // A save in a child process, killed after `wait` (never when it is
      // negative); how long it ran.
      auto saveInChild = [&](std::chrono::duration<double> wait) {
        WriteFileBytes(doc, oldText);
        int go[2];
        if (::pipe(go) != 0) return std::chrono::duration<double>(0);
        pid_t pid = ::fork();
        if (pid == 0) {
          char c = 'g';
          if (::write(go[1], &c, 1) != 1) ::_exit(2);
          std::optional<TUnprivileged> nobody;
          if (shut) nobody.emplace();
          SaveText(doc, newText);
          ::_exit(0);
        }
        char c = 0;
        if (::read(go[0], &c, 1) != 1) ADD_FAILURE() << "the save did not start";
        const auto start = std::chrono::steady_clock::now();
        ::close(go[0]);
        ::close(go[1]);
        if (wait.count() >= 0) {
          std::this_thread::sleep_for(wait);
          ::kill(pid, SIGKILL);
        }
        ::waitpid(pid, nullptr, 0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
      };
      const std::chrono::duration<double> whole = saveInChild(std::chrono::duration<double>(-1));
      int counts[3] = {}, offered = 0, lost = 0, left = 0;
      for (int k = 0; k < kills; ++k) {
        // Evenly over the save's whole time, and a little past it.
        saveInChild(whole * ((k + 0.5) * 1.1 / kills));
        const std::string before = ReadFileBytes(doc);
        const int kind = before == oldText ? 0 : before == newText ? 1 : 2;
        ++counts[kind];
        std::optional<TUnprivileged> nobody;
        if (shut) nobody.emplace();
        TInterruptedSave save;
        const bool found = FindInterruptedSave(AnsiFileName(doc), save);
        EXPECT_EQ(found, kind == 2) << "kill " << k;
        if (found) {
          ++offered;
          EXPECT_EQ(save.JournalError, 0);
          EXPECT_FALSE(save.Damaged);
          std::string kept;
          RestoreInterruptedSave(save, &kept);
          if (!kept.empty()) ::unlink(kept.c_str());
        }
        nobody.reset();
        const std::string after = ReadFileBytes(doc);
        if (after != oldText && after != newText) ++lost;
        if (inPlace && ReadFileBytes(twin) != after) ++lost;
        left += static_cast<int>(Hidden(folder, name.substr(0, 8)).size() +
                                 Hidden(tmp.Path("cache/brindel-quillet-studio/saves"), name.substr(0, 8)).size());
      }
      std::printf("%-9s %-10s %5d %5d %5d %8d %8d %6d %5d\n", modes[mode],
                  name == "doc.htm" ? "doc.htm" : (std::to_string(name.size()) + " B cyr").c_str(), kills, counts[0],
                  counts[1], counts[2], offered, lost, left);
      EXPECT_EQ(lost, 0);
      EXPECT_EQ(left, 0);
      total += kills;
      ::unlink(doc.c_str());
      ::unlink(twin.c_str());
    }
  }
  std::printf("%d kills of saves of %zu MB\n", total, megabytes);
}

}  // namespace
