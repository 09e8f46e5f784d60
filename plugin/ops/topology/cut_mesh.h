// Cutting a mesh in two along the grid line through a selected border node.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// The single selected mesh is cut along the grid line through its selected
// border node (not a corner; a node on the border i = 0 or i = iSize decides
// over one on j = 0 or j = jSize, and the largest index wins) into two new
// meshes directly above it. Each piece reproduces its part of the grid: node
// positions, colours and handles, and every grid line between nodes with its
// knots and non-node vertices (those vertices get the colour the piece shows
// there). The pieces end up selected and the source deselected; the source
// is removed unless keepSource is nonzero. Without a usable border node, a
// strip mesh gets a new grid line through selected vertices instead
// (InsertLineThroughVertices). Returns the selected-mesh lookup's code.
MkErr CutMesh(int32_t keepSource);

}  // namespace mkp
