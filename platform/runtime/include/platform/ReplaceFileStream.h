// The careful save: replacing a file so that a failure, or the process
// killed on the way, never loses the old text, and recovering a save cut
// off while it rewrote a file in place. docs/SAFE_SAVE.md holds its rules.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Classes.h"

// Saves a file so that a failure never loses the old one:
// - Normally the data goes to a hidden file beside the target (".name.~t"
//   with the writer's process id and random letters; the name is cut on a
//   letter's boundary so it fits the folder's limit), which Commit() syncs
//   and renames over the target, with the target's permissions (setuid and
//   setgid dropped) and, where the system allows, its owner and group; a
//   new file gets the umask's permissions. Until then the target is
//   untouched; what a killed save leaves is removed by the next save or open
//   of the same target (FindInterruptedSave) once its writer is gone.
// - A target with more than one hard link, whose owner or group a new file
//   could not keep, or in a folder where no new file can be made, is written
//   in place through the one descriptor opened at the start: its old bytes
//   first go to a backup (beside it, or in the user's cache folder,
//   "brindel-quillet-studio/saves" under $XDG_CACHE_HOME or ~/.cache); the
//   new text is kept until Commit(), which writes a journal naming both
//   files with their sizes and hashes, syncs it, and only then rewrites the
//   target. A failure (or destruction without Commit()) copies the backup
//   back; a process killed on the way leaves them for FindInterruptedSave.
//   A complete save retires every older backup of the target.
// - A symbolic link is followed (a chain of them too): its final target is
//   written, and a dangling link creates it; the link stays a link. A link
//   that the system would not follow (another user's, in a sticky folder
//   everyone may write, not the folder owner's) is refused with EACCES.
// - Only plain files are replaced: a pipe, a device or a socket is refused
//   with EINVAL, a folder with EISDIR.
// - A target without write permission for the user (no write bit at all,
//   even for root) is refused: EFCreateError with EACCES.
// Errors name the file (or the folder where no file can be made) and the
// system's reason, and carry errno in ErrorCode: EFCreateError "Cannot
// create file \"%s\". %s" or "Cannot create file \"%s\" in folder \"%s\". %s"
// when saving cannot start, EWriteError "Cannot write to file \"%s\". %s"
// when the data cannot be written or put in place.
class TReplaceFileStream : public THandleStream {
 public:
  explicit TReplaceFileStream(const std::string& fileName);
  ~TReplaceFileStream() override;
  const char* ClassName() const override { return "TReplaceFileStream"; }
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  void Commit();
  bool Committed() const { return FCommitted; }
  bool InPlace() const { return FInPlace; }
  const std::string& FileName() const { return FFileName; }
  const std::string& BackupName() const { return FBackupName; }  // OS name, in place only

 private:
  void Start();
  void StartInPlace(const struct stat& target);
  void CommitInPlace();
  void Abandon();
  void DropBackup();
  void CloseFiles();
  [[noreturn]] void FailWrite(int error);
  bool RestoreBackup();
  std::string FFileName;    // Windows-1251
  std::string FTarget;      // OS name of the file written (links followed)
  std::string FTempName;    // OS name of the new text (not in place)
  std::string FBackupName;  // in place: OS names of the backup and the journal
  std::string FJournalName;
  std::string FNewText;    // in place: the new text, written at Commit()
  int FTargetHandle = -1;  // in place: the target, opened once
  int FBackup = -1;
  int FJournal = -1;
  std::uint64_t FBackupSize = 0, FBackupHash = 0;
  bool FInPlace = false;
  bool FTouched = false;  // in place: the target has been truncated
  bool FCommitted = false;
  bool FFailed = false;
};

// What the next open of a file finds of a save in place that was cut off
// (the process killed): a backup that may hold the only copy of the file's
// old text, or a journal of such a save that cannot be read.
struct TInterruptedSave {
  std::string FileName;  // Windows-1251, the file saved
  std::string Target;    // OS names: the file saved (links followed), the old text, the journal
  std::string Backup;
  std::string Journal;
  std::int64_t Started = 0;  // when the save began, seconds since 1970
  bool Damaged = false;      // the backup is not what the save wrote into it
  int JournalError = 0;      // errno: the journal cannot be read (nothing else is set but Journal)
};

// Looks for what interrupted saves of the file left: removes what is
// provably not needed and returns true, with the save, when a backup of the
// old text remains that the file matches neither to the old text nor to the
// new one, or when a journal cannot be read. Nothing else is deleted, and
// nothing a journal names is touched unless it is a backup the program made.
bool FindInterruptedSave(const std::string& fileName, TInterruptedSave& save);
// Writes the backup's text over the file (a careful save), after copying
// the file's current text to a kept copy beside the backup (its OS name in
// `kept`, "" when the file was empty), then removes the backup and its
// journal. Raises as TReplaceFileStream and TFileStream do.
void RestoreInterruptedSave(const TInterruptedSave& save, std::string* kept = nullptr);

// For tests: the steps of a save where one can stop a process as a kill
// would, or run what another instance would run at that moment.
enum class TSaveStep {
  HiddenMade,       // a hidden file was created, not yet locked (its name)
  TargetTruncated,  // in place: the journal is on disk, the target now empty
  TargetWritten,    // in place: the target holds the whole new text, synced
};
void SetSaveStepHook(std::function<void(TSaveStep step, const std::string& osName)> hook);
