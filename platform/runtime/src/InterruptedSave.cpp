// Finding and restoring a save in place that was cut off, and removing what
// killed saves left (platform/ReplaceFileStream.h, docs/SAFE_SAVE.md). Only
// the program's own files are ever removed or copied: a journal is believed
// only about a backup that has a backup's hidden name of this document, in
// its folder or the cache folder, and is a plain file of the user's with
// one link that is not the document; anything else it names is left alone.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SaveFiles.h"
#include "platform/ReplaceFileStream.h"
#include "platform/SysUtils.h"

namespace {

// An open hidden file of the user's that no running save holds (it would
// hold the lock): a plain file with one link that is not `target`; -1 (errno
// ENOENT when there is none) otherwise.
int OpenOwnUnheld(const std::string& path, const struct stat* target) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
      (target && st.st_dev == target->st_dev && st.st_ino == target->st_ino) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    errno = EPERM;
    return -1;
  }
  return fd;
}

bool RemoveIfOwnUnheld(const std::string& path, const struct stat* target) {
  int fd = OpenOwnUnheld(path, target);
  if (fd < 0) return false;
  ::unlink(path.c_str());
  ::close(fd);
  return true;
}

enum class TJournalState {
  Gone,        // removed meanwhile
  Held,        // a running save's
  Foreign,     // not a journal of the user's: a link, not a plain file, another user's, linked, too long
  Unreadable,  // the user's, but it cannot be read
  Empty,       // made by a save killed before it wrote it
  Invalid,     // not a whole record
  Valid,
};

// Opens and reads a journal, checking before it reads a byte that it is a
// plain file of the user's no longer than a journal can be; on Valid,
// Invalid and Empty `fd` holds it locked.
TJournalState ReadJournal(const std::string& path, int& fd, TSaveJournal& j, int& error) {
  fd = -1;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return TJournalState::Gone;
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
      static_cast<std::uint64_t>(st.st_size) > kMaxJournalSize)
    return TJournalState::Foreign;
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    return error == ENOENT ? TJournalState::Gone : error == ELOOP ? TJournalState::Foreign : TJournalState::Unreadable;
  }
  TJournalState state = TJournalState::Valid;
  struct stat now;
  std::string text;
  TSaveHash ignored;
  if (::fstat(fd, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino || !S_ISREG(now.st_mode) ||
      now.st_uid != ::geteuid())
    state = TJournalState::Foreign;
  else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    state = TJournalState::Held;
  else if ((error = ReadWhole(fd, kMaxJournalSize, ignored, [&text](const char* data, std::size_t size) {
              text.append(data, size);
              return 0;
            })))
    state = error == EFBIG ? TJournalState::Foreign : TJournalState::Unreadable;
  else if (text.empty())
    state = TJournalState::Empty;
  else if (!ParseJournal(text, j))
    state = TJournalState::Invalid;
  if (state != TJournalState::Valid && state != TJournalState::Invalid && state != TJournalState::Empty) {
    ::close(fd);
    fd = -1;
  }
  return state;
}

struct TMeasure {
  bool Read = false;
  std::uint64_t Size = 0, Hash = 0;
};

TMeasure Measure(int fd) {
  TMeasure m;
  m.Read = fd >= 0 && MeasureWhole(fd, m.Size, m.Hash) == 0;
  return m;
}

TMeasure MeasurePath(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return TMeasure();
  struct stat st;
  TMeasure m = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? Measure(fd) : TMeasure();
  ::close(fd);
  return m;
}

bool Matches(const TMeasure& m, std::uint64_t size, std::uint64_t hash) {
  return m.Read && m.Size == size && m.Hash == hash;
}

std::string RealFolder(const std::string& folder) {
  std::string real = SaveAbsolute(folder + ".");
  return real.substr(0, real.size() - 1);
}

