// Growing the point selection of every selected mesh to the region it spans.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Selects every vertex on every grid line inside the region spanned by the
// selected points, and nothing else. nodesOnly: non-node vertices neither
// span the region nor get selected. Returns the lookup's code.
MkErr SelectRegionVertices(int32_t nodesOnly);

}  // namespace mkp
