// Node smoothing: at each selected vertex of each selected mesh the two
// handles it has along an axis are made exactly opposite, keeping their
// lengths, and the pair is marked smooth.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// smoothI / smoothJ (non-zero = set): the pairs along I / J of every selected
// vertex that has both handles of that axis; corner nodes have none.
// smoothCorners: the selected corner nodes only, whose two handles (one per
// axis) become opposite, so the border runs straight through the corner.
// Returns the code of the selected-mesh lookup.
MkErr SmoothMeshNodes(int32_t smoothI, int32_t smoothJ, int32_t smoothCorners);

// The same on one mesh; a mesh with nothing selected is left alone. Always 0.
MkErr SmoothNodesOfMesh(MkArtHandle mesh, int32_t smoothI, int32_t smoothJ, int32_t smoothCorners);

}  // namespace mkp
