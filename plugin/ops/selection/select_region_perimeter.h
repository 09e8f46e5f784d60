// Selecting the border lines of the region the selected points span.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Replaces the selection of every selected mesh by the vertices on the
// region's border: alongJ its first and last column, alongI its first and
// last row, each between the region's corners. nodesOnly as in
// SelectRegionVertices. Returns the lookup's code.
MkErr SelectRegionPerimeter(int32_t alongI, int32_t alongJ, int32_t nodesOnly);

}  // namespace mkp
