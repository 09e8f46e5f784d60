// Sliding a corner node of a mesh along its outline.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// With exactly one mesh selected, and of it exactly one corner node and one
// non-node vertex on one of the two border lines leaving that corner (before
// the next node), the corner node moves to the vertex's place. The two border
// lines are rebuilt from the same anchors and handles, split at the vertex:
// the outline keeps its shape, the old corner place becomes a plain vertex,
// every other vertex and knot of the lines stays what and where it was.
// Any other selection changes nothing. Returns the code of releasing the
// mesh's selection, or the lookup's or the selection query's code.
MkErr MoveCornerNode();

}  // namespace mkp
