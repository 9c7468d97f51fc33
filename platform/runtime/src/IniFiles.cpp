/*
 * Keeps an INI file as a list of raw lines, so comments, spacing and unknown lines survive a
 * rewrite, and answers each read, write or listing by scanning those lines. TIniContent splits
 * text on CR, LF or CRLF and joins it back with CRLF. A section is the first header whose name
 * matches case-insensitively, and it runs to the next header of any name. TIniFile re-parses the
 * file whenever its stat stamp changes and rewrites the whole file after every change, while
 * TMemIniFile reads once when built and writes only in UpdateFile. TCustomIniFile's typed reads
 * and writes convert through ReadString and WriteString.
 */
#include "platform/IniFiles.h"

#include "platform/ReplaceFileStream.h"
#include "platform/SysUtils.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/CodePage.h"

// --- parsed content ------------------------------------------------------------

class TIniContent {
 public:
  // A final line break adds no trailing empty entry, but blank lines inside the text stay as empty
  // entries.
  std::vector<std::string> lines;  // without line breaks

  // CRLF counts as one break and a lone CR or LF as one each, so "a\r\nb\nc" gives "a", "b", "c"
  // and "\r\r" gives two empty lines.
  void Parse(const std::string& text) {
    lines.clear();
    std::size_t i = 0, n = text.size();
    while (i < n) {
      std::size_t start = i;
      while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
      lines.emplace_back(text, start, i - start);
      if (i < n && text[i] == '\r') ++i;
      if (i < n && text[i] == '\n') ++i;
    }
  }

  // Every line, the last included, ends in CRLF, so Parse(Join()) gives back the same lines; the
  // reserve counts the two extra bytes per line.
  std::string Join() const {
    std::size_t total = 0;
    for (const std::string& l : lines) total += l.size() + 2;
    std::string r;
    r.reserve(total);
    for (const std::string& l : lines) {
      r += l;
      r += "\r\n";
    }
    return r;
  }

  // A "[name]" line gives true and the (trimmed) name.
  static bool IsSection(const std::string& line, std::string& name) {
    std::size_t b = 0;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t')) ++b;
    if (b >= line.size() || line[b] != '[') return false;
    std::size_t e = line.find(']', b + 1);
    // With no ']' the rest of the line is the name, so "[abc" names "abc".
    if (e == std::string::npos) e = line.size();
    name = Trim(std::string_view(line).substr(b + 1, e - b - 1));
    return true;
  }

  // A "key=value" line (not a comment) gives true, the trimmed key and value.
  static bool IsKey(const std::string& line, std::string& key, std::string* value) {
    std::size_t b = 0;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t')) ++b;
    // A key line starting with ';' or '[' is never a key, but any other first character, such as
    // '#', is allowed.
    if (b >= line.size() || line[b] == ';' || line[b] == '[') return false;
    std::size_t eq = line.find('=', b);
    if (eq == std::string::npos) return false;
    key = Trim(std::string_view(line).substr(b, eq - b));
    // "=v" has an empty key and is not a key line.
    if (key.empty()) return false;
    if (value) {
      std::string v = Trim(std::string_view(line).substr(eq + 1));
      // One pair of matching outer quotes is stripped, so "'a b'" reads as a b and "''" as empty;
      // a lone quote of size one stays.
      if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
      *value = v;
    }
    return true;
  }

