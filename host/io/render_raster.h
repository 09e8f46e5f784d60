// The patches a raster picture of a mesh is drawn with, chosen so that the
// picture costs about what its pixels cost, whatever the mesh's geometry.
//
// Cairo's mesh rasteriser draws a patch by forward differencing: it walks
// the parameter square in steps small enough that neighbouring samples land
// within 1/sqrt(2) pixel of each other, writing one pixel per sample. The
// step counts follow the control polygons, so a patch costs about
// 18 x (its control polygon's length along u) x (along v) samples, in device
// pixels, rounded up to powers of two, whatever area it covers; and every
// patch pays a fixed share besides (its control points transformed, bounded,
// its curves set up). Two kinds of mesh make that cost run away from the
// picture's size:
//
//  - cells far below a pixel: a 1024 x 1024 mesh seen whole in a 1000 px
//    picture is a million patches for a million pixels, each paying its fixed
//    share for the one or two pixels it writes. Such a mesh is drawn as a
//    coarser mesh resampled from its own surface (ResampledPatches): runs of
//    neighbouring node lines are merged until a coarse cell is about
//    kCoarseSide pixels across, the coarse cells' corners are the mesh's
//    nodes with their colours, and their sides are single cubics through the
//    mesh lines they replace. A coarse cell is a few pixels, so what it
//    leaves out (the colours of the nodes inside it, the wiggles of the lines
//    between its corners) is below what the picture can show.
//
//  - handles far from their nodes: all handles of a mesh dragged to one
//    point fold every patch onto a thin sliver whose control polygons are
//    as long as the picture, so each patch costs as much as painting the
//    whole picture many times over, for a few pixels of area. Such a patch
//    is found by comparing its cost with its area (BoundRasterWork), and
//    its sides are drawn towards their chords until it costs about what the
//    straight-sided patch over its corners would. The mesh's outline is
//    still its true one, so the picture shows what the exported SVG does.
//
// Regular meshes, whose cells are a few pixels or more and whose patches
// cost about their area, are drawn exactly as they are. A PDF is never
// resampled: its viewer rasterises mesh shadings at whatever resolution it
// shows them.
#pragma once

#include <cairo.h>

#include <vector>

#include "mesh.h"
#include "render_patches.h"

namespace mkh {

// Coarse cells are merged up to this many device pixels along each axis:
// small enough that a single cubic side and a bilinear colour over them stay
// within a fraction of a pixel and a fraction of a colour step of the mesh
// they replace, large enough that each patch's fixed share is spread over
// several pixels.
constexpr double kCoarseSide = 3;

// The node lines a coarse picture keeps, along I (node columns) and J (node
// rows): each starts at 0, ends at the mesh's size and increases. A mesh
// drawn as it is keeps every line.
struct CoarseGrid {
  std::vector<int> iLines, jLines;
  // Whether any line is left out.
  bool Coarser(const Mesh& mesh) const;
};

// The lines to keep for a picture whose device space toDevice maps the
// document into: runs of node gaps are merged while their widest piece
// (over all the lines across them) adds up to at most kCoarseSide pixels.
CoarseGrid PictureGrid(const Mesh& mesh, const cairo_matrix_t& toDevice);

// The mesh resampled on the grid's lines, one patch per coarse cell (see
// above), in the same order as MeshSubPatches (rows of cells from J = 0).
// Coarse cells of one mesh cell are that cell's exact sub-patches.
std::vector<SubPatch> ResampledPatches(const Mesh& mesh, const CoarseGrid& grid);

// The patches of a raster picture: the exact sub-patches, or the resampled
// mesh when the picture's grid is coarser.
std::vector<SubPatch> PicturePatches(const Mesh& mesh, const cairo_matrix_t& toDevice);

// Bounds the rasteriser's work patch by patch: a patch whose cost is more
// than kDegenerateShare times its area (see render_raster.cpp) has its sides
// drawn towards their chords until the rasteriser would walk it in no more
// steps than the straight-sided patch over its corners; a side shared by two
// patches is drawn by the smaller of their two factors, so neighbours still
// share it bit for bit and no seam opens. Every other patch is left as it
// is. Returns the smallest factor used (1 when nothing changed, 0 for a
// straight side).
double BoundRasterWork(std::vector<SubPatch>* patches, const cairo_matrix_t& toDevice);

// The rasteriser's work for a patch as this file counts it: (length of its
// longer control polygon along u + 1) x (along v + 1), in device pixels.
double RasterWork(const SubPatch& patch, const cairo_matrix_t& toDevice);

}  // namespace mkh
