// The seam steps of joining two meshes: what happens between the first
// mesh's seam row (v = vMax) and the second mesh's (v = 0), once both are
// copied into the joined grid at rows 0 .. V1 and V1 + e .. V1 + e + V2.
//
// Merged seam (e = 0): the two seam rows become one row of nodes halfway
// between them. Each seam line of a cell is first made one segment (its
// non-node vertices become knots) and the line with fewer knots gets more by
// splitting its cubic pieces, so that the two lines' controls can be averaged
// one by one. Extra row (e = 1): both seam rows stay, and the new cells
// between them get cross handles that continue each mesh's cross handles.
#pragma once

#include "ops/topology/oriented_grid.h"

namespace mkp {

// The merged colour of two seam nodes: both colours in one kind, then each
// channel the mean of the two. A grey meeting a colour of another kind is
// expressed in that kind (ink g is lightness 1 - g in each three-colour
// channel, black ink alone in four-colour); of a four-colour and a
// three-colour value, the second is expressed in the first's kind. So two
// whites stay white and two blacks black, whatever their kinds. Kinds other
// than grey, four-colour and three-colour are not averaged: the first colour
// is kept.
MkColor MergeSeamColours(const MkColor& first, const MkColor& second);

// Makes each seam cell's two lines (first mesh at v = vMax, second at v = 0)
// single segments with the same number of knots.
void PrepareSeam(const OrientedGrid& first, const OrientedGrid& second);

// Splits the cubic pieces of a segment with `pieces` pieces into `target`
// pieces (target >= pieces), each piece into pieces of equal parameter
// length, keeping the curve.
void SplitPiecesEvenly(MkMeshSegment segment, int32_t pieces, int32_t target);

// Writes the merged seam row of the joined grid (row first.vMax): colours,
// midpoints, cross handles moved with their nodes, mean along-seam handles,
// then each seam line as the control-by-control mean of the prepared lines.
void MergeSeam(const OrientedGrid& first, const OrientedGrid& second, const OrientedGrid& joined);

// Gives the new row of cells between rows first.vMax and first.vMax + 1 of
// the joined grid its cross handles: one third of the seam nodes' distance
// long, straight on from each mesh's cross handle.
void ShapeNewRow(const OrientedGrid& first, const OrientedGrid& second, const OrientedGrid& joined);

}  // namespace mkp