// The scan of one document: its target, where its hidden files may be, and
// what it found.
class TLeftoverScan {
 public:
  TLeftoverScan(const std::string& target, bool retire) : FTarget(target), FRetire(retire) {
    FAbsTarget = SaveAbsolute(target);
    FBase = SaveBaseOf(target);
    FHaveTarget = ::stat(target.c_str(), &FTargetStat) == 0;
    FFolders.push_back(SaveFolderOf(target));
    std::string cache = CacheFolder(false);
    if (!cache.empty()) FFolders.push_back(cache);
    for (const std::string& f : FFolders) FRealFolders.push_back(RealFolder(f));
  }

  bool Run(TInterruptedSave* found);

 private:
  void Collect();
  void Judge(const std::string& journal, TInterruptedSave* found);
  bool IsBackupName(const std::string& path) const;
  const struct stat* Target() const { return FHaveTarget ? &FTargetStat : nullptr; }

  std::string FTarget, FAbsTarget, FBase;
  bool FRetire;
  bool FHaveTarget = false;
  struct stat FTargetStat {};
  std::vector<std::string> FFolders, FRealFolders;
  std::vector<std::string> FJournals, FBackups;
  std::vector<std::string> FNamed;  // backups a journal names: never removed as orphans
  bool FKeepBackups = false;        // a journal could not be judged: no backup is an orphan
  bool FAny = false;
  TMeasure FNow;  // the target's bytes, measured once
  bool FMeasured = false;
};

void TLeftoverScan::Collect() {
  for (std::size_t i = 0; i < FFolders.size(); ++i) {
    const std::string& folder = FFolders[i];
    const std::string prefix = HiddenPrefix(folder, FBase);
    DIR* dir = ::opendir(SaveFolderArg(folder));
    if (!dir) continue;
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      char kind = HiddenKind(name, prefix);
      if (kind == kJournalKind) FJournals.push_back(folder + name);
      if (kind == kBackupKind) FBackups.push_back(folder + name);
      // A new text whose writer is gone: the target is whole, old or new.
      if (kind == kTempKind && i == 0) RemoveIfOwnUnheld(folder + name, Target());
    }
    ::closedir(dir);
  }
}

// A backup's hidden name of this document in its folder or the cache folder.
bool TLeftoverScan::IsBackupName(const std::string& path) const {
  const std::string folder = SaveFolderOf(path);
  if (std::find(FRealFolders.begin(), FRealFolders.end(), folder) == FRealFolders.end()) return false;
  return HiddenKind(SaveBaseOf(path), HiddenPrefix(folder, FBase)) == kBackupKind;
}

void TLeftoverScan::Judge(const std::string& path, TInterruptedSave* found) {
  int fd = -1, error = 0;
  TSaveJournal j;
  switch (ReadJournal(path, fd, j, error)) {
    case TJournalState::Gone:
    case TJournalState::Held:  // its backup is held too
      return;
    case TJournalState::Foreign: FKeepBackups = true; return;
    case TJournalState::Unreadable:
      // Left, with every backup, and reported.
      FKeepBackups = true;
      if (found && !FAny) {
        *found = TInterruptedSave();
        found->FileName = AnsiFileName(FTarget);
        found->Target = FTarget;
        found->Journal = path;
        found->JournalError = error;
        FAny = true;
      }
      return;
    case TJournalState::Empty:
      // It names nothing: its save never touched the target.
      ::unlink(path.c_str());
      ::close(fd);
      return;
    case TJournalState::Invalid:
      FKeepBackups = true;
      ::close(fd);
      return;
    case TJournalState::Valid: break;
  }
  FNamed.push_back(j.Backup);
  if (j.Target != FAbsTarget) {
    ::close(fd);  // another file's save
    return;
  }
  const bool named = IsBackupName(j.Backup);
  int backup = named ? OpenOwnUnheld(j.Backup, Target()) : -1;
  const bool missing = named && backup < 0 && errno == ENOENT;
  if (backup < 0 && !missing) {
    // A journal not to be believed: nothing it names is touched, and as the
    // backup of this save may be any of them, none goes.
    FKeepBackups = true;
    ::close(fd);
    return;
  }
  if (!FMeasured) {
    FNow = MeasurePath(FTarget);
    FMeasured = true;
  }
  // Nothing to give back when the save finished, when the file holds the
  // old or the whole new text, when the backup is gone, or when the user has
  // saved the file since.
  bool settled = FRetire || j.Done || backup < 0 || Matches(FNow, j.NewSize, j.NewHash) ||
                 Matches(FNow, j.BackupSize, j.BackupHash);
  if (settled) {
    // The backup goes before the journal, so a backup never loses the
    // journal that explains it.
    if (backup >= 0) ::unlink(j.Backup.c_str());
    ::unlink(path.c_str());
  } else {
    if (found && !FAny) {
      *found = TInterruptedSave();
      found->FileName = AnsiFileName(FTarget);
      found->Target = FTarget;
      found->Backup = j.Backup;
      found->Journal = path;
      found->Started = j.Started;
      found->Damaged = !Matches(Measure(backup), j.BackupSize, j.BackupHash);
    }
    FAny = true;
  }
  if (backup >= 0) ::close(backup);
  ::close(fd);
}

