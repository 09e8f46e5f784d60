// Laying one line of mesh nodes along a path: the nodes of the selected row
// or column move onto the path's anchors in order, the mesh segments between
// them take the exact shape of the path between those anchors, and the path
// is deleted.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Needs exactly one selected path (of at least two anchors) and exactly one
// selected mesh whose selected nodes span a single row or column of at least
// two nodes; otherwise nothing changes. The path's ends go to the line's
// nearer ends; reverse (non-zero) lays it the other way round. The path gets
// more anchors by cutting its pieces when it has fewer than the line has
// nodes; with more, the anchors between two nodes' anchors become knots of
// their segment. alignHandles (non-zero): the handles across the line are
// then set at right angles to it, a third of the way to the neighbouring
// lines, all pointing to the same side, and the line's vertices end
// selected; without it only the line's nodes end selected. Returns the code
// of the first failing art lookup, size or selection request, else 0.
MkErr AlignSegmentsAlongPath(int32_t reverse, int32_t alignHandles);

// 1 when the node's J direction lies at a negative angle (clockwise) from
// its I direction, else 0; also 0 for a node missing the handles of an axis.
// An axis's direction is its forward handle's, or its backward handle's
// reversed. Reads only.
int32_t NodeAxisOrientation(MkMeshVertex node);

// Turns handles of the node half a turn about it, each keeping its length:
// only the I handles for (1, 0), only the J handles for (0, 1), every handle
// otherwise.
void FlipNodeHandles(MkMeshVertex node, int32_t flipI, int32_t flipJ);

}  // namespace mkp
