/*
 * Provides the runtime's general routines on a POSIX system: formatting and parsing of numbers,
 * byte-wise string helpers, file-name handling, folder listing, the program's folder and command
 * line, a day-count date type with its text formatting, and two random sources. The file routines
 * take Windows-1251 names and pass them through SysFileName before each system call. Names read
 * back from the system go out through AnsiFileName. Dates are doubles: whole days since 30
 * December 1899 plus the time of day as a fraction, which TryEncodeDate and DecodeAll convert both
 * ways and FormatInto renders. Shared state (program info, random seed, secure source, clock
 * override, format settings) lives in function-level statics or namespace globals.
 */
#include "platform/SysUtils.h"

#include <dirent.h>
#include <errno.h>
#include <sys/auxv.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/CodePage.h"

// Throws EAbort, so the caller unwinds to whoever catches that type instead of getting a return.
void Abort() { throw EAbort(); }

// --- formatting ------------------------------------------------------------

std::string FormatV(const char* fmt, va_list args) {
  // A null format gives an empty string. The first pass prints into a 256-byte stack buffer
  // through a copy of `args`, because vsnprintf consumes the list it is given and the original is
  // still needed for a second pass.
  if (!fmt) return std::string();
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  // A negative count means the format could not be applied; an empty string is returned then.
  if (n < 0) return std::string();
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  // Too long for the buffer: `n` is the full length, so a string of n + 1 bytes takes the text and
  // its terminator, and the terminator is cut off afterwards.
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(&out[0], out.size(), fmt, args);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string r = FormatV(fmt, args);
  va_end(args);
  return r;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

// Negative values that fit in 32 bits are printed as their 32-bit two's complement, others as 64
// bits; `digits` is only a minimum width. IntToHex(-1, 4) gives "FFFFFFFF", IntToHex(255, 4) gives
// "00FF".
std::string IntToHex(std::int64_t value, int digits) {
  std::uint64_t u;
  if (value < 0 && value >= INT32_MIN)
    u = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
  else
    u = static_cast<std::uint64_t>(value);
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  // Digits are pushed lowest first and the padding zeros after them, then the whole string is
  // reversed; the do-loop yields "0" for zero.
  do {
    r.push_back(kHex[u & 0xF]);
    u >>= 4;
  } while (u != 0);
  while (static_cast<int>(r.size()) < digits) r.push_back('0');
  std::reverse(r.begin(), r.end());
  return r;
}

namespace {

// Shared by all integer conversions: optional leading spaces (no trailing ones), an optional sign,
// then decimal digits or hexadecimal after "$", "0x" or "x". Any other character, no digits or a
// value outside [lo, hi] gives false and leaves `value` untouched. Negative hexadecimal negates
// the two's-complement reading, so "-$FFFFFFFF" read as 32 bits is 1.
bool ParseInt64(const std::string& s, std::int64_t lo, std::int64_t hi, std::int64_t& value) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < n && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < n && (s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  }
  if (i >= n) return false;
  // `acc` gathers the magnitude unsigned. For 32 bits the hexadecimal limit is 2 * 2147483647 + 1
  // = 4294967295; in decimal one more than `hi` is allowed when negative, so "-2147483648" passes.
  std::uint64_t acc = 0;
  // Hexadecimal may use the whole unsigned range of the type (two's complement).
  std::uint64_t limit = base == 16 ? (hi == INT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(hi) * 2 + 1)
                                   : static_cast<std::uint64_t>(hi) + (negative ? 1 : 0);
  for (; i < n; ++i) {
    int d;
    char c = s[i];
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    // Rejects a digit before it is added: acc * base + d may not exceed `limit`, tested by
    // division so the test itself cannot overflow.
    if (acc > (limit - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(base)) return false;
    acc = acc * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
  }
  std::int64_t v;
  // A hexadecimal magnitude above `hi` is read as a negative of the type's width: "$FFFFFFFF" in
  // 32 bits becomes 4294967295 - 4294967296 = -1; for 64 bits the conversion of the unsigned value
  // does it.
  if (base == 16 && acc > static_cast<std::uint64_t>(hi)) {
    // two's complement of the type's width
    if (hi == INT64_MAX)
      v = static_cast<std::int64_t>(acc);
    else
      v = static_cast<std::int64_t>(acc) - (static_cast<std::int64_t>(hi) + 1) * 2;
  } else {
    v = static_cast<std::int64_t>(acc);
  }
  if (negative) {
    // The decimal magnitude hi + 1 is exactly the most negative value; it is set to `lo` directly
    // because for 64 bits it has no positive form to negate.
    if (base == 10 && acc == static_cast<std::uint64_t>(hi) + 1)
      v = lo;
    else
      v = -v;
  }
  // Still needed after the digit limits: "-$80000000" in 32 bits reads as -2147483648, and negated
  // gives 2147483648, above INT32_MAX, so it is rejected here.
  if (v < lo || v > hi) return false;
  value = v;
  return true;
}

[[noreturn]] void RaiseIntError(const std::string& s) {
  throw EConvertError(Format("'%s' is not a valid integer value", s.c_str()));
}

}  // namespace

// Parses within the 32-bit range, so the narrowing below cannot change the value.
bool TryStrToInt(const std::string& s, int& value) {
  std::int64_t v;
  if (!ParseInt64(s, INT32_MIN, INT32_MAX, v)) return false;
  value = static_cast<int>(v);
  return true;
}

bool TryStrToInt64(const std::string& s, std::int64_t& value) { return ParseInt64(s, INT64_MIN, INT64_MAX, value); }

// The throwing and the defaulting forms below all rest on the two Try functions; the message
// quotes the input as given.
int StrToInt(const std::string& s) {
  int v;
  if (!TryStrToInt(s, v)) RaiseIntError(s);
  return v;
}

std::int64_t StrToInt64(const std::string& s) {
  std::int64_t v;
  if (!TryStrToInt64(s, v)) RaiseIntError(s);
  return v;
}

int StrToIntDef(const std::string& s, int def) {
  int v;
  return TryStrToInt(s, v) ? v : def;
}

std::int64_t StrToInt64Def(const std::string& s, std::int64_t def) {
  std::int64_t v;
  return TryStrToInt64(s, v) ? v : def;
}

// NaN and infinities get fixed words; every other value is printed with 15 significant digits in
// %g form.
std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

// Accepts surrounding blanks, and a comma as well as a dot for the decimal point: " 3,5 " gives
// 3.5. strtod must consume the whole trimmed text, and a result out of range (ERANGE) is rejected.
bool TryStrToFloat(const std::string& s, double& value) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  for (char& c : t)
    if (c == ',') c = '.';
  const char* begin = t.c_str();
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(begin, &end);
  if (end != begin + t.size() || errno == ERANGE) return false;
  if (t.find_first_of("xXpPnNiI") != std::string::npos) return false;  // no hex floats, nan or inf
  value = v;
  return true;
}

