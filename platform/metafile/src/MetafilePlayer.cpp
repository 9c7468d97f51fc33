/*
 * Plays a WMF or EMF into a caller's buffer of `width`×`height` 32-bit pixels. The buffer is
 * wrapped as a cairo RGB24 surface and filled white. A `TGdiDevice` over it, with a budget sized
 * from the picture, receives the format's records. Afterwards every pixel is made opaque and the
 * budget's counts are reported. `BqsPlayMetafile` is the C entry point: it returns 1 when the
 * records were played and 0 otherwise.
 */
#include "metafile/MetafilePlayer.h"

#include <algorithm>

#include "GdiDevice.h"
#include "MetafileReaders.h"
#include "metafile/MetafileFormat.h"

using namespace mfplay;

TPlayBudget mfplay::TPlayBudget::ForPicture(int64_t pixels) {
  TPlayBudget b;
  // About half a second of drawing at worst on an ordinary machine; a real
  // picture stays far below each figure.
  b.MaxRecords = int64_t(1) << 21;
  b.MaxPoints = int64_t(1) << 23;
  // Example: for a 1000×1000 picture, `MaxPixels` is 67,108,864 plus 16,000,000. `MaxBitmapPixels`
  // is 2,000,000, between the floor of 1,048,576 and the cap of 33,554,432.
  b.MaxPixels = (int64_t(1) << 26) + 16 * pixels;
  b.MaxBitmapPixels = std::min<int64_t>(std::max<int64_t>(2 * pixels, int64_t(1) << 20), int64_t(1) << 25);
  return b;
}

bool PlayMetafile(std::string_view bytes, int width, int height, uint32_t* pixels, TMetafilePlayStats* stats) {
  const bool emf = LooksLikeEmf(bytes);
  if ((!emf && !LooksLikeWmf(bytes)) || width < 1 || height < 1 || !pixels) return false;
  // The pixel count is taken in `size_t`, so a large width times height does not overflow `int`.
  // The stride is `width * 4`, so the buffer is packed rows.
  std::fill(pixels, pixels + size_t(width) * size_t(height), 0xFFFFFFFFu);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                 CAIRO_FORMAT_RGB24, width, height, width * 4);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  TPlayBudget budget = TPlayBudget::ForPicture(int64_t(width) * height);
  bool played;
  {
    // The device is scoped so that it ends before `cr` is destroyed, since it was given `cr`.
    TGdiDevice device(cr, width, height, budget);
    played = emf ? PlayEmfRecords(bytes, device) : PlayWmfRecords(bytes, device);
  }
  cairo_destroy(cr);
  // The flush makes cairo's pending drawing reach `pixels` before the caller reads them.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  // Drawn over opaque white: every pixel is opaque.
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) pixels[i] |= 0xFF000000u;
  // The counts are copied after playing, including whether the budget cut the playing off.
  if (stats) *stats = {budget.Records, budget.Points, budget.Pixels, budget.CutOff};
  return played;
}

extern "C" __attribute__((visibility("default"))) int BqsPlayMetafile(const char* data, size_t size, int width,
                                                                      int height, uint32_t* pixels) {
  return PlayMetafile(std::string_view(data, size), width, height, pixels) ? 1 : 0;
}

