// The raster suite over Raster.
//
// Channel numbers at the boundary: an image with alpha numbers its alpha
// channel 0 and its colour channels from 1 (grey | R G B | C M Y K); without
// alpha the colour channels are 0 .. n - 1. The model stores each pixel's
// colour channels first and alpha last, so a caller's interleave such as
// (3, 0, 1, 2) for RGB with alpha receives red, green, blue, alpha.
//
// A tile describes its buffer by its bounds and strides: the byte of source
// channel k at tile row r, column c, plane p lies at
//   (r - bounds.top) rowBytes + (c - bounds.left) colBytes
//     + (p - bounds.front) planeBytes + channelInterleave[k].
// Every request is checked so that each byte written lies at an offset the
// tile's own bounds and strides describe.
#include <cstdint>

#include "access.h"

namespace mkh {
namespace suites {
namespace {

// Largest tile buffer a request may describe.
constexpr int64_t kMaxTileBytes = int64_t(1) << 31;

MkErr FindRaster(MkArtHandle h, Raster** raster) {
  Art* a = nullptr;
  if (MkErr err = FindArtOfType(h, kRaster, &a)) return err;
  Raster& r = a->raster;
  if (r.width < 0 || r.height < 0 ||
      r.pixels.size() < size_t(r.width) * size_t(r.height) * size_t(r.Channels()))
    return kMkBadArgumentErr;  // a malformed image is not read
  *raster = &r;
  return kMkNoErr;
}

MkErr RasterGetInfo(MkArtHandle raster, MkRasterInfo* info) {
  return Guard([&] {
    Raster* r = nullptr;
    if (MkErr err = FindRaster(raster, &r)) return err;
    if (!info) return MkErr(kMkBadArgumentErr);
    *info = MkRasterInfo{};
    info->bounds = {0, 0, r->width, r->height};
    info->byteWidth = r->width * r->Channels();
    info->colorSpace = int16_t(r->space + (r->alpha ? kMkAlphaColorSpaceFlag : 0));
    info->bitsPerPixel = int16_t(8 * r->Channels());
    return MkErr(kMkNoErr);
  });
}

MkErr RasterGetMatrix(MkArtHandle raster, MkRealMatrix* matrix) {
  return Guard([&] {
    Raster* r = nullptr;
    if (MkErr err = FindRaster(raster, &r)) return err;
    if (!matrix) return MkErr(kMkBadArgumentErr);
    const double* m = r->matrix;
    *matrix = {MkReal(m[0]), MkReal(m[1]), MkReal(m[2]), MkReal(m[3]), MkReal(m[4]), MkReal(m[5])};
    return MkErr(kMkNoErr);
  });
}

// A non-empty slice with 0 <= start < end <= limit on each axis.
bool SliceWithin(const MkSlice& s, int32_t rows, int32_t cols, int32_t channels) {
  return s.top >= 0 && s.top < s.bottom && s.bottom <= rows && s.left >= 0 && s.left < s.right &&
         s.right <= cols && s.front >= 0 && s.front < s.back && s.back <= channels;
}

// area lies inside bounds, and bounds are non-negative and ordered.
bool SliceInside(const MkSlice& area, const MkSlice& b) {
  return b.top >= 0 && b.left >= 0 && b.front >= 0 && b.top <= area.top && area.bottom <= b.bottom &&
         b.left <= area.left && area.right <= b.right && b.front <= area.front && area.back <= b.back;
}

// The storage channel of boundary channel k.
int StorageChannel(const Raster& r, int k) {
  if (!r.alpha) return k;
  return k == 0 ? r.Channels() - 1 : k - 1;
}

MkErr RasterGetTile(MkArtHandle raster, const MkSlice* source, MkTile* tile, const MkSlice* tileArea) {
  return Guard([&] {
    Raster* r = nullptr;
    if (MkErr err = FindRaster(raster, &r)) return err;
    if (!source || !tile || !tileArea || !tile->data) return MkErr(kMkBadArgumentErr);
    const MkSlice& s = *source;
    const MkSlice& a = *tileArea;
    const MkSlice& b = tile->bounds;
    int channels = r->Channels();
    if (!SliceWithin(s, r->height, r->width, channels)) return MkErr(kMkBadArgumentErr);
    if (!SliceInside(a, b)) return MkErr(kMkBadArgumentErr);
    if (int64_t(a.bottom) - a.top != s.bottom - s.top || int64_t(a.right) - a.left != s.right - s.left ||
        int64_t(a.back) - a.front != s.back - s.front)
      return MkErr(kMkBadArgumentErr);
    if (tile->rowBytes < 0 || tile->colBytes < 1 || tile->planeBytes < 0) return MkErr(kMkBadArgumentErr);
    for (int k = s.front; k < s.back; ++k) {
      int16_t place = tile->channelInterleave[k];
      if (place < 0 || place >= tile->colBytes) return MkErr(kMkBadArgumentErr);
    }
    // The buffer the tile describes, end exclusive: its last pixel's last byte.
    int64_t extent = (int64_t(b.bottom) - b.top - 1) * tile->rowBytes + (int64_t(b.right) - b.left - 1) * tile->colBytes +
                     (int64_t(b.back) - b.front - 1) * tile->planeBytes + tile->colBytes;
    if (extent > kMaxTileBytes) return MkErr(kMkBadArgumentErr);

    uint8_t* out = static_cast<uint8_t*>(tile->data);
    const uint8_t* pixels = r->pixels.data();
    for (int row = s.top; row < s.bottom; ++row) {
      for (int col = s.left; col < s.right; ++col) {
        const uint8_t* pixel = pixels + (size_t(row) * r->width + col) * channels;
        for (int k = s.front; k < s.back; ++k) {
          int64_t at = (int64_t(a.top) + row - s.top - b.top) * tile->rowBytes +
                       (int64_t(a.left) + col - s.left - b.left) * tile->colBytes +
                       (int64_t(a.front) + k - s.front - b.front) * tile->planeBytes + tile->channelInterleave[k];
          out[at] = pixel[StorageChannel(*r, k)];
        }
      }
    }
    return MkErr(kMkNoErr);
  });
}

const MkRasterSuite kRasterTable = {RasterGetInfo, RasterGetMatrix, RasterGetTile};

}  // namespace

const MkRasterSuite& RasterSuite() { return kRasterTable; }

}  // namespace suites
}  // namespace mkh
