/*
 * Pairs a seam's ends straight or crosswise: a nonzero twist swaps a1 and a2, and JoinMeshPair
 * does the rest.
 */
#include "ops/topology/stitch_mesh_pair.h"

#include <utility>

#include "ops/topology/join_mesh_pair.h"

namespace mkp {

MkErr StitchMeshPair(MkArtHandle first, MkArtHandle second, int32_t a1, int32_t b1, int32_t a2, int32_t b2,
                     int32_t extraRow, MkArtHandle* stitched, int32_t twist) {
  if (twist) std::swap(a1, a2);
  return JoinMeshPair(first, second, a1, b1, a2, b2, extraRow, stitched);
}

}  // namespace mkp
