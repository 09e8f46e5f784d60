// Turning the node colours of a mesh's selection box.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Selects every node of the selection box of the single selected mesh, then
// turns the box's colours: a quarter turn when the box is square, relative
// to the mesh's axes (I drawn rightwards, J upwards; clockwise = 1 sends
// local (x, y) to (y, n - x), clockwise = 0 to (n - y, x)); a half turn for
// either value when it is not. Returns the first host error looked at.
MkErr RotateMeshColours(int32_t clockwise);

}  // namespace mkp
