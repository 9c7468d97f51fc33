// Metafile text into Unicode: 8-bit text by the code page of its font's
// character set, UTF-16 as EMF's wide records hold it; and UTF-8 for cairo
// and fontconfig.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mfplay {

std::u32string DecodeCharSet(std::string_view bytes, uint8_t charSet);
// `units` UTF-16 code units at `data` (little-endian, unaligned).
std::u32string DecodeUtf16(const char* data, size_t units);
std::string ToUtf8(std::u32string_view text);

}  // namespace mfplay
