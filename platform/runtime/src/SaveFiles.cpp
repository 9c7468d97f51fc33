// The files of a careful save: hidden names, the read loop, the hash and the
// journal's record (SaveFiles.h).
#include "SaveFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

const char kMark[] = ".~";
constexpr std::size_t kRandomLength = 6;
constexpr std::size_t kSuffixRoom = 1 + 2 + 1 + 10 + 1 + kRandomLength;  // dot, mark, kind, pid, dash, random
const char kJournalHead[] = "bqs-save-2";
const char kJournalEnd[] = "end";
const char kJournalDone[] = "done";
const char kCacheSubfolder[] = "/brindel-quillet-studio/saves/";
constexpr std::size_t kChunk = 1 << 16;
constexpr int kMaxLinkHops = 40;

std::function<void(TSaveStep, const std::string&)>& StepHook() {
  static std::function<void(TSaveStep, const std::string&)> hook;
  return hook;
}

std::string RandomLetters() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomLength];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Only for uniqueness: a clash is retried.
    std::uint64_t seed = static_cast<std::uint64_t>(std::time(nullptr)) ^
                         (static_cast<std::uint64_t>(::getpid()) << 20) ^ reinterpret_cast<std::uintptr_t>(&seed);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>((seed = seed * 6364136223846793005ull + 1) >> 56);
  }
  std::string s;
  for (unsigned char b : bytes) s += kLetters[b % (sizeof kLetters - 1)];
  return s;
}

// A field of digits (decimal or hexadecimal) read whole, or false.
bool ParseNumber(const std::string& field, int base, std::uint64_t& value) {
  // Only as the save writes them: no leading zeros, no sign, no blanks.
  if (field.empty() || field.size() > 20 || (field[0] == '0' && field.size() > 1)) return false;
  for (char c : field)
    if (!(c >= '0' && c <= '9') && !(base == 16 && c >= 'a' && c <= 'f')) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(field.c_str(), &end, base);
  return errno == 0 && end == field.c_str() + field.size();
}

// The system's kernel refuses to follow a link in a sticky folder that
// everyone may write when the link belongs neither to the follower nor to
// the folder's owner (another user may have planted it); so does this.
bool MayFollow(const std::string& link, const struct stat& st) {
  if (st.st_uid == ::geteuid()) return true;
  struct stat dir;
  if (::stat(SaveFolderArg(SaveFolderOf(link)), &dir) != 0) return false;
  bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || dir.st_uid == st.st_uid;
}

}  // namespace

std::string SaveFolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string SaveBaseOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* SaveFolderArg(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

std::string SaveAbsolute(const std::string& path) {
  char* real = ::realpath(SaveFolderArg(SaveFolderOf(path)), nullptr);
  if (!real) return path;
  std::string folder = real;
  std::free(real);
  return (folder == "/" ? folder : folder + "/") + SaveBaseOf(path);
}

int SaveFollowLinks(std::string& path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    if (!MayFollow(path, st)) return EACCES;
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return errno;
    std::string target(buf.data(), static_cast<std::size_t>(n));
    path = !target.empty() && target[0] == '/' ? target : SaveFolderOf(path) + target;
  }
  return ELOOP;
}

