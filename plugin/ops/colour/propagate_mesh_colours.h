// Spreading node colours of a mesh along grid lines.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// On the single selected mesh, with a selection box more than one node wide
// both ways: every line of the box along (di, dj) = (1, 0) I, (-1, 0) I',
// (0, 1) J or (0, -1) J' whose first node is selected takes that node's
// colour and becomes wholly selected; the other lines keep their colours and
// are deselected. With a box of one row the colour of each selected node
// spreads over its whole mesh column (along J), with one column over its
// whole mesh row (along I), the sign ignored; a single node spreads along
// the axis of (di, dj). Returns the first host error looked at,
// kMkBadArgumentErr for another pair.
MkErr PropagateMeshColours(int32_t di, int32_t dj);

}  // namespace mkp
