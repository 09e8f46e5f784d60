// The segment walk: every segment of a mesh once, in the host's order (rows
// j = 0 .. jSize, then columns i = 0 .. iSize, each line from its smaller
// index to its larger, segment after segment), through one iterator released
// when the walk ends.
#pragma once

#include "mesh/handles.h"

namespace mkp {

// visit(segment) for each segment; the error of MeshFirstSegment, else 0. A
// failing SegmentNext ends the walk (the iterator would not move on).
template <class Visit>
MkErr ForEachSegment(MkArtHandle mesh, Visit&& visit) {
  ScopedSegment iterator;
  if (MkErr err = MeshFirstSegment(mesh, iterator.Out())) return err;
  while (!SegmentAtEnd(iterator.Get())) {
    visit(iterator.Get());
    if (SegmentNext(iterator.Get()) != kMkNoErr) break;
  }
  return kMkNoErr;
}

}  // namespace mkp
