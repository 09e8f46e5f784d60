// Every tile source lies in the box and the box's colours never change (its
// nodes are their own sources), so the nodes may be written in any order.
#include "ops/colour/fill_mesh_with_pattern.h"

#include "ops/colour/node_grid.h"

namespace mkp {

namespace {

// The index in min .. min + width - 1 congruent to k modulo width, for k >= 0:
// ((k mod w) + off) mod w + min, where off = w - (min mod w) brings min to 0
// (and is 0 when min is a multiple of w).
struct TileAxis {
  int32_t min, width, offset;
  TileAxis(int32_t lo, int32_t hi) : min(lo), width(hi - lo + 1), offset(width - lo % width) {
    if (offset == width) offset = 0;
  }
  int32_t SourceOf(int32_t k) const { return (k % width + offset) % width + min; }
  bool Holds(int32_t k) const { return k >= min && k < min + width; }
};

}  // namespace

MkErr FillMeshWithPattern(int32_t onlyAlongI, int32_t onlyAlongJ) {
  return WithSelectedMeshBox([&](const NodeGrid& grid, const SelectionBox& box) {
    if (box.iMax - box.iMin == grid.iSize && box.jMax - box.jMin == grid.jSize) return;
    const TileAxis tileI(box.iMin, box.iMax), tileJ(box.jMin, box.jMax);
    for (int32_t j = 0; j <= grid.jSize; ++j) {
      if (onlyAlongI && !tileJ.Holds(j)) continue;
      for (int32_t i = 0; i <= grid.iSize; ++i) {
        if (onlyAlongJ && !tileI.Holds(i)) continue;
        const NodeColour colour = grid.Colour(tileI.SourceOf(i), tileJ.SourceOf(j));
        const GridNode node = grid.Node(i, j);
        node.SetColour(colour);
        node.Select(grid.selection, true);
      }
    }
  });
}

}  // namespace mkp
