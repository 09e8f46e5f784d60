// The four grid directions at a node, written down once.
//
// A node (i, j) of an iSize x jSize mesh has up to four segments, one per
// direction: -I, -J, +I, +J. Each direction is a host axis (kMkAxisI or
// kMkAxisJ) and a side along it (kMkSideForward towards the larger index,
// kMkSideBackward towards the smaller), and a step (di, dj) to the
// neighbouring node. A node on the border lacks the directions that would
// leave the mesh: -I is present when i > 0, -J when j > 0, +I when i < iSize,
// +J when j < jSize.
//
// The host numbers the segments at a node 0 .. count - 1 over the directions
// present there, in the table's order -I, -J, +I, +J. The same direction
// therefore has different numbers at nodes with different neighbours, as the
// two copies of a node on either side of a cut do; each copy is addressed in
// its own numbering.
#pragma once

#include <cstdint>

#include "mk_types.h"

namespace mkp {

enum class GridDirection : int32_t { kMinusI = 0, kMinusJ = 1, kPlusI = 2, kPlusJ = 3 };

// One direction: its host axis and side, and the step to the next node.
struct GridDirectionRow {
  GridDirection direction;
  int32_t axis;  // kMkAxisI or kMkAxisJ
  int32_t side;  // kMkSideForward or kMkSideBackward
  int32_t di, dj;
};

// In the host's numbering order; row d describes GridDirection(d).
constexpr GridDirectionRow kGridDirectionTable[4] = {
    {GridDirection::kMinusI, kMkAxisI, kMkSideBackward, -1, 0},
    {GridDirection::kMinusJ, kMkAxisJ, kMkSideBackward, 0, -1},
    {GridDirection::kPlusI, kMkAxisI, kMkSideForward, +1, 0},
    {GridDirection::kPlusJ, kMkAxisJ, kMkSideForward, 0, +1},
};

constexpr GridDirection kGridDirections[4] = {GridDirection::kMinusI, GridDirection::kMinusJ,
                                              GridDirection::kPlusI, GridDirection::kPlusJ};

constexpr const GridDirectionRow& RowOf(GridDirection d) { return kGridDirectionTable[int32_t(d)]; }
constexpr int32_t AxisOf(GridDirection d) { return RowOf(d).axis; }
constexpr int32_t SideOf(GridDirection d) { return RowOf(d).side; }
// Whether walking d goes towards larger indices (+I or +J).
constexpr bool TowardsLargerIndex(GridDirection d) { return SideOf(d) == kMkSideForward; }
// The direction along an axis on a side.
constexpr GridDirection DirectionAlong(int32_t axis, int32_t side) {
  for (const GridDirectionRow& row : kGridDirectionTable)
    if (row.axis == axis && row.side == side) return row.direction;
  return GridDirection::kPlusJ;
}

static_assert(RowOf(GridDirection::kMinusI).direction == GridDirection::kMinusI &&
                  RowOf(GridDirection::kMinusJ).direction == GridDirection::kMinusJ &&
                  RowOf(GridDirection::kPlusI).direction == GridDirection::kPlusI &&
                  RowOf(GridDirection::kPlusJ).direction == GridDirection::kPlusJ,
              "the table is indexed by direction");
static_assert(DirectionAlong(kMkAxisI, kMkSideForward) == GridDirection::kPlusI &&
                  DirectionAlong(kMkAxisJ, kMkSideBackward) == GridDirection::kMinusJ,
              "axis and side name each direction once");

// Node (i, j) of a grid of iSize x jSize cells, and the host's numbering of
// its segments.
struct GridPosition {
  int32_t i, j;
  int32_t iSize, jSize;

  // Whether the step in direction d stays on the grid.
  bool Has(GridDirection d) const {
    const int32_t toI = i + RowOf(d).di, toJ = j + RowOf(d).dj;
    return toI >= 0 && toI <= iSize && toJ >= 0 && toJ <= jSize;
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
