// Plays a WMF or EMF (and the EMF+ records in it) into a picture's pixels,
// as GDI and GDI+ would draw it, with cairo. Qt-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TMetafilePlayStats {
  int64_t Records = 0, Points = 0, Pixels = 0;
  bool CutOff = false;  // the drawing budget ran out before the end
};

// The metafile drawn into `pixels` (width x height words 0xAARRGGBB, rows
// one after another), fitted to the size, over opaque white. False when
// the bytes are no metafile or state no picture; damaged or unknown
// records are passed over.
bool PlayMetafile(std::string_view bytes, int width, int height, uint32_t* pixels,
                  TMetafilePlayStats* stats = nullptr);

extern "C" {
// The same as a plain C entry point of the module libbqs-metafile.so,
// loaded at the first metafile (the programs start without cairo and
// fontconfig): 1 drawn, 0 refused.
int BqsPlayMetafile(const char* data, size_t size, int width, int height, uint32_t* pixels);
using TBqsPlayMetafile = int (*)(const char* data, size_t size, int width, int height, uint32_t* pixels);
}

inline constexpr const char* kMetafileModule = "libbqs-metafile.so";