std::string HiddenPrefix(const std::string& folder, const std::string& base) {
  long max = ::pathconf(SaveFolderArg(folder), _PC_NAME_MAX);
  std::size_t limit = max > 0 ? static_cast<std::size_t>(max) : 255;
  std::size_t keep = limit > kSuffixRoom + 1 ? limit - kSuffixRoom : 1;
  // Names on disk are UTF-8: a cut inside a letter would make a name that
  // turns into no Windows-1251 name and back.
  if (keep < base.size())
    while (keep > 1 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
  return "." + base.substr(0, keep) + kMark;
}

char HiddenKind(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size() + 3 + kRandomLength || name.compare(0, prefix.size(), prefix) != 0) return 0;
  char kind = name[prefix.size()];
  std::size_t dash = name.size() - kRandomLength - 1;
  if (name[dash] != '-' || dash == prefix.size() + 1) return 0;
  for (std::size_t i = prefix.size() + 1; i < dash; ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  return kind == kTempKind || kind == kBackupKind || kind == kJournalKind ? kind : 0;
}

int MakeHidden(const std::string& folder, const std::string& base, char kind, mode_t mode, std::string& name) {
  const std::string start = folder + HiddenPrefix(folder, base) + kind + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = start + RandomLetters();
    // The mode goes through the umask here: the process's umask is never
    // changed, as other threads create files too.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    SaveStep(TSaveStep::HiddenMade, name);
    // Until the lock, another instance's scan may take the file for a dead
    // save's leftover and remove it (it locks before it removes): once ours
    // is held, the name still being this file means no scan took it.
    struct stat mine, there;
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 && ::lstat(name.c_str(), &there) == 0 &&
        mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
      return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

std::string CacheFolder(bool make) {
  std::string root;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/')
    root = xdg;
  else if (home && home[0] == '/')
    root = std::string(home) + "/.cache";
  else
    return std::string();
  std::string folder = root + kCacheSubfolder;
  if (make)
    for (std::size_t slash = 1; (slash = folder.find('/', slash)) != std::string::npos; ++slash)
      ::mkdir(folder.substr(0, slash).c_str(), 0700);
  return folder;
}

void SyncFolder(const std::string& folder) {
  int dfd = ::open(SaveFolderArg(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

int WriteAll(int fd, const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    ssize_t w = ::write(fd, data + done, size - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(w);
  }
  return 0;
}

// A hash of a byte sequence, the same however it is cut into pieces: eight
// bytes at a time, the last few padded.
void TSaveHash::Add(const void* data, std::size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  FSize += size;
  while (size > 0 && FCarry > 0 && FCarry < 8) {
    FPending[FCarry++] = *p++;
    --size;
  }
  if (FCarry == 8) {
    Mix(FPending);
    FCarry = 0;
  }
  for (; size >= 8; size -= 8, p += 8) Mix(p);
  while (size > 0) {
    FPending[FCarry++] = *p++;
    --size;
  }
}

void TSaveHash::Mix(const unsigned char* word) {
  std::uint64_t w;
  std::memcpy(&w, word, 8);
  FHash = (FHash ^ w) * 0x100000001b3ull;
  FHash ^= FHash >> 29;
}

std::uint64_t TSaveHash::Value() const {
  TSaveHash last = *this;
  std::memset(last.FPending + last.FCarry, 0, 8 - last.FCarry);
  last.Mix(last.FPending);
  return last.FHash ^ FSize;
}

int ReadWhole(int fd, std::uint64_t limit, TSaveHash& hash,
              const std::function<int(const char* data, std::size_t size)>& take) {
  if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
  std::unique_ptr<char[]> buf(new char[kChunk]);
  for (;;) {
    ssize_t n = ::read(fd, buf.get(), kChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    if (hash.Size() + static_cast<std::uint64_t>(n) > limit) return EFBIG;
    hash.Add(buf.get(), static_cast<std::size_t>(n));
    if (take)
      if (int e = take(buf.get(), static_cast<std::size_t>(n))) return e;
  }
}

int CopyWhole(int from, int to, TSaveHash& hash) {
  if (::lseek(to, 0, SEEK_SET) < 0) return errno;
  if (int e = ReadWhole(from, UINT64_MAX, hash,
                        [to](const char* data, std::size_t size) { return WriteAll(to, data, size); }))
    return e;
  if (::ftruncate(to, static_cast<off_t>(hash.Size())) != 0) return errno;
  return ::fsync(to) != 0 ? errno : 0;
}

int MeasureWhole(int fd, std::uint64_t& size, std::uint64_t& hash) {
  TSaveHash h;
  int e = ReadWhole(fd, UINT64_MAX, h, nullptr);
  size = h.Size();
  hash = h.Value();
  return e;
}

std::string JournalRecord(const TSaveJournal& j) {
  char numbers[160];
  int n = std::snprintf(
      numbers, sizeof numbers, "%llu%c%llx%c%llu%c%llx%c%lld%c", static_cast<unsigned long long>(j.BackupSize), '\0',
      static_cast<unsigned long long>(j.BackupHash), '\0', static_cast<unsigned long long>(j.NewSize), '\0',
      static_cast<unsigned long long>(j.NewHash), '\0', static_cast<long long>(j.Started), '\0');
  return std::string(kJournalHead) + '\0' + j.Target + '\0' + j.Backup + '\0' +
         std::string(numbers, static_cast<std::size_t>(n)) + kJournalEnd + '\0';
}

std::string JournalDoneMark() { return std::string(kJournalDone) + '\0'; }

bool ParseJournal(const std::string& text, TSaveJournal& j) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\0', at)) != std::string::npos; at = end + 1)
    fields.push_back(text.substr(at, end - at));
  // Every field ends in its NUL: anything after the last one is a record
  // cut short.
  if (at != text.size()) return false;
  if (fields.size() < 9 || fields.size() > 10 || fields[0] != kJournalHead || fields[8] != kJournalEnd) return false;
  if (fields.size() == 10 && fields[9] != kJournalDone) return false;
  j.Target = fields[1];
  j.Backup = fields[2];
  if (j.Target.empty() || j.Target[0] != '/' || j.Backup.empty() || j.Backup[0] != '/') return false;
  std::uint64_t started = 0;
  if (!ParseNumber(fields[3], 10, j.BackupSize) || !ParseNumber(fields[4], 16, j.BackupHash) ||
      !ParseNumber(fields[5], 10, j.NewSize) || !ParseNumber(fields[6], 16, j.NewHash) ||
      !ParseNumber(fields[7], 10, started) || started > static_cast<std::uint64_t>(INT64_MAX))
    return false;
  j.Started = static_cast<std::int64_t>(started);
  j.Done = fields.size() == 10;
  return true;
}

void SaveStep(TSaveStep step, const std::string& name) {
  if (StepHook()) StepHook()(step, name);
}

void SetSaveStepHook(std::function<void(TSaveStep step, const std::string& osName)> hook) {
  StepHook() = std::move(hook);
}
