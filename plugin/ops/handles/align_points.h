// Lining up the selected points of all selected meshes on one coordinate.
#pragma once

#include "mk_sdk.h"

namespace mkp {

enum AlignAxis : int32_t { kAlignX = 0, kAlignY = 1 };  // any axis but 0 aligns y
enum AlignEdge : int32_t { kAlignCentre = 0, kAlignLargest = 1, kAlignSmallest = 2 };

// Makes the x (axis 0) or y (otherwise) of every selected node and non-node
// vertex of every selected mesh equal to the centre, the largest or the
// smallest value of that coordinate over all of them. Every handle at a
// moved point moves with it. Any other edge moves nothing. Returns the
// lookup's code.
MkErr AlignPoints(int32_t axis, int32_t edge);

}  // namespace mkp
