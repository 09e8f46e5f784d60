/* Raster suite: embedded images. The pixel grid has u to the right and v
 * upwards, the top-left corner at the origin and rows going down to
 * v = -height; the placement matrix maps it into the document. */
#ifndef MK_RASTER_H
#define MK_RASTER_H

#include "mk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  kMkGrayColorSpace = 0,
  kMkRGBColorSpace = 1,
  kMkCMYKColorSpace = 2,
  kMkAlphaColorSpaceFlag = 16 /* 16 grey + alpha, 17 RGB + alpha, 18 CMYK + alpha */
};

typedef struct MkIntRect {
  int32_t left, top, right, bottom;
} MkIntRect;

typedef struct MkRasterInfo {
  int16_t flags;
  MkIntRect bounds; /* 0, 0, width, height */
  int32_t byteWidth;
  int16_t colorSpace;
  int16_t bitsPerPixel;
} MkRasterInfo;

/* A block of pixels: rows top..bottom, columns left..right, channels front..back (ends exclusive). */
typedef struct MkSlice {
  int32_t top, left, bottom, right, front, back;
} MkSlice;

typedef struct MkTile {
  void* data;
  MkSlice bounds;
  int32_t rowBytes;
  int32_t colBytes;
  int32_t planeBytes;
  /* channelInterleave[k]: the place in each pixel of source channel k. */
  int16_t channelInterleave[8];
} MkTile;

#define kMkRasterSuite "AI Raster Suite"
#define kMkRasterSuiteVersion 6
typedef struct MkRasterSuite {
  MkErr (*RasterGetInfo)(MkArtHandle raster, MkRasterInfo* info);
  MkErr (*RasterGetMatrix)(MkArtHandle raster, MkRealMatrix* matrix);
  /* Copies the source area of the image into the tile's area. */
  MkErr (*RasterGetTile)(MkArtHandle raster, const MkSlice* source, MkTile* tile, const MkSlice* tileArea);
} MkRasterSuite;

#ifdef __cplusplus
}
#endif

#endif
