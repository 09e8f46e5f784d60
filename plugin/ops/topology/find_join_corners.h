// Choosing the seam of two meshes: which side of each mesh is joined, and
// which ends of the two sides meet.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Corner numbers (ops/topology/grid_corners.h). corner1 and corner2 are the
// anchor corners of the first and the second mesh, the nearest pair of
// candidates; end1 and end2 are the far ends of the first pair of sides
// (end1 next to corner1, end2 next to corner2), the nearest pair among the
// anchors' candidate neighbours; otherEnd1 and otherEnd2 are the anchors'
// other neighbours, the ends of the second pair of sides.
struct JoinCorners {
  int32_t corner1, corner2, end1, end2, otherEnd1, otherEnd2;
};

// Selected nodes steer the choice: nodes strictly inside a side mark that
// side, selected corner nodes mark corners; with nothing marked, nothing
// selected or everything selected, all sides and corners of the mesh take
// part. Of equal distances the pair found first wins (first-mesh corner, then
// second-mesh corner, in increasing order). Host errors are not looked at;
// always returns 0.
MkErr FindJoinCorners(MkArtHandle first, MkArtHandle second, JoinCorners* corners);

}  // namespace mkp
