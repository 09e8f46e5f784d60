// Stitching many meshes that meet at their corners: a single row, each mesh
// sharing a whole side with the next, or a rectangular grid of at least
// 2 x 2 meshes.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// The planner's refusal: the meshes form no row or grid it recognises.
constexpr MkErr kStitchRefused = 1;

// Groups the meshes' corner points into clusters of coinciding points
// (closer than 0.5), recognises a row or a grid from the clusters' sizes and
// stitches it pairwise (FindJoinCorners, then StitchMeshPair without twist,
// with extraRow): a row from the last row end in list order to the other
// end; a grid strip by strip across its lines, then the strips to each
// other. On success the one result is selected and 0 returned; the sources
// stay for the caller to remove. A refusal returns kStitchRefused with
// nothing changed; a failed pairwise stitch returns its error, with every
// intermediate result removed again.
MkErr RunStitchPlanner(const MkArtHandle* meshes, int32_t count, int32_t extraRow);

}  // namespace mkp
