#include "platform/RichEdit.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace {

// ---------------------------------------------------------------------------
// reading

// Windows-1252 bytes 0x80..0x9F (0 where the code page has no character);
// 0xA0..0xFF are the Latin-1 characters.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char FromUnicode(char32_t u) {
  // A negative result from UnicodeToCp1251 means Windows-1251 has no such character, and it
  // becomes '?'.
  int b = UnicodeToCp1251(u);
  return b < 0 ? '?' : static_cast<char>(b);
}

// One byte of a code page as Windows-1251.
char FromCodePage(unsigned char b, int codePage) {
  // ASCII bytes are the same in every code page handled here.
  if (b < 0x80) return static_cast<char>(b);
  switch (codePage) {
    case 1251: return static_cast<char>(b);
    case 1252:
      // Bytes 0x80..0x9F go through the table: 0x80 is index 0, which is U+20AC, and that is then
      // converted to Windows-1251. A zero entry gives '?'.
      if (b < 0xA0) {
        char16_t u = kCp1252High[b - 0x80];
        return u ? FromUnicode(u) : '?';
      }
      // From 0xA0 up, a Windows-1252 byte equals its Unicode code point.
      return FromUnicode(b);
    case 866: return FromUnicode(Cp866ToUnicode(b));
    // Any other page, such as one set by \ansicpg or \cpg that is not 1251, 1252 or 866, turns
    // every high byte into '?'.
    default: return '?';
  }
}

