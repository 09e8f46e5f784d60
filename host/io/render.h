// Drawing a document with cairo: meshes, paths, groups, compound paths and
// rasters, into a picture whose view is a rectangle of the document.
//
// The view: by default the bounds of all art with a margin of 2% of their
// larger side, or an exact rectangle. Document y points up, picture y down:
// the document point (x0, y1) is the picture's top-left corner.
//
// Meshes are drawn cell by cell as exact Coons sub-patches (render_patches.h)
// through one cairo mesh pattern per mesh, so cells that share a side share it
// bit for bit and no seam can open between them. A picture (not a PDF) of a
// mesh whose cells are far below a pixel, or whose handles fold its patches,
// is drawn with patches chosen for its pixels instead (render_raster.h). The pattern fills the mesh's
// outline (MeshOutline), antialiased like any filled shape: a folded mesh,
// whose surface reaches past its border, shows only what lies inside the
// border, in the picture, the PDF and the exported SVG alike.
//
// Sizes: a document unit is one CSS pixel (1/96 inch), as a user unit of the
// exported SVG is. A PNG has picture pixels; a PDF page is the picture at its
// resolution (96 dpi unless --dpi says otherwise), and its meshes stay mesh
// shadings, not images.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "document.h"
#include "render_patches.h"

namespace mkh {

// A document rectangle, x0 < x1 and y0 < y1.
struct View {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
};

// How the picture looks behind and over the art.
struct Look {
  bool transparent = false;  // no background: the PNG keeps an alpha channel
  Rgb background{1, 1, 1};
  bool overlay = false;  // grid lines, handles, nodes, vertices, knots and the selection drawn on top
};

// What the caller asks for; 0 means "follow the other side" for a size.
struct RenderRequest {
  int width = 0, height = 0;
  bool hasView = false;
  View view;
};

// The picture's resolution and look.
struct PictureOptions {
  // Pixels per inch. Without a width or height it sets the picture size (a
  // document unit at 96 dpi is one pixel); it is written into the PNG and
  // gives the PDF page its size. 0: not given.
  double dpi = 0;
  Look look;
};

constexpr int kDefaultPictureSide = 800;  // the larger side when no size is asked
constexpr int kMaxPictureSide = 32767;    // cairo's limit for image surfaces
constexpr double kUnitsPerInch = 96;      // document units (CSS pixels) per inch
constexpr double kMinDpi = 1, kMaxDpi = 10000;

enum class OutputFormat { kPng, kPdf };

// "png" or "pdf" (any case); false for anything else.
bool ParseOutputFormat(const std::string& name, OutputFormat* format);
// The format a file name's extension names; false when it names none.
bool FormatOfPath(const std::string& path, OutputFormat* format);

// The exact extent of all live art of the document (empty when there is none).
Box ArtBounds(const Document& doc);
Box ArtBounds(const Art& art);

// The view and picture size of a request; false with a reason when the
// document has no art and no view was given, or the view is degenerate.
bool ResolveView(const Document& doc, const RenderRequest& request, View* view, int* width, int* height,
                 std::string* error);
// The same, a picture size also following from a resolution (dpi > 0) when
// the request gives neither side.
bool ResolveView(const Document& doc, const RenderRequest& request, double dpi, View* view, int* width, int* height,
                 std::string* error);

// The affine map from document to picture pixels for a view and a size.
cairo_matrix_t ViewMatrix(const View& view, int width, int height);

// The mesh's exact sub-patches (render_patches.h), cell by cell, in document
// coordinates, in the order the exported mesh gradient lists them (the top
// cell row first); and the same added to a cairo mesh pattern.
std::vector<SubPatch> MeshSubPatches(const Mesh& mesh);
void AddMeshPatches(const Mesh& mesh, cairo_pattern_t* pattern);

// The raster's pixels as a premultiplied ARGB cairo image (grey samples are
// luminance, CMYK samples ink by the naive complement); the caller destroys it.
cairo_surface_t* RasterImage(const Raster& raster);

// Appends the mesh's outline to the context's path, in document coordinates.
void AppendMeshOutline(cairo_t* cr, const Mesh& mesh);

// Draws art in document coordinates; the context's matrix maps them to pixels.
void DrawArt(cairo_t* cr, const Art& art);

// The mesh's structure over the picture: its grid lines, handles, nodes
// (squares), non-node vertices (diamonds) and knots (dots), selected vertices
// filled. toPicture maps the document into the context's space, whose units
// are picture pixels (the sizes of the marks).
void DrawMeshOverlay(cairo_t* cr, const Mesh& mesh, const cairo_matrix_t& toPicture);

// The background, the document's art and, if asked, the overlay of every
// mesh, over the view of a width x height picture; the context's current
// space is the picture's pixels.
void DrawDocument(cairo_t* cr, const Document& doc, const View& view, int width, int height, const Look& look);

// A picture of the document over the view (white behind by default); the
// caller destroys it.
cairo_surface_t* RenderDocument(const Document& doc, const View& view, int width, int height,
                                const Look& look = Look{});

// Resolves the request and encodes the picture; false with a reason.
bool RenderPng(const Document& doc, const RenderRequest& request, const PictureOptions& picture, std::string* png,
               std::string* error);
bool RenderPdf(const Document& doc, const RenderRequest& request, const PictureOptions& picture, std::string* pdf,
               std::string* error);

// Resolves the request, renders and writes the file atomically; false with a
// reason.
bool RenderToFile(const Document& doc, const RenderRequest& request, const PictureOptions& picture,
                  OutputFormat format, const std::string& path, std::string* error);
bool RenderToPng(const Document& doc, const RenderRequest& request, const std::string& path,
                 std::string* error);

}  // namespace mkh
