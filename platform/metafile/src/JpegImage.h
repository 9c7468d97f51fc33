// JPEG data inside EMF+ bitmap images into a cairo surface, read at 1/2 to
// 1/8 of its size where the full one would pass `maxPixels`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "GdiObjects.h"

namespace mfplay {

// Null for data libjpeg refuses or too large even at 1/8.
TSurface DecodeJpegImage(const char* data, size_t size, int64_t maxPixels);

}  // namespace mfplay
