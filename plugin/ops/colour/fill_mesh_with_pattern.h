// Repeating the node colours of a mesh's selection box as a tile.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// On the single selected mesh, every node takes the colour of the node of
// the selection box at the same offset modulo the box's width and height,
// counted from the box's low corner, and becomes selected. onlyAlongI = 1
// keeps to the rows of the box (the tile repeats along I only), onlyAlongJ
// = 1 to its columns. A box covering the whole mesh changes nothing.
// Returns the first host error looked at.
MkErr FillMeshWithPattern(int32_t onlyAlongI, int32_t onlyAlongJ);

}  // namespace mkp