bool TLeftoverScan::Run(TInterruptedSave* found) {
  Collect();
  for (const std::string& journal : FJournals) Judge(journal, found);
  // A backup without a journal: the journal is written before the target is
  // touched and removed after the backup, so the target never needed it.
  if (!FKeepBackups)
    for (const std::string& path : FBackups)
      if (std::find(FNamed.begin(), FNamed.end(), SaveAbsolute(path)) == FNamed.end())
        RemoveIfOwnUnheld(path, Target());
  return FAny;
}

}  // namespace

bool ScanLeftovers(const std::string& target, TInterruptedSave* found, bool retire) {
  return TLeftoverScan(target, retire).Run(found);
}

bool FindInterruptedSave(const std::string& fileName, TInterruptedSave& save) {
  std::string target = SysFileName(fileName);
  if (target.empty() || SaveFollowLinks(target) != 0) return false;
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (!ScanLeftovers(target, &save, false)) return false;
  save.FileName = fileName;
  return true;
}

void RestoreInterruptedSave(const TInterruptedSave& save, std::string* kept) {
  if (kept) kept->clear();
  // The system's names as found: a name cut for a hidden file need not be
  // one Windows-1251 holds.
  int backup = ::open(save.Backup.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (backup < 0) throw EFOpenError(AnsiFileName(save.Backup), errno);
  std::string keptName;
  {
    // The file's current text may be all that is left of a newer one: it
    // stays, beside the backup, under a name no scan removes.
    int now = ::open(save.Target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st;
    if (now >= 0 && ::fstat(now, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      int copy = MakeHidden(SaveFolderOf(save.Backup), SaveBaseOf(save.Target), kKeptKind, 0600, keptName);
      TSaveHash h;
      int e = copy < 0 ? errno : CopyWhole(now, copy, h);
      if (copy >= 0) ::close(copy);
      if (e) {
        if (copy >= 0) ::unlink(keptName.c_str());
        ::close(now);
        ::close(backup);
        throw EFCreateError(AnsiFileName(keptName), e);
      }
    }
    if (now >= 0) ::close(now);
  }
  try {
    TReplaceFileStream target(save.FileName);
    TSaveHash h;
    int e = ReadWhole(backup, UINT64_MAX, h, [&target](const char* data, std::size_t size) {
      target.WriteBuffer(data, static_cast<std::int64_t>(size));
      return 0;
    });
    if (e) throw EReadError(AnsiFileName(save.Backup), e);
    target.Commit();
  } catch (...) {
    ::close(backup);
    throw;
  }
  // The save above retired the backup and its journal.
  ::close(backup);
  if (kept) *kept = keptName;
}
