// Markers that show how each selected mesh is oriented: its axes as two thick
// strokes from node (0, 0) along the first grid piece of each direction, red
// along I and blue along J, in a group "Coords"; and a small black square
// around each of its four corner nodes in a group "Corner Nodes". Each group
// lies directly above the mesh; the mesh itself does not change.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// What the markers show: axes and corner nodes, corner nodes only, axes only.
enum MarkerMode : int32_t { kAxesAndCorners = 0, kCornersOnly = 1, kAxesOnly = 2 };

// DrawMeshMarkers on every selected mesh. Returns the code of the
// selected-mesh lookup.
MkErr ShowMeshMarkers(int32_t markerMode);

// The markers of one mesh. A failing creation of an axis path or its style
// ends the work with that code, before the corner squares; the squares'
// own failures are not looked at. 0 when all went well.
MkErr DrawMeshMarkers(MkArtHandle mesh, int32_t markerMode);

}  // namespace mkp
