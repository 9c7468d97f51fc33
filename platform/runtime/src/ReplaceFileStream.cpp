// Saving a file without ever losing the old one (platform/ReplaceFileStream.h,
// docs/SAFE_SAVE.md): a new file renamed over the target, or, for hard links,
// files whose owner a new file could not keep and files in folders where no
// new file can be made, the target rewritten in place behind a backup and a
// journal that the next open of the file finds if the save was cut off.
#include "platform/ReplaceFileStream.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

#include "SaveFiles.h"
#include "platform/SysUtils.h"

namespace {

constexpr std::size_t kWriteChunk = 1 << 20;

[[noreturn]] void FailCreate(const std::string& fileName, int e) {
  throw EFCreateError(
      Format("Cannot create file \"%s\". %s", ExpandFileName(fileName).c_str(), SysErrorMessage(e).c_str()), e);
}

[[noreturn]] void FailFolder(const std::string& fileName, const std::string& folder, int e) {
  throw EFCreateError(
      Format("Cannot create file \"%s\" in folder \"%s\". %s", ExpandFileName(fileName).c_str(),
             ExpandFileName(AnsiFileName(folder.empty() ? "." : folder)).c_str(), SysErrorMessage(e).c_str()),
      e);
}

}  // namespace

TReplaceFileStream::TReplaceFileStream(const std::string& fileName) : THandleStream(-1), FFileName(fileName) {
  try {
    Start();
  } catch (...) {
    Abandon();
    throw;
  }
}

void TReplaceFileStream::Start() {
  FTarget = SysFileName(FFileName);
  if (FTarget.empty()) FailCreate(FFileName, ENOENT);
  if (int e = SaveFollowLinks(FTarget)) FailCreate(FFileName, e);
  struct stat st;
  bool exists = false;
  if (::lstat(FTarget.c_str(), &st) == 0) {
    // A pipe or a device is never turned into a plain file.
    if (int e = NotDataFileError(st.st_mode)) FailCreate(FFileName, e);
    exists = true;
    // A file the user may not write (or that nobody may) is not replaced.
    if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, FTarget.c_str(), W_OK, AT_EACCESS) != 0)
      FailCreate(FFileName, EACCES);
  }
  const std::string folder = SaveFolderOf(FTarget);
  // A new file gets what the umask leaves of 0666; a replacement stays the
  // user's alone until it has the old file's owner and permissions.
  FHandle = MakeHidden(folder, SaveBaseOf(FTarget), kTempKind, exists ? 0600 : 0666, FTempName);
  if (FHandle < 0) {
    int e = errno;
    // A writable file in a folder where nothing new can be made is written
    // in place; a new file there cannot be made at all.
    if (!exists || (e != EACCES && e != EPERM)) FailFolder(FFileName, folder, e);
    StartInPlace(st);
    return;
  }
  if (!exists) return;
  struct stat mine;
  bool keepsOwner = ::fstat(FHandle, &mine) == 0 && mine.st_uid == st.st_uid && mine.st_gid == st.st_gid;
  if (!keepsOwner) keepsOwner = ::fchown(FHandle, st.st_uid, st.st_gid) == 0;
  if (st.st_nlink <= 1 && keepsOwner) {
    // setuid and setgid do not carry over to the new file.
    ::fchmod(FHandle, st.st_mode & 01777);
    return;
  }
  ::unlink(FTempName.c_str());
  FTempName.clear();
  ::close(FHandle);
  FHandle = -1;
  StartInPlace(st);
}

// In place: the target is opened once, here, and that descriptor is the one
// read and written to the end (a name can be swapped for a pipe meanwhile);
// its old bytes go to a backup (beside it, or in the user's cache folder
// when its folder takes no new file), with an empty journal made beside the
// backup, both locked while this save runs.
void TReplaceFileStream::StartInPlace(const struct stat& target) {
  FInPlace = true;
  FTargetHandle = ::open(FTarget.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (FTargetHandle < 0) FailCreate(FFileName, errno);
  struct stat now;
  if (::fstat(FTargetHandle, &now) != 0) FailCreate(FFileName, errno);
  if (int e = NotDataFileError(now.st_mode)) FailCreate(FFileName, e);
  if (now.st_dev != target.st_dev || now.st_ino != target.st_ino) FailCreate(FFileName, EAGAIN);
  ::fcntl(FTargetHandle, F_SETFL, ::fcntl(FTargetHandle, F_GETFL) & ~O_NONBLOCK);
  const std::string folder = SaveFolderOf(FTarget), base = SaveBaseOf(FTarget);
  std::string where = folder;
  FBackup = MakeHidden(where, base, kBackupKind, 0600, FBackupName);
  int e = errno;
  if (FBackup < 0) {
    where = CacheFolder(true);
    if (!where.empty()) FBackup = MakeHidden(where, base, kBackupKind, 0600, FBackupName);
  }
  if (FBackup < 0) FailFolder(FFileName, folder, e);
  TSaveHash old;
  if ((e = CopyWhole(FTargetHandle, FBackup, old))) FailCreate(FFileName, e);
  FBackupSize = old.Size();
  FBackupHash = old.Value();
  FJournal = MakeHidden(where, base, kJournalKind, 0600, FJournalName);
  if (FJournal < 0) FailFolder(FFileName, where, errno);
}

// Undoes a save that did not finish: removes the new text, or puts the old
// bytes back; a backup that could not be put back stays with its journal
// for the next open of the file, unlocked so that even this process finds it.
void TReplaceFileStream::Abandon() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
  if (!FTempName.empty()) ::unlink(FTempName.c_str());
  FTempName.clear();
  if (FTouched && !RestoreBackup())
    CloseFiles();
  else
    DropBackup();
}

