// Encoding a cairo picture as PNG bytes, with its resolution when one is
// known (a pHYs chunk in pixels per metre), which cairo's own writer leaves out.
#pragma once

#include <cairo.h>

#include <string>

namespace mkh {

// An ARGB32 image surface to PNG: RGB when `alpha` is false (the picture is
// opaque), RGBA with straight (not premultiplied) alpha otherwise. dpi <= 0
// writes no resolution. false with a reason.
bool EncodePng(cairo_surface_t* image, bool alpha, double dpi, std::string* png, std::string* error);

}  // namespace mkh
