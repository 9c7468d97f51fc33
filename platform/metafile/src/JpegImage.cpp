/*
 * Decodes JPEG bytes with libjpeg into a cairo RGB24 image surface, halving the decoding scale,
 * down to 1/8, until the picture fits `maxPixels`. libjpeg errors come back through `Fail`, which
 * longjmps to the `setjmp` in `DecodeJpegImage`. That path frees the decoder and any surface, then
 * returns null.
 */
#include "JpegImage.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace mfplay {

namespace {

// `Manager` must stay the first member: `Fail` casts `info->err`, which points at `Manager`, back
// to the whole struct to reach `Jump`.
struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

// libjpeg's `error_exit` must not return, so it jumps back to the `setjmp` below.
void Fail(j_common_ptr info) { std::longjmp(reinterpret_cast<TJpegError*>(info->err)->Jump, 1); }
// Drops libjpeg's warnings and trace messages instead of having them printed.
void Quiet(j_common_ptr, int) {}

}  // namespace

TSurface DecodeJpegImage(const char* data, size_t size, int64_t maxPixels) {
  jpeg_decompress_struct info;
  TJpegError error;
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = Fail;
  error.Manager.emit_message = Quiet;
  // Set after setjmp and read after a longjmp: volatile. Nothing with a
  // destructor lives between setjmp and the decoding's end (the row comes
  // from the decoder's own pool, which jpeg_destroy_decompress frees).
  cairo_surface_t* volatile surface = nullptr;
  if (setjmp(error.Jump)) {
    jpeg_destroy_decompress(&info);
    if (surface) cairo_surface_destroy(surface);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = 1;
  // Width times height is taken in double so the product cannot overflow. Example: a 4000×3000
  // image with `maxPixels` 1,000,000 gives 12,000,000, then 3,000,000 at 1/2, then 750,000 at 1/4,
  // which fits, so `scale_denom` ends at 4.
  while (info.scale_denom < 8 && double(info.image_width) * info.image_height /
                                         (double(info.scale_denom) * info.scale_denom) > double(maxPixels))
    info.scale_denom *= 2;
  jpeg_calc_output_dimensions(&info);
  // A picture still too large at 1/8 is refused here, as is any decoding that does not give three
  // components a pixel.
  if (double(info.output_width) * info.output_height > double(maxPixels) || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(info.output_width), int(info.output_height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    jpeg_destroy_decompress(&info);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // The surface is flushed before its memory is written directly, and marked dirty once the
  // writing is done.
  cairo_surface_flush(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  jpeg_start_decompress(&info);
  // The one-row buffer lives in libjpeg's image pool, so both `jpeg_destroy_decompress` and the
  // error path free it.
  JSAMPARRAY rows =
      (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 3, 1);
  const unsigned char* row = rows[0];
  while (info.output_scanline < info.output_height) {
    // `output_scanline` is read before `jpeg_read_scanlines` advances it.
    const unsigned y = info.output_scanline;
    jpeg_read_scanlines(&info, rows, 1);
    uint32_t* out = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(stride));
    for (unsigned x = 0; x < info.output_width; ++x)
      out[x] = 0xFF000000u | (uint32_t(row[3 * x]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(surface);
  return AdoptSurface(surface);
}

}  // namespace mfplay
