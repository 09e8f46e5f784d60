// SVG import: the mesh gradients of an SVG written by Inkscape become meshes,
// and plain shapes (path, rect, circle, ellipse, line, polyline, polygon)
// become paths or compound paths; groups stay groups, embedded PNG images
// become rasters.
//
// A mesh gradient is read as SVG 2 defines it: rows of patches, a patch's
// sides clockwise on the page from its upper-left corner (top, right, bottom,
// left), sides shared with an earlier patch left out, each stop colouring the
// corner its side starts from. Side paths are one c, C, l or L. The gradient's
// x, y, gradientTransform and units (userSpaceOnUse or objectBoundingBox of
// the shape it fills) and the shape's own transforms place it. The corner of
// SVG row r, column c becomes node (c, jSize - r); document y is SVG's -y.
// A gradient of type "bicubic" becomes a finer mesh whose cells carry its
// smooth colours (svg_bicubic.h): each patch is cut into n x n cells (8 x 8,
// fewer for a very large gradient), so its corners are nodes (n c, n (rows - r)).
//
// What cannot be read is named in one warning line each and skipped; a
// malformed mesh gradient (a missing side path, rows of uneven length, ...)
// skips that mesh. Text that is not well-formed XML is refused.
#pragma once

#include <string>
#include <vector>

#include "document.h"

namespace mkh {

// Adds the SVG's art to doc (topmost first, like the file); false with a
// reason when the text is not a readable SVG.
bool ImportSvgText(const std::string& text, Document* doc, std::vector<std::string>* warnings, std::string* error);
bool ImportSvgFile(const std::string& path, Document* doc, std::vector<std::string>* warnings, std::string* error);

}  // namespace mkh
