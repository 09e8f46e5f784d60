// A shift keeps two colours at a time: the one carried from the previous node
// (at first the far end's, which wraps to the start) and the one it replaces.
// Whether a line moves is decided once, by its start node, before the walk
// reselects the line.
#include "ops/colour/shift_mesh_colours.h"

#include "ops/colour/box_lines.h"
#include "ops/colour/node_grid.h"

namespace mkp {

namespace {

void ShiftLine(const NodeGrid& grid, const BoxLine& line) {
  const int32_t last = line.count - 1;
  const bool lineSelected = grid.IsSelected(line.I(0), line.J(0));
  NodeColour carry = grid.Colour(line.I(last), line.J(last));
  for (int32_t k = 0; k <= last; ++k) {
    const GridNode node = grid.Node(line.I(k), line.J(k));
    if (!lineSelected) {
      node.Select(grid.selection, false);
      continue;
    }
    node.Select(grid.selection, true);
    NodeColour replaced = node.Colour();
    node.SetColour(carry);
    carry = replaced;
  }
}

}  // namespace

MkErr ShiftMeshColours(int32_t di, int32_t dj) {
  const std::optional<Travel> travel = TravelOf(di, dj);
  if (!travel) return kMkBadArgumentErr;
  return WithSelectedMeshBox([&](const NodeGrid& grid, const SelectionBox& box) {
    ForEachBoxLine(box, *travel, [&](const BoxLine& line) { ShiftLine(grid, line); });
  });
}

}  // namespace mkp
