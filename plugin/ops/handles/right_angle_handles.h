// Right-angle handles: at each selected node of each selected mesh the I
// handles and the J handles are turned so that the two axes cross at a right
// angle, each axis's two handles collinear. Lengths never change.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// changeJ / changeI (non-zero = set): which axis's handles may be turned.
// Both: each axis turns half the way; one: that axis is set perpendicular to
// the other, which stays. Returns the code of the selected-mesh lookup.
MkErr MakeHandlesRightAngled(int32_t changeJ, int32_t changeI);

// The same on one mesh: only its selected nodes, never other vertices; the
// changed axes' forward segments are marked smooth. Always 0.
MkErr RightAngleMeshHandles(MkArtHandle mesh, int32_t changeJ, int32_t changeI);

// The geometry at one node at anchor: i0, i1, j0, j1 are the handle ends
// along I and J, forward (towards the larger index) and backward, each null
// where the node has no segment. The ends of the changed axes are rewritten
// in place; nothing changes when both flags are 0 or an axis has no handle.
void RightAngleNodeHandles(int32_t changeJ, int32_t changeI, const MkRealPoint& anchor, MkRealPoint* i0,
                           MkRealPoint* i1, MkRealPoint* j0, MkRealPoint* j1);

// Makes two handles of one vertex exactly opposite, keeping both lengths:
// they end up perpendicular to the bisector of their two angles, a keeping
// the side it was on. Handles already opposite keep their directions.
void SmoothHandlePair(const MkRealPoint& anchor, MkRealPoint* a, MkRealPoint* b);

}  // namespace mkp
