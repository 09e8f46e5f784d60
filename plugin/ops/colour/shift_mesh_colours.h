// Moving the node colours of a mesh one node along a grid direction.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// In the selection box of the single selected mesh, each line along the
// direction (di, dj) = (1, 0) I, (-1, 0) I', (0, 1) J or (0, -1) J' whose
// start node is selected moves every colour one node on, the far end's colour
// wrapping to the start, and becomes wholly selected; every other line keeps
// its colours and is deselected. Geometry and non-node vertices stay.
// Returns the first host error looked at, kMkBadArgumentErr for another pair.
MkErr ShiftMeshColours(int32_t di, int32_t dj);

}  // namespace mkp
