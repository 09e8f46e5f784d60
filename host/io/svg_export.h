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
// SVG y points down: a document point (x, y) is written as (x, -y), so SVG
// patch rows run downwards while J runs upwards, and the corner of SVG row r,
// column c of an uncut mesh is node (c, jSize - r).
#pragma once

#include <string>

#include "document.h"
#include "render.h"

namespace mkh {

// The SVG text of the document over a resolved view; width and height are the
// picture size the PNG renderer would use by default.
std::string DocumentToSvg(const Document& doc, const View& view, int width, int height);

// Resolves the view like the renderer and writes the file (atomically); false
// with a reason.
bool ExportSvg(const Document& doc, const RenderRequest& request, const std::string& path, std::string* error);

}  // namespace mkh
