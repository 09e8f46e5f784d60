// Each line holds one colour, read once from its source node. Inside a box
// the line ends at the box; from a single row or column the line runs across
// the whole mesh, both sides of the source, and only selected sources count
// (nothing is deselected).
#include "ops/colour/propagate_mesh_colours.h"

#include "ops/colour/box_lines.h"
#include "ops/colour/node_grid.h"

namespace mkp {

namespace {

void PropagateLine(const NodeGrid& grid, const BoxLine& line) {
  bool lineSelected = false;
  NodeColour colour;
  {
    const GridNode source = grid.Node(line.I(0), line.J(0));
    lineSelected = source.IsSelected(grid.selection);
    colour = source.Colour();
  }
  for (int32_t k = 0; k < line.count; ++k) {
    const GridNode node = grid.Node(line.I(k), line.J(k));
    node.Select(grid.selection, lineSelected);
    if (lineSelected) node.SetColour(colour);
  }
}

// The whole mesh line through a selected source node at (i, j), along I or J.
void SpreadFrom(const NodeGrid& grid, int32_t i, int32_t j, bool alongI) {
  NodeColour colour;
  {
    const GridNode source = grid.Node(i, j);
    if (!source.IsSelected(grid.selection)) return;
    colour = source.Colour();
  }
  const int32_t last = alongI ? grid.iSize : grid.jSize;
  for (int32_t k = 0; k <= last; ++k) {
    const GridNode node = alongI ? grid.Node(k, j) : grid.Node(i, k);
    node.Select(grid.selection, true);
    node.SetColour(colour);
  }
}

// A box one node thick: a row (one j) spreads along J, a column (one i)
// along I, a single node along the axis it was asked for.
void SpreadAcrossMesh(const NodeGrid& grid, const SelectionBox& box, Travel travel) {
  bool alongI = AlongI(travel);
  if (box.iMin != box.iMax) alongI = false;
  else if (box.jMin != box.jMax) alongI = true;
  if (alongI) {
    for (int32_t j = box.jMin; j <= box.jMax; ++j) SpreadFrom(grid, box.iMin, j, true);
  } else {
    for (int32_t i = box.iMin; i <= box.iMax; ++i) SpreadFrom(grid, i, box.jMax, false);
  }
}

}  // namespace

MkErr PropagateMeshColours(int32_t di, int32_t dj) {
  const std::optional<Travel> travel = TravelOf(di, dj);
  if (!travel) return kMkBadArgumentErr;
  return WithSelectedMeshBox([&](const NodeGrid& grid, const SelectionBox& box) {
    if (box.iMin != box.iMax && box.jMin != box.jMax)
      ForEachBoxLine(box, *travel, [&](const BoxLine& line) { PropagateLine(grid, line); });
    else
      SpreadAcrossMesh(grid, box, *travel);
  });
}

}  // namespace mkp
