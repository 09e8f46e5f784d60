/*
 * Turns a cairo image surface into PNG bytes held in a string. FastPngBytes checks the surface,
 * picks three or four channels by looking for a pixel that is not opaque, copies the samples into
 * a buffer in PNG order and gives Encode an array of row pointers into it. Encode runs libpng,
 * whose output reaches the string through Append. A refused surface or a libpng error gives an
 * empty string, even when part of the picture was already written.
 */
#include "png_bytes.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace mkh {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A string has nothing to flush, but with a null callback libpng would use its own flush, which
// takes the io pointer for a FILE*.
void Flush(png_structp) {}

// Encodes rows already in PNG layout; false on a libpng error. Only plain
// values live across the jump.
bool Encode(std::string* out, int width, int height, bool alpha, std::vector<png_bytep>* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below jumps back here with a nonzero result, so this branch frees
  // the structs after a failed write as well.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, Append, Flush);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_set_rows(png, info, rows->data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string FastPngBytes(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return "";
  cairo_surface_flush(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return "";
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data || width <= 0 || height <= 0) return "";
  // RGB24 leaves the top byte undefined, so such a surface counts as opaque without a scan.
  bool opaque = true;
  if (format == CAIRO_FORMAT_ARGB32)
    for (int y = 0; y < height && opaque; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
      for (int x = 0; x < width && opaque; ++x) opaque = (row[x] >> 24) == 255;
    }
  const int channels = opaque ? 3 : 4;
  std::vector<png_byte> pixels(size_t(width) * height * channels);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    png_bytep out = pixels.data() + size_t(y) * width * channels;
    rows[size_t(y)] = out;
    for (int x = 0; x < width; ++x, out += channels) {
      // Adding a / 2 rounds to nearest: at alpha 128 a stored 64 becomes (16320 + 64) / 128 = 128.
      // Alpha 0 is handled apart because it would divide by zero.
      const uint32_t p = in[x], a = opaque ? 255 : p >> 24;
      // cairo keeps premultiplied samples; PNG wants them straight.
      auto straight = [a](uint32_t c) { return png_byte(a == 0 ? 0 : a == 255 ? c : (c * 255 + a / 2) / a); };
      out[0] = straight((p >> 16) & 255);
      out[1] = straight((p >> 8) & 255);
      out[2] = straight(p & 255);
      if (!opaque) out[3] = png_byte(a);
    }
  }
  std::string png;
  if (!Encode(&png, width, height, !opaque, &rows)) return "";
  return png;
}

}  // namespace mkh
