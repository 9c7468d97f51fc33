/*
 * Keeps a tree of keys and typed values in memory, looked up by upper-cased name while remembering
 * the spelling each key or value was first given, with the seven root keys always present under a
 * hidden top node. TIniSettingsStore loads that tree from a text file of sections and
 * "name=T:data" lines, and writes it back whole through TReplaceFileStream, percent-encoding names
 * and text and hex-encoding binary data. TRegistry is a cursor on a store: it resolves paths
 * against its root key and open key, notes whether it changed anything, and flushes the store when
 * it closes a key or is destroyed. The default store is made on first use under a mutex and can be
 * swapped, and each default TRegistry shares ownership of the store it started with.
 */
#include "platform/Registry.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/CodePage.h"
#include "platform/ReplaceFileStream.h"
#include "platform/SysUtils.h"

namespace {

struct TRootName {
  HKEY Key;
  const char* Name;
};

// The names are already upper case, so they match the upper-cased map keys that Find and Make look
// up without further conversion.
constexpr TRootName kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
    {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
};

// Splits at "\", dropping empty components.
std::vector<std::string> SplitPath(const std::string& path) {
  // Example: "\A\\B\" gives ["A", "B"], and an empty path gives no parts; the loop runs while
  // start <= size so a last component with no "\" after it is still taken.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Every key and value lookup goes through this, so names differing only in case, as AnsiUpperCase
// sees them, are the same entry.
std::string Upper(const std::string& s) { return AnsiUpperCase(s); }

// Expects an already upper-cased name, as Make passes.
bool IsRootName(const std::string& upperName) {
  for (const TRootName& r : kRoots)
    if (upperName == r.Name) return true;
  return false;
}

// --- INI encoding ---------------------------------------------------------
// "%", line breaks and the characters `special` names as %XX.
std::string Encode(const std::string& s, const char* special) {
  // The u != 0 test matters because strchr finds the terminating NUL, which would otherwise mark
  // byte 0 as special.
  return PercentEncode(s, [special](unsigned char u) {
    return u == '\r' || u == '\n' || (u != 0 && std::strchr(special, u) != nullptr);
  });
}

std::string Decode(const std::string& s) { return PercentDecode(s); }

// Upper-case digits only, used by EncodeBinary.
const char kHex[] = "0123456789ABCDEF";

// Brackets are escaped so the last "]" on a section line, which Reload searches for, is always the
// closing one.
std::string EncodeKeyName(const std::string& s) { return Encode(s, "[]"); }
// The empty name is written as "@", so a real name "@" becomes "%40" to stay distinct. "=" is
// escaped because Reload splits at the first "=", ";" because such a line is a comment, and "["
// because such a line is a section.
std::string EncodeValueName(const std::string& s) {
  if (s.empty()) return "@";
  std::string e = Encode(s, "=[];");
  if (e == "@") return "%40";
  return e;
}

// Example: bytes 0x1F 0xA0 become "1FA0".
std::string EncodeBinary(const std::string& data) {
  std::string out;
  out.reserve(data.size() * 2);
  for (char c : data) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += kHex[u >> 4];
    out += kHex[u & 15];
  }
  return out;
}

// Reads pairs until one HexDigit rejects; an odd last digit is dropped, so "1FA" gives the single
// byte 0x1F.
std::string DecodeBinary(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) break;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

// Guards gDefaultStore in DefaultSettingsStore, SetDefaultSettingsStore and the TRegistry
// constructor.
std::mutex gDefaultStoreLock;
std::shared_ptr<TSettingsStore> gDefaultStore;

}  // namespace

// An unknown handle gives an empty name, which Resolve and OpenPath turn into an empty path that
// every caller treats as failure.
std::string RootKeyName(HKEY root) {
  for (const TRootName& r : kRoots)
    if (r.Key == root) return r.Name;
  return std::string();
}

