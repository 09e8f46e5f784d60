// A one-cell mesh whose outline follows a path.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Each selected path, front-most first, becomes a one-cell mesh (see
// BuildCellMesh). A path whose mesh was made is removed unless keepPath is
// nonzero. Returns the last path's result, or the lookup's code when no path
// is selected.
MkErr SingleCellMeshFromPath(int32_t keepPath, int32_t colourFromPath);

// The path, taken as closed, gives a one-cell mesh directly above it (above
// its compound path when it is part of one): its four sharpest selected
// anchors become the corner nodes in path order, the anchors between two
// corners knots of the side between them, with their handle ends, so the
// outline keeps the path's shape. The nodes are grey, or take the path's fill
// colour (its stroke colour when it has no fill) when colourFromPath is
// nonzero. The path is deselected and the mesh selected.
// Returns 0 when the mesh was made; 1, changing nothing, when fewer than four
// anchors are selected; the host's code, changing nothing, when the mesh
// could not be created.
MkErr BuildCellMesh(MkArtHandle path, int32_t colourFromPath);

}  // namespace mkp
