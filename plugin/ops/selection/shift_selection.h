// Moving the node selection of one mesh by one node along a grid direction.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Every node takes the selection state of its neighbour behind it in the
// direction of travel (di = 1: I, -1: I'; dj = 1: J, -1: J'), the first node
// of each grid line that of the last. Non-node vertices keep their state.
// Runs only when exactly one mesh is selected; returns the lookup's code, or
// the error that stopped the work on the mesh.
MkErr ShiftSelection(int32_t di, int32_t dj);

}  // namespace mkp