// --- TSettingsStore -------------------------------------------------------
TSettingsStore::TSettingsStore() { Clear(); }

TSettingsStore::~TSettingsStore() = default;

// Replaces the whole tree, freeing all old nodes, and counts as a change; Reload clears the flag
// afterwards.
void TSettingsStore::Clear() {
  FRoot = std::make_unique<TNode>();
  for (const TRootName& r : kRoots) {
    auto node = std::make_unique<TNode>();
    node->Name = r.Name;
    FRoot->Keys[r.Name] = std::move(node);
  }
  FModified = true;
}

// A path with no components ends at the hidden top node, which is reported as absent, so callers
// only ever see real keys.
TSettingsStore::TNode* TSettingsStore::Find(const std::string& path) const {
  TNode* node = FRoot.get();
  for (const std::string& part : SplitPath(path)) {
    auto it = node->Keys.find(Upper(part));
    if (it == node->Keys.end()) return nullptr;
    node = it->second.get();
  }
  return node == FRoot.get() ? nullptr : node;
}

// Refuses empty paths, paths deeper than MaxKeyDepth counting the root, and paths not starting
// with a root name. Missing nodes are created with the caller's spelling, while existing ones keep
// theirs.
TSettingsStore::TNode* TSettingsStore::Make(const std::string& path) {
  const std::vector<std::string> parts = SplitPath(path);
  if (parts.empty() || parts.size() > MaxKeyDepth || !IsRootName(Upper(parts[0]))) return nullptr;
  TNode* node = FRoot.get();
  for (const std::string& part : parts) {
    std::unique_ptr<TNode>& child = node->Keys[Upper(part)];
    if (!child) {
      child = std::make_unique<TNode>();
      child->Name = part;
      FModified = true;
    }
    node = child.get();
  }
  return node;
}

bool TSettingsStore::KeyExists(const std::string& path) const { return Find(path) != nullptr; }

bool TSettingsStore::CreateKey(const std::string& path) { return Make(path) != nullptr; }

// Needs at least a root and one child, so root keys cannot be deleted; erasing the child's
// unique_ptr frees its whole subtree.
bool TSettingsStore::DeleteKey(const std::string& path) {
  const std::vector<std::string> parts = SplitPath(path);
  if (parts.size() < 2) return false;
  TNode* node = FRoot.get();
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    auto it = node->Keys.find(Upper(parts[i]));
    if (it == node->Keys.end()) return false;
    node = it->second.get();
  }
  if (node->Keys.erase(Upper(parts.back())) == 0) return false;
  FModified = true;
  return true;
}

bool TSettingsStore::ValueExists(const std::string& path, const std::string& name) const {
  const TNode* node = Find(path);
  return node != nullptr && node->Values.count(Upper(name)) != 0;
}

bool TSettingsStore::GetValue(const std::string& path, const std::string& name, TRegValue& value) const {
  const TNode* node = Find(path);
  if (node == nullptr) return false;
  auto it = node->Values.find(Upper(name));
  if (it == node->Values.end()) return false;
  value = it->second.second;
  return true;
}

// The key must already exist. A name keeps the spelling of its first write; later writes in other
// cases replace only the data.
bool TSettingsStore::SetValue(const std::string& path, const std::string& name, const TRegValue& value) {
  TNode* node = Find(path);
  if (node == nullptr) return false;
  auto& slot = node->Values[Upper(name)];
  if (slot.first.empty()) slot.first = name;
  slot.second = value;
  FModified = true;
  return true;
}

bool TSettingsStore::DeleteValue(const std::string& path, const std::string& name) {
  TNode* node = Find(path);
  if (node == nullptr || node->Values.erase(Upper(name)) == 0) return false;
  FModified = true;
  return true;
}

// Names come back in the map's order of upper-cased names, each in its stored spelling.
std::vector<std::string> TSettingsStore::KeyNames(const std::string& path) const {
  std::vector<std::string> names;
  if (const TNode* node = Find(path))
    for (const auto& kv : node->Keys) names.push_back(kv.second->Name);
  return names;
}

