// Device-independent bitmaps of metafile records into cairo surfaces:
// every header kind (core, info, v4, v5), 1 to 32 bits, palettes of RGB
// colours or of indices into the selected palette, bit fields, RLE4 and
// RLE8. A bitmap of more than `maxPixels` pixels is read every n-th pixel
// (TDib::StepX/StepY), so memory stays near what the picture can show.
#pragma once

#include "ByteReader.h"
#include "GdiDevice.h"

namespace mfplay {

// `info`: the BITMAPINFO (header and colours); `bits`: the pixel rows.
// `usage` 1 takes the colours as indices into `palette`. Alpha is kept
// only with `keepAlpha` (else every pixel is opaque). False for a bitmap
// the reader does not know or whose header breaks.
bool DecodeDib(const TByteReader& info, const TByteReader& bits, uint32_t usage, const TGdiPalette& palette,
               bool keepAlpha, int64_t maxPixels, TDib& out);
// A packed DIB (header, colours and rows in one run), as WMF records hold.
bool DecodePackedDib(const TByteReader& dib, uint32_t usage, const TGdiPalette& palette, int64_t maxPixels,
                     TDib& out);
// A Bitmap16 (the device bitmap of old WMF blits): rows from the top,
// 1 bit (0 black, 1 white), 24 or 32 bits a pixel.
bool DecodeBitmap16(const TByteReader& bitmap, int64_t maxPixels, TDib& out);
// The pixels of one colour made transparent (TransparentBlt's key).
void ClearColor(TDib& dib, TColorRef color);

}  // namespace mfplay
