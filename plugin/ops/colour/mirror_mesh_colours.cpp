// A mirror pairs node t of a line with node n - t, for t = 0 .. (n - 1) / 2
// truncated towards zero: that visits every pair once, leaves the middle node
// of a line with an odd number of nodes alone, and pairs the single node of a
// one-node line with itself. Two colours are held at a time.
#include "ops/colour/mirror_mesh_colours.h"

#include "ops/colour/box_lines.h"
#include "ops/colour/node_grid.h"

namespace mkp {

namespace {

void MirrorPair(const NodeGrid& grid, const GridNode& a, const GridNode& b) {
  if (a.IsSelected(grid.selection) && b.IsSelected(grid.selection)) {
    const NodeColour colourA = a.Colour();
    const NodeColour colourB = b.Colour();
    a.SetColour(colourB);
    b.SetColour(colourA);
  } else {
    a.Select(grid.selection, false);
    b.Select(grid.selection, false);
  }
}

void MirrorLine(const NodeGrid& grid, const BoxLine& line) {
  const int32_t n = line.count - 1;
  for (int32_t t = 0; t <= (n - 1) / 2; ++t) {
    const GridNode a = grid.Node(line.I(t), line.J(t));
    const GridNode b = grid.Node(line.I(n - t), line.J(n - t));
    MirrorPair(grid, a, b);
  }
}

}  // namespace

MkErr MirrorMeshColours(int32_t alongI) {
  const Travel travel = alongI ? Travel::kI : Travel::kJ;
  return WithSelectedMeshBox([&](const NodeGrid& grid, const SelectionBox& box) {
    ForEachBoxLine(box, travel, [&](const BoxLine& line) { MirrorLine(grid, line); });
  });
}

}  // namespace mkp
