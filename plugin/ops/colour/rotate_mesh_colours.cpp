// A quarter turn moves colours round orbits of four nodes, one in each
// quarter of the box: rows b = 0 .. (n - 1) / 2 of the lower quarter by
// a = 0 .. n / 2 of its columns name every orbit exactly once (the centre of
// an even box stays; the single node of a one-node box is its own orbit).
// A half turn swaps each node with its point reflection through the centre;
// the lower half of the middle column, when there is one, names its pairs.
#include "ops/colour/rotate_mesh_colours.h"

#include <algorithm>
#include <vector>

#include "ops/colour/node_grid.h"

namespace mkp {

namespace {

// Row by row: the order the node records lie in.
void SelectBox(const NodeGrid& grid, const SelectionBox& box) {
  for (int32_t j = box.jMin; j <= box.jMax; ++j)
    for (int32_t i = box.iMin; i <= box.iMax; ++i) grid.Select(i, j, true);
}

struct GridPlace {
  int32_t i, j;
};

// Node k of orbit (a, b): each is the one before turned a quarter
// counter-clockwise, so in a clockwise turn it hands its colour back.
GridPlace OrbitNode(const SelectionBox& box, int k, int32_t a, int32_t b) {
  switch (k) {
    case 0: return {box.iMin + a, box.jMin + b};
    case 1: return {box.iMax - b, box.jMin + a};
    case 2: return {box.iMax - a, box.jMax - b};
    default: return {box.iMin + b, box.jMax - a};
  }
}

// Orbits share no node, so they may turn in any order: in tiles of kTile x
// kTile orbits, each read whole before any is written. Nodes 0 and 2 of the
// orbits lie along grid rows as a grows, nodes 1 and 3 as b grows: each of
// the four is fetched in the order of its own rows, as the node records lie
// (down a column every node of a large mesh is a new cache line and a new
// page), and its handles are kept until the tile is written.
void TurnQuarter(const NodeGrid& grid, const SelectionBox& box, bool clockwise) {
  constexpr int32_t kTile = 16;
  const int32_t n = box.iMax - box.iMin, aLast = n / 2, bLast = (n - 1) / 2;
  // Node k of orbit (a0 + x, b0 + y) of the tile at [k][y * kTile + x].
  std::vector<GridNode> nodes[4];
  std::vector<NodeColour> colours[4];
  for (int k = 0; k < 4; ++k) {
    nodes[k] = std::vector<GridNode>(size_t(kTile * kTile));
    colours[k].resize(size_t(kTile * kTile));
  }
  // Clockwise, node k takes the colour of node k + 1; counter-clockwise, of k - 1.
  const int from = clockwise ? 1 : 3;
  for (int32_t b0 = 0; b0 <= bLast; b0 += kTile) {
    for (int32_t a0 = 0; a0 <= aLast; a0 += kTile) {
      const int32_t w = std::min(aLast - a0 + 1, kTile), h = std::min(bLast - b0 + 1, kTile);
      // visit(slot, a, b) over the tile, a faster (k even) or b faster (k odd).
      auto inRowOrder = [&](int k, auto&& visit) {
        for (int32_t outer = 0; outer < (k % 2 ? w : h); ++outer)
          for (int32_t inner = 0; inner < (k % 2 ? h : w); ++inner) {
            const int32_t x = k % 2 ? outer : inner, y = k % 2 ? inner : outer;
            visit(size_t(y * kTile + x), a0 + x, b0 + y);
          }
      };
      for (int k = 0; k < 4; ++k)
        inRowOrder(k, [&](size_t slot, int32_t a, int32_t b) {
          const GridPlace at = OrbitNode(box, k, a, b);
          nodes[k][slot].Fetch(grid.mesh, at.i, at.j);
          colours[k][slot] = nodes[k][slot].Colour();
        });
      for (int k = 0; k < 4; ++k)
        inRowOrder(k, [&](size_t slot, int32_t, int32_t) {
          nodes[k][slot].SetColour(colours[(k + from) % 4][slot]);
          nodes[k][slot].Release();
        });
    }
  }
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
