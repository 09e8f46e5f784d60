// Colours of vertices reached along a segment.
#pragma once

#include "mesh/handles.h"

namespace mkp {

// Gives the vertex a segment ends at the colour; the host's code when the end
// cannot be reached.
inline MkErr SetEndVertexColour(MkMeshSegment segment, const MkColor& colour) {
  ScopedVertex end;
  if (MkErr err = SegmentGetEndVertex(segment, end.Out())) return err;
  return VertexSetColor(end.Get(), colour);
}

}  // namespace mkp
