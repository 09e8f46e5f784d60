// Bicubic mesh gradients carried into Coons meshes.
//
// A mesh gradient of type "bicubic" has the geometry of a Coons mesh (each
// patch the Coons surface of its four sides) but shades it with a colour
// surface that is smooth across the patches: at every corner the colour has a
// slope along the row and along the column through it, estimated from the
// neighbouring corners, and within a patch the colour is the bicubic Hermite
// interpolation of the corner colours and slopes in the patch's (u, v).
//
// The document's patches blend their corner colours bilinearly, so a smooth
// patch is cut into kBicubicCuts x kBicubicCuts cells whose corners take the
// smooth colour there: the colour then follows the smooth surface up to the
// bilinear blend inside each small cell, which is what Inkscape draws for
// such a gradient. The cuts keep the shape exactly: the sides are split by de
// Casteljau and the inner lines are the patch's Coons iso-curves.
//
// The slope at a corner, per colour channel, along its row (or column), from
// the colour steps d0, d1 per unit of distance to the neighbours before and
// after it (distance between the corners):
//   - 0 where the colour has a peak or a trough there (d0 d1 <= 0);
//   - else the mean (d0 + d1) / 2, limited to 3 min(|d0|, |d1|) so that the
//     colour between two corners does not overshoot them (the limit under
//     which a cubic between monotone values stays monotone);
//   - at the first corner of a line 2 d - m1 (d the step of the first patch,
//     m1 the slope already found at the second corner, 0 when that one is the
//     line's end too), which gives the first patch the parabola through both
//     corners with the slope m1; then at the last corner likewise from the
//     corner before it. A 1-patch line thus gets slopes 2 d and 0.
// "First" is the SVG order: the left corner of a row, the top one of a
// column. The mixed derivative (twist) at every corner is 0.
#pragma once

#include <vector>

#include "mesh.h"
#include "svg_mesh_layout.h"

namespace mkh {

// Cells per patch side of a smoothed mesh, and the most cells the smoothed
// mesh may have: a bigger gradient is cut more coarsely (see BicubicCuts).
constexpr int kBicubicCuts = 8;
constexpr size_t kMaxBicubicCells = size_t(1) << 20;

// How many cells per patch side a bicubic gradient of layout's size is cut
// into: kBicubicCuts, or fewer so that the smoothed mesh keeps within
// kMaxBicubicCells cells and the document file's grid side; 1 when the
// gradient is too big to cut at all.
int BicubicCuts(const SvgMeshLayout& layout);

// Turns `mesh`, built from a bicubic gradient laid out as `layout` (one cubic
// per side, RGB node colours), into the Coons mesh of cuts x cuts cells per
// patch that draws its smooth colours. The original nodes keep their places
// and colours. `corners` are the gradient's corners in SVG order (row by
// row) where the gradient itself lays them out, before any transform: the
// distances between them weigh the colour steps, as Inkscape measures them.
// cuts >= 2; false, the mesh left as it was, when the sizes disagree or the
// mesh has knots or non-node vertices.
bool SmoothBicubic(const SvgMeshLayout& layout, int cuts, const std::vector<Pt>& corners, Mesh* mesh);

}  // namespace mkh
