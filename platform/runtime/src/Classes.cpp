/*
 * Implements the runtime classes of Classes.h: assignment between persistent objects, the
 * component ownership tree, streams over file descriptors, memory and strings, and the string
 * lists. A component registers with its owner on construction; the owner deletes its owned
 * components when it is destroyed. Components linked by FreeNotification each learn of the other's
 * destruction through Notification(opRemove). The stream base builds Size, ReadBuffer, WriteBuffer
 * and CopyFrom from each subclass's Read, Write and Seek. TStrings builds text, delimited and
 * name=value handling on the virtual Get, Insert, Delete and object accessors; TStringList stores
 * the items in a vector and raises change events only outside BeginUpdate/EndUpdate.
 */
#include "platform/Classes.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/ReplaceFileStream.h"

// --- TPersistent --------------------------------------------------------------

void TPersistent::Assign(TPersistent* source) {
  // The source's AssignTo gets the first chance; unless a class overrides it, the base AssignTo
  // turns back to the destination's AssignError. A null source raises at once, naming "nil" as the
  // source.
  if (source)
    source->AssignTo(this);
  else
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

// The message is "Cannot assign a <source> to a <destination>", using ClassName() of each.
void TPersistent::AssignError(TPersistent* source) {
  const char* sourceName = source ? source->ClassName() : "nil";
  throw EConvertError(Format("Cannot assign a %s to a %s", sourceName, ClassName()));
}

// --- TComponent ---------------------------------------------------------------

TComponent::TComponent(TComponent* owner) {
  // Registering with the owner sends the owner's Notification(opInsert), which is passed down the
  // owner's tree.
  if (owner) owner->InsertComponent(this);
}

// Order matters: the object is marked as destroying, then every free-notification partner is told,
// then the owned components are deleted, and last the object leaves its owner. Each partner's link
// back is removed before its Notification call, so RemoveFreeNotification there finds nothing left
// to unlink.
TComponent::~TComponent() {
  Destroying();
  while (!FFreeNotifies.empty()) {
    TComponent* c = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    c->RemoveNotification(this);
    c->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Destroying() { FComponentState |= csDestroying; }

// The same steps as the destructor, except that the owned components are left in place.
void TComponent::NotifyDestruction() {
  Destroying();
  while (!FFreeNotifies.empty()) {
    TComponent* c = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    c->RemoveNotification(this);
    c->Notification(this, opRemove);
  }
  if (FOwner) FOwner->RemoveComponent(this);
}

// An empty name is allowed and skips the identifier check. An owned component is checked by its
// owner against its siblings; the base check for an unowned one accepts any name.
void TComponent::SetName(const std::string& name) {
  if (FName == name) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError(Format("'%s' is not a valid component name", name.c_str()));
  if (FOwner)
    FOwner->ValidateRename(this, FName, name);
  else
    ValidateRename(nullptr, FName, name);
  FName = name;
}

void TComponent::ValidateRename(TComponent* component, const std::string& curName, const std::string& newName) {
  // A change of case only, such as "Btn" to "BTN", skips the lookup. Any other name taken by a
  // different sibling raises.
  if (component && !newName.empty() && !SameText(curName, newName) && component->FOwner == this) {
    TComponent* other = FindComponent(newName);
    if (other && other != component)
      throw EComponentError(Format("A component named %s already exists", newName.c_str()));
  }
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EListError(Format("List index out of bounds (%d)", index));
  return FComponents[static_cast<std::size_t>(index)];
}

// -1 when unowned.
int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Linear search, case-insensitive through SameText; an empty name never matches, so unnamed
// components cannot be found by name.
TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, name)) return c;
  return nullptr;
}

// Does nothing for null or for a component already owned here. Otherwise the component leaves its
// old owner, whose Notification(opRemove) runs, and is refused with EComponentError when a sibling
// already has its name.
void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->FOwner == this) return;
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  if (!component->FName.empty() && FindComponent(component->FName))
    throw EComponentError(Format("A component named %s already exists", component->FName.c_str()));
  FComponents.push_back(component);
  component->FOwner = this;
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  // The owner is notified before the component leaves the list, so handlers still see it among the
  // owned components.
  Notification(component, opRemove);
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it != FComponents.end()) FComponents.erase(it);
  component->FOwner = nullptr;
}

