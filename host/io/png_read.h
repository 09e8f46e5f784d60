// Reading a PNG file as the samples of a raster image.
//
// Every PNG becomes 8 bits per channel, rows from the top, each pixel's
// colour channels then alpha: grey files stay grey, colour and palette files
// become RGB, 16-bit samples are scaled to 8 bits (rounded), low bit depths
// are widened, and a transparency chunk becomes an alpha channel. No gamma or
// colour-profile conversion is applied: the samples are taken as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document.h"

namespace mkh {

struct PngPixels {
  int width = 0, height = 0;
  RasterSpace space = kSpaceRgb;  // kSpaceGray or kSpaceRgb
  bool alpha = false;
  std::vector<uint8_t> pixels;
};

// Largest image read, from a file or embedded in an SVG: the same bounds the
// document file accepts.
constexpr int kMaxPngSide = 1 << 20;
constexpr long long kMaxPngPixels = 100'000'000;

// false with one line in *error for a file that cannot be read, is not a
// PNG, is damaged or truncated, or is larger than the bounds above.
bool ReadPng(const std::string& path, PngPixels* out, std::string* error);
// The same from bytes in memory (a PNG embedded in another file); name
// starts every message.
bool ReadPngBytes(const uint8_t* data, size_t size, const std::string& name, PngPixels* out, std::string* error);

}  // namespace mkh
