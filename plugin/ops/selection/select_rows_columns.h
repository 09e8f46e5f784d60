// Selecting whole grid lines through the selected points.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Replaces the selection of every selected mesh by every vertex of each
// grid line holding a selected point, over the whole mesh: alongI the rows,
// alongJ the columns. A selected node stands on a row and a column; a
// selected non-node vertex only on its own line. nodesOnly as in
// SelectRegionVertices. Returns the lookup's code.
MkErr SelectRowsColumns(int32_t alongI, int32_t alongJ, int32_t nodesOnly);

}  // namespace mkp
