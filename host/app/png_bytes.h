// A drawn picture as PNG bytes in memory, made for speed: the workbench sends
// one after every change, so the encoder trades a larger file (zlib level 1,
// the "sub" filter) for time, and drops the alpha channel of an opaque picture.
#pragma once

#include <cairo.h>

#include <string>

namespace mkh {

// The ARGB32 or RGB24 image surface as PNG; empty when it cannot be encoded.
std::string FastPngBytes(cairo_surface_t* surface);

}  // namespace mkh