std::vector<std::string> TSettingsStore::ValueNames(const std::string& path) const {
  std::vector<std::string> names;
  if (const TNode* node = Find(path))
    for (const auto& kv : node->Values) names.push_back(kv.second.first);
  return names;
}

// --- TIniSettingsStore ----------------------------------------------------
TIniSettingsStore::TIniSettingsStore(const std::string& fileName) : FFileName(fileName) { Reload(); }

// Unsaved changes are written on destruction; a failed write is swallowed.
TIniSettingsStore::~TIniSettingsStore() {
  if (Modified()) {
    try {
      Flush();
    } catch (const Exception&) {
      // Nothing to report to at this point; the file keeps its old content.
    }
  }
}

// Lines end at CR, LF or CRLF; blank and ";" lines are skipped, and value lines before any valid
// section are ignored because key is still null.
void TIniSettingsStore::Reload() {
  Clear();
  if (FileExists(FFileName)) {
    TMemoryStream data;
    data.LoadFromFile(FFileName);
    const std::string text(data.Memory(), static_cast<std::size_t>(data.Size()));
    TNode* key = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find_first_of("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(pos, end - pos);
      pos = end;
      if (pos < text.size() && text[pos] == '\r') ++pos;
      if (pos < text.size() && text[pos] == '\n') ++pos;
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        // Takes the text between "[" and the last "]", or the rest of the line if there is none,
        // splits it and decodes each component; a path Make refuses sets key to null, so its
        // values are dropped until the next good section.
        const std::size_t close = line.rfind(']');
        std::string path;
        for (const std::string& part :
             SplitPath(line.substr(1, close == std::string::npos ? std::string::npos : close - 1))) {
          if (!path.empty()) path += '\\';
          path += Decode(part);
        }
        key = Make(path);
        continue;
      }
      const std::size_t eq = line.find('=');
      if (key == nullptr || eq == std::string::npos) continue;
      const std::string rawName = line.substr(0, eq);
      const std::string name = rawName == "@" ? std::string() : Decode(rawName);
      const std::string data = line.substr(eq + 1);
      // Example: "Width=I:42" has data "I:42", kind letter 'I' and body "42", giving an rdInteger
      // of 42; an unknown letter reaches default, whose continue skips to the next line.
      if (data.size() < 2 || data[1] != ':') continue;
      TRegValue v;
      const std::string body = data.substr(2);
      switch (data[0]) {
        case 'S':
          v.Kind = rdString;
          v.Text = Decode(body);
          break;
        case 'E':
          v.Kind = rdExpandString;
          v.Text = Decode(body);
          break;
        case 'B':
          v.Kind = rdBinary;
          v.Text = DecodeBinary(body);
          break;
        case 'I':
          v.Kind = rdInteger;
          // Parsed as 64 bits, then truncated to 32.
          v.Number = static_cast<std::int32_t>(std::strtoll(body.c_str(), nullptr, 10));
          break;
        default: continue;
      }
      // A repeated name overwrites the earlier line, spelling included.
      auto& slot = key->Values[Upper(name)];
      slot.first = name;
      slot.second = v;
    }
  }
  // Clear and Make set the flag, but a freshly loaded tree matches its file.
  SetModified(false);
}

