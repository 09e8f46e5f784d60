// The workbench's fast PNG encoder read back by the PNG reader.
#include <gtest/gtest.h>

#include <cstring>

#include "png_bytes.h"
#include "png_read.h"

namespace mkh {
namespace {

TEST(FastPng, ReadsBackExactly) {
  const struct {
    const char* what;
    double alpha;
    RasterSpace space;
    int channels;
  } cases[] = {{"opaque: RGB", 1.0, kSpaceRgb, 3}, {"translucent: RGBA", 0.5, kSpaceRgb, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 7, 5);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 1, 0.6, 0.2, c.alpha);
    cairo_paint(cr);
    // SOURCE replaces the pixels under the rectangle. With the default OVER, the half-transparent
    // blue would mix with the orange below it, and the red sample expected to be 0 would not be.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 1, c.alpha);
    cairo_rectangle(cr, 0, 0, 3, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    // The encoded bytes live in their own string, so the surface can go before they are read back.
    const std::string png = FastPngBytes(s);
    cairo_surface_destroy(s);
    PngPixels read;
    std::string error;
    ASSERT_TRUE(ReadPngBytes(reinterpret_cast<const uint8_t*>(png.data()), png.size(), "test", &read, &error)) << error;
    EXPECT_EQ(read.width, 7);
    EXPECT_EQ(read.height, 5);
    EXPECT_EQ(read.space, c.space);
    EXPECT_EQ(read.alpha, c.channels == 4);
    const size_t n = size_t(c.channels);
    const uint8_t* blue = &read.pixels[0];
    // The last pixel, x = 6 in row 4, is index 34 of 35, well outside the 3 x 2 blue corner.
    const uint8_t* orange = &read.pixels[n * (7 * 4 + 6)];
    EXPECT_EQ(blue[0], 0);
    EXPECT_EQ(blue[2], 255);
    EXPECT_EQ(orange[0], 255);
    // 0.6 * 255 = 153; at alpha 0.5 it is held as about 77 of 128, which divides back to 153.4.
    EXPECT_NEAR(orange[1], 153, 2);  // premultiplied samples lose a little
    if (n == 4) {
      // 0.5 * 255 = 127.5, so either neighbouring integer passes.
      EXPECT_NEAR(orange[3], 128, 1);
    }
  }
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 2, 2);
  // An alpha-only surface has no colour samples; the encoder answers it with an empty string.
  EXPECT_EQ(FastPngBytes(mask), "");
  cairo_surface_destroy(mask);
}

}  // namespace
}  // namespace mkh
