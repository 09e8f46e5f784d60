// Copying node colours from one selected mesh onto another.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// With exactly two meshes selected: the source's selection box is copied
// node by node onto the target's, both anchored at their low corners (iMin,
// jMin), over the largest block that fits both; the source's I axis goes onto
// the target's I (swapAxes = 0) or onto its J (swapAxes = 1). The source is
// the upper (front-most) mesh, or the lower with fromLower = 1. In each box
// the block ends selected and the rest deselected; source colours never
// change. Returns the first host error looked at.
MkErr CloneMeshColours(int32_t fromLower, int32_t swapAxes);

}  // namespace mkp