// Deletes from the last component backwards. A component with free-notification links leaves
// through RemoveComponent, so this owner's Notification(opRemove) reaches the siblings; the others
// are detached silently. FOwner is cleared before delete, so the child's destructor does not call
// RemoveComponent on this list again.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    if (c->FComponentState & csFreeNotification) {
      RemoveComponent(c);
    } else {
      FComponents.pop_back();
      c->FOwner = nullptr;
    }
    delete c;
  }
}

// Links are two-way: the recursive call adds this object to the partner's list, and the find check
// ends the recursion after one round. Trace A.FreeNotification(B): A stores B and calls
// B.FreeNotification(A); B stores A and calls A.FreeNotification(B), which finds B and only sets
// the flag. Both ends end up flagged.
void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(component);
    component->FreeNotification(this);
  }
  FComponentState |= csFreeNotification;
}

// Unlinks one direction only and ignores a component that is not in the list.
void TComponent::RemoveNotification(TComponent* component) {
  auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component);
  if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

// Unlinks both directions.
void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  RemoveNotification(component);
  component->RemoveNotification(this);
}

void TComponent::Loaded() { FComponentState &= ~csLoading; }

void TComponent::Notification(TComponent* component, TOperation operation) {
  // A leaving component's free-notification link is dropped first, so no stale pointer to it stays
  // in FFreeNotifies.
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Passed on to the owned components; the list may change on the way.
  int i = ComponentCount() - 1;
  while (i >= 0) {
    TComponent* c = FComponents[static_cast<std::size_t>(i)];
    // A child that ignores insertions and owns nothing is skipped for opInsert; a child that owns
    // components still passes the notice on to them.
    if (operation != opInsert || !c->FIgnoresInsertions || !c->FComponents.empty())
      c->Notification(component, operation);
    --i;
    // A child's handler may delete siblings. For example, with 5 children, if notifying index 4
    // removes two of them, i becomes 3 while the count is 3, so i is pulled back to 2.
    if (i >= ComponentCount()) i = ComponentCount() - 1;
  }
}

// --- TStream ------------------------------------------------------------------

std::int64_t TStream::Size() {
  // Works out the size by seeking to the end and back, so it needs a seekable stream; the position
  // is restored afterwards.
  std::int64_t pos = Seek(0, soCurrent);
  std::int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

// The base stream cannot be resized, so the call is ignored.
void TStream::SetSize(std::int64_t) {}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // A zero count never fails. A short read raises whatever exception the stream's ReadFailure
  // builds, which lets TFileStream explain the reason.
  if (count != 0 && Read(buffer, count) != count) throw ReadFailure();
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream* source, std::int64_t count) {
  // A count of 0 means the whole source, read from its start.
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  std::int64_t result = count;
  const std::int64_t kChunk = 1 << 16;
  // Copies in 64 KiB pieces through one buffer: a count of 150000 moves 65536, 65536 and then
  // 18928 bytes. Each piece must be read and written in full, or the buffer calls raise.
  std::unique_ptr<char[]> buf(new char[static_cast<std::size_t>(std::min(count, kChunk) + 1)]);
  while (count > 0) {
    std::int64_t n = std::min(count, kChunk);
    source->ReadBuffer(buf.get(), n);
    WriteBuffer(buf.get(), n);
    count -= n;
  }
  return result;
}

// --- THandleStream --------------------------------------------------------------

std::int64_t THandleStream::Read(void* buffer, std::int64_t count) {
  // Reads in pieces of at most 1 GiB and retries on EINTR. End of file returns the short count. On
  // an error it returns the bytes already read, or -1 when there were none, and keeps errno in
  // FReadError for ReadFailure.
  FReadError = 0;
  if (count <= 0) return 0;
  char* p = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(count - done, 1 << 30));
    ssize_t n = ::read(FHandle, p + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      FReadError = errno;
      return done > 0 ? done : -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Same loop as Read, with EINTR retried, but no error code is recorded.
std::int64_t THandleStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const char* p = static_cast<const char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(count - done, 1 << 30));
    ssize_t n = ::write(FHandle, p + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? done : -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Returns lseek's result, which is -1 on failure; the three origins map to SEEK_SET, SEEK_CUR and
// SEEK_END.
std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : (origin == soCurrent ? SEEK_CUR : SEEK_END);
  off_t r = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  return static_cast<std::int64_t>(r);
}

