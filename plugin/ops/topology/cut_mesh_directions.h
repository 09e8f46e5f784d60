// The four grid directions at a node and the host's numbering of a node's
// segments over them.
//
// The segments at node (i, j) of an iSize x jSize mesh are numbered 0 ..
// count - 1 over the directions present there, in the fixed order -I, -J,
// +I, +J: -I is present when i > 0, -J when j > 0, +I when i < iSize, +J when
// j < jSize. The same direction therefore has different numbers at nodes
// with different neighbours, as the two copies of a node on either side of a
// cut do; each copy is addressed in its own numbering.
#pragma once

#include <cstdint>

namespace mkp {

enum class GridDirection : int32_t { kMinusI = 0, kMinusJ = 1, kPlusI = 2, kPlusJ = 3 };

constexpr GridDirection kGridDirections[4] = {GridDirection::kMinusI, GridDirection::kMinusJ,
                                              GridDirection::kPlusI, GridDirection::kPlusJ};

// Node (i, j) of a grid of iSize x jSize cells.
struct GridPosition {
  int32_t i, j;
  int32_t iSize, jSize;

  bool Has(GridDirection d) const {
    switch (d) {
      case GridDirection::kMinusI: return i > 0;
      case GridDirection::kMinusJ: return j > 0;
      case GridDirection::kPlusI: return i < iSize;
      case GridDirection::kPlusJ: return j < jSize;
    }
    return false;
  }
  // The number of the segment in direction d (which must be present).
  int32_t IndexOf(GridDirection d) const {
    int32_t index = 0;
    for (GridDirection before : kGridDirections) {
      if (before == d) break;
      if (Has(before)) ++index;
    }
    return index;
  }
  // The direction of segment number m, 0 <= m < the node's segment count.
  GridDirection DirectionOf(int32_t m) const {
    for (GridDirection d : kGridDirections)
      if (Has(d) && m-- == 0) return d;
    return GridDirection::kPlusJ;
  }
};

}  // namespace mkp
