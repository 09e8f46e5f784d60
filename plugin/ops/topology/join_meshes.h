// Joining the first two selected meshes into one.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// With at least two meshes selected, joins the first two of the selected
// list across the seam FindJoinCorners chooses: the sides from the anchor
// corners to their nearest candidate neighbours, the anchors meeting
// (twist = 0) or each anchor meeting the other side's far end (twist != 0);
// with secondPair != 0 the anchors' other sides. The seams merge halfway
// (extraRow = 0) or get a new row of cells between them (extraRow != 0). The
// joined mesh takes the first mesh's place, selected; both sources are
// removed. Fewer than two meshes, or a failed lookup, change nothing and
// return the lookup's code; a failed join changes nothing and returns its
// code.
MkErr JoinMeshes(int32_t twist, int32_t secondPair, int32_t extraRow);

}  // namespace mkp
