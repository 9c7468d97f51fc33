// The searches for line breaks that a load runs: the end of each line from
// its start, and the count of LFs that sizes its line array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

// The LFs in text[0, n), 16 bytes at a time (std::count goes byte by byte:
// 32 ms of a 50 MB load).
inline std::size_t CountLineFeeds(const char* text, std::size_t n) {
  std::size_t count = 0, i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  for (std::size_t blocks = n / 16; blocks > 0;) {
    // Each byte counter takes at most 255 blocks before it is summed.
    const std::size_t run = std::min<std::size_t>(blocks, 255);
    blocks -= run;
    __m128i sums = zero;
    for (std::size_t k = 0; k < run; ++k, i += 16)
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), lf));
    alignas(16) std::uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(halves), _mm_sad_epu8(sums, zero));
    count += static_cast<std::size_t>(halves[0] + halves[1]);
  }
#endif
  return count + static_cast<std::size_t>(std::count(text + i, text + n, '\n'));
}
