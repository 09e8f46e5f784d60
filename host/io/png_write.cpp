// libpng reports a fault by a long jump to the point set with setjmp; the one
// function that calls libpng under such a point holds only plain values and
// pointers to memory owned by its caller, so the jump skips no destructor.
#include "png_write.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "png_fault.h"

namespace mkh {
namespace {

// Collects libpng's output: the io pointer is the caller's string, registered by EncodePng, and
// each piece goes on its end.
void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Must exist although it does nothing: given a null flush callback, libpng falls back to one that
// treats the io pointer as a FILE.
void Flush(png_structp) {}

bool WriteRows(png_structp png, png_infop info, png_bytepp rows, png_uint_32 width, png_uint_32 height, bool alpha,
               png_uint_32 perMetre) {
  // An error inside any libpng call below lands here a second time with a non-zero value, and the
  // function returns false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Has to precede png_write_info, which writes the chunks that come before the image data.
  if (perMetre > 0) png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

bool EncodePng(cairo_surface_t* image, bool alpha, double dpi, std::string* png, std::string* error) {
  cairo_surface_flush(image);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) {
    *error = "the picture could not be drawn";
    return false;
  }
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int channels = alpha ? 4 : 3;
  // Cairo keeps native-endian premultiplied words; PNG wants straight bytes.
  std::vector<png_byte> samples(size_t(width) * height * channels);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep out = &samples[size_t(y) * width * channels];
    rows[size_t(y)] = out;
    for (int x = 0; x < width; ++x, out += channels) {
      uint32_t px;
      // Reading the whole word and shifting gives the same channels on either byte order; rows are
      // found by stride, which may exceed width * 4.
      std::memcpy(&px, data + size_t(y) * stride + size_t(x) * 4, 4);
      int a = int(px >> 24);
      for (int c = 0; c < 3; ++c) {
        int v = int(px >> (16 - 8 * c) & 0xff);
        // Undoes the premultiplication with rounding: v = 64 at a = 128 gives (16320 + 64) / 128 =
        // 128. Zero alpha yields 0 instead of dividing by zero, and min keeps a channel larger
        // than its alpha from wrapping in a byte.
        out[c] = png_byte(!alpha ? v : a > 0 ? std::min(255, (v * 255 + a / 2) / a) : 0);
      }
      if (alpha) out[3] = png_byte(a);
    }
  }
  png->clear();
  PngFault fault;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &fault, OnPngError, OnPngWarning);
  png_infop info = writer ? png_create_info_struct(writer) : nullptr;
  // A null info covers both failures, as it stays null when the writer could not be created.
  if (!info) {
    png_destroy_write_struct(&writer, nullptr);
    *error = "out of memory for the PNG writer";
    return false;
  }
  png_set_write_fn(writer, png, Append, Flush);
  // An inch is 0.0254 m, so 96 dpi becomes 3779.53, rounded to 3780; 0 makes WriteRows leave the
  // chunk out.
  const png_uint_32 perMetre = dpi > 0 ? png_uint_32(std::lround(dpi / 0.0254)) : 0;
  bool ok = WriteRows(writer, info, rows.data(), png_uint_32(width), png_uint_32(height), alpha, perMetre);
  png_destroy_write_struct(&writer, &info);
  if (!ok) *error = std::string("the PNG could not be encoded: ") + fault.message;
  return ok;
}

}  // namespace mkh