void TReplaceFileStream::DropBackup() {
  // The backup goes first: a journal without its backup is harmless.
  if (FBackup >= 0) {
    ::unlink(FBackupName.c_str());
    ::close(FBackup);
  }
  if (FJournal >= 0) {
    ::unlink(FJournalName.c_str());
    ::close(FJournal);
  }
  FBackup = FJournal = -1;
  CloseFiles();
}

void TReplaceFileStream::CloseFiles() {
  for (int* fd : {&FBackup, &FJournal, &FTargetHandle}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

TReplaceFileStream::~TReplaceFileStream() {
  if (!FCommitted) Abandon();
  if (FHandle >= 0) ::close(FHandle);
}

// Puts the old bytes back into the target; false when that failed too.
bool TReplaceFileStream::RestoreBackup() {
  TSaveHash copied;
  return FTargetHandle >= 0 && FBackup >= 0 && CopyWhole(FBackup, FTargetHandle, copied) == 0 &&
         copied.Size() == FBackupSize && copied.Value() == FBackupHash;
}

void TReplaceFileStream::FailWrite(int error) {
  FFailed = true;
  throw EWriteError(
      Format("Cannot write to file \"%s\". %s", ExpandFileName(FFileName).c_str(), SysErrorMessage(error).c_str()),
      error);
}

std::int64_t TReplaceFileStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  if (FInPlace) {
    // Kept until Commit(): the journal records the new text's size and hash
    // before the target is touched.
    FNewText.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    return count;
  }
  if (FHandle < 0) FailWrite(EBADF);
  errno = 0;
  std::int64_t done = THandleStream::Write(buffer, count);
  if (done != count) FailWrite(errno ? errno : EIO);
  return done;
}

// The journal (target, backup, the sizes and hashes of the old and the new
// text) is synced before the target is truncated; "done" follows once the
// new text is synced, then the backup and the journal go.
void TReplaceFileStream::CommitInPlace() {
  TSaveHash fresh;
  fresh.Add(FNewText.data(), FNewText.size());
  TSaveJournal j;
  j.Target = SaveAbsolute(FTarget);
  j.Backup = SaveAbsolute(FBackupName);
  j.BackupSize = FBackupSize;
  j.BackupHash = FBackupHash;
  j.NewSize = fresh.Size();
  j.NewHash = fresh.Value();
  j.Started = static_cast<std::int64_t>(std::time(nullptr));
  const std::string record = JournalRecord(j);
  if (int e = WriteAll(FJournal, record.data(), record.size())) FailWrite(e);
  if (::fsync(FJournal) != 0) FailWrite(errno);
  SyncFolder(SaveFolderOf(FJournalName));
  FTouched = true;
  if (::ftruncate(FTargetHandle, 0) != 0 || ::lseek(FTargetHandle, 0, SEEK_SET) != 0) FailWrite(errno);
  SaveStep(TSaveStep::TargetTruncated, FTarget);
  for (std::size_t at = 0; at < FNewText.size(); at += kWriteChunk)
    if (int e = WriteAll(FTargetHandle, FNewText.data() + at, std::min(kWriteChunk, FNewText.size() - at)))
      FailWrite(e);
  if (::fsync(FTargetHandle) != 0) FailWrite(errno);
  SaveStep(TSaveStep::TargetWritten, FTarget);
  const std::string done = JournalDoneMark();
  if (WriteAll(FJournal, done.data(), done.size()) == 0) ::fsync(FJournal);
  FCommitted = true;
  DropBackup();
  std::string().swap(FNewText);
}

void TReplaceFileStream::Commit() {
  if (FCommitted) return;
  if (FFailed) FailWrite(EIO);
  if (FInPlace) {
    CommitInPlace();
  } else {
    if (FHandle < 0) FailWrite(EIO);
    if (::fsync(FHandle) != 0) FailWrite(errno);
    int fd = FHandle;
    FHandle = -1;
    if (::close(fd) != 0) FailWrite(errno);
    if (::rename(FTempName.c_str(), FTarget.c_str()) != 0) FailWrite(errno);
    FCommitted = true;
    FTempName.clear();
    SyncFolder(SaveFolderOf(FTarget));
  }
  // The user has chosen this text: older backups of the file go.
  ScanLeftovers(FTarget, nullptr, true);
}

void CheckOwnFile(const std::string& fileName) {
  struct stat st;
  if (::lstat(SysFileName(fileName).c_str(), &st) != 0) return;
  if (S_ISLNK(st.st_mode)) FailCreate(fileName, ELOOP);
  if (int e = NotDataFileError(st.st_mode)) FailCreate(fileName, e);
  if (st.st_uid != ::geteuid()) FailCreate(fileName, EACCES);
}
