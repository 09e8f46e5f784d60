// A vertex's segments named by axis and side.
//
// A node has up to four segments, one per direction: along I (axis 0) and J
// (axis 1), towards the larger index (side 0) or the smaller (side 1); a node
// on the border lacks the sides that would leave the mesh. A non-node vertex
// has the two segments of its own line and none across it.
#pragma once

#include <initializer_list>

#include "mesh/mesh_calls.h"

namespace mkp {

struct AxisSegments {
  int32_t index[2][2] = {{-1, -1}, {-1, -1}};  // [axis][side]: k at the vertex, -1 where none

  int32_t At(int32_t axis, int32_t side) const { return index[axis][side]; }
  bool Has(int32_t axis, int32_t side) const { return index[axis][side] >= 0; }
  // Both handles of an axis present: a pair that can be made collinear.
  bool HasPair(int32_t axis) const { return Has(axis, kMkSideForward) && Has(axis, kMkSideBackward); }
};

// VertexSegmentIndex for (I, forward), (I, backward), (J, forward), (J,
// backward), in that order; a failed query counts as no segment.
inline AxisSegments GetAxisSegments(MkMeshVertex vertex) {
  AxisSegments segments;
  for (int32_t axis : {kMkAxisI, kMkAxisJ}) {
    for (int32_t side : {kMkSideForward, kMkSideBackward}) {
      int32_t k = -1;
      if (VertexSegmentIndex(vertex, axis, side, &k) == kMkNoErr) segments.index[axis][side] = k;
    }
  }
  return segments;
}

}  // namespace mkp
