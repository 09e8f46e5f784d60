// The AutoMesh button as it stands: it prepares one mesh for reading and
// removes the path that was to guide it.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// With exactly one path and exactly one mesh selected, the path is removed;
// the mesh, its colours and its selection stay as they are. Anything else
// changes nothing. Returns the code of the last lookup or of the mesh's
// selection query.
MkErr AutoMesh();

}  // namespace mkp
