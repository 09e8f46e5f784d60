// Knot conversion: every knot of every segment of each selected mesh made a
// vertex, or deleted (optionally keeping the handles at both ends of each
// segment). The mesh's point selection plays no part; nodes never change.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Each runs its step on every selected mesh and returns the code of the
// selected-mesh lookup.
MkErr KnotsToVertices();
MkErr DeleteKnots();
MkErr DeleteKnotsKeepHandles();

// The steps on one mesh: the error of starting its segment walk, else 0.
// KnotsToVertices: each knot becomes a vertex coloured as the host colours
// new vertices. DeleteKnots: each segment's knots give way to one cubic, end
// handles as the host fits them. DeleteKnotsKeepHandles: the same, then the
// segment's two end handles are put back where they were.
MkErr KnotsToVerticesOfMesh(MkArtHandle mesh);
MkErr DeleteKnotsOfMesh(MkArtHandle mesh);
MkErr DeleteKnotsKeepHandlesOfMesh(MkArtHandle mesh);

}  // namespace mkp
