// Drawing a document with cairo: meshes, paths, groups, compound paths and
// rasters, into a picture whose view is a rectangle of the document.
//
// The view: by default the bounds of all art with a margin of 2% of their
// larger side, or an exact rectangle. Document y points up, picture y down:
// the document point (x0, y1) is the picture's top-left corner.
//
// Meshes are drawn cell by cell as exact Coons sub-patches (render_patches.h)
// through one cairo mesh pattern per mesh, so cells that share a side share it
// bit for bit and no seam can open between them.
#pragma once

#include <cairo.h>

#include <string>

#include "document.h"
#include "render_patches.h"

namespace mkh {

// A document rectangle, x0 < x1 and y0 < y1.
struct View {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
};

// What the caller asks for; 0 means "follow the other side" for a size.
struct RenderRequest {
  int width = 0, height = 0;
  bool hasView = false;
  View view;
};

constexpr int kDefaultPictureSide = 800;  // the larger side when no size is asked
constexpr int kMaxPictureSide = 32767;    // cairo's limit for image surfaces

// The exact extent of all live art of the document (empty when there is none).
Box ArtBounds(const Document& doc);
Box ArtBounds(const Art& art);

// The view and picture size of a request; false with a reason when the
// document has no art and no view was given, or the view is degenerate.
bool ResolveView(const Document& doc, const RenderRequest& request, View* view, int* width, int* height,
                 std::string* error);

// The affine map from document to picture pixels for a view and a size.
cairo_matrix_t ViewMatrix(const View& view, int width, int height);

// Adds the mesh's sub-patches to a cairo mesh pattern, in document coordinates.
void AddMeshPatches(const Mesh& mesh, cairo_pattern_t* pattern);

// The raster's pixels as a premultiplied ARGB cairo image (grey samples are
// luminance, CMYK samples ink by the naive complement); the caller destroys it.
cairo_surface_t* RasterImage(const Raster& raster);

// Draws art in document coordinates; the context's matrix maps them to pixels.
void DrawArt(cairo_t* cr, const Art& art);

// A white picture of the document over the view; the caller destroys it.
cairo_surface_t* RenderDocument(const Document& doc, const View& view, int width, int height);

// Resolves the request, renders and writes a PNG; false with a reason.
bool RenderToPng(const Document& doc, const RenderRequest& request, const std::string& path,
                 std::string* error);

}  // namespace mkh
