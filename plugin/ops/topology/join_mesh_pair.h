// The join core: one new mesh from two, across a seam of one side of each.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Joins the first mesh's side from corner a1 to the adjacent corner a2 with
// the second mesh's side from b1 to b2 (a1 meets b1, a2 meets b2) into a new
// mesh, returned in *joined, directly above the first mesh. Its I runs along
// the seam from a1/b1 to a2/b2 and its J across, rows 0 .. V1 from the first
// mesh and V1 + e .. V1 + e + V2 from the second, e = 1 with extraRow (a new
// row of cells between the two seams) and 0 without (the seams merged into
// one row halfway between them). Node positions, colours, handles and every
// grid line's knots and non-node vertices are reproduced; the side with fewer
// cells first gets new grid lines until both have as many.
//
// Works on copies: the sources never change. Returns an error, with nothing
// new left in the document, when a grid-line insertion fails, when copying
// or creating a mesh fails, or when a side has no cells; other host errors
// are not looked at.
MkErr JoinMeshPair(MkArtHandle first, MkArtHandle second, int32_t a1, int32_t b1, int32_t a2, int32_t b2,
                   int32_t extraRow, MkArtHandle* joined);

}  // namespace mkp
