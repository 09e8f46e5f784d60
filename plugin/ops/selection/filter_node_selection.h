// Reshaping the point selection of every selected mesh.
#pragma once

#include "mk_sdk.h"

namespace mkp {

enum FilterMode : int32_t {
  kKeepNodes = 0,     // deselect every selected vertex that is not a node
  kKeepVertices = 1,  // deselect every selected node
  kInvertSelection = 2,
};

// Any other mode walks the vertices and changes nothing. Returns the code of
// the selected-art lookup.
MkErr FilterNodeSelection(int32_t mode);

}  // namespace mkp
