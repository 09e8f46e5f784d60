// A vertex's segments named by axis and side.
//
// A node has up to four segments, one per grid direction, each an axis and a
// side (mesh/grid_directions.h); a node on the border lacks the sides that
// would leave the mesh. A non-node vertex has the two segments of its own
// line and none across it.
#pragma once

#include "mesh/grid_directions.h"
#include "mesh/mesh_calls.h"

namespace mkp {

struct AxisSegments {
  int32_t index[2][2] = {{-1, -1}, {-1, -1}};  // [axis][side]: k at the vertex, -1 where none

  int32_t At(int32_t axis, int32_t side) const { return index[axis][side]; }
  bool Has(int32_t axis, int32_t side) const { return index[axis][side] >= 0; }
  // Both handles of an axis present: a pair that can be made collinear.
  bool HasPair(int32_t axis) const { return Has(axis, kMkSideForward) && Has(axis, kMkSideBackward); }
};

// VertexSegmentIndex for each grid direction; a failed query counts as no
// segment.
inline AxisSegments GetAxisSegments(MkMeshVertex vertex) {
  AxisSegments segments;
  for (const GridDirectionRow& row : kGridDirectionTable) {
    int32_t k = -1;
    if (VertexSegmentIndex(vertex, row.axis, row.side, &k) == kMkNoErr) segments.index[row.axis][row.side] = k;
  }
  return segments;
}

}  // namespace mkp
