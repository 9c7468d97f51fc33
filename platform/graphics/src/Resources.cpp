/*
 * Keeps one process-wide table of named resources: painter functions that draw a bitmap, and raw
 * byte strings. Both kinds are keyed by UpperCase of the name, and every access holds the table's
 * single mutex. LoadBitmapResource copies what it finds while holding the lock, then paints or
 * decodes after releasing it. A painter therefore runs without the lock, and it wins over data
 * registered under the same key.
 */
#include "platform/Resources.h"

#include <map>
#include <mutex>

namespace {

struct TResourceTable {
  std::mutex Lock;
  std::map<std::string, TBitmapResourcePainter> Bitmaps;
  std::map<std::string, std::string> Data;
};

TResourceTable& Table() {
  // The table is allocated and never freed, so it stays usable from static destructors that run at
  // program exit.
  static TResourceTable* table = new TResourceTable();  // lives as long as the program
  return *table;
}

// Names that differ only in what UpperCase folds map to the same key, so registering such a name
// replaces the earlier entry.
std::string Key(const std::string& name) { return UpperCase(name); }

}  // namespace

void RegisterBitmapResource(const std::string& name, TBitmapResourcePainter painter) {
  TResourceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.Lock);
  t.Bitmaps[Key(name)] = std::move(painter);
}

void RegisterResourceData(const std::string& name, std::string bytes) {
  TResourceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.Lock);
  t.Data[Key(name)] = std::move(bytes);
}

// This removes a painter and data of the same key together; a name with neither is a no-op.
void UnregisterResource(const std::string& name) {
  TResourceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.Lock);
  t.Bitmaps.erase(Key(name));
  t.Data.erase(Key(name));
}

bool BitmapResourceExists(const std::string& name) {
  TResourceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.Lock);
  return t.Bitmaps.count(Key(name)) != 0;
}

bool ResourceDataExists(const std::string& name) {
  TResourceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.Lock);
  return t.Data.count(Key(name)) != 0;
}

bool FindResourceData(const std::string& name, std::string& bytes) {
  TResourceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.Lock);
  auto it = t.Data.find(Key(name));
  if (it == t.Data.end()) return false;
  bytes = it->second;
  return true;
}

void LoadBitmapResource(TBitmap& bitmap, const std::string& name) {
  TBitmapResourcePainter painter;
  std::string bytes;
  bool haveBytes = false;
  {
    TResourceTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    auto it = t.Bitmaps.find(Key(name));
    // Once a painter is found, the data map is not consulted at all.
    if (it != t.Bitmaps.end()) {
      painter = it->second;
    } else {
      auto d = t.Data.find(Key(name));
      if (d != t.Data.end()) {
        bytes = d->second;
        haveBytes = true;
      }
    }
  }
  // The painter draws into a fresh bitmap, which Assign then copies into the caller's bitmap.
  if (painter) {
    TBitmap fresh;
    painter(fresh);
    bitmap.Assign(&fresh);
    return;
  }
  if (haveBytes) {
    TStringStream stream(bytes);
    bitmap.LoadFromStream(&stream);
    return;
  }
  // The message shows the name as the caller gave it, not its key.
  throw EResNotFound(Format("Resource %s not found", name.c_str()));
}
