// A quarter turn moves colours round orbits of four nodes, one in each
// quarter of the box: rows b = 0 .. (n - 1) / 2 of the lower quarter by
// a = 0 .. n / 2 of its columns name every orbit exactly once (the centre of
// an even box stays; the single node of a one-node box is its own orbit).
// A half turn swaps each node with its point reflection through the centre;
// the lower half of the middle column, when there is one, names its pairs.
#include "ops/colour/rotate_mesh_colours.h"

#include "ops/colour/node_grid.h"

namespace mkp {

namespace {

// Row by row: the order the node records lie in.
void SelectBox(const NodeGrid& grid, const SelectionBox& box) {
  for (int32_t j = box.jMin; j <= box.jMax; ++j)
    for (int32_t i = box.iMin; i <= box.iMax; ++i) grid.Select(i, j, true);
}

// The four nodes of orbit (a, b): each is the one before turned a quarter
// counter-clockwise, so in a clockwise turn it hands its colour back.
void TurnOrbit(const NodeGrid& grid, const SelectionBox& box, int32_t a, int32_t b, bool clockwise) {
  const GridNode nodes[4] = {
      grid.Node(box.iMin + a, box.jMin + b),
      grid.Node(box.iMax - b, box.jMin + a),
      grid.Node(box.iMax - a, box.jMax - b),
      grid.Node(box.iMin + b, box.jMax - a),
  };
  NodeColour colours[4];
  for (int k = 0; k < 4; ++k) colours[k] = nodes[k].Colour();
  // Clockwise, node k takes the colour of node k + 1; counter-clockwise, of k - 1.
  const int from = clockwise ? 1 : 3;
  for (int k = 0; k < 4; ++k) nodes[k].SetColour(colours[(k + from) % 4]);
}

// Orbits share no node, so they may turn in any order: in tiles, as two of
// the four nodes of an orbit run down a column as a grows.
void TurnQuarter(const NodeGrid& grid, const SelectionBox& box, bool clockwise) {
  const int32_t n = box.iMax - box.iMin;
  ForEachInTiles(n / 2, (n - 1) / 2, [&](int32_t a, int32_t b) { TurnOrbit(grid, box, a, b, clockwise); });
}

void TurnHalf(const NodeGrid& grid, const SelectionBox& box) {
  const int32_t dI = box.iMax - box.iMin, dJ = box.jMax - box.jMin;
  for (int32_t j = box.jMin; j <= box.jMax; ++j) {
    for (int32_t i = box.iMin; i <= box.iMin + dI / 2; ++i) {
      const bool middleColumn = dI % 2 == 0 && i - box.iMin == dI / 2;
      if (middleColumn && j - box.jMin > dJ / 2) continue;  // swapped from its partner already
      const GridNode node = grid.Node(i, j);
      const GridNode partner = grid.Node(box.iMax - (i - box.iMin), box.jMax - (j - box.jMin));
      const NodeColour colour = node.Colour();
      const NodeColour partnerColour = partner.Colour();
      node.SetColour(partnerColour);
      partner.SetColour(colour);
    }
  }
}

}  // namespace

MkErr RotateMeshColours(int32_t clockwise) {
  return WithSelectedMeshBox([&](const NodeGrid& grid, const SelectionBox& box) {
    SelectBox(grid, box);
    if (box.iMax - box.iMin == box.jMax - box.jMin)
      TurnQuarter(grid, box, clockwise != 0);
    else
      TurnHalf(grid, box);
  });
}

}  // namespace mkp