  // [first, last) line range of the first section with the name; false if none.
  bool FindSection(const std::string& section, std::size_t& header, std::size_t& end) const {
    // Both are set on every path, so that no caller reads one unset.
    header = end = lines.size();
    std::string name;
    bool found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (IsSection(lines[i], name)) {
        // Once a match is found, the next header of any name ends it, so a later section with the
        // same name is never seen.
        if (found) {
          end = i;
          return true;
        }
        if (AnsiSameText(name, section)) {
          found = true;
          header = i;
        }
      }
    }
    if (found) end = lines.size();
    return found;
  }

  // A value that holds a line break cannot stand on one line as it is: it
  // is kept under the key's name with a "*" after it, its line breaks, its
  // "%" and whatever the reader would trim or unquote written as %XX. Keys
  // are the program's own names, never typed, so no file written without
  // such a value holds a "*" key: those read exactly as before.
  static bool NeedsEncoding(const std::string& value) { return value.find_first_of("\r\n") != std::string::npos; }

  static std::string Encode(const std::string& value) {
    // With the %XX form from the comment above, "a\nb" is stored as "key*=a%0Ab", and a newline
    // byte becomes %0A.
    return PercentEncode(value, [](unsigned char u) { return u <= ' ' || u == '"' || u == '\''; });
  }

  // The key of a line read as the program names it: "name*" is "name",
  // encoded.
  static bool KeyOf(const std::string& line, std::string& key, std::string* value) {
    if (!IsKey(line, key, value)) return false;
    // The size check keeps a key that is only "*" as it is.
    if (key.size() > 1 && key.back() == '*') {
      key.pop_back();
      if (value) *value = PercentDecode(*value);
    }
    return true;
  }

  // Line index of the first key with the name (plain or encoded) inside the
  // section, or npos.
  std::size_t FindValueKey(std::size_t header, std::size_t end, const std::string& ident) const {
    std::string key;
    for (std::size_t i = header + 1; i < end; ++i)
      if (KeyOf(lines[i], key, nullptr) && AnsiSameText(key, ident)) return i;
    return std::string::npos;
  }

  bool Read(const std::string& section, const std::string& ident, std::string& value) const {
    std::size_t header, end;
    if (!FindSection(section, header, end)) return false;
    std::string key;
    for (std::size_t i = header + 1; i < end; ++i)
      if (KeyOf(lines[i], key, &value) && AnsiSameText(key, ident)) return true;
    return false;
  }

  void Write(const std::string& section, const std::string& ident, const std::string& value) {
    // What follows the key: its mark and value, encoded when need be.
    const std::string assigned = NeedsEncoding(value) ? "*=" + Encode(value) : "=" + value;
    std::size_t header, end;
    if (!FindSection(section, header, end)) {
      // A missing section is appended at the end of the file, with no blank line before its
      // header.
      lines.push_back("[" + section + "]");
      lines.push_back(ident + assigned);
      return;
    }
    std::size_t k = FindValueKey(header, end, ident);
    if (k != std::string::npos) {
      const std::string& old = lines[k];
      std::size_t b = 0;
      while (b < old.size() && (old[b] == ' ' || old[b] == '\t')) ++b;
      // The '=' is known to exist because KeyOf matched. Indentation and the file's spelling of
      // the key are kept; only the blanks before '=' go.
      std::string key = TrimRight(std::string_view(old).substr(0, old.find('=', b)));
      // The key keeps its spelling in the file; its form follows the value.
      if (!key.empty() && key.back() == '*') key.pop_back();
      lines[k] = key + assigned;
      return;
    }
    // After the last non-blank line of the section.
    std::size_t at = end;
    while (at > header + 1 && Trim(lines[at - 1]).empty()) --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), ident + assigned);
  }

  bool DeleteKey(const std::string& section, const std::string& ident) {
    std::size_t header, end;
    if (!FindSection(section, header, end)) return false;
    std::size_t k = FindValueKey(header, end, ident);
    if (k == std::string::npos) return false;
    // Only the first matching line goes; a duplicate key stays and is then found by the next read.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
    return true;
  }

  bool EraseSection(const std::string& section) {
    std::size_t header, end;
    if (!FindSection(section, header, end)) return false;
    // Removes the header and every line up to the next header, comments and blank lines included.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header), lines.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
  }

  void Keys(const std::string& section, TStrings* strings) const {
    std::size_t header, end;
    if (!FindSection(section, header, end)) return;
    std::string key;
    for (std::size_t i = header + 1; i < end; ++i)
      if (KeyOf(lines[i], key, nullptr)) strings->Add(key);
  }

  void Values(const std::string& section, TStrings* strings) const {
    std::size_t header, end;
    if (!FindSection(section, header, end)) return;
    std::string key, value;
    for (std::size_t i = header + 1; i < end; ++i)
      if (KeyOf(lines[i], key, &value)) strings->Add(key + "=" + value);
  }

  void Sections(TStrings* strings) const {
    std::string name;
    for (const std::string& l : lines)
      if (IsSection(l, name)) strings->Add(name);
  }
};

namespace {

std::string ReadWholeFile(const std::string& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyNone);
  std::int64_t size = f.Size();
  // A size of zero or less gives an empty string, and a short read cuts the string to what was
  // read.
  std::string s(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
  if (size > 0) {
    std::int64_t n = f.Read(&s[0], size);
    s.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  }
  return s;
}

void WriteWholeFile(const std::string& fileName, const std::string& text) {
  try {
    std::string dir = ExtractFileDir(fileName);
    // Missing parent folders are made before the file is opened.
    if (!dir.empty()) ForceDirectories(dir);
    TReplaceFileStream f(fileName);
    f.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    f.Commit();
  } catch (const EStreamError& e) {
    // Stream errors keep their ErrorCode; any other Exception becomes the same message without a
    // code.
    throw EIniFileException(Format("Unable to write to %s", fileName.c_str()), e.ErrorCode);
  } catch (const Exception&) {
    throw EIniFileException(Format("Unable to write to %s", fileName.c_str()));
  }
}

// Runs f on a fresh list, then puts the result into `strings`.
template <class F>
void Fill(TStrings* strings, F f) {
  strings->BeginUpdate();
  try {
    // Clearing first makes the result replace the list's content, and EndUpdate is reached on both
    // the success and the throwing paths.
    strings->Clear();
    f();
  } catch (...) {
    strings->EndUpdate();
    throw;
  }
  strings->EndUpdate();
}

}  // namespace

// --- TCustomIniFile -----------------------------------------------------------------

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) {
  std::string s = ReadString(section, ident, std::string());
  // "0x1F" becomes "$1F" before conversion, while a bare "0x" is left as is.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.substr(2);
  return StrToIntDef(s, def);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) {
  // Any nonzero integer is true, and text that does not convert gives def.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& ident, double def) {
  std::string s = ReadString(section, ident, std::string());
  // An empty or missing value gives def without parsing.
  return s.empty() ? def : StrToFloatDef(s, def);
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  WriteString(section, ident, FloatToStr(value));
}

