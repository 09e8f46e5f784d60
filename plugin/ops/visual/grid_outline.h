// The stroke of the grid line and segment paths, shared by the operations
// that draw a mesh's lines: black, width 1, round line ends.
#pragma once

#include "ops/visual/outline_path.h"

namespace mkp {

constexpr Outline kGridOutline{0, 0, 0, 1, true};

}  // namespace mkp