// Keys are written depth first, parents before children, roots and siblings in map order; keys
// without values still get a section so they survive a reload.
void TIniSettingsStore::Flush() {
  std::string out;
  // One section per key, parents before children; the walk keeps its own
  // stack and one path that grows and shrinks with it.
  auto section = [&out](const TNode& node, const std::string& path, bool isRoot) {
    // Root keys always exist: their section is written only for their values.
    if (isRoot && node.Values.empty()) return;
    out += '[';
    out += path;
    out += "]\r\n";
    for (const auto& kv : node.Values) {
      const TRegValue& v = kv.second.second;
      out += EncodeValueName(kv.second.first);
      switch (v.Kind) {
        case rdInteger:
          out += "=I:";
          out += std::to_string(v.Number);
          break;
        case rdExpandString:
          out += "=E:";
          out += Encode(v.Text, "");
          break;
        case rdBinary:
          out += "=B:";
          out += EncodeBinary(v.Text);
          break;
        default:
          out += "=S:";
          out += Encode(v.Text, "");
          break;
      }
      out += "\r\n";
    }
    out += "\r\n";
  };
  // Example: under root "HKEY_CURRENT_USER" (17 characters) the child "Software" makes the path 26
  // long; its frame stores 26 so its own children append after it, and returning to a sibling cuts
  // the path back to 17.
  struct TFrame {
    const TNode* Node;
    std::map<std::string, std::unique_ptr<TNode>>::const_iterator Next;
    std::size_t PathLength;
  };
  std::vector<TFrame> stack;
  for (const auto& root : Root().Keys) {
    std::string path = root.second->Name;
    section(*root.second, path, true);
    stack.push_back({root.second.get(), root.second->Keys.begin(), path.size()});
    while (!stack.empty()) {
      // top is not used after push_back, which may move the frames to new storage.
      TFrame& top = stack.back();
      if (top.Next == top.Node->Keys.end()) {
        stack.pop_back();
        continue;
      }
      const TNode& child = *top.Next->second;
      ++top.Next;
      path.resize(top.PathLength);
      path += '\\';
      path += EncodeKeyName(child.Name);
      section(child, path, false);
      stack.push_back({&child, child.Keys.begin(), path.size()});
    }
  }
  // An unwritten stream is abandoned by its destructor, leaving the old file; since
  // SetModified(false) is then skipped, a later flush writes again.
  try {
    ForceDirectories(ExtractFileDir(FFileName));
    TReplaceFileStream stream(FFileName);
    stream.WriteString(out);
    stream.Commit();
  } catch (const Exception&) {
    throw ERegistryException(Format("Unable to write to %s", FFileName.c_str()));
  }
  SetModified(false);
}

// --- the default store ------------------------------------------------------
std::string DefaultSettingsFileName() {
  std::string dir;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    dir = AnsiFileName(xdg);
  } else {
    const char* home = std::getenv("HOME");
    dir = AnsiFileName(home != nullptr ? home : ".");
    dir = IncludeTrailingPathDelimiter(dir) + ".config";
  }
  return IncludeTrailingPathDelimiter(dir) + "Brindel Quillet Studio/registry.ini";
}

// Made on first use, loading the file at that moment.
TSettingsStore& DefaultSettingsStore() {
  std::lock_guard<std::mutex> lock(gDefaultStoreLock);
  if (!gDefaultStore) gDefaultStore = std::make_shared<TIniSettingsStore>(DefaultSettingsFileName());
  return *gDefaultStore;
}

// TRegistry objects already made keep the store they share; a null store makes the next
// DefaultSettingsStore load a new one from the file.
void SetDefaultSettingsStore(std::shared_ptr<TSettingsStore> store) {
  std::lock_guard<std::mutex> lock(gDefaultStoreLock);
  gDefaultStore = std::move(store);
}

// --- TRegistry ------------------------------------------------------------
TRegistry::TRegistry() : FStore(&DefaultSettingsStore()) {
  std::lock_guard<std::mutex> lock(gDefaultStoreLock);
  FKeepAlive = gDefaultStore;
}

// The caller keeps ownership and must keep the store alive longer than this TRegistry.
TRegistry::TRegistry(TSettingsStore& store) : FStore(&store) {}

TRegistry::~TRegistry() {
  try {
    CloseKey();
  } catch (const Exception&) {
    // A destructor cannot report; the store keeps the changes for its next flush.
  }
}

