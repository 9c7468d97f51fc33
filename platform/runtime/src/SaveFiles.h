// The files of a careful save (platform/ReplaceFileStream.h) and what the
// stream and the recovery share: the hidden names, the one read loop, the
// hash that tells a file's bytes, the journal's record and the scan of what
// killed saves left. docs/SAFE_SAVE.md holds the rules they keep.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ReplaceFileStream.h"

// Paths are the system's names (UTF-8, as on disk), never Windows-1251.
std::string SaveFolderOf(const std::string& path);  // with its final "/", or ""
std::string SaveBaseOf(const std::string& path);
const char* SaveFolderArg(const std::string& folder);
// One name for a file however it was reached: its folder's real path and
// its own name.
std::string SaveAbsolute(const std::string& path);
// Follows a chain of symbolic links to the file it ends in (itself when it
// is none; the end need not exist), as the kernel would: another user's
// link in a sticky folder everyone may write is not followed (EACCES),
// unless it is the folder owner's. 0 or the errno of the failure.
int SaveFollowLinks(std::string& path);

// Hidden files of a save: "." + the target's name (cut on a letter's
// boundary so the whole fits the folder's name limit) + ".~" + a kind letter
// + the writer's process id + "-" + six random letters and digits.
constexpr char kTempKind = 't';     // the new text, renamed over the target
constexpr char kBackupKind = 'b';   // the old text while the target is rewritten in place
constexpr char kJournalKind = 'j';  // names the target and its backup, with sizes and hashes
constexpr char kKeptKind = 'k';     // a text a restore replaced; the program never removes one
// The start every hidden file of saves of `base` has in `folder`.
std::string HiddenPrefix(const std::string& folder, const std::string& base);
// The kind letter of a hidden file a scan may handle (temp, backup,
// journal), or 0.
char HiddenKind(const std::string& name, const std::string& prefix);
// Makes a hidden file of the given kind with `mode` (less the umask),
// locked (flock) while its descriptor is open; its descriptor, or -1 with
// errno set. A scan of another instance may see it before the lock and
// remove it: it is made again then, so the name returned is held.
int MakeHidden(const std::string& folder, const std::string& base, char kind, mode_t mode, std::string& name);
// The user's cache folder for backups of saves in place ("" when there is
// none); made on request.
std::string CacheFolder(bool make);
void SyncFolder(const std::string& folder);
int WriteAll(int fd, const char* data, std::size_t size);

// The size and a hash of bytes, the same however they are cut into pieces.
// It guards against accidents (a backup damaged, a file changed since),
// not against someone forging a file to match.
class TSaveHash {
 public:
  void Add(const void* data, std::size_t size);
  std::uint64_t Size() const { return FSize; }
  std::uint64_t Value() const;

 private:
  void Mix(const unsigned char* word);
  std::uint64_t FHash = 0xcbf29ce484222325ull;
  std::uint64_t FSize = 0;
  unsigned char FPending[8] = {};
  std::size_t FCarry = 0;
};

// The one read loop: reads `fd` from its start to its end (at most `limit`
// bytes, then EFBIG), hashing the bytes into `hash` and giving them to `take`
// (which returns 0 or an errno). 0 or the errno of the failure; a read
// error is never taken for the end.
int ReadWhole(int fd, std::uint64_t limit, TSaveHash& hash,
              const std::function<int(const char* data, std::size_t size)>& take);
// Copies the whole of `from` over `to` (truncated to it, synced).
int CopyWhole(int from, int to, TSaveHash& hash);
// Size and hash of an open file's bytes; 0 or an errno.
int MeasureWhole(int fd, std::uint64_t& size, std::uint64_t& hash);

// A journal's record, written whole and synced before the target is
// touched; "done" follows once the target holds the whole new text.
struct TSaveJournal {
  std::string Target, Backup;  // absolute system names
  std::uint64_t BackupSize = 0, BackupHash = 0;
  std::uint64_t NewSize = 0, NewHash = 0;
  std::int64_t Started = 0;  // seconds since 1970
  bool Done = false;
};
// No journal the program writes is longer (two names of PATH_MAX and the
// numbers): anything longer is not read.
constexpr std::uint64_t kMaxJournalSize = 2 * 4096 + 256;
std::string JournalRecord(const TSaveJournal& j);
std::string JournalDoneMark();
bool ParseJournal(const std::string& text, TSaveJournal& j);

// Looks at the hidden files that saves of `target` (a system name, links
// followed) left in its folder and in the cache folder; removes what is
// provably not needed, and with `retire` (a complete save of the target has
// just ended) also every older backup of it. A backup that may hold the
// only copy of the old text stays; the first such save, or the first
// journal that cannot be read, is put in `found`. True when one was.
bool ScanLeftovers(const std::string& target, TInterruptedSave* found, bool retire);

// The test seam of TReplaceFileStream's hook.
void SaveStep(TSaveStep step, const std::string& name);
