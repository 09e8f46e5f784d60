// The control points of one mesh segment, read in its direction of travel.
#pragma once

#include <vector>

#include "mesh/mesh_calls.h"

namespace mkp {

// All 3k + 4 controls of a segment with k knots: anchor e at 3e (0 the start
// vertex, k + 1 the end vertex), its handle ends at 3e - 1 and 3e + 1. On a
// failing read `controls` is left empty and the code returned.
inline MkErr GetSegmentControls(MkMeshSegment segment, std::vector<MkRealPoint>* controls) {
  controls->clear();
  int32_t count = 0;
  if (MkErr err = SegmentCountControls(segment, &count)) return err;
  controls->resize(size_t(count > 0 ? count : 0));
  for (int32_t x = 0; x < count; ++x) {
    if (MkErr err = SegmentGetControl(segment, x, &(*controls)[size_t(x)])) {
      controls->clear();
      return err;
    }
  }
  return kMkNoErr;
}

}  // namespace mkp