bool TCustomIniFile::SectionExists(const std::string& section) {
  TStringList keys;
  ReadSection(section, &keys);
  // A header with no key lines counts as no section.
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident) {
  TStringList keys;
  ReadSection(section, &keys);
  // Goes through the key listing, so an encoded "name*" key is found under its plain name.
  return keys.IndexOf(ident) > -1;
}

// --- TIniFile ------------------------------------------------------------------------

TIniFile::TIniFile(const std::string& fileName) : TCustomIniFile(fileName), FContent(new TIniContent) {}
TIniFile::~TIniFile() = default;

void TIniFile::Refresh() {
  struct stat st;
  // The stamp holds the modification time in seconds and nanoseconds, the size and the inode; a -1
  // first field marks a missing or non-regular file.
  std::int64_t stamp[4] = {-1, 0, 0, 0};
  if (::stat(SysFileName(FFileName).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    stamp[0] = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    stamp[1] = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    stamp[2] = static_cast<std::int64_t>(st.st_size);
    stamp[3] = static_cast<std::int64_t>(st.st_ino);
  }
  // An unchanged stamp, including a file that stays missing, skips re-parsing.
  if (FLoaded && std::memcmp(stamp, FStamp, sizeof stamp) == 0) return;
  std::string text;
  if (stamp[0] != -1) {
    try {
      text = ReadWholeFile(FFileName);
    } catch (const Exception&) {
      text.clear();  // unreadable: every key gives its default
    }
  }
  FContent->Parse(text);
  // A missing file is parsed as empty text and stamped, so every read gives its default.
  std::memcpy(FStamp, stamp, sizeof stamp);
  FLoaded = true;
}

void TIniFile::Store() {
  WriteWholeFile(FFileName, FContent->Join());
  // Clearing FLoaded makes Refresh re-read the file just written, so FStamp matches it and the
  // next call does not parse it again.
  FLoaded = false;
  Refresh();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
  Refresh();
  std::string value;
  return FContent->Read(section, ident, value) ? value : def;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  // Refreshing first applies the change on top of edits others made to the file since the last
  // read, instead of writing over them.
  Refresh();
  FContent->Write(section, ident, value);
  Store();
}

void TIniFile::ReadSection(const std::string& section, TStrings* strings) {
  Refresh();
  Fill(strings, [&] { FContent->Keys(section, strings); });
}

void TIniFile::ReadSections(TStrings* strings) {
  Refresh();
  Fill(strings, [&] { FContent->Sections(strings); });
}

void TIniFile::ReadSectionValues(const std::string& section, TStrings* strings) {
  Refresh();
  Fill(strings, [&] { FContent->Values(section, strings); });
}

void TIniFile::EraseSection(const std::string& section) {
  Refresh();
  // The file is rewritten only when a section was actually removed.
  if (FContent->EraseSection(section)) Store();
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  Refresh();
  if (FContent->DeleteKey(section, ident)) Store();
}

// Nothing is pending here, because each change was already stored.
void TIniFile::UpdateFile() {}

// --- TMemIniFile -------------------------------------------------------------------

TMemIniFile::TMemIniFile(const std::string& fileName) : TCustomIniFile(fileName), FContent(new TIniContent) {
  // A missing or unreadable file leaves the content empty and raises no error.
  if (FileExists(fileName)) {
    try {
      FContent->Parse(ReadWholeFile(fileName));
    } catch (const Exception&) {}
  }
}

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
  std::string value;
  return FContent->Read(section, ident, value) ? value : def;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  // Changes stay in memory until UpdateFile.
  FContent->Write(section, ident, value);
}

void TMemIniFile::ReadSection(const std::string& section, TStrings* strings) {
  Fill(strings, [&] { FContent->Keys(section, strings); });
}

void TMemIniFile::ReadSections(TStrings* strings) {
  Fill(strings, [&] { FContent->Sections(strings); });
}

void TMemIniFile::ReadSectionValues(const std::string& section, TStrings* strings) {
  Fill(strings, [&] { FContent->Values(section, strings); });
}

void TMemIniFile::EraseSection(const std::string& section) { FContent->EraseSection(section); }

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  FContent->DeleteKey(section, ident);
}

// Writes even when nothing changed, and failures come out as EIniFileException.
void TMemIniFile::UpdateFile() { WriteWholeFile(FFileName, FContent->Join()); }

void TMemIniFile::GetStrings(TStrings* list) {
  Fill(list, [&] {
    // Raw lines, with comments and encoded "name*" keys as they are stored.
    for (const std::string& l : FContent->lines) list->Add(l);
  });
}

void TMemIniFile::SetStrings(TStrings* list) {
  FContent->lines.clear();
  // Entries are not split on line breaks, so one holding a break becomes several lines only once
  // the file is parsed again.
  for (int i = 0; i < list->Count(); ++i) FContent->lines.push_back(list->Get(i));
}

// The file on disk keeps its text until UpdateFile.
void TMemIniFile::Clear() { FContent->lines.clear(); }
