// A new grid line across a strip mesh through two selected vertices.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// For a mesh one cell wide in at least one direction: the first cell (along
// I when jSize = 1, else along J when iSize = 1) whose two long sides each
// hold a selected non-node vertex gets a new grid line whose two nodes sit
// exactly on the first selected vertex of each side, joined by a straight
// segment. Both sides keep their shape, knots and other vertices (whose
// colours become what the mesh shows there). The mesh art ends up wholly
// selected. Any other mesh or selection is left as it was. Always 0.
MkErr InsertLineThroughVertices(MkArtHandle mesh);

}  // namespace mkp