// Drops the open key without flushing; FWritten stays set, so the next CloseKey still flushes.
void TRegistry::SetRootKey(HKEY value) {
  if (value == FRootKey) return;
  DropKey();
  FRootKey = value;
}

// Example: root HKEY_CURRENT_USER, open key "Software\App" and key "Prefs" give relative path
// "Software\App\Prefs" and full path "HKEY_CURRENT_USER\Software\App\Prefs"; "\Prefs" ignores the
// open key and gives "Prefs". An empty key gives the open key itself.
std::string TRegistry::Resolve(const std::string& key, std::string* relativePath) const {
  std::string rel;
  const bool absolute = !key.empty() && key[0] == '\\';
  if (!absolute && FOpen && !FCurrentPath.empty())
    rel = FCurrentPath + '\\' + key;
  else
    rel = absolute ? key.substr(1) : key;
  // Normalise: no empty components, no leading or trailing "\".
  std::string clean;
  for (const std::string& part : SplitPath(rel)) {
    if (!clean.empty()) clean += '\\';
    clean += part;
  }
  if (relativePath != nullptr) *relativePath = clean;
  const std::string root = RootKeyName(FRootKey);
  if (root.empty()) return std::string();
  return clean.empty() ? root : root + '\\' + clean;
}

std::string TRegistry::OpenPath() const {
  if (!FOpen) return std::string();
  const std::string root = RootKeyName(FRootKey);
  return FCurrentPath.empty() ? root : root + '\\' + FCurrentPath;
}

void TRegistry::DropKey() {
  FOpen = false;
  FReadOnly = false;
  FCurrentPath.clear();
}

// An empty key with nothing open opens the root itself, which always exists; creating a key sets
// FWritten so CloseKey flushes it.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  std::string rel;
  const std::string path = Resolve(key, &rel);
  if (path.empty()) return false;
  if (!FStore->KeyExists(path)) {
    if (!canCreate || !FStore->CreateKey(path)) return false;
    FWritten = true;
  }
  DropKey();
  FOpen = true;
  FReadOnly = false;
  FCurrentPath = rel;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  std::string rel;
  const std::string path = Resolve(key, &rel);
  if (path.empty() || !FStore->KeyExists(path)) return false;
  DropKey();
  FOpen = true;
  FReadOnly = true;
  FCurrentPath = rel;
  return true;
}

// The depth check counts the root name, as Make does; the key is created but not opened.
bool TRegistry::CreateKey(const std::string& key) {
  const std::string path = Resolve(key, nullptr);
  if (SplitPath(path).size() > TSettingsStore::MaxKeyDepth)
    throw ERegistryException(Format("Failed to create key %s: keys nest at most %d levels deep", key.c_str(),
                                    static_cast<int>(TSettingsStore::MaxKeyDepth)));
  if (path.empty() || !FStore->CreateKey(path))
    throw ERegistryException(Format("Failed to create key %s", key.c_str()));
  FWritten = true;
  return true;
}

// An empty relative path names the root, which is refused.
bool TRegistry::DeleteKey(const std::string& key) {
  std::string rel;
  const std::string path = Resolve(key, &rel);
  if (path.empty() || rel.empty()) return false;
  const bool ok = FStore->DeleteKey(path);
  FWritten = FWritten || ok;
  if (ok && FOpen) {
    // The open key went with it: nothing is open any more.
    const std::string open = AnsiUpperCase(FCurrentPath) + '\\';
    const std::string gone = AnsiUpperCase(rel) + '\\';
    // The appended "\" keeps a deleted "App" from matching an open "Apple"; an open
    // "Software\App\Sub" under a deleted "Software\App" is dropped.
    if (open.compare(0, gone.size(), gone) == 0) DropKey();
  }
  return ok;
}

bool TRegistry::KeyExists(const std::string& key) const {
  const std::string path = Resolve(key, nullptr);
  return !path.empty() && FStore->KeyExists(path);
}

