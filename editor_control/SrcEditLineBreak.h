// The search for the end of a line that a load runs from each line's start.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first CR or LF in text[i, n), or n. Both kinds are looked for at
// once, 16 bytes at a time: no byte more than 15 past the first break is
// read, so a load reads each byte of its text about once whatever the
// style of its breaks (searching for one kind to the end of the text
// before the other would read a file of CR breaks once per line). Inline:
// the load calls it once per line.
inline std::size_t FindLineBreak(const char* text, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const unsigned mask =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
    if (mask) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
  return i;
}
