// The linear search for one pattern (see SrcEditTextFinder.h).
#include "SrcEditTextFinder.h"

#include <cstring>
#include <utility>

namespace {
// How often a byte turns up in markup and prose, roughly: the bytes of
// kCommon from the most frequent on; Cyrillic letters, capitals and digits
// in between; other bytes (controls, rare signs) least.
int Frequency(unsigned char c) {
  static const char kCommon[] = " etaoinsrhldcu<>/=\"pmfgywb.,v-:;k#&";
  if (const char* at = std::strchr(kCommon, static_cast<char>(c)); at && c != 0)
    return 1000 - static_cast<int>(at - kCommon);
  if (c >= 0xC0) return 500;  // Cyrillic letters (Windows-1251)
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return 400;
  if (c == '\t' || c == '\r' || c == '\n') return 900;
  return c >= 0x20 ? 100 : 0;
}
}  // namespace

TTextFinder::TTextFinder(std::string pattern) : FPattern(std::move(pattern)), FFail(FPattern.size(), 0) {
  // FFail[i]: the length of the longest proper border of pattern[0..i].
  std::size_t k = 0;
  for (std::size_t i = 1; i < FPattern.size(); ++i) {
    while (k > 0 && FPattern[i] != FPattern[k]) k = FFail[k - 1];
    if (FPattern[i] == FPattern[k]) ++k;
    FFail[i] = k;
  }
  for (std::size_t i = 1; i < FPattern.size(); ++i)
    if (Frequency(static_cast<unsigned char>(FPattern[i])) < Frequency(static_cast<unsigned char>(FPattern[FRare])))
      FRare = i;
}

std::size_t TTextFinder::Find(std::string_view text, std::size_t from) const {
  const std::size_t m = FPattern.size();
  const std::size_t n = text.size();
  if (m == 0 || from >= n || n - from < m) return npos;
  const char* t = text.data();
  const char rare = FPattern[FRare];
  std::size_t compared = 0;  // bytes of the pattern compared at candidates
  for (std::size_t i = from; i <= n - m;) {
    // The next candidate: a start at or after i with the rare byte in place.
    const void* hit = std::memchr(t + i + FRare, rare, n - m + 1 - i);
    if (!hit) return npos;
    const std::size_t c = static_cast<std::size_t>(static_cast<const char*>(hit) - t) - FRare;
    if (std::memcmp(t + c, FPattern.data(), m) == 0) return c;
    i = c + 1;
    compared += m;
    if (compared > 2 * (i - from) + 16 * m) return FindByFailures(text, i);
  }
  return npos;
}

std::size_t TTextFinder::FindByFailures(std::string_view text, std::size_t from) const {
  const std::size_t m = FPattern.size();
  if (m == 0 || from >= text.size() || text.size() - from < m) return npos;
  const char first = FPattern[0];
  std::size_t k = 0;  // characters of the pattern matched so far
  for (std::size_t i = from; i < text.size(); ++i) {
    if (k == 0) {
      // Skip quickly to the next candidate of the first character.
      const void* hit = std::memchr(text.data() + i, first, text.size() - i);
      if (!hit) return npos;
      i = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    }
    while (k > 0 && text[i] != FPattern[k]) k = FFail[k - 1];
    if (text[i] == FPattern[k]) ++k;
    if (k == m) return i + 1 - m;
  }
  return npos;
}