// Flushes only if this TRegistry changed something and the store still has unsaved changes; if
// Flush throws, FWritten stays set and the key stays open.
void TRegistry::CloseKey() {
  if (FWritten && FStore->Modified()) FStore->Flush();
  FWritten = false;
  DropKey();
}

bool TRegistry::HasSubKeys() const { return FOpen && !FStore->KeyNames(OpenPath()).empty(); }

void TRegistry::GetKeyNames(TStrings* strings) const {
  strings->Clear();
  if (FOpen)
    for (const std::string& n : FStore->KeyNames(OpenPath())) strings->Add(n);
}

void TRegistry::GetValueNames(TStrings* strings) const {
  strings->Clear();
  if (FOpen)
    for (const std::string& n : FStore->ValueNames(OpenPath())) strings->Add(n);
}

bool TRegistry::ValueExists(const std::string& name) const { return FOpen && FStore->ValueExists(OpenPath(), name); }

// False on a read-only key as well as a missing key or value.
bool TRegistry::DeleteValue(const std::string& name) {
  if (!FOpen || FReadOnly || !FStore->DeleteValue(OpenPath(), name)) return false;
  FWritten = true;
  return true;
}

TRegDataType TRegistry::GetDataType(const std::string& name) const {
  TRegValue v;
  if (!FOpen || !FStore->GetValue(OpenPath(), name, v)) return rdUnknown;
  return v.Kind;
}

// Returns the caller's buffer when the value exists, so no pointer into the store escapes.
const TRegValue* TRegistry::GetValue(const std::string& name, TRegValue& buffer) const {
  if (!FOpen || !FStore->GetValue(OpenPath(), name, buffer)) return nullptr;
  return &buffer;
}

// Writes only into the open key, which must not be read-only; failures throw instead of returning
// false.
void TRegistry::PutValue(const std::string& name, const TRegValue& value) {
  if (!FOpen || FReadOnly || !FStore->SetValue(OpenPath(), name, value))
    throw ERegistryException(Format("Failed to set data for '%s'", name.c_str()));
  FWritten = true;
}

// A missing value gives an empty string, unlike ReadInteger and ReadBinaryData, which throw; a
// value of the wrong kind throws in all three.
std::string TRegistry::ReadString(const std::string& name) const {
  TRegValue v;
  if (GetValue(name, v) == nullptr) return std::string();
  if (v.Kind != rdString && v.Kind != rdExpandString)
    throw ERegistryException(Format("Invalid data type for '%s'", name.c_str()));
  return v.Text;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  TRegValue v;
  v.Kind = rdString;
  v.Text = value;
  PutValue(name, v);
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  TRegValue v;
  v.Kind = rdExpandString;
  v.Text = value;
  PutValue(name, v);
}

int TRegistry::ReadInteger(const std::string& name) const {
  TRegValue v;
  if (GetValue(name, v) == nullptr) throw ERegistryException(Format("Failed to get data for '%s'", name.c_str()));
  if (v.Kind != rdInteger) throw ERegistryException(Format("Invalid data type for '%s'", name.c_str()));
  return v.Number;
}

void TRegistry::WriteInteger(const std::string& name, int value) {
  TRegValue v;
  v.Kind = rdInteger;
  v.Number = value;
  PutValue(name, v);
}

// Binary data is held as raw bytes in Text.
std::string TRegistry::ReadBinaryData(const std::string& name) const {
  TRegValue v;
  if (GetValue(name, v) == nullptr) throw ERegistryException(Format("Failed to get data for '%s'", name.c_str()));
  if (v.Kind != rdBinary) throw ERegistryException(Format("Invalid data type for '%s'", name.c_str()));
  return v.Text;
}

void TRegistry::WriteBinaryData(const std::string& name, const std::string& data) {
  TRegValue v;
  v.Kind = rdBinary;
  v.Text = data;
  PutValue(name, v);
}
