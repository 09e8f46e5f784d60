// Stitching the selected meshes into one.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Two selected meshes: stitched across the seam FindJoinCorners chooses, the
// seams merged (ctrl = 0) or a new row of cells between them (ctrl != 0), the
// ends of the seam paired crosswise with alt != 0. Any other number without
// alt: the meshes must form a row or a grid meeting at their corners, which
// RunStitchPlanner recognises and stitches; its refusal (kStitchRefused, also
// for a single mesh) or error is returned with nothing removed. More than two
// with alt: the stitch chain, each mesh of the selected list stitched in list
// order to the result so far; a failed pairwise stitch stops the chain,
// removes its intermediate result and leaves the sources. On success the
// sources are removed and the one result is selected. No mesh, one mesh with
// alt, or a failed lookup change nothing and return the lookup's code (0 with
// alt); a failed stitch returns its code with the sources kept.
MkErr StitchMeshes(int32_t alt, int32_t ctrl);

}  // namespace mkp
