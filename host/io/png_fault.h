// libpng's error and warning callbacks, shared by the PNG reader and writer.
//
// libpng reports a fault through its error callback, which must not return:
// OnPngError copies the message into the PngFault given to libpng as its
// error pointer and long-jumps to the point set with setjmp(png_jmpbuf(png)).
// Warnings are dropped.
#pragma once

#include <png.h>

#include <cstdio>

namespace mkh {

// Where the error callback leaves libpng's message; plain data, so the jump
// skips no destructor.
struct PngFault {
  char message[200] = "";
};

inline void OnPngError(png_structp png, png_const_charp message) {
  PngFault* fault = static_cast<PngFault*>(png_get_error_ptr(png));
  std::snprintf(fault->message, sizeof fault->message, "%s", message ? message : "unknown fault");
  png_longjmp(png, 1);
}

inline void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace mkh
