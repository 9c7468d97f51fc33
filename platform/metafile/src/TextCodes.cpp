/*
 * Turns metafile text into Unicode code points and UTF-8. `DecodeCharSet` maps a font's
 * character-set byte to an iconv code page and converts through UTF-32LE. `DecodeUtf16` joins
 * surrogate pairs but keeps one entry for each UTF-16 unit. `ToUtf8` encodes the code points and
 * skips the zero entries that this padding leaves.
 */
#include "TextCodes.h"

#include <iconv.h>

#include <vector>

namespace mfplay {

namespace {

// Any character set not listed, 0 among them, is read as CP1252.
const char* CodePage(uint8_t charSet) {
  switch (charSet) {
    case 77: return "MACINTOSH";
    case 128: return "CP932";
    case 129: return "CP949";
    case 130: return "JOHAB";
    case 134: return "CP936";
    case 136: return "CP950";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 163: return "CP1258";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    case 255: return "CP437";
    default: return "CP1252";
  }
}

}  // namespace

std::u32string DecodeCharSet(std::string_view bytes, uint8_t charSet) {
  std::u32string out;
  // The symbol fonts' characters sit where their fonts put them, in the
  // private area on a Unicode font; shown as the bytes say instead.
  if (charSet == 2) {
    for (unsigned char c : bytes) out += char32_t(c);
    return out;
  }
  iconv_t cd = iconv_open("UTF-32LE", CodePage(charSet));
  // When iconv lacks the code page, each byte becomes the code point of the same value.
  if (cd == iconv_t(-1)) {
    for (unsigned char c : bytes) out += char32_t(c);
    return out;
  }
  std::vector<char> in(bytes.begin(), bytes.end());
  // One input byte never yields more than one 4-byte UTF-32 unit, so four bytes for each input
  // byte, plus slack, hold the whole output.
  std::vector<char> buf(bytes.size() * 4 + 16);
  char* ip = in.data();
  size_t il = in.size();
  char* op = buf.data();
  size_t ol = buf.size();
  while (il > 0) {
    // On a failed conversion `ip` points at the offending byte. That byte is written out as its
    // own value and skipped, and the conversion resumes after it, so a bad or truncated sequence
    // costs one character, not the rest of the text.
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) {
      // A byte the code page lacks: shown as itself, and on.
      if (ol < 4) break;
      const char32_t c = uint8_t(*ip);
      for (int i = 0; i < 4; ++i) *op++ = char((c >> (8 * i)) & 0xFF);
      ol -= 4, ++ip, --il;
    }
  }
  iconv_close(cd);
  // Only whole 4-byte units up to `op` are read back, as little-endian values.
  for (char* p = buf.data(); p + 4 <= op; p += 4)
    out += char32_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8) | (uint8_t(p[2]) << 16) | (uint32_t(uint8_t(p[3])) << 24));
  return out;
}

std::u32string DecodeUtf16(const char* data, size_t units) {
  std::u32string out;
  auto unit = [&](size_t i) { return char32_t(uint8_t(data[2 * i]) | (uint8_t(data[2 * i + 1]) << 8)); };
  for (size_t i = 0; i < units; ++i) {
    char32_t c = unit(i);
    // Example: units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate
    // is kept as it is, and `ToUtf8` later replaces it.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
      out += c;
      out += U'\0';  // keeps one entry a unit, for the spacing arrays
      continue;
    }
    out += c;
  }
  return out;
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    // This skips the padding entries from `DecodeUtf16`, and real NUL characters with them.
    if (c == 0) continue;
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
      out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F)),
          out += char(0x80 | (c & 0x3F));
    } else {
      // Values above U+10FFFF become the UTF-8 bytes of U+FFFD.
      out += "\xEF\xBF\xBD";
    }
  }
  return out;
}

}  // namespace mfplay
