// SVG export: each mesh as an SVG 2 mesh gradient filling a path of the
// mesh's outline, in the syntax Inkscape reads; paths, groups, compound paths
// and rasters as plain SVG. The viewBox is the render view, so an SVG renderer
// asked for the same pixel size draws the same picture as the PNG renderer.
//
// A mesh gradient is a regular grid of Coons patches with one cubic per side.
// A cell whose sides hold knots or non-node vertices is cut into exact
// sub-patches (render_patches.h); since the grid must stay regular, a cell
// column is cut wherever any row piece of that column has a piece boundary,
// and a cell row wherever any of its column pieces has one.
//
// Viewers that do not draw mesh gradients (web browsers) see each mesh all
// the same: under its mesh-filled outline lies the mesh's own picture, an
// embedded PNG clipped to the outline (class "mesh-fallback", skipped on
// import). Programs that draw the gradient paint it over the picture, which it
// covers exactly; the others show the picture, the outline's fill falling back
// to none.
//
// A clip group is a g with a clip-path whose clipPath holds its shape; its
// meshes' pictures are drawn only over the part the clips let through.
//
// Art names become ids (made XML names and unique in the file) and labels
// (inkscape:label, the name as it is), which import reads back.
//
// SVG y points down: a document point (x, y) is written as (x, -y), so SVG
// patch rows run downwards while J runs upwards, and the corner of SVG row r,
// column c of an uncut mesh is node (c, jSize - r).
#pragma once

#include <string>

#include "document.h"
#include "render.h"

namespace mkh {

struct SvgOptions {
  bool fallback = true;  // each mesh's picture under it, for viewers without mesh gradients
  // Resolution of those pictures, taking the SVG's width and height as
  // pixels at 96 dpi: 96 gives one picture pixel per SVG pixel.
  double fallbackDpi = 96;
};

// Largest fallback picture; a mesh that would need more is drawn coarser.
constexpr double kMaxFallbackPixels = 16e6;

// The SVG text of the document over a resolved view; width and height are the
// picture size the PNG renderer would use by default.
std::string DocumentToSvg(const Document& doc, const View& view, int width, int height,
                          const SvgOptions& options = SvgOptions{});

// An XML name made from an art name: ASCII letters, digits, '-', '_' and '.'
// kept, anything else '_', a leading digit, '-' or '.' prefixed with '_';
// "art" for an empty name.
std::string XmlIdOf(const std::string& name);

// Resolves the view like the renderer and makes the SVG text; false with a reason.
bool RenderSvg(const Document& doc, const RenderRequest& request, const SvgOptions& options, std::string* svg,
               std::string* error);
// Resolves the view like the renderer and writes the file (atomically); false
// with a reason.
bool ExportSvg(const Document& doc, const RenderRequest& request, const SvgOptions& options, const std::string& path,
               std::string* error);
bool ExportSvg(const Document& doc, const RenderRequest& request, const std::string& path, std::string* error);

}  // namespace mkh
