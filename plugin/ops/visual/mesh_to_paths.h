// Drawing the structure of every selected mesh as path art next to it: one
// group directly above each mesh, the mesh itself unchanged. All paths made
// are unfilled, stroked black with width 1, with corner flag 1 on every
// anchor; the groups are named, the paths inside them are not.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Group "MeshGridTL": one open path per grid line, from border to border
// through every node, non-node vertex and knot on it, round caps.
// Returns the code of the selected-mesh lookup.
MkErr MeshToLinePaths();

// Group "MeshGrid": one open path per segment (vertex to vertex through its
// knots), round caps. Returns the code of the selected-mesh lookup.
MkErr MeshToSegmentPaths();

// Group "MeshPoints" holding, from the top, "LinesToControls",
// "LinesToPoints", "Controls", "Points", "Knots", "Verticies", "Nodes":
// one-point paths for nodes, non-node vertices, knots and handle ends, and
// two-point lines from each anchor to its handle ends. Every handle is drawn
// twice: from the vertex walk (Controls, LinesToControls) and, as an inner
// control of its segment, from the segment walk (Points, LinesToPoints).
// Returns the code of the selected-mesh lookup.
MkErr MeshToPointMarkers();

// The same on one mesh. The first two end at the first failing host call
// and return its code, leaving the group with the paths made so far; the
// markers' own failures are not looked at. 0 when all went well.
MkErr LinePathsOfMesh(MkArtHandle mesh);
MkErr SegmentPathsOfMesh(MkArtHandle mesh);
MkErr PointMarkersOfMesh(MkArtHandle mesh);

}  // namespace mkp
