// Colour capture: each selected node of the mesh is taken back through the
// image's placement into the pixel grid (u to the right, v upwards, the top
// edge at v = 0, rows running down to v = -height) and takes the colour of the
// pixel it falls in.
//
// Only nodes strictly inside the image are coloured: a node on an edge of the
// image (u = 0, v = 0, u = width or v = -height) lies on no pixel of it. The
// pixel is read one at a time, its colour channels first and alpha (ignored)
// last, and turned into a colour of the image's kind; a grey image is read as
// a tint of its fill colour when that fill is RGB or CMYK, as it is drawn.
#include "ops/colour/capture_raster_colours.h"

#include <array>
#include <cstdint>
#include <optional>

#include "mesh/mesh.h"

namespace mkp {

namespace {

constexpr float kFull = 255.0f;

// How a pixel of one colour space is read: the number of colour channels and
// the place in the pixel buffer of each source channel (with alpha, source
// channel 0 is alpha and goes last).
struct PixelLayout {
  int16_t colorSpace;
  int colours;
  int channels;
  std::array<int16_t, 5> interleave;
};

constexpr PixelLayout kLayouts[] = {
    {kMkGrayColorSpace, 1, 1, {0}},
    {kMkRGBColorSpace, 3, 3, {0, 1, 2}},
    {kMkCMYKColorSpace, 4, 4, {0, 1, 2, 3}},
    {kMkGrayColorSpace | kMkAlphaColorSpaceFlag, 1, 2, {1, 0}},
    {kMkRGBColorSpace | kMkAlphaColorSpaceFlag, 3, 4, {3, 0, 1, 2}},
    {kMkCMYKColorSpace | kMkAlphaColorSpaceFlag, 4, 5, {4, 0, 1, 2, 3}},
};

const PixelLayout* LayoutOf(int16_t colorSpace) {
  for (const PixelLayout& layout : kLayouts)
    if (layout.colorSpace == colorSpace) return &layout;
  return nullptr;
}

// The pixel (column q, row r) of the image in pixel space, when (x, y) lies
// strictly inside it.
struct PixelPlace {
  int32_t q, r;
};

std::optional<PixelPlace> PixelUnder(const MkRealPoint& at, const MkRealMatrix& toPixels, const MkRasterInfo& info) {
  const MkReal u = toPixels.a * at.h + toPixels.c * at.v + toPixels.tx;
  const MkReal v = toPixels.b * at.h + toPixels.d * at.v + toPixels.ty;
  const MkReal width = MkReal(info.bounds.right), height = MkReal(info.bounds.bottom);
  if (!(0 < u && u < width && -height < v && v < 0)) return std::nullopt;
  return PixelPlace{int32_t(u), int32_t(-v)};
}

// Reads one pixel into a buffer of the layout's channel count, colour
// channels first.
MkErr ReadPixel(MkArtHandle raster, PixelPlace at, const PixelLayout& layout, uint8_t* pixel) {
  const MkSlice area{at.r, at.q, at.r + 1, at.q + 1, 0, layout.channels};
  MkTile tile{};
  tile.data = pixel;
  tile.bounds = area;
  tile.rowBytes = layout.channels;
  tile.colBytes = layout.channels;
  tile.planeBytes = 0;
  for (int k = 0; k < layout.channels; ++k) tile.channelInterleave[k] = layout.interleave[k];
  return RasterGetTile(raster, area, &tile, area);
}

MkColor Rgb(float r, float g, float b) { return MkColor{kMkThreeColor, {r, g, b, 0}}; }
MkColor Cmyk(float c, float m, float y, float k) { return MkColor{kMkFourColor, {c, m, y, k}}; }

// A grey pixel p0 (0 black .. 255 white) drawn with the image's fill: an RGB
// fill runs from the fill colour at black to white at white, a CMYK fill from
// full ink at black to no ink at white; without such a fill, plain grey ink.
MkColor TintedGrey(uint8_t p0, const MkPathStyle& style) {
  const float p = float(p0);
  const MkColor& fill = style.fillColor;
  if (style.fillPaint && fill.kind == kMkThreeColor) {
    const float* f = fill.c;
    return Rgb(f[0] + (1 - f[0]) * p / kFull, f[1] + (1 - f[1]) * p / kFull, f[2] + (1 - f[2]) * p / kFull);
  }
  if (style.fillPaint && fill.kind == kMkFourColor) {
    const float ink = kFull - p;
    const float* f = fill.c;
    return Cmyk(ink * f[0] / kFull, ink * f[1] / kFull, ink * f[2] / kFull, ink * f[3] / kFull);
  }
  return MkColor{kMkGrayColor, {(kFull - p) / kFull, 0, 0, 0}};
}

// Colours one selected node from the pixel under it. Only a failing style
// request is an error; a node the image does not cover is left alone.
MkErr CaptureNode(MkArtHandle raster, const MkRealMatrix& placement, MkMeshVertex node) {
  MkRasterInfo info{};
  RasterGetInfo(raster, &info);
  MkRealMatrix toPixels = placement;
  if (MatrixInvert(&toPixels) != kMkNoErr) return kMkNoErr;
  MkRealPoint at{};
  VertexGetPoint(node, &at);
  const std::optional<PixelPlace> place = PixelUnder(at, toPixels, info);
  if (!place) return kMkNoErr;
  const PixelLayout* layout = LayoutOf(info.colorSpace);
  // Whole bytes per channel only: an image whose pixel size does not match
  // its colour space (fewer than 8 bits a channel) is not read.
  if (!layout || info.bitsPerPixel / 8 != layout->channels) return kMkNoErr;

  std::array<uint8_t, 8> pixel{};
  if (ReadPixel(raster, *place, *layout, pixel.data()) != kMkNoErr) return kMkNoErr;
  MkColor colour{};
  switch (layout->colours) {
    case 3:
      colour = Rgb(pixel[0] / kFull, pixel[1] / kFull, pixel[2] / kFull);
      break;
    case 4:
      colour = Cmyk(pixel[0] / kFull, pixel[1] / kFull, pixel[2] / kFull, pixel[3] / kFull);
      break;
    default: {
      MkPathStyle style{};
      if (MkErr err = PathGetStyle(raster, &style)) return err;
      colour = TintedGrey(pixel[0], style);
      break;
    }
  }
  VertexSetColor(node, colour);
  return kMkNoErr;
}

// Every selected node, i outer and j inner; the whole-selection shortcut is
// not taken, so only the selection test decides.
MkErr CaptureIntoMesh(MkArtHandle mesh, MkArtHandle raster) {
  ScopedSelection selection;
  if (MkErr err = MeshGetSelection(mesh, selection.Out())) return err;
  int32_t iSize = 0, jSize = 0;
  if (MkErr err = MeshGetSize(mesh, &iSize, &jSize)) return err;
  // A placement the host cannot give stays all zero: singular, so no node is read.
  MkRealMatrix placement{};
  RasterGetMatrix(raster, &placement);

  for (int32_t i = 0; i <= iSize; ++i) {
    for (int32_t j = 0; j <= jSize; ++j) {
      ScopedVertex node;
      MeshGetNode(mesh, i, j, node.Out());
      if (!node || !SelectionContainsVertex(selection.Get(), node.Get())) continue;
      if (MkErr err = CaptureNode(raster, placement, node.Get())) return err;
    }
  }
  return kMkNoErr;
}

}  // namespace

MkErr CaptureRasterColours() {
  // The raster list is obtained first and released first: the mesh lookup
  // is declared before it so that it outlives it.
  std::optional<ArtLookup> meshes;
  ArtLookup rasters(kMkRasterArt);
  if (rasters.Error() != kMkNoErr) return rasters.Error();
  meshes.emplace(kMkMeshArt);
  if (meshes->Error() != kMkNoErr) return meshes->Error();
  if (rasters.Count() != 1 || meshes->Count() != 1) return kMkNoErr;
  return CaptureIntoMesh((*meshes)[0], rasters[0]);
}

}  // namespace mkp