void THandleStream::SetSize(std::int64_t newSize) {
  // The position is moved to the new end before truncating. A failing ftruncate raises EOSError
  // carrying errno and its system text.
  Seek(newSize, soBeginning);
  if (::ftruncate(FHandle, static_cast<off_t>(newSize)) != 0) {
    int e = errno;
    throw EOSError(Format("System Error.  Code: %d.\r\n%s", e, SysErrorMessage(e).c_str()), e);
  }
}

// --- TFileStream ------------------------------------------------------------------

namespace {

// Opens an existing file without ever waiting: a name that is not a file of
// data (a pipe would wait for a writer, a device may act on being opened) is
// refused before and after it is opened. -1 with errno set on failure.
int OpenDataFile(const std::string& sysName, int flags) {
  struct stat st;
  // A stat failure, such as a missing file, is left for open to report with its own errno.
  int e = ::stat(sysName.c_str(), &st) == 0 ? NotDataFileError(st.st_mode) : 0;
  if (e != 0) {
    errno = e;
    return -1;
  }
  // O_NONBLOCK lets opening a FIFO that has no writer return at once instead of waiting.
  int fd = ::open(sysName.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  // Checks the opened descriptor again, since the name may have been replaced between stat and
  // open. Blocking mode is then restored so that reads wait normally.
  e = ::fstat(fd, &st) != 0 ? errno : NotDataFileError(st.st_mode);
  if (e == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) e = errno;
  if (e != 0) {
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}
}  // namespace

// When the high byte of mode is fmCreate, the file is created or truncated, with permissions 0666
// before the umask; a missing file goes straight to creation. Otherwise the low two bits choose
// the access. Failures raise EFCreateError or EFOpenError with errno as ErrorCode; writing access
// selects the writing wording of the reason.
TFileStream::TFileStream(const std::string& fileName, Word mode) : THandleStream(-1), FFileName(fileName) {
  std::string sysName = SysFileName(fileName);
  if ((mode & 0xFF00) == fmCreate) {
    // Only a file of data is written over: a pipe would wait for a reader.
    struct stat st;
    int e = ::stat(sysName.c_str(), &st) == 0 ? NotDataFileError(st.st_mode) : 0;
    if (e == 0) {
      FHandle = ::open(sysName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (FHandle >= 0) return;
      e = errno;
    }
    throw EFCreateError(FileErrorText(Ansi("Не удаётся создать файл"), fileName, e, true), e);
  }
  int access = mode & 3;
  int flags = access == fmOpenWrite ? O_WRONLY : (access == fmOpenReadWrite ? O_RDWR : O_RDONLY);
  FHandle = OpenDataFile(sysName, flags);
  if (FHandle < 0) {
    int e = errno;
    throw EFOpenError(FileErrorText(Ansi("Не удаётся открыть файл"), fileName, e, access != fmOpenRead), e);
  }
}

EReadError TFileStream::ReadFailure() const {
  // FReadError of 0 means the read ended early without an error, which is taken to mean the file
  // shrank while it was being read. The message names the full path.
  const std::string reason = FReadError ? SysErrorReason(FReadError) : Ansi("Файл стал короче, пока его читали.");
  return EReadError(Ansi("Не удаётся прочитать файл \"") + ExpandFileName(FFileName) + "\".\n\r" + reason, FReadError);
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

namespace {

// Where a seek by offset from origin lands, for a stream of size bytes at position.
std::int64_t SeekTarget(std::int64_t position, std::int64_t size, std::int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning: return offset;
    case soCurrent: return position + offset;
    case soEnd: return size + offset;
  }
  return position;
}

}  // namespace

// --- TMemoryStream ------------------------------------------------------------------

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  std::int64_t size = Size();
  // Reading at or past the end returns 0.
  if (count <= 0 || FPosition >= size) return 0;
  std::int64_t n = std::min(count, size - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

// Writing past the end grows the data, and resize zero-fills any gap between the old end and the
// position. Capacity grows by at least half: with capacity 1000, a write ending at 1001 reserves
// 1500.
std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0 || FPosition < 0) return 0;
  std::int64_t end = FPosition + count;
  if (end > Size()) {
    if (static_cast<std::size_t>(end) > FData.capacity())
      FData.reserve(std::max(static_cast<std::size_t>(end), FData.capacity() + FData.capacity() / 2));
    FData.resize(static_cast<std::size_t>(end));
  }
  std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  FPosition = SeekTarget(FPosition, Size(), offset, origin);
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t newSize) {
  // A negative size is treated as 0, and a position beyond the new end is pulled back to it.
  if (newSize < 0) newSize = 0;
  FData.resize(static_cast<std::size_t>(newSize));
  if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::Clear() {
  // Swapping with an empty vector also releases the capacity, which clear() would keep.
  std::vector<char>().swap(FData);
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  // Reads the whole stream from its start, whatever its current position. The bytes go to a
  // temporary first, so a failed read leaves FData unchanged.
  stream->SetPosition(0);
  std::int64_t count = stream->Size();
  std::vector<char> data(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  if (count > 0) stream->ReadBuffer(data.data(), count);
  FData.swap(data);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&f);
}

void TMemoryStream::SaveToStream(TStream* stream) {
  if (!FData.empty()) stream->WriteBuffer(FData.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  // Commit is called only after every byte has been written; an exception from SaveToStream skips
  // it.
  TReplaceFileStream f(fileName);
  SaveToStream(&f);
  f.Commit();
}

// --- TStringStream ------------------------------------------------------------------

std::int64_t TStringStream::Read(void* buffer, std::int64_t count) {
  std::int64_t size = Size();
  if (count <= 0 || FPosition >= size) return 0;
  std::int64_t n = std::min(count, size - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

// Same rules as TMemoryStream::Write, growing the string instead of a vector.
std::int64_t TStringStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0 || FPosition < 0) return 0;
  std::int64_t end = FPosition + count;
  if (end > Size()) FData.resize(static_cast<std::size_t>(end));
  std::memcpy(&FData[static_cast<std::size_t>(FPosition)], buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

std::int64_t TStringStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  FPosition = SeekTarget(FPosition, Size(), offset, origin);
  return FPosition;
}

void TStringStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) newSize = 0;
  FData.resize(static_cast<std::size_t>(newSize));
  if (FPosition > newSize) FPosition = newSize;
}

// Returns up to count bytes from the position and advances past them; "" at or past the end.
std::string TStringStream::ReadString(std::int64_t count) {
  std::int64_t size = Size();
  if (count <= 0 || FPosition >= size) return std::string();
  std::int64_t n = std::min(count, size - FPosition);
  std::string r = FData.substr(static_cast<std::size_t>(FPosition), static_cast<std::size_t>(n));
  FPosition += n;
  return r;
}

// --- TStrings ------------------------------------------------------------------------

void TStrings::Put(int index, const std::string& s) {
  // The base Put replaces an item by deleting and reinserting it, carrying its object across.
  TObject* obj = GetObject(index);
  Delete(index);
  InsertObject(index, s, obj);
}

TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

// Appends through Insert at the current count and returns that index.
int TStrings::Add(const std::string& s) {
  int r = GetCount();
  Insert(r, s);
  return r;
}

// The object is attached at the index Add returns, which for a sorted list need not be the last.
int TStrings::AddObject(const std::string& s, TObject* object) {
  int r = Add(s);
  PutObject(r, object);
  return r;
}

void TStrings::InsertObject(int index, const std::string& s, TObject* object) {
  Insert(index, s);
  PutObject(index, object);
}

void TStrings::AddStrings(TStrings* strings) {
  // The update bracket turns the many adds into one change notification. The catch keeps the
  // update count balanced when an add throws.
  BeginUpdate();
  try {
    int n = strings->GetCount();
    for (int i = 0; i < n; ++i) AddObject(strings->Get(i), strings->GetObject(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::AddStrings(const std::vector<std::string>& strings) {
  BeginUpdate();
  try {
    for (const std::string& s : strings) Add(s);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Copies the delimiter, quote character and name/value separator as well as the items and objects.
// Assigning a list to itself does nothing; any other source falls back to TPersistent, which
// raises.
void TStrings::Assign(TPersistent* source) {
  if (TStrings* src = dynamic_cast<TStrings*>(source)) {
    if (src == this) return;
    BeginUpdate();
    try {
      Clear();
      FDelimiter = src->FDelimiter;
      FQuoteChar = src->FQuoteChar;
      FNameValueSeparator = src->FNameValueSeparator;
      AddStrings(src);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

void TStrings::Exchange(int index1, int index2) {
  BeginUpdate();
  try {
    // Swaps through Put and PutObject, so each position is rewritten twice inside one update
    // bracket.
    TObject* tempObject = GetObject(index1);
    std::string tempString = Get(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, tempString);
    PutObject(index2, tempObject);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  BeginUpdate();
  try {
    // newIndex counts positions after the item has been removed, so it is the item's final place.
    std::string tempString = Get(curIndex);
    TObject* tempObject = GetObject(curIndex);
    Delete(curIndex);
    InsertObject(newIndex, tempString, tempObject);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TStrings::IndexOf(const std::string& s) const {
  int n = GetCount();
  for (int i = 0; i < n; ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

// The name is the text before the first separator, compared with CompareStrings; a line without a
// separator never matches.
int TStrings::IndexOfName(const std::string& name) const {
  int n = GetCount();
  for (int i = 0; i < n; ++i) {
    std::string s = Get(i);
    std::size_t p = s.find(FNameValueSeparator);
    if (p != std::string::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* object) const {
  int n = GetCount();
  for (int i = 0; i < n; ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

bool TStrings::Equals(const TStrings* strings) const {
  int n = GetCount();
  if (n != strings->GetCount()) return false;
  for (int i = 0; i < n; ++i)
    if (Get(i) != strings->Get(i)) return false;
  return true;
}

// Every line, the last one included, ends in CR LF; an empty list gives "".
std::string TStrings::GetTextStr() const {
  int n = GetCount();
  std::string r;
  for (int i = 0; i < n; ++i) {
    r += Get(i);
    r += "\r\n";
  }
  return r;
}

// CR, LF and CR LF each end a line, and a final break adds no empty line. "a\r\nb\n" gives "a" and
// "b"; "\n\r" counts as two breaks and gives two empty lines.
void TStrings::SetTextStr(const std::string& text) {
  BeginUpdate();
  try {
    Clear();
    std::size_t i = 0, n = text.size();
    while (i < n) {
      std::size_t start = i;
      while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
      Add(text.substr(start, i - start));
      if (i < n && text[i] == '\r') ++i;
      if (i < n && text[i] == '\n') ++i;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const {
  int n = GetCount();
  // A single empty item is written as two quote characters, so it reads back as one item instead
  // of none.
  if (n == 1 && Get(0).empty()) return std::string(2, FQuoteChar);
  std::string r;
  for (int i = 0; i < n; ++i) {
    std::string s = Get(i);
    bool quote = false;
    for (char c : s)
      if (static_cast<unsigned char>(c) <= ' ' || c == FQuoteChar || c == FDelimiter) {
        quote = true;
        break;
      }
    if (i > 0) r.push_back(FDelimiter);
    r += quote ? AnsiQuotedStr(s, FQuoteChar) : s;
  }
  return r;
}

// Bytes 1..32 count as blanks around items. A quoted item is read by AnsiExtractQuotedStr; an
// unquoted one ends at a blank or the delimiter, so "a b" gives two items. "a, b" gives "a" and
// "b".
void TStrings::SetDelimitedText(const std::string& text) {
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0, n = text.size();
    auto isSpace = [&](std::size_t i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      return c >= 1 && c <= ' ';
    };
    while (p < n && isSpace(p)) ++p;
    while (p < n) {
      std::string s;
      if (text[p] == FQuoteChar) {
        s = AnsiExtractQuotedStr(text, p, FQuoteChar);
      } else {
        std::size_t start = p;
        while (p<n&& static_cast<unsigned char>(text[p])> ' ' && text[p] != FDelimiter) ++p;
        s = text.substr(start, p - start);
      }
      Add(s);
      while (p < n && isSpace(p)) ++p;
      if (p < n && text[p] == FDelimiter) {
        // A delimiter that is the last character stands for a trailing empty item, so "a," reads
        // back as "a" and "".
        if (p + 1 == n) Add(std::string());
        do {
          ++p;
        } while (p < n && isSpace(p));
      } else if (p < n && text[p] == '\0') {
        ++p;  // a NUL that is not part of an item separates like a blank
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  // The const_cast lets the comma and double quote stand in for the list's own delimiter and quote
  // while DelimitedText runs; both are restored afterwards.
  TStrings* self = const_cast<TStrings*>(this);
  char d = FDelimiter, q = FQuoteChar;
  self->FDelimiter = ',';
  self->FQuoteChar = '"';
  std::string r = DelimitedText();
  self->FDelimiter = d;
  self->FQuoteChar = q;
  return r;
}

void TStrings::SetCommaText(const std::string& text) {
  // The list's own delimiter and quote character are restored on both the normal and the exception
  // path.
  char d = FDelimiter, q = FQuoteChar;
  FDelimiter = ',';
  FQuoteChar = '"';
  try {
    SetDelimitedText(text);
  } catch (...) {
    FDelimiter = d;
    FQuoteChar = q;
    throw;
  }
  FDelimiter = d;
  FQuoteChar = q;
}

// "" when the line has no separator.
std::string TStrings::Names(int index) const {
  std::string s = Get(index);
  std::size_t p = s.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStrings::ValueFromIndex(int index) const {
  // A negative index returns "" instead of raising.
  if (index < 0) return std::string();
  std::string s = Get(index);
  std::size_t p = s.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

std::string TStrings::Values(const std::string& name) const {
  int i = IndexOfName(name);
  return i >= 0 ? ValueFromIndex(i) : std::string();
}

// An empty value deletes the entry. A new name is first added as an empty line and then filled, so
// with '=' SetValues("k", "v") appends "k=v".
void TStrings::SetValues(const std::string& name, const std::string& value) {
  int i = IndexOfName(name);
  if (!value.empty()) {
    if (i < 0) i = Add(std::string());
    Put(i, name + FNameValueSeparator + value);
  } else if (i >= 0) {
    Delete(i);
  }
}

// Calls nest; only the outermost Begin and End reach SetUpdateState.
void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (FUpdateCount <= 0) return;
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromFile(const std::string& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&f);
}

void TStrings::LoadFromStream(TStream* stream) {
  BeginUpdate();
  try {
    // Reads from the current position to the end. A short read shortens the text, and a read error
    // (-1) leaves it empty.
    std::int64_t size = stream->Size() - stream->Position();
    std::string s(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
    if (size > 0) {
      std::int64_t n = stream->Read(&s[0], size);
      s.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    }
    SetTextStr(s);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::SaveToFile(const std::string& fileName) {
  TReplaceFileStream f(fileName);
  SaveToStream(&f);
  f.Commit();
}

void TStrings::SaveToStream(TStream* stream) {
  std::string s = GetTextStr();
  stream->WriteBuffer(s.data(), static_cast<std::int64_t>(s.size()));
}

// The base comparison is case-insensitive, through AnsiCompareText.
int TStrings::CompareStrings(const std::string& s1, const std::string& s2) const { return AnsiCompareText(s1, s2); }

void TStrings::Error(const std::string& fmtWithPercentD, int data) const {
  throw EStringListError(Format(fmtWithPercentD.c_str(), data));
}

void TStrings::Error(const std::string& message) const { throw EStringListError(message); }

// --- TStringList ---------------------------------------------------------------------

namespace {
const char kListIndexError[] = "List index out of bounds (%d)";
const char kSortedListError[] = "Operation not allowed on sorted list";
const char kDuplicateString[] = "String list does not allow duplicates";
const char kListCapacityError[] = "List capacity out of bounds (%d)";
}  // namespace

// Handlers are cleared first so that freeing the owned objects raises no change events.
TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
  if (FOwnsObjects)
    for (TStringItem& item : FList) delete item.FObject;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= GetCount()) Error(kListIndexError, index);
}

std::string TStringList::Get(int index) const {
  CheckIndex(index);
  return FList[static_cast<std::size_t>(index)].FString;
}

void TStringList::Put(int index, const std::string& s) {
  if (FSorted) Error(kSortedListError);
  CheckIndex(index);
  Changing();
  FList[static_cast<std::size_t>(index)].FString = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FList[static_cast<std::size_t>(index)].FObject;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  Changing();
  FList[static_cast<std::size_t>(index)].FObject = object;
  Changed();
}

void TStringList::SetCapacity(int newCapacity) {
  // A capacity below the count raises. Shrinking moves the items into a vector reserved to the
  // exact size, since reserve never shrinks.
  if (newCapacity < GetCount()) Error(kListCapacityError, newCapacity);
  if (static_cast<std::size_t>(newCapacity) > FList.capacity())
    FList.reserve(static_cast<std::size_t>(newCapacity));
  else if (static_cast<std::size_t>(newCapacity) < FList.capacity()) {
    std::vector<TStringItem> copy;
    copy.reserve(static_cast<std::size_t>(newCapacity));
    for (TStringItem& item : FList) copy.push_back(std::move(item));
    FList.swap(copy);
  }
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, TObject* object) {
  int index;
  // An unsorted list appends. A sorted one inserts at the place Find reports; a duplicate is then
  // returned as it stands, raised on, or accepted according to FDuplicates.
  if (!FSorted) {
    index = GetCount();
  } else if (Find(s, index)) {
    switch (FDuplicates) {
      case dupIgnore: return index;
      case dupError: Error(kDuplicateString);
      case dupAccept: break;
    }
  }
  InsertItem(index, s, object);
  return index;
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, TObject* object) {
  // Inserting at a chosen place is refused on a sorted list, since it could break the order. index
  // may equal the count, which appends.
  if (FSorted) Error(kSortedListError);
  if (index < 0 || index > GetCount()) Error(kListIndexError, index);
  InsertItem(index, s, object);
}

void TStringList::InsertItem(int index, const std::string& s, TObject* object) {
  Changing();
  TStringItem item;
  item.FString = s;
  item.FObject = object;
  FList.insert(FList.begin() + index, std::move(item));
  Changed();
}

// When the list owns its objects, the object is freed after its item has been removed.
void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  TObject* obj = FList[static_cast<std::size_t>(index)].FObject;
  FList.erase(FList.begin() + index);
  if (FOwnsObjects) delete obj;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  // The list is emptied before the objects are freed, so their destructors see an empty list.
  std::vector<TStringItem> old;
  old.swap(FList);
  if (FOwnsObjects)
    for (TStringItem& item : old) delete item.FObject;
  Changed();
}

// Swaps string and object together in place, with one pair of change events. Unlike Put, it does
// not check for a sorted list.
void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(FList[static_cast<std::size_t>(index1)], FList[static_cast<std::size_t>(index2)]);
  Changed();
}

int TStringList::IndexOf(const std::string& s) const {
  if (!FSorted) return TStrings::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

// Binary search with CompareStrings. When nothing matches, index is the insertion point: in [a, b,
// d], "c" gives index 2 and false. When duplicates are accepted the search goes on leftward, so
// index is the first of the equal items.
bool TStringList::Find(const std::string& s, int& index) const {
  bool result = false;
  int l = 0, h = GetCount() - 1;
  while (l <= h) {
    int i = (l + h) >> 1;
    int c = CompareStrings(FList[static_cast<std::size_t>(i)].FString, s);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        result = true;
        if (FDuplicates != dupAccept) l = i;
      }
    }
  }
  index = l;
  return result;
}

void TStringList::Sort() {
  CustomSort([](TStringList* list, int a, int b) {
    return list->CompareStrings(list->FList[static_cast<std::size_t>(a)].FString,
                                list->FList[static_cast<std::size_t>(b)].FString);
  });
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  // Does nothing on a list already flagged sorted or one of at most one item.
  if (FSorted || GetCount() <= 1) return;
  Changing();
  // The comparison sees the items at their places before the sort; the
  // permutation is applied at the end. Equal items keep their order.
  std::vector<int> order(FList.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Sorting a permutation of indices lets compare read FList by original position; stable_sort
  // keeps equal items in their order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(this, a, b) < 0; });
  std::vector<TStringItem> sorted;
  sorted.reserve(FList.capacity());
  for (int i : order) sorted.push_back(std::move(FList[static_cast<std::size_t>(i)]));
  FList.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool value) {
  // Turning sorting on sorts first; turning it off leaves the current order.
  if (FSorted == value) return;
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (value == FCaseSensitive) return;
  FCaseSensitive = value;
  if (FSorted) {
    // Keep a sorted list sorted under the new comparison.
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

void TStringList::SetUpdateState(bool updating) {
  // The outermost BeginUpdate raises OnChanging once and the matching EndUpdate raises OnChange
  // once.
  if (updating)
    Changing();
  else
    Changed();
}

int TStringList::CompareStrings(const std::string& s1, const std::string& s2) const {
  return FCaseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

// Events fire only outside an update bracket, where UpdateCount() is 0.
void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