double StrToFloat(const std::string& s) {
  double v;
  if (!TryStrToFloat(s, v)) throw EConvertError(Format("'%s' is not a valid floating point value", s.c_str()));
  return v;
}

double StrToFloatDef(const std::string& s, double def) {
  double v;
  return TryStrToFloat(s, v) ? v : def;
}

// --- strings ------------------------------------------------------------------

namespace {
// Every byte up to the space, control characters included, counts as blank; bytes above 127 never
// do, because of the unsigned compare.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
// Case changes touch only the ASCII letters; every other byte passes unchanged.
inline char UpAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char LowAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpAscii(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LowAscii(c);
  return r;
}

// The sign of std::string_view::compare, narrowed to -1, 0 or 1.
int CompareStr(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Compares bytes after ASCII upper-casing, as unsigned values; when one string is a prefix of the
// other the shorter sorts first, so "ab" comes before "ABC".
int CompareText(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(UpAscii(a[i])), cb = static_cast<unsigned char>(UpAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The size test first skips the byte loop for strings that cannot match.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

namespace {
// Knuth-Morris-Pratt search: linear in the text whatever the pattern.
class TPatternSearch {
 public:
  // FFail[j] is the length of the longest proper prefix of the pattern that is also a suffix of
  // its first j bytes; for "abab" the table is 0, 0, 0, 1, 2. `FPattern` is a view, so the
  // pattern's bytes must outlive the search, and the pattern must not be empty.
  explicit TPatternSearch(std::string_view pattern) : FPattern(pattern), FFail(pattern.size() + 1, 0) {
    std::size_t k = 0;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
      while (k > 0 && pattern[i] != pattern[k]) k = FFail[k];
      if (pattern[i] == pattern[k]) ++k;
      FFail[i + 1] = k;
    }
  }
  // First match at or after `from`, or npos.
  std::size_t Find(std::string_view text, std::size_t from) const {
    std::size_t k = 0;
    // On a mismatch k falls back through the table instead of moving i back, so the text is walked
    // once.
    for (std::size_t i = from; i < text.size(); ++i) {
      while (k > 0 && text[i] != FPattern[k]) k = FFail[k];
      if (text[i] == FPattern[k]) ++k;
      // A full match ends at i, so it starts k - 1 bytes earlier; the search stops there and never
      // needs the table entry for the full length.
      if (k == FPattern.size()) return i + 1 - k;
    }
    return std::string_view::npos;
  }

 private:
  std::string_view FPattern;
  std::vector<std::size_t> FFail;
};
}  // namespace

// An empty pattern returns `s` unchanged. Matches do not overlap and are sought from the end of
// the last one: replacing "aa" by "b" in "aaa" with rfReplaceAll gives "ba". Without rfReplaceAll
// only the first match is replaced.
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags) {
  if (oldPattern.empty()) return std::string(s);
  std::string hay, needle;
  std::string_view searchIn = s, searchFor = oldPattern;
  // Case is ignored by searching upper-cased copies, while the pieces copied out are cut from `s`
  // at the same positions, so the upper-casing must keep every byte at its place.
  if (flags & rfIgnoreCase) {
    hay = AnsiUpperCase(s);
    needle = AnsiUpperCase(oldPattern);
    searchIn = hay;
    searchFor = needle;
  }
  TPatternSearch search(searchFor);
  std::string out;
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = search.Find(searchIn, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(newPattern);
    pos = hit + oldPattern.size();
    if (!(flags & rfReplaceAll)) break;
  }
  out.append(s.substr(pos));
  return out;
}

// 1-based: 0 for an empty `sub` or no match, otherwise the first match's offset plus 1.
int Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  std::size_t p = s.find(sub);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// `index` is 1-based and raised to 1 when smaller; a count reaching past the end is cut by substr.
// Copy("abc", 0, 2) gives "ab", Copy("abc", 4, 1) gives "".
std::string Copy(std::string_view s, int index, int count) {
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return std::string();
  return std::string(s.substr(static_cast<std::size_t>(index) - 1, static_cast<std::size_t>(count)));
}

std::string StringOfChar(char c, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

std::string QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

// Each quote inside is doubled: QuotedStr("it's") gives 'it''s'.
std::string AnsiQuotedStr(std::string_view s, char quote) {
  std::string r;
  r.reserve(s.size() + 2);
  r.push_back(quote);
  for (char c : s) {
    r.push_back(c);
    if (c == quote) r.push_back(quote);
  }
  r.push_back(quote);
  return r;
}

// Reads a quoted string starting at `pos`, undoing doubled quotes, and leaves `pos` just past the
// closing quote. With no quote at `pos` nothing is read and `pos` stays; an unclosed string yields
// what was read, with `pos` at the end.
std::string AnsiExtractQuotedStr(std::string_view s, std::size_t& pos, char quote) {
  std::string r;
  if (pos >= s.size() || s[pos] != quote) return r;
  ++pos;
  while (pos < s.size()) {
    if (s[pos] == quote) {
      if (pos + 1 < s.size() && s[pos + 1] == quote) {
        r.push_back(quote);
        pos += 2;
        continue;
      }
      ++pos;
      return r;
    }
    r.push_back(s[pos++]);
  }
  return r;
}

// An ASCII letter or underscore first, then letters, digits or underscores; an empty name is not
// an identifier.
bool IsValidIdent(std::string_view ident) {
  if (ident.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(ident[0])) return false;
  for (char c : ident)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// --- file names -------------------------------------------------------------------

std::string ExtractFilePath(std::string_view fileName) {
  // Keeps the final delimiter: "/a/b.txt" gives "/a/"; a name without one gives "".
  std::size_t p = fileName.rfind(PathDelim);
  return p == std::string_view::npos ? std::string() : std::string(fileName.substr(0, p + 1));
}

// Drops the final delimiter except at the root: "/a/b" gives "/a", "/b" gives "/".
std::string ExtractFileDir(std::string_view fileName) {
  std::size_t p = fileName.rfind(PathDelim);
  if (p == std::string_view::npos) return std::string();
  if (p == 0) return "/";
  return std::string(fileName.substr(0, p));
}

std::string ExtractFileName(std::string_view fileName) {
  std::size_t p = fileName.rfind(PathDelim);
  return std::string(p == std::string_view::npos ? fileName : fileName.substr(p + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
  // The last dot counts only if no delimiter follows it, so a dot in a folder name is no
  // extension: "/a.b/c" has none, "/x/.profile" has ".profile".
  std::size_t p = fileName.find_last_of("./");
  if (p == std::string_view::npos || fileName[p] != '.') return std::string();
  return std::string(fileName.substr(p));
}

// Replaces the extension found the same way as in ExtractFileExt, or appends `extension` when
// there is none.
std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
  std::size_t p = fileName.find_last_of("./");
  std::string base(p != std::string_view::npos && fileName[p] == '.' ? fileName.substr(0, p) : fileName);
  return base + std::string(extension);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string r(path);
  if (r.empty() || r.back() != PathDelim) r.push_back(PathDelim);
  return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  std::string r(path);
  // A lone "/" is kept so the root stays a path.
  if (r.size() > 1 && r.back() == PathDelim) r.pop_back();
  return r;
}

// Relative names are joined to the current folder, then split on "/": "." and empty parts drop,
// ".." removes the part before it (nothing goes above the root). A trailing "/" survives:
// "/a/b/../c/" gives "/a/c/". Symbolic links are not resolved; only the text is normalised.
std::string ExpandFileName(std::string_view fileName) {
  std::string full(fileName);
  if (full.empty() || full[0] != '/') full = IncludeTrailingPathDelimiter(GetCurrentDir()) + full;
  std::vector<std::string> parts;
  std::size_t i = 0;
  // `<=` lets the piece after the last "/" be handled; i ends at size + 1.
  while (i <= full.size()) {
    std::size_t j = full.find('/', i);
    if (j == std::string::npos) j = full.size();
    std::string part = full.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string r;
  for (const std::string& p : parts) r += "/" + p;
  if (r.empty()) r = "/";
  if (full.size() > 1 && full.back() == '/' && r != "/") r.push_back('/');
  return r;
}

std::string SysFileName(const std::string& ansiName) { return Cp1251ToUtf8(ansiName); }
std::string AnsiFileName(const std::string& sysName) { return Utf8ToCp1251(sysName); }

namespace {
struct TErrorReason {
  int Error;
  const char* Reading;
  const char* Writing;  // nullptr: as for reading
};
// Reasons shown to the user per system error, with a separate text for writing where it differs;
// the table is searched in order, so the first entry for a code wins.
const TErrorReason kErrorReasons[] = {
    {EACCES, "Нет разрешения на чтение этого файла.", "Нет разрешения на запись в этот файл."},
    {EPERM, "Нет разрешения на чтение этого файла.", "Нет разрешения на запись в этот файл."},
    {EROFS, "Файловая система доступна только для чтения.", nullptr},
    {ENOSPC, "На диске не осталось места.", nullptr},
    {EDQUOT, "Превышена дисковая квота.", nullptr},
    {EFBIG, "Файл превышает допустимый размер.", nullptr},
    {ENAMETOOLONG, "Слишком длинное имя файла.", nullptr},
    {ENOENT, "Файл не найден.", "Папка файла не найдена."},
    {ENOTDIR, "Папка файла не найдена.", nullptr},
    {EISDIR, "Это папка, а не файл.", "На месте файла находится папка."},
    {kErrorNotRegularFile, "Это не файл с данными, а канал, сокет или устройство.", nullptr},
    {ENXIO, "Это не файл с данными, а канал, сокет или устройство.", nullptr},
    {ELOOP, "Символические ссылки замыкаются в петлю.", nullptr},
    {EIO, "Ошибка ввода-вывода.", nullptr},
};
}  // namespace

// 0 for a regular file, EISDIR for a folder, and the program's own code for pipes, sockets,
// devices and anything else.
int NotDataFileError(unsigned mode) { return S_ISREG(mode) ? 0 : S_ISDIR(mode) ? EISDIR : kErrorNotRegularFile; }

// Codes not in the table get the system's message; table texts are converted with Ansi before they
// are returned.
std::string SysErrorReason(int errorCode, bool writing) {
  for (const TErrorReason& r : kErrorReasons)
    if (r.Error == errorCode) return Ansi(writing && r.Writing ? r.Writing : r.Reading);
  return SysErrorMessage(errorCode);
}

std::string FileErrorText(const std::string& what, const std::string& fileName, const std::string& reason) {
  // The file name is expanded to a full path and quoted after `what`, with the reason following
  // the line break.
  return what + " \"" + ExpandFileName(fileName) + "\".\n\r" + reason;
}

std::string FileErrorText(const std::string& what, const std::string& fileName, int error, bool writing) {
  return FileErrorText(what, fileName, SysErrorReason(error, writing));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Each "%" followed by two hexadecimal digits becomes that byte ("%20" a space); a "%" with fewer
// or invalid digits is kept as is, so "%4" at the end and "%zz" pass unchanged.
std::string PercentDecode(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    int hi = -1, lo = -1;
    if (s[i] == '%' && i + 2 < s.size() && (hi = HexDigit(s[i + 1])) >= 0 && (lo = HexDigit(s[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// True when the name survives a trip to Windows-1251 and back unchanged, so the Windows-1251 side
// can name this file exactly.
bool AnsiHoldsFileName(const std::string& sysName) { return SysFileName(AnsiFileName(sysName)) == sysName; }

std::string UnholdableFileNameText(const std::string& sysName) {
  return Ansi("Имя файла нельзя записать в кодировке Windows-1251:\n\r\n\r") + AnsiFileName(sysName) +
         Ansi("\n\r\n\rПереименуйте файл и выберите его снова. Файл с похожим именем не открыт и не записан.");
}

// Two forms of strerror_r: the GNU one returns a pointer that need not be `buf`, the POSIX one
// fills `buf` and returns nonzero on failure.
std::string SysErrorMessage(int errorCode) {
  // The program's own code: the system has no number for it.
  if (errorCode == kErrorNotRegularFile) return "Not a regular file";
  char buf[256];
  buf[0] = '\0';
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  const char* msg = strerror_r(errorCode, buf, sizeof buf);
  return msg ? std::string(msg) : std::string();
#else
  if (strerror_r(errorCode, buf, sizeof buf) != 0) return "Unknown error " + std::to_string(errorCode);
  return buf;
#endif
}

// stat follows symbolic links, so a link to a regular file counts and a dangling link does not; an
// empty name is false without a system call.
bool FileExists(const std::string& fileName) {
  struct stat st;
  return !fileName.empty() && ::stat(SysFileName(fileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& dir) {
  struct stat st;
  return !dir.empty() && ::stat(SysFileName(dir).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& dir) { return ::mkdir(SysFileName(dir).c_str(), 0777) == 0; }
bool RemoveDir(const std::string& dir) { return ::rmdir(SysFileName(dir).c_str()) == 0; }

// Creates each missing ancestor first, recursing up to the root, or for a relative path up to its
// first part, where ExtractFileDir gives "" and the recursion stops.
bool ForceDirectories(const std::string& dir) {
  std::string d = ExcludeTrailingPathDelimiter(dir);
  if (d.empty()) return false;
  if (DirectoryExists(d)) return true;
  std::string parent = ExtractFileDir(d);
  if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
  // A folder that appeared between the check and mkdir still counts as success.
  return CreateDir(d) || DirectoryExists(d);
}

bool DeleteFile(const std::string& fileName) {
  std::string n = SysFileName(fileName);
  struct stat st;
  // lstat, so a symbolic link itself is removed and not its target; folders are refused, as is a
  // name that does not exist.
  if (::lstat(n.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(n.c_str()) == 0;
}

bool RenameFile(const std::string& oldName, const std::string& newName) {
  // The existence test uses lstat, so even a dangling link at `newName` blocks the rename.
  std::string to = SysFileName(newName);
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return false;  // never replaces an existing file
  return ::rename(SysFileName(oldName).c_str(), to.c_str()) == 0;
}

std::string GetCurrentDir() {
  std::vector<char> buf(4096);
  // getcwd fails with ERANGE while the buffer is too small; the buffer doubles until the path
  // fits, and any other failure returns "".
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
  return AnsiFileName(buf.data());
}

bool SetCurrentDir(const std::string& dir) { return ::chdir(SysFileName(dir).c_str()) == 0; }

std::int64_t FileSizeOf(const std::string& fileName) {
  struct stat st;
  // -1 when stat fails; links are followed.
  if (::stat(SysFileName(fileName).c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// --- folder listing -------------------------------------------------------------------

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Iterative wildcard match with back-tracking to the last "*": linear in
  // practice, O(n*m) worst case for pathological masks.
  std::size_t n = 0, m = 0, star = std::string_view::npos, mark = 0;
  // `star` remembers the last "*" in the mask and `mark` the name position it stands for; on a
  // mismatch the "*" takes one more byte and matching resumes after it. "?" matches any one byte;
  // other bytes compare case-insensitively through AnsiUpperChar.
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || AnsiUpperChar(mask[m]) == AnsiUpperChar(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      mark = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // After trailing "*"s, a leftover ".*" may match nothing, so "readme" matches "readme.*".
  if (m + 2 == mask.size() && mask[m] == '.' && mask[m + 1] == '*') return true;  // "name.*" matches "name"
  return m == mask.size();
}

// Reads the whole folder at once, keeps entries whose Windows-1251 name fits the mask and whose
// attributes pass, then hands them out through FindNext in ascending name order. Returns 0 with
// the first entry in `rec`, ENOENT when nothing matched, or the error of opendir.
int FindFirst(const std::string& pathMask, int attr, TSearchRec& rec) {
  rec = TSearchRec();
  // Hidden, system, volume and folder entries are dropped unless `attr` asks for them; plain files
  // always pass. With attr = faDirectory, hidden entries are still dropped.
  rec.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  std::string dir = ExtractFilePath(pathMask);
  std::string mask = ExtractFileName(pathMask);
  if (mask.empty()) mask = "*";
  DIR* d = ::opendir(SysFileName(dir.empty() ? std::string(".") : dir).c_str());
  // ENOENT is returned when opendir fails and errno is 0.
  if (!d) return errno ? errno : ENOENT;
  std::vector<TSearchRec> found;
  while (dirent* e = ::readdir(d)) {
    std::string sysName = e->d_name;
    if (sysName == "." || sysName == "..") continue;
    std::string name = AnsiFileName(sysName);
    if (!MatchesMask(name, mask)) continue;
    struct stat st;
    // stat follows links; an entry it cannot read, such as a dangling link, is skipped rather than
    // listed.
    if (::stat((SysFileName(dir) + sysName).c_str(), &st) != 0) continue;
    TSearchRec r;
    r.Name = name;
    r.Size = static_cast<std::int64_t>(st.st_size);
    r.Time = static_cast<std::int64_t>(st.st_mtime);
    r.Attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
    // A leading dot makes an entry hidden; read-only means this process may not write it (access),
    // not a stored flag.
    if (name[0] == '.') r.Attr |= faHidden;
    if (::access((SysFileName(dir) + sysName).c_str(), W_OK) != 0) r.Attr |= faReadOnly;
    if (r.Attr & rec.ExcludeAttr) continue;
    found.push_back(std::move(r));
  }
  ::closedir(d);
  if (found.empty()) return ENOENT;
  // Sorted ascending by bytes, then reversed so FindNext takes each next entry from the back with
  // pop_back.
  std::sort(found.begin(), found.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
  std::reverse(found.begin(), found.end());
  rec.Pending = std::move(found);
  return FindNext(rec);
}

// Moves the next pending entry into `rec` and removes it from the list; ENOENT once the list is
// empty.
int FindNext(TSearchRec& rec) {
  if (rec.Pending.empty()) return ENOENT;
  TSearchRec next = std::move(rec.Pending.back());
  rec.Pending.pop_back();
  rec.Name = std::move(next.Name);
  rec.Size = next.Size;
  rec.Attr = next.Attr;
  rec.Time = next.Time;
  return 0;
}

// Drops the entries not yet handed out.
void FindClose(TSearchRec& rec) { rec.Pending.clear(); }

// --- program folder and command line ---------------------------------------------------

namespace {
// Process-wide program info: the program folder, computed once (`dirSet` tells whether it has
// been), and the arguments in Windows-1251 and in system form.
struct TProgramInfo {
  bool dirSet = false;
  std::string dir;
  std::vector<std::string> args;
  std::vector<std::string> sysArgs;
};
TProgramInfo& Program() {
  static TProgramInfo p;
  return p;
}
std::string FindExecutableFile() {
  std::vector<char> buf(4096);
  // readlink writes no terminator; the length it returns bounds the string.
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n > 0) return std::string(buf.data(), static_cast<std::size_t>(n));
  // The name execve was given: relative names are taken against the folder
  // the program started in, hence the search before main.
  const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  // realpath allocates its result, freed once copied; only an existing regular file is accepted.
  char* real = started ? ::realpath(started, nullptr) : nullptr;
  std::string path = real ? real : "";
  std::free(real);
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
  return path;
}
const std::string& StartedExecutable() {
  static const std::string file = FindExecutableFile();
  return file;
}
// Its initializer calls StartedExecutable during static initialization, which fixes the found path
// for the whole run.
[[maybe_unused]] const bool gExecutableFound = !StartedExecutable().empty();
std::string ExecutablePath() { return AnsiFileName(ExecutableFile()); }
}  // namespace

std::string ExecutableFile() { return StartedExecutable(); }

// A non-empty BQS_PROGRAM_DIR environment value overrides the executable's folder; either result
// is kept for later calls until SetProgramDir replaces it.
std::string ProgramDir() {
  TProgramInfo& p = Program();
  if (!p.dirSet) {
    const char* env = std::getenv("BQS_PROGRAM_DIR");
    if (env && *env)
      p.dir = IncludeTrailingPathDelimiter(AnsiFileName(env));
    else
      p.dir = ExtractFilePath(ExecutablePath());
    p.dirSet = true;
  }
  return p.dir;
}

void SetProgramDir(const std::string& dir) {
  // An empty folder stays empty and still counts as set, so ProgramDir does not look it up again.
  Program().dir = dir.empty() ? std::string() : IncludeTrailingPathDelimiter(dir);
  Program().dirSet = true;
}

// Keeps each argument as given and in Windows-1251; a null argv entry is stored as an empty
// string.
void SetCommandLine(int argc, char** argv) {
  std::vector<std::string>& args = Program().args;
  std::vector<std::string>& sysArgs = Program().sysArgs;
  args.clear();
  sysArgs.clear();
  for (int i = 0; i < argc; ++i) {
    sysArgs.push_back(argv[i] ? argv[i] : "");
    args.push_back(AnsiFileName(sysArgs.back()));
  }
}

std::string SysParamStr(int index) {
  // Index 0 is the executable, converted to Windows-1251 and back, not argv[0]; indexes outside
  // the arguments give "".
  if (index == 0) return SysFileName(ExecutablePath());
  const std::vector<std::string>& args = Program().sysArgs;
  if (index < 0 || index >= static_cast<int>(args.size())) return std::string();
  return args[static_cast<std::size_t>(index)];
}

int ParamCount() {
  const std::vector<std::string>& args = Program().args;
  // argv[0] is not counted; 0 before SetCommandLine.
  return args.empty() ? 0 : static_cast<int>(args.size()) - 1;
}

std::string ParamStr(int index) {
  const std::vector<std::string>& args = Program().args;
  if (index == 0) return ExecutablePath();
  if (index < 0 || index >= static_cast<int>(args.size())) return std::string();
  return args[static_cast<std::size_t>(index)];
}

// --- date and time ------------------------------------------------------------------

#include <sys/time.h>
#include <time.h>

namespace {

// Days before each month in a common year (row 0) and a leap year (row 1); entry 12 is the year's
// length.
constexpr int kDaysToMonth[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                     {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
constexpr double kMSecsPerDay = 86400000.0;
// 30 December 1899 counted in days with 1 January 0001 as day 1.
constexpr int kDateDelta = 693594;

TFormatSettings MakeRussianSettings() {
  TFormatSettings f;
  const char* shortMonths[12] = {"янв", "фев", "мар", "апр", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек"};
  const char* longMonths[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  const char* shortDays[7] = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
  const char* longDays[7] = {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"};
  for (int i = 0; i < 12; ++i) {
    f.ShortMonthNames[i] = Ansi(shortMonths[i]);
    f.LongMonthNames[i] = Ansi(longMonths[i]);
  }
  for (int i = 0; i < 7; ++i) {
    f.ShortDayNames[i] = Ansi(shortDays[i]);
    f.LongDayNames[i] = Ansi(longDays[i]);
  }
  f.ShortDateFormat = "dd.MM.yyyy";
  f.LongDateFormat = Ansi("d MMMM yyyy 'г.'");
  f.ShortTimeFormat = "H:mm";
  f.LongTimeFormat = "H:mm:ss";
  f.DateSeparator = '.';
  f.TimeSeparator = ':';
  f.DecimalSeparator = ',';
  return f;
}

// Local time of the given moment; microseconds are cut to whole milliseconds.
TDateTime FromTimeval(const struct timeval& tv) {
  time_t secs = tv.tv_sec;
  struct tm lt;
  localtime_r(&secs, &lt);
  // A year the calendar cannot hold counts from day 0.
  TDateTime d = 0;
  // A failed encode leaves `d` at 0, so only the time of day remains.
  TryEncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, d);
  return d + (lt.tm_hour * 3600000.0 + lt.tm_min * 60000.0 + lt.tm_sec * 1000.0 + tv.tv_usec / 1000) / kMSecsPerDay;
}

void DecodeAll(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec, int& dow) {
  // Whole milliseconds, rounded; the day counts toward zero and the time
  // of day is taken without sign, as the toolkit does.
  std::int64_t ms = static_cast<std::int64_t>(std::llround(dt * kMSecsPerDay));
  // For dt = -1.25: ms = -108000000, days = -1 and t = 21600000, that is 6:00 on the day before
  // day 0.
  std::int64_t days = ms / 86400000;
  std::int64_t t = (ms < 0 ? -ms : ms) % 86400000;
  hour = static_cast<int>(t / 3600000);
  min = static_cast<int>(t / 60000 % 60);
  sec = static_cast<int>(t / 1000 % 60);
  msec = static_cast<int>(t % 1000);
  std::int64_t d = days + kDateDelta - 1;  // days since 1 January 0001 (day 0)
  // For dt = 0 (30 December 1899) d is 693593 and dow is (693594 mod 7) + 1 = 7; the double modulo
  // keeps dow in 1..7 for days before year 1.
  dow = static_cast<int>(((d + 1) % 7 + 7) % 7) + 1;
  // Days before 1 January 0001 have no calendar date; year, month and day are 0 then, while time
  // and weekday are still set.
  if (d < 0) {
    year = month = day = 0;
    return;
  }
  std::int64_t y = 1;
  const std::int64_t d400 = 146097, d100 = 36524, d4 = 1461;
  // Peels off 400-year, 100-year, 4-year and 1-year spans. For dt = 0: 4 cycles leave 109205 days
  // (year 1601), 2 centuries leave 36157 (1801), 24 four-year spans leave 1093 (1897), 2 years
  // leave 363 (1899), which the month table makes 30 December.
  std::int64_t i = d / d400;
  y += i * 400;
  d -= i * d400;
  i = d / d100;
  // The last day of a 400-year cycle would count as a fifth century; clamping to 3 keeps it in the
  // cycle's last century, which is one day longer.
  if (i == 4) i = 3;
  y += i * 100;
  d -= i * d100;
  i = d / d4;
  y += i * 4;
  d -= i * d4;
  i = d / 365;
  // Likewise the 366th day of a leap year at the end of a four-year span stays in that year.
  if (i == 4) i = 3;
  y += i;
  d -= i * 365;
  int leap = IsLeapYear(static_cast<int>(y)) ? 1 : 0;
  int m = 1;
  while (d >= kDaysToMonth[leap][m]) ++m;
  year = static_cast<int>(y);
  month = m;
  day = static_cast<int>(d - kDaysToMonth[leap][m - 1]) + 1;
}

struct TRandomState {
  std::uint32_t seed = 0;
};
TRandomState& RandomState() {
  static TRandomState s;
  return s;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Years 1 to 9999 and days within the month's length; otherwise false with `date` untouched. The
// day count from 1 January 0001 (day 1) less kDateDelta is the result: 30 December 1899 is 1898 *
// 365 + 474 - 18 + 4 + 334 + 30 = 693594, so 0.
bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  int leap = IsLeapYear(year) ? 1 : 0;
  if (day < 1 || day > kDaysToMonth[leap][month] - kDaysToMonth[leap][month - 1]) return false;
  int y = year - 1;
  std::int64_t days =
      static_cast<std::int64_t>(y) * 365 + y / 4 - y / 100 + y / 400 + kDaysToMonth[leap][month - 1] + day;
  date = static_cast<double>(days - kDateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  // Each part must be in range; the result is the fraction of a day, so 12:00:00.000 gives 0.5.
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    throw EConvertError("Invalid argument to time encode");
  return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / kMSecsPerDay;
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day) {
  int y, m, d, h, n, s, ms, w;
  DecodeAll(date, y, m, d, h, n, s, ms, w);
  year = static_cast<Word>(y);
  month = static_cast<Word>(m);
  day = static_cast<Word>(d);
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec) {
  int y, m, d, h, n, s, ms, w;
  DecodeAll(time, y, m, d, h, n, s, ms, w);
  hour = static_cast<Word>(h);
  min = static_cast<Word>(n);
  sec = static_cast<Word>(s);
  msec = static_cast<Word>(ms);
}

int DayOfWeek(TDateTime date) {
  int y, m, d, h, n, s, ms, w;
  DecodeAll(date, y, m, d, h, n, s, ms, w);
  return w;
}

namespace {
// Set by SetNowForTesting; while it holds a value, Now and everything built on it return that
// moment.
std::optional<TDateTime> gNowOverride;
}  // namespace

void SetNowForTesting(std::optional<TDateTime> moment) { gNowOverride = moment; }

TDateTime Now() {
  if (gNowOverride) return *gNowOverride;
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return FromTimeval(tv);
}

// Date keeps the whole days and Time the fraction, both found by floor.
TDateTime Date() { return std::floor(Now()); }

TDateTime Time() {
  TDateTime n = Now();
  return n - std::floor(n);
}

const TFormatSettings& FormatSettings() {
  // Built once on first use and shared by all formatting.
  static const TFormatSettings f = MakeRussianSettings();
  return f;
}

namespace {

// Zero-padded to at least `digits` places; wider values are not cut.
void AppendNumber(std::string& out, int value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", digits, value);
  out += buf;
}

// Renders `format` left to right into `out`. Letters are case-insensitive and a run of the same
// character gives its count. `depth` limits nesting of the tokens that expand to settings formats
// (C, five or six D, T), so a settings format that refers to itself cannot recurse without end.
void FormatInto(std::string& out, const std::string& format, TDateTime dt, int depth) {
  const TFormatSettings& fs = FormatSettings();
  if (depth > 2) return;
  int year, month, day, hour, min, sec, msec, dow;
  DecodeAll(dt, year, month, day, hour, min, sec, msec, dow);
  // An empty format means "C": the short date, plus the long time unless it is midnight.
  const std::string& fmt = format.empty() ? std::string("C") : format;
  const std::size_t n = fmt.size();
  char lastToken = ' ';
  bool use12 = false;
  std::size_t i = 0;
  // Called after `starter` was consumed, it swallows the following copies of that exact character
  // and returns the whole run: "yyyy" gives 4, while "yY" is two runs of 1.
  auto countRun = [&](char starter) {
    std::size_t c = 1;
    while (i < n && fmt[i] == starter) {
      ++i;
      ++c;
    }
    return static_cast<int>(c);
  };
  while (i < n) {
    char starter = fmt[i++];
    char token = starter;
    if (token >= 'a' && token <= 'z') token = static_cast<char>(token - 32);
    if (token >= 'A' && token <= 'Z') {
      // An M after an H, with only non-letters between (":" does not reset it), is minutes, so
      // "h:mm" prints the minute and "dd.mm" the month.
      if (token == 'M' && lastToken == 'H') token = 'N';
      lastToken = token;
    }
    switch (token) {
      case 'Y': {
        int c = countRun(starter);
        // Two or fewer letters give the year modulo 100 in two digits, more give four digits.
        if (c <= 2)
          AppendNumber(out, year % 100, 2);
        else
          AppendNumber(out, year, 4);
        break;
      }
      case 'M': {
        int c = countRun(starter);
        if (c <= 2)
          AppendNumber(out, month, c);
        else if (c == 3)
          out += fs.ShortMonthNames[month - 1];
        else
          out += fs.LongMonthNames[month - 1];
        break;
      }
      case 'D': {
        int c = countRun(starter);
        // One or two D are the day of the month, three and four the short and long day names, five
        // the short date format and six or more the long one.
        if (c <= 2)
          AppendNumber(out, day, c);
        else if (c == 3)
          out += fs.ShortDayNames[dow - 1];
        else if (c == 4)
          out += fs.LongDayNames[dow - 1];
        else if (c == 5)
          FormatInto(out, fs.ShortDateFormat, dt, depth + 1);
        else
          FormatInto(out, fs.LongDateFormat, dt, depth + 1);
        break;
      }
      case 'H': {
        int c = countRun(starter);
        // An am/pm marker later in the format (outside quotes) means a 12-hour clock.
        bool quoted = false;
        use12 = false;
        // Looks ahead only until the next hour letter or the first am/pm candidate outside quotes;
        // an "A" that starts none of the three markers leaves the 24-hour clock.
        for (std::size_t p = i; p < n; ++p) {
          char ch = fmt[p];
          if (ch == '\'' || ch == '"') {
            quoted = !quoted;
          } else if (!quoted && (ch == 'A' || ch == 'a')) {
            std::string rest = UpperCase(fmt.substr(p, 5));
            use12 =
                rest.compare(0, 5, "AM/PM") == 0 || rest.compare(0, 3, "A/P") == 0 || rest.compare(0, 4, "AMPM") == 0;
            break;
          } else if (!quoted && (ch == 'H' || ch == 'h')) {
            break;
          }
        }
        int h = hour;
        // On a 12-hour clock 0 reads 12 and 13 to 23 read 1 to 11.
        if (use12) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
        AppendNumber(out, h, std::min(c, 2));
        break;
      }
      case 'N': AppendNumber(out, min, std::min(countRun(starter), 2)); break;
      case 'S': AppendNumber(out, sec, std::min(countRun(starter), 2)); break;
      // One Z prints the milliseconds without padding, two or more pad to three digits.
      case 'Z': AppendNumber(out, msec, std::min(countRun(starter), 3) == 1 ? 1 : 3); break;
      case 'T': {
        int c = countRun(starter);
        FormatInto(out, c == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, depth + 1);
        break;
      }
      case 'C': {
        countRun(starter);
        FormatInto(out, fs.ShortDateFormat, dt, depth + 1);
        // The time is added only when hour, minute or second is nonzero; milliseconds alone do not
        // count.
        if (hour != 0 || min != 0 || sec != 0) {
          out.push_back(' ');
          FormatInto(out, fs.LongTimeFormat, dt, depth + 1);
        }
        break;
      }
      case 'A': {
        std::string rest = UpperCase(fmt.substr(i - 1, 5));
        if (rest.compare(0, 5, "AM/PM") == 0) {
          // AM/PM copies the format's own letters, so "am/pm" prints "am" or "pm" as written; `i`
          // then skips the rest of the marker.
          out += hour >= 12 ? std::string(fmt, i - 1 + 3, 2) : std::string(fmt, i - 1, 2);
          i += 4;
        } else if (rest.compare(0, 3, "A/P") == 0) {
          // A/P prints the format's own "A" or "P" letter as written.
          out.push_back(hour >= 12 ? fmt[i + 1] : fmt[i - 1]);
          i += 2;
        } else if (rest.compare(0, 4, "AMPM") == 0) {
          out += hour >= 12 ? fs.TimePMString : fs.TimeAMString;
          i += 3;
        } else if (rest.compare(0, 3, "AAA") == 0) {
          // Three A print the short day name, more the long one.
          int c = countRun(starter);
          out += c == 3 ? fs.ShortDayNames[dow - 1] : fs.LongDayNames[dow - 1];
        } else {
          // An "A" that starts no marker is copied literally.
          out.push_back(starter);
        }
        break;
      }
      case '/': out.push_back(fs.DateSeparator); break;
      case ':': out.push_back(fs.TimeSeparator); break;
      case '\'':
      case '"': {
        // Text between matching quotes is copied without them; an unclosed quote runs to the end
        // of the format.
        std::size_t end = fmt.find(starter, i);
        if (end == std::string::npos) end = n;
        out.append(fmt, i, end - i);
        i = end < n ? end + 1 : n;
        break;
      }
      default: out.push_back(starter); break;
    }
  }
}

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime dateTime) {
  std::string out;
  FormatInto(out, format, dateTime, 0);
  return out;
}

std::string DateToStr(TDateTime date) { return FormatDateTime(FormatSettings().ShortDateFormat, date); }
std::string TimeToStr(TDateTime time) { return FormatDateTime(FormatSettings().LongTimeFormat, time); }
std::string DateTimeToStr(TDateTime dateTime) { return FormatDateTime("c", dateTime); }

// --- random numbers -------------------------------------------------------------------------

void Randomize() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  // Seeds from the clock: seconds times 1000003 plus microseconds, kept to 32 bits.
  RandomState().seed = static_cast<std::uint32_t>(tv.tv_sec * 1000003u + static_cast<std::uint32_t>(tv.tv_usec));
}

void SetRandSeed(std::uint32_t seed) { RandomState().seed = seed; }
std::uint32_t RandSeed() { return RandomState().seed; }

// Each call advances the linear congruential seed, even when `range` is not positive. The result
// is the top 32 bits of seed * range, always in [0, range): seed 0x80000000 with range 10 gives 5.
int Random(int range) {
  std::uint32_t& seed = RandomState().seed;
  seed = seed * 0x08088405u + 1;
  if (range <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(range)) >> 32);
}

// The same step, scaled into [0, 1) by 2^32.
double Random() {
  std::uint32_t& seed = RandomState().seed;
  seed = seed * 0x08088405u + 1;
  return static_cast<double>(seed) / 4294967296.0;
}

namespace {

TRandomWordSource& SecureSource() {
  static TRandomWordSource source;
  return source;
}

// Fills the word from getrandom, retrying on EINTR and continuing after partial reads; any other
// failure reads the whole word from /dev/urandom instead, and throws Exception if that cannot be
// read.
std::uint32_t SystemRandomWord() {
  std::uint32_t word = 0;
  auto* p = reinterpret_cast<unsigned char*>(&word);
  std::size_t got = 0;
  while (got < sizeof word) {
    ssize_t n = getrandom(p + got, sizeof word - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      // No source at all (a kernel without getrandom): /dev/urandom.
      FILE* f = std::fopen("/dev/urandom", "rb");
      bool ok = f && std::fread(p, 1, sizeof word, f) == sizeof word;
      if (f) std::fclose(f);
      if (!ok) throw Exception("no source of random numbers");
      return word;
    }
  }
  return word;
}

}  // namespace

void SetSecureRandomSourceForTesting(TRandomWordSource source) { SecureSource() = std::move(source); }

// A value in [0, range) from the test source when one is set, otherwise from the system; 0 for a
// non-positive range.
int SecureRandom(int range) {
  if (range <= 0) return 0;
  const std::uint32_t n = static_cast<std::uint32_t>(range);
  // Words at or above the last whole multiple of n are drawn again, so
  // every remainder is equally likely.
  const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % n + 1) % n;
  // For n = 3, 4294967295 % 3 is 0, so limit is 4294967294 and the 4294967295 accepted words split
  // evenly among 0, 1 and 2. For a power of two limit is UINT32_MAX and no word is drawn again.
  for (;;) {
    const std::uint32_t w = SecureSource() ? SecureSource()() : SystemRandomWord();
    if (w <= limit) return static_cast<int>(w % n);
  }
}
