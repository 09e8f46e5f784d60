// Reversing the node colours of a mesh along I or along J.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// In the selection box of the single selected mesh, each line along I
// (alongI = 1) or along J (alongI = 0) swaps the colours of the nodes paired
// from both of its ends inwards, a pair only when both of its nodes are
// selected; a pair that is not wholly selected keeps its colours and loses
// its selection. The middle node of an odd line stays as it was.
// Returns the first host error looked at.
MkErr MirrorMeshColours(int32_t alongI);

}  // namespace mkp
