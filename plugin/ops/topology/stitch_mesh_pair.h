// The pairwise stitch: the join core with the stitch's own twist.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Joins the first mesh's side a1 -> a2 with the second mesh's side b1 -> b2
// as JoinMeshPair does (a1 meets b1, a2 meets b2; extraRow adds a row of
// cells between the seams instead of merging them), the result in *stitched.
// With twist != 0, a1 and a2 trade places first: the first mesh's side then
// runs from a2 to a1, a2 meeting b1 and a1 meeting b2, and the stitched
// grid's I runs from the first mesh's far end towards its anchor. Merged seam
// colours are those of the join (MergeSeamColours). Errors are those of
// JoinMeshPair, with nothing new left in the document.
MkErr StitchMeshPair(MkArtHandle first, MkArtHandle second, int32_t a1, int32_t b1, int32_t a2, int32_t b2,
                     int32_t extraRow, MkArtHandle* stitched, int32_t twist);

}  // namespace mkp
