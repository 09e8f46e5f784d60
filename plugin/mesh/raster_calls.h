// The raster suite as the operations call it.
#pragma once

#include "frame/suites.h"

namespace mkp {

inline MkErr RasterGetInfo(MkArtHandle raster, MkRasterInfo* info) { return gSuites.raster->RasterGetInfo(raster, info); }
inline MkErr RasterGetMatrix(MkArtHandle raster, MkRealMatrix* matrix) { return gSuites.raster->RasterGetMatrix(raster, matrix); }
inline MkErr RasterGetTile(MkArtHandle raster, const MkSlice& source, MkTile* tile, const MkSlice& tileArea) { return gSuites.raster->RasterGetTile(raster, &source, tile, &tileArea); }

}  // namespace mkp