// The code page of an RTF font character set (0 when unknown).
int CodePageOfRtfCharset(int charset) {
  // An unknown charset yields 0, which TextCodePage treats as "no font page" and replaces with the
  // document's page.
  switch (charset) {
    case 0: return 1252;
    case 204: return 1251;
    case 255: return 866;
    default: return 0;
  }
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Destinations whose content is not document text.
const std::unordered_set<std::string>& SkippedDestinations() {
  // Each name is matched only as the first control word of a group (see Word), so "{\fonttbl ...}"
  // is dropped while the same word later inside a group is not.
  static const std::unordered_set<std::string> names = {"fonttbl",
                                                        "colortbl",
                                                        "stylesheet",
                                                        "info",
                                                        "pict",
                                                        "object",
                                                        "header",
                                                        "headerl",
                                                        "headerr",
                                                        "headerf",
                                                        "footer",
                                                        "footerl",
                                                        "footerr",
                                                        "footerf",
                                                        "footnote",
                                                        "listtable",
                                                        "listoverridetable",
                                                        "rsidtbl",
                                                        "generator",
                                                        "themedata",
                                                        "colorschememapping",
                                                        "datastore",
                                                        "latentstyles",
                                                        "xmlnstbl",
                                                        "filetbl",
                                                        "revtbl",
                                                        "fldinst",
                                                        "xe",
                                                        "tc",
                                                        "txe",
                                                        "annotation",
                                                        "atnid",
                                                        "atnauthor",
                                                        "bkmkstart",
                                                        "bkmkend",
                                                        "objdata",
                                                        "pntxta",
                                                        "pntxtb",
                                                        "userprops",
                                                        "docvar",
                                                        "template",
                                                        "mmathPr",
                                                        "wgrffmtfilter",
                                                        "pgdsctbl",
                                                        "protusertbl",
                                                        "passwordhash"};
  return names;
}

// Single-pass RTF text extractor. FPos walks FIn, the top of FStack holds the state of the
// innermost group, and text collects in FOut. FIn is a reference, so the input string must outlive
// Run.
class TRtfReader {
 public:
  explicit TRtfReader(const std::string& rtf) : FIn(rtf) {}

  std::string Run() {
    // A base entry sits below the document's own group, so popping can never empty the stack.
    FStack.push_back(TGroup());
    while (FPos < FIn.size()) {
      char c = FIn[FPos++];
      switch (c) {
        case '{':
          FStack.push_back(FStack.back());
          FStack.back().FirstInGroup = true;
          FStack.back().StarSeen = false;
          continue;
        case '}':
          // The document ends with its own group.
          if (FStack.size() <= 2) return Finish();
          FStack.pop_back();
          FSkipFallback = 0;
          continue;
        // Uses break rather than continue so that FirstInGroup is cleared below.
        case '\\': ControlWord(); break;
        case '\r':
        case '\n':
          // Line breaks of the file are not text.
          continue;
        // A literal byte is converted with the current font's code page.
        default: Char(FromCodePage(static_cast<unsigned char>(c), TextCodePage())); break;
      }
      // Any token except braces and file line breaks ends the group's first position.
      if (!FStack.empty()) FStack.back().FirstInGroup = false;
    }
    // Input without a closing brace still returns what was read.
    return Finish();
  }

 private:
  // Per-group state, copied into every nested group.
  struct TGroup {
    // Set by a skipped destination or by \*. Groups nested inside inherit it, so nothing below
    // them is output either.
    bool Skip = false;
    bool FirstInGroup = false;
    bool StarSeen = false;
    // While set, only \f, \fcharset and \cpg have an effect, and they fill FFontCodePages.
    bool InFontTable = false;
    int Uc = 1;
    int Font = -1;  // the current font; -1: the default font
  };

  std::string Finish() {
    // The document's last paragraph mark ends the text, it adds no line.
    if (FOut.size() >= 2 && FOut.compare(FOut.size() - 2, 2, "\r\n") == 0) FOut.resize(FOut.size() - 2);
    return FOut;
  }

  TGroup& G() { return FStack.back(); }

  int DocCodePage() const { return FAnsiCodePage ? FAnsiCodePage : 1252; }
  // The code page of the current font's character set, else the document's.
  int TextCodePage() {
    // A group that never set \f uses the font named by \deff.
    int font = G().Font >= 0 ? G().Font : FDefaultFont;
    auto it = FFontCodePages.find(font);
    // A font with no entry, or one whose charset mapped to 0, uses the document page.
    return it != FFontCodePages.end() && it->second ? it->second : DocCodePage();
  }

  // A text character (after the fallback characters of \u are counted off).
  bool Consumed() {
    if (FSkipFallback > 0) {
      --FSkipFallback;
      return true;
    }
    return false;
  }

  void Char(char c) {
    // The fallback count is taken before the skip check, so fallbacks inside skipped text are
    // still counted off.
    if (Consumed()) return;
    if (G().Skip) return;
    FOut += c;
  }

  // Output of several characters that counts as a single fallback character.
  void Text(const std::string& s) {
    if (Consumed()) return;
    if (!G().Skip) FOut += s;
  }

  void Break() {
    // A break ends any pending fallback count, even inside a skipped group.
    FSkipFallback = 0;
    if (!G().Skip) FOut += "\r\n";
  }

  void ControlWord() {
    // A trailing lone backslash is ignored.
    if (FPos >= FIn.size()) return;
    char c = FIn[FPos];
    // A non-letter after the backslash is a control symbol of exactly one character.
    if (!IsLetter(c)) {
      ++FPos;
      ControlSymbol(c);
      return;
    }
    size_t start = FPos;
    while (FPos < FIn.size() && IsLetter(FIn[FPos])) ++FPos;
    std::string word = FIn.substr(start, FPos - start);
    bool hasParam = false;
    long param = 0;
    // A parameter is a run of digits, optionally after a '-' that is itself followed by a digit.
    // "\foo-x" has no parameter.
    if (FPos < FIn.size() &&
        (IsDigit(FIn[FPos]) || (FIn[FPos] == '-' && FPos + 1 < FIn.size() && IsDigit(FIn[FPos + 1])))) {
      size_t p = FPos;
      bool negative = FIn[p] == '-';
      if (negative) ++p;
      long v = 0;
      while (p < FIn.size() && IsDigit(FIn[p])) {
        // Digits past the ninth are still consumed but no longer added, which keeps the value
        // below 10^9.
        if (v < 100000000) v = v * 10 + (FIn[p] - '0');
        ++p;
      }
      param = negative ? -v : v;
      hasParam = true;
      FPos = p;
    }
    // One space delimits the word and belongs to it.
    if (FPos < FIn.size() && FIn[FPos] == ' ') ++FPos;
    Word(word, hasParam, param);
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      // Escaped braces and backslash are literal text.
      case '}': Char(c); return;
      case '\'': {
        int v = 0;
        int digits = 0;
        // Reads at most two hex digits and stops early at a non-hex character. For example, \'e9
        // reads 0xE9.
        while (digits < 2 && FPos < FIn.size()) {
          char h = FIn[FPos];
          int d = IsDigit(h)               ? h - '0'
                  : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                  : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                           : -1;
          if (d < 0) break;
          v = v * 16 + d;
          ++FPos;
          ++digits;
        }
        // Bytes in font names are not document text.
        if (G().InFontTable) return;
        Char(FromCodePage(static_cast<unsigned char>(v), TextCodePage()));
        return;
      }
      // 0xA0 is the non-breaking space in Windows-1251 too.
      case '~': Char('\xA0'); return;
      case '_': Char('-'); return;
      case '-':
        // An optional hyphen shows nothing.
        Consumed();
        return;
      case '*':
        // An optional destination is dropped as a whole group, whether or not its word is known.
        G().StarSeen = true;
        G().Skip = true;
        return;
      case '\r':
      // A backslash before a raw line break counts as a paragraph break.
      case '\n': Break(); return;
      case '|':
      case ':': return;
      default: Char(c); return;
    }
  }

  void Word(const std::string& w, bool hasParam, long param) {
    TGroup& g = G();
    // A listed word counts only as the group's first token. The group and everything nested in it
    // are then skipped, and a font table also switches the group into font-table parsing.
    if (g.FirstInGroup && SkippedDestinations().count(w)) {
      g.InFontTable = w == "fonttbl";
      g.Skip = true;
      return;
    }
    // \fcharset and \cpg write the same map entry, so whichever comes later for a font wins.
    if (g.InFontTable) {
      if (w == "f" && hasParam) {
        FFontNumber = static_cast<int>(param);
      } else if (w == "fcharset" && hasParam && FFontNumber >= 0) {
        FFontCodePages[FFontNumber] = CodePageOfRtfCharset(static_cast<int>(param));
      } else if (w == "cpg" && hasParam && FFontNumber >= 0) {
        FFontCodePages[FFontNumber] = static_cast<int>(param);
      }
      return;
    }
    if (w == "bin") {
      // Binary data: skip its bytes.
      size_t n = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
      FPos = std::min(FIn.size(), FPos + n);
      return;
    }
    if (w == "ansicpg" && hasParam) {
      FAnsiCodePage = static_cast<int>(param);
      return;
    }
    if (w == "uc" && hasParam) {
      g.Uc = param < 0 ? 0 : static_cast<int>(param);
      return;
    }
    if (w == "f" && hasParam) {
      g.Font = static_cast<int>(param);
      return;
    }
    if (w == "deff" && hasParam) {
      FDefaultFont = static_cast<int>(param);
      return;
    }
    if (w == "u" && hasParam) {
      long v = param < 0 ? param + 65536 : param;
      FSkipFallback = 0;
      if (!g.Skip) FOut += FromUnicode(static_cast<char32_t>(v));
      FSkipFallback = g.Uc;
      return;
    }
    // Row, page and section ends become plain line breaks.
    if (w == "par" || w == "line" || w == "row" || w == "page" || w == "sect") {
      Break();
      return;
    }
    // Table cells come out tab-separated.
    if (w == "tab" || w == "cell") {
      Text("\t");
      return;
    }
    // Spaces of every width become ' '.
    static const std::unordered_map<std::string, char32_t> symbols = {
        {"emdash", 0x2014},    {"endash", 0x2013},    {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", ' '},   {"enspace", ' '},   {"qmspace", ' '}};
    auto s = symbols.find(w);
    if (s != symbols.end()) {
      Text(std::string(1, FromUnicode(s->second)));
      return;
    }
    // Any other word: formatting, dropped (it counts as a fallback character).
    Consumed();
  }

  // Borrowed input; the reader does not own it.
  const std::string& FIn;
  size_t FPos = 0;
  std::string FOut;
  std::vector<TGroup> FStack;
  int FAnsiCodePage = 0;
  int FSkipFallback = 0;
  // Maps a font number to its code page, where 0 means the charset was unknown.
  std::unordered_map<int, int> FFontCodePages;
  // The font being described in the table. It stays -1 until the first \f there.
  int FFontNumber = -1;
  // Set by \deff; 0 when the document has none.
  int FDefaultFont = 0;
};

// ---------------------------------------------------------------------------
// writing

const char kHex[] = "0123456789abcdef";

// Appends text as an RTF body. Braces and backslashes are escaped, tabs become \tab, and control
// and high bytes become \'hh. With breaks, each CR, LF or CRLF pair becomes one \par, so "\r\n\n"
// gives two. Without breaks, CR and LF are hex-escaped.
void AppendEscaped(std::string& out, const std::string& text, bool breaks) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (breaks && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\par\r\n";
    } else if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      // The trailing space delimits the word.
      out += "\\tab ";
    } else if (c >= 0x80 || c < 0x20) {
      out += "\\'";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

// Only the first five bytes are compared, and shorter input does not match.
bool IsRtf(const std::string& bytes) { return bytes.compare(0, 5, "{\\rtf") == 0; }

std::string RtfToText(const std::string& rtf) { return TRtfReader(rtf).Run(); }

std::string TextToRtf(const std::string& text, const std::string& fontName, int pointSize) {
  // The single font f0 is declared with charset 204 and \ansicpg1251, so RtfToText passes these
  // bytes back unchanged.
  std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 ";
  AppendEscaped(out, fontName, false);
  out += ";}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs";
  // \fs counts half points; a non-positive size gives 24, which is 12pt.
  out += IntToStr(pointSize > 0 ? pointSize * 2 : 24);
  out += ' ';
  AppendEscaped(out, text, true);
  // This last \par is the one Finish strips on reading, so the text round-trips without an extra
  // line.
  out += "\\par\r\n}\r\n";
  return out;
}

UINT RtfClipboardFormat() {
  // Registered on the first call and cached after that.
  static const UINT format = RegisterClipboardFormat("Rich Text Format");
  return format;
}

// ---------------------------------------------------------------------------
// TRichEditStrings

TStrings* TRichEditStrings::Plain() const { return FEdit->PlainLines(); }
// Every line operation forwards to the edit's plain lines; this object keeps no text of its own.
std::string TRichEditStrings::Get(int index) const { return Plain()->Get(index); }
int TRichEditStrings::GetCount() const { return Plain()->GetCount(); }
void TRichEditStrings::Put(int index, const std::string& s) { Plain()->Put(index, s); }
void TRichEditStrings::Insert(int index, const std::string& s) { Plain()->Insert(index, s); }
void TRichEditStrings::Delete(int index) { Plain()->Delete(index); }
void TRichEditStrings::Clear() { Plain()->Clear(); }
std::string TRichEditStrings::GetTextStr() const { return Plain()->GetTextStr(); }
void TRichEditStrings::SetTextStr(const std::string& text) { Plain()->SetTextStr(text); }

void TRichEditStrings::LoadFromStream(TStream* stream) {
  // Reads from the current position to the end. A negative remainder gives an empty buffer, and a
  // short read shrinks it.
  std::int64_t size = stream->Size() - stream->Position();
  std::string bytes(static_cast<size_t>(std::max<std::int64_t>(size, 0)), '\0');
  if (size > 0) bytes.resize(static_cast<size_t>(std::max<std::int64_t>(stream->Read(&bytes[0], size), 0)));
  // Only input that starts with the RTF signature is converted, and only in rich mode. Anything
  // else loads as raw text.
  if (!FEdit->PlainText() && IsRtf(bytes))
    SetTextStr(RtfToText(bytes));
  else
    SetTextStr(bytes);
}

void TRichEditStrings::SaveToStream(TStream* stream) {
  std::string text = GetTextStr();
  // In rich mode the file is written as RTF carrying only the edit's font name and size.
  if (!FEdit->PlainText()) {
    TFont* f = FEdit->Font();
    text = TextToRtf(text, f->Name(), f->Size());
  }
  stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

// ---------------------------------------------------------------------------
// TCustomRichEdit

TCustomRichEdit::TCustomRichEdit(TComponent* owner)
    : TCustomMemo(owner), FRichLines(std::make_unique<TRichEditStrings>(this)) {}

TCustomRichEdit::~TCustomRichEdit() = default;

void TCustomRichEdit::CopyToClipboard() {
  // An empty selection leaves the clipboard untouched.
  if (SelLength() == 0) return;
  std::string text = SelText();
  TClipboard* cb = Clipboard();
  cb->Open();
  // The clipboard is closed on both paths; an exception is rethrown after closing.
  try {
    cb->SetAsText(text);
    // Plain and RTF forms of the same selection are placed while the clipboard is open.
    cb->SetAsBytes(RtfClipboardFormat(), TextToRtf(text, Font()->Name(), Font()->Size()));
  } catch (...) {
    cb->Close();
    throw;
  }
  cb->Close();
}

void TCustomRichEdit::CutToClipboard() {
  if (SelLength() == 0) return;
  CopyToClipboard();
  // A read-only edit still copies, but keeps its text.
  if (!ReadOnly()) ClearSelection();
}

void TCustomRichEdit::PasteFromClipboard() {
  if (ReadOnly()) return;
  TClipboard* cb = Clipboard();
  // RTF is preferred over plain text only in rich mode.
  if (!FPlainText && cb->HasFormat(RtfClipboardFormat())) {
    std::string rtf = cb->GetAsBytes(RtfClipboardFormat());
    size_t nul = rtf.find('\0');
    // Everything from the first NUL on is dropped before the signature check.
    if (nul != std::string::npos) rtf.resize(nul);
    if (IsRtf(rtf)) {
      std::string text = RtfToText(rtf);
      // Pasting empty text over an empty selection would change nothing.
      if (text.empty() && SelLength() == 0) return;
      SetSelText(text);
      return;
    }
  }
  // With no RTF, or data that is not RTF, the memo's own paste runs.
  TCustomMemo::PasteFromClipboard();
}

void TCustomRichEdit::Dispatch(TMessage& msg) {
  // Clipboard messages go to the RTF-aware handlers; all others go to the memo.
  switch (msg.Msg) {
    case WM_COPY: CopyToClipboard(); return;
    case WM_CUT: CutToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    default: TCustomMemo::Dispatch(msg);
  }
}
