// Vertices to knots: each selected non-node vertex of each selected mesh
// becomes a knot, merging the two segments that met at it. Its colour is
// lost; nodes never change.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Runs the step on every selected mesh; returns the code of the
// selected-mesh lookup.
MkErr VerticesToKnots();

// The step on one mesh; a mesh with nothing selected is left alone, a wholly
// selected one loses every non-node vertex. The error of getting the
// selection, else 0.
MkErr VerticesToKnotsOfMesh(MkArtHandle mesh);

}  // namespace mkp
